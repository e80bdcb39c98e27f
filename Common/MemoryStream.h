// Stream over a memory block that the caller owns and keeps alive.
#pragma once

#include "Common/Stream.h"

class CMemoryStream : public CStream
{
  public:
    // Opens over size bytes at data (status StreamOk, position 0). Seeking is always granted.
    CMemoryStream(RHXu32 size, void* data, bool allowRead, bool allowWrite);
    // Forgets the block; never frees it.
    ~CMemoryStream() override;

    bool HasCapability(RHXu32 bits) const override;
    RHXu32 GetPosition() const override { return m_position; }
    // A position past the end fails with StreamUnknownError (the position still moves there); the
    // end itself succeeds with StreamEOS.
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override { return m_size; }
    // Copies what is left, up to size bytes; fewer than size: false and StreamEOS.
    bool Read(RHXu32 size, void* buffer) override;
    // Copies what fits; false when not all of it did. StreamEOS once the end is reached.
    bool Write(RHXu32 size, const void* buffer) override;

  private:
    RHXu32 Available() const { return m_position < m_size ? m_size - m_position : 0; }

    RHXu32 m_size;
    unsigned char* m_data;
    RHXu32 m_capabilities;
    RHXu32 m_position = 0;
};
