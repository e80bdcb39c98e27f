// CMessageReader: a cursor over a received little-endian body with 16-bit counted strings.
#pragma once

#include "Common/Types.h"

// Reads integers, byte runs and strings in order from a body whose end it knows. A read that would
// pass the end (or a string with a negative count) fails: it copies nothing, leaves the cursor
// where it was, and every later read fails too, so a handler can read a whole layout and then
// drop the message once if Failed() is set. Outputs of failed reads are zeroed (strings emptied).
class CMessageReader
{
  public:
    CMessageReader() = default;
    // Starts at begin with nothing consumed; end is one past the last readable byte.
    CMessageReader(const RHXu8* begin, const RHXu8* end) { Start(begin, end); }
    void Start(const RHXu8* begin, const RHXu8* end);

    bool ReadU8(RHXu8& out);
    bool ReadU16(RHXu16& out);
    bool ReadU32(RHXu32& out);
    bool ReadI8(RHXi8& out);
    bool ReadI16(RHXi16& out);
    // Copies n bytes when n is above 0 and advances by n.
    bool ReadBytes(void* destination, RHXi32 n);
    // A signed 16-bit count, then the bytes: at most capacity - 1 of them are kept and terminated;
    // the cursor advances by 2 + the count, so a text longer than the destination is cut and the
    // next read starts at the next field. capacity must be at least 1.
    bool ReadString(char* destination, RHXi32 capacity);
    // Advances by n bytes without copying.
    bool Skip(RHXi32 n);

    const RHXu8* Position() const { return m_position; }
    RHXu32 Consumed() const { return m_consumed; }
    RHXu32 Remaining() const { return static_cast<RHXu32>(m_end - m_position); }
    bool Failed() const { return m_failed; }

  private:
    bool Take(RHXi32 n);

    const RHXu8* m_position = nullptr;
    const RHXu8* m_end = nullptr;
    RHXu32 m_consumed = 0;
    bool m_failed = false;
};
