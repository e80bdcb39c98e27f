// Filter streams that deflate what is written to them and inflate what is read (raw deflate data).
#pragma once

#include "Common/FilterStream.h"

struct z_stream_s;

// Reads one raw deflate stream (no zlib header) from the inner stream's position at attach. Input
// is taken in 4096-byte pieces and inflated straight into the caller's buffer.
//
// A read that meets the end marker with room left delivers what was produced and fails with
// StreamEOS; a read that ends exactly at it succeeds, and the next one fails with StreamEOS.
// Damaged data fails with StreamIOError; inner data that ends before the end marker fails with
// StreamEOS. Either way the bytes produced before the failure are delivered.
class CZipReadStream : public CFilterStream
{
  public:
    static constexpr RHXu32 kInputBufferSize = 4096;
    // Forward seeks read and drop the bytes through a buffer of this size.
    static constexpr RHXu32 kSkipChunkSize = 2048;

    CZipReadStream() = default;
    ~CZipReadStream() override;

    bool AttachStream(CStream* inner) override;
    void DetachStream() override;
    CStream* GetStream() const override { return m_inner; }

    bool HasCapability(RHXu32 bits) const override;
    // Bytes delivered since attach.
    RHXu32 GetPosition() const override { return m_position; }
    // 0 rewinds; other positions up to the uncompressed size are reached by reading from the
    // start or from the current position and dropping the bytes.
    bool SetPosition(RHXu32 position) override;
    // The uncompressed size set with SetUncompressedSize (0 when not set).
    RHXu32 GetStreamSize() const override { return m_uncompressedSize; }
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

    // The size of the data once inflated, when the stream's user knows it; kept over rewinds and
    // cleared by DetachStream. Positions beyond it cannot be sought.
    void SetUncompressedSize(RHXu32 size) { m_uncompressedSize = size; }

  private:
    bool Refill();
    bool Rewind();

    CStream* m_inner = nullptr;
    RHXu32 m_uncompressedSize = 0;
    RHXu32 m_position = 0;
    bool m_endReached = false;
    z_stream_s* m_zip = nullptr;
    unsigned char* m_input = nullptr;
    RHXu32 m_start = 0;
};

// Compresses everything written to it into one raw deflate stream (default level, window 2^15
// without header, memory level 9, default strategy) on the inner stream. Output collects in a
// 2 MiB buffer so a large section becomes few large writes; it is complete only after
// DetachStream, which writes the rest.
class CZipWriteStream : public CFilterStream
{
  public:
    static constexpr RHXu32 kOutputBufferSize = 2u * 1024u * 1024u;

    CZipWriteStream() = default;
    // Detaches (finishing the compressed data) when still attached.
    ~CZipWriteStream() override;

    bool AttachStream(CStream* inner) override;
    // Finishes the compressed stream and writes it out. A failing inner write shows in the inner
    // stream's status.
    void DetachStream() override;
    CStream* GetStream() const override { return m_inner; }

    bool HasCapability(RHXu32 bits) const override;
    // Uncompressed bytes written since attach.
    RHXu32 GetPosition() const override;
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override { return 0; }
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

  private:
    bool FlushOutput(RHXu32 bytes);

    CStream* m_inner = nullptr;
    z_stream_s* m_zip = nullptr;
    unsigned char* m_output = nullptr;
};
