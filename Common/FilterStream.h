// Filter streams: the base of streams that read another stream, and the window onto part of one.
#pragma once

#include "Common/Stream.h"

// A stream whose data comes from another stream, the inner stream, which the filter neither owns
// nor deletes: whoever created both deletes the filter first. The base forwards the capability,
// position and size queries to the inner stream and reads straight through; it cannot write.
class CFilterStream : public CStream
{
  public:
    bool HasCapability(RHXu32 bits) const override;
    RHXu32 GetPosition() const override;
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override;
    // Reads from the inner stream and takes over its status.
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

    // Starts filtering inner from its current position.
    virtual bool AttachStream(CStream* inner) = 0;
    // Stops filtering and releases what the filter allocated; status StreamClosed.
    virtual void DetachStream() = 0;
    virtual CStream* GetStream() const = 0;
};

// A window onto part of the inner stream: positions and the size are those of the window. Every
// read seeks the inner stream to the window and back, so the inner stream's position is kept.
class ResizeFilterStream : public CFilterStream
{
  public:
    ResizeFilterStream() = default;
    ~ResizeFilterStream() override;

    // The window covers all of inner; position 0; StreamOk (StreamEOS when inner is empty).
    bool AttachStream(CStream* inner) override;
    void DetachStream() override;
    CStream* GetStream() const override { return m_inner; }

    // False when nothing is attached, when start is not below the inner size or when start +
    // length exceeds it. Otherwise position 0, status StreamEOS for length 0, else StreamOk.
    bool SetWindow(RHXu32 start, RHXu32 length);

    RHXu32 GetPosition() const override;
    // Moves within the window; a position at or past its end moves to the end and fails.
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override { return m_inner ? m_windowLength : 0; }
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

  protected:
    // The read of the window shared with the deciphering window stream.
    bool ReadWindow(RHXu32 size, void* buffer);

    CStream* m_inner = nullptr;
    RHXu32 m_windowStart = 0;
    RHXu32 m_windowLength = 0;
    RHXu32 m_position = 0;
};
