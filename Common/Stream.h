// Byte stream interface: status values, capability bits, string forms and little-endian typed helpers.
#pragma once

#include "Common/Types.h"

struct CColorF;
struct CColorI;
struct CMatrixF;
struct CPlaneF;
struct CPoint2I;
struct CPoint3F;
struct CRectI;

// Every file, memory block and package entry is read and written through this interface. Streams
// never throw and never print: a failing operation returns false (or 0 for the position and size
// of a closed stream) and leaves its reason in the status.
//
// A Read that cannot deliver every byte asked for delivers what there is, advances past it and
// returns false with StreamEOS; a Read that delivers exactly up to the end succeeds. Every stream
// of the family behaves so, so a loader acts the same whatever the data comes from. Callers that
// need to know how much arrived compare GetPosition before and after.
class CStream
{
  public:
    enum Status : RHXi32
    {
        StreamOk = 0,           // last operation succeeded
        StreamIOError = 1,      // the device failed, the data is damaged, or a length exceeded its limit
        StreamEOS = 2,          // the end of the data was reached
        StreamIllegalCall = 3,  // the operation needs a capability the stream lacks
        StreamClosed = 4,       // not open (or detached)
        StreamUnknownError = 5, // any other failure (a memory stream positioned past its end)
    };

    // Bits of HasCapability.
    static constexpr RHXu32 kCanWrite = 1;
    static constexpr RHXu32 kCanRead = 2;
    static constexpr RHXu32 kCanSeek = 4;

    // A short string is a one-byte length and its bytes, so it fits a buffer of this size with its 0.
    static constexpr RHXu32 kStringBufferSize = 256;
    static constexpr RHXi32 kMaxStringLength = 255;

    CStream() = default;
    virtual ~CStream() = default;
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // True when the stream has any of the given bits.
    virtual bool HasCapability(RHXu32 bits) const = 0;
    virtual RHXu32 GetPosition() const = 0;
    // Moves to an absolute byte position; false when that is not possible.
    virtual bool SetPosition(RHXu32 position) = 0;
    virtual RHXu32 GetStreamSize() const = 0;
    // Reads a one-byte length n and n bytes into buffer (kStringBufferSize bytes) and terminates it.
    // On failure the buffer holds the bytes that arrived (empty when the length did not).
    virtual bool ReadString(char* buffer);
    // Writes a one-byte length n = min(length of text, maxLength, 255) (0 for a null text), then n bytes.
    virtual bool WriteString(const char* text, RHXi32 maxLength = kMaxStringLength);
    // Size 0 succeeds at once.
    virtual bool Read(RHXu32 size, void* buffer) = 0;
    virtual bool Write(RHXu32 size, const void* buffer) = 0;
    // Read, true only when every one of the size bytes arrived: a stream whose Read reports success
    // after a short transfer still fails here. Readers of outside files use it for every block.
    bool ReadExact(RHXu32 size, void* buffer);

    Status GetStatus() const { return m_status; }
    // 1 for every stream; the resource manager treats a filter marked 3 as two filter levels deep.
    RHXu32 GetNestingMarker() const { return m_nestingMarker; }
    // "StreamOk" ... "StreamUnknownError", or "Invalid CStream::Status" for any other value.
    static const char* GetStatusName(RHXi32 status);

    // ReadString, then the string table's copy (gStringTable must exist). Never null: after a failed
    // read it is the copy of what arrived, and the status says why.
    const char* ReadInternedString(bool caseSensitive);
    // A u32 length n, then n bytes; buffer holds bufferSize + 1 bytes and is terminated after them.
    // A length above bufferSize sets StreamIOError, reads nothing more and leaves the buffer empty.
    bool ReadLongString(RHXu32 bufferSize, char* buffer);
    // A u32 n = min(length of text, maxLength) (0 for a null text), then n bytes.
    bool WriteLongString(RHXu32 maxLength, const char* text);
    // One text line: carriage returns are dropped, the line ends at a line feed (consumed, not
    // stored), at the end of the stream, or when bufferSize - 1 characters are stored (the character
    // read when the buffer became full is consumed and dropped). Always terminated when bufferSize
    // > 0. False only when nothing at all could be read (the end of the stream).
    bool ReadLine(char* buffer, RHXu32 bufferSize);
    // The text's bytes, then "\r\n".
    bool WriteLine(const char* text);

    // Little-endian values of their own width, one Read or Write each.
    bool ReadInt8(RHXi8& value) { return ReadValue(value); }
    bool ReadUInt8(RHXu8& value) { return ReadValue(value); }
    bool ReadInt16(RHXi16& value) { return ReadValue(value); }
    bool ReadUInt16(RHXu16& value) { return ReadValue(value); }
    bool ReadInt32(RHXi32& value) { return ReadValue(value); }
    bool ReadUInt32(RHXu32& value) { return ReadValue(value); }
    bool ReadFloat(RHXf32& value) { return ReadValue(value); }
    bool ReadDouble(RHXf64& value) { return ReadValue(value); }
    bool WriteInt8(RHXi8 value) { return WriteValue(value); }
    bool WriteUInt8(RHXu8 value) { return WriteValue(value); }
    bool WriteInt16(RHXi16 value) { return WriteValue(value); }
    bool WriteUInt16(RHXu16 value) { return WriteValue(value); }
    bool WriteInt32(RHXi32 value) { return WriteValue(value); }
    bool WriteUInt32(RHXu32 value) { return WriteValue(value); }
    bool WriteFloat(RHXf32 value) { return WriteValue(value); }
    bool WriteDouble(RHXf64 value) { return WriteValue(value); }

    // The math value types, field by field in their order in memory: 32-bit values for points,
    // rectangles (x, y, width, height), planes and matrices (16 floats), one byte per channel for
    // colours (red, green, blue, alpha; a CColorF is written through CColorF::toColorI and read
    // back as byte x 1/255). Each is true only when every field was transferred. Defined in
    // Common/StreamMath.h, which the caller includes (it brings the math headers).
    bool ReadPoint2I(CPoint2I& point);
    bool WritePoint2I(const CPoint2I& point);
    bool ReadPoint3F(CPoint3F& point);
    bool WritePoint3F(const CPoint3F& point);
    bool ReadRectI(CRectI& rect);
    bool WriteRectI(const CRectI& rect);
    bool ReadPlaneF(CPlaneF& plane);
    bool WritePlaneF(const CPlaneF& plane);
    bool ReadMatrixF(CMatrixF& matrix);
    bool WriteMatrixF(const CMatrixF& matrix);
    bool ReadColor(CColorI& color);
    bool WriteColor(const CColorI& color);
    bool ReadColor(CColorF& color);
    bool WriteColor(const CColorF& color);

  protected:
    void SetStatus(Status status) { m_status = status; }

    Status m_status = StreamClosed;
    // Set to 1 by every stream; the resource manager treats a filter marked 3 as two levels deep.
    RHXu32 m_nestingMarker = 1;

  private:
    // Reads length bytes of a string and terminates what arrived.
    bool ReadStringBody(RHXu32 length, char* buffer);
    template <typename T> bool ReadValue(T& value);
    template <typename T> bool WriteValue(T value);
};

// CRC-32 (zlib's, ISO-HDLC) of the whole stream, continued from initial (the CRC of what came
// before), read in 4096-byte chunks from position 0; the stream is left at position 0.
RHXu32 ComputeStreamCRC(CStream& stream, RHXu32 initial);
