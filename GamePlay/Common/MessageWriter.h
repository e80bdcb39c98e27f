// CMessageWriter: a cursor that writes a request body of little-endian fields and 16-bit counted
// strings into a caller-owned buffer; CMessageReader is its reading twin.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Writes in order and counts what it wrote. The chat protocol's own body writer (networking) cuts
// its texts at a GBK character boundary instead; this one keeps the byte rule of its reading twin. A write that would pass the end of the buffer writes
// nothing and fails, and every later write fails too, so a sender fills a whole layout and checks
// Failed() once.
class CMessageWriter
{
  public:
    CMessageWriter(RHXu8* buffer, std::size_t size) : m_position(buffer), m_end(buffer + size) {}

    // The text's length as a signed 16-bit little-endian count, cut to capacity - 1 when longer,
    // then that many bytes without a terminator; advances by 2 + the count. The cut is by bytes,
    // as the reading twin keeps capacity - 1 bytes of a field.
    bool WriteString(const char* text, RHXi32 capacity);

    RHXu32 GetCount() const { return m_count; }
    const RHXu8* Position() const { return m_position; }
    bool Failed() const { return m_failed; }

  private:
    bool Fits(std::size_t n);

    RHXu8* m_position;
    RHXu8* m_end;
    RHXu32 m_count = 0;
    bool m_failed = false;
};
