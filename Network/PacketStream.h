// The bit stream of the UDP game protocol: bits, integers, quantised floats, vectors, transforms,
// packed positions and Huffman-coded strings over a caller's buffer, and the global send and
// receive streams.
#pragma once

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Network/SocketLayer.h"
#include "Platform/GameEvent.h"

// Every encoding here is the wire format: the map server reads exactly the bits written.
//
// Bit k of the stream is bit (k mod 8), counting from the least significant, of byte k / 8;
// multi-bit values go least significant bit first, so a byte-aligned 32-bit write puts the
// value's bytes in little-endian order.
//
// Reads and writes never cross their limits. A write that would sets the error flag, reports
// "writeBits() Out of range write" (or "WriteFlag() Out of range write") as a console error and
// writes nothing; a read that would sets the error flag silently and yields zero bits (0, false,
// 0.0, an untouched buffer). The stream goes on after an error at the same position, so callers
// test GetError once a whole record is done and treat a set flag as a bad packet.
//
// Main thread only (like every stream), except that separate instances are independent.
class CPacketStream : public CStream
{
  public:
    // The string buffer of prefix reuse holds this many bytes, terminator included.
    static constexpr RHXi32 kStringBufferBytes = 256;
    // Widths of the integers of packed-position size classes 0, 1 and 2 (class 3 is raw floats).
    static constexpr RHXi32 kPackedPositionBits[4] = {16, 18, 20, 32};

    // As SetBuffer; no string buffer. The buffer is the caller's and must outlive the stream.
    CPacketStream(void* buffer, RHXi32 byteSize, RHXi32 writeSize = -1);
    ~CPacketStream() override = default;

    // A write size below 0 means the byte size. Position 0, error and compression flags cleared;
    // read limit = byte size x 8, write limit = write size x 8.
    void SetBuffer(void* buffer, RHXi32 byteSize, RHXi32 writeSize = -1);

    RHXu8* GetBuffer() const { return m_buffer; }
    RHXi32 GetByteSize() const { return m_byteSize; }
    RHXi32 GetBitPosition() const { return m_bitPosition; }
    void SetBitPosition(RHXi32 bit) { m_bitPosition = bit; }
    RHXi32 GetReadLimit() const { return m_readLimit; }
    RHXi32 GetWriteLimit() const { return m_writeLimit; }
    bool GetError() const { return m_error; }
    // Bytes that hold the bits written or read so far.
    RHXi32 GetBytePosition() const { return (m_bitPosition + 7) / 8; }

    // A 256-byte buffer holding the previous string, for prefix reuse; null switches it off.
    void SetStringBuffer(char* buffer) { m_stringBuffer = buffer; }
    char* GetStringBuffer() const { return m_stringBuffer; }

    // n bits from source (least significant first); the bits of the last touched byte above the
    // last written bit are cleared. n = 0 does nothing.
    void writeBits(RHXi32 n, const void* source);
    // (n + 7) / 8 whole bytes of destination from the position; the bits beyond n are cleared and
    // no byte at or beyond the byte size is touched. n = 0 does nothing.
    void readBits(RHXi32 n, void* destination);

    // Writes one bit; returns the flag, or false when it did not fit. Callers write what the flag
    // announces only when it returns true.
    bool WriteFlag(bool flag);
    bool ReadFlag();

    // The low n bits of the value (n from 1 to 32).
    void WriteInt(RHXu32 value, RHXi32 n);
    // n bits, zero-extended; 0 when the read fails.
    RHXu32 ReadInt(RHXi32 n);
    // A sign flag, then n - 1 bits of the magnitude.
    void WriteSignedInt(RHXi32 value, RHXi32 n);
    RHXi32 ReadSignedInt(RHXi32 n);

    // f in [0, 1] as trunc(f x (2^n - 1)) in single precision; values outside are clamped.
    void WriteFloat(RHXf32 f, RHXi32 n);
    RHXf32 ReadFloat(RHXi32 n);
    // f in [-1, 1] as trunc((f + 1) x 0.5 x (2^n - 1)); values outside are clamped.
    void WriteSignedFloat(RHXf32 f, RHXi32 n);
    RHXf32 ReadSignedFloat(RHXi32 n);
    // The CStream forms (four little-endian bytes) stay reachable.
    using CStream::ReadFloat;
    using CStream::WriteFloat;

    // phi = atan2(x, y) / pi in n + 1 bits, theta = atan2(z, sqrt(x^2 + y^2)) x 2 / pi in n bits.
    void WriteUnitVector(const CPoint3F& vector, RHXi32 n);
    void ReadUnitVector(CPoint3F& vector, RHXi32 n);

    // The translation as three raw floats, then the rotation's normalised quaternion: x, y, z as
    // raw floats and a flag for w < 0.
    void WriteTransform(const CMatrixF& matrix);
    // A non-finite value read (or a matrix that would hold one) sets the error flag and gives the
    // identity, so a peer cannot feed NaN or infinite positions into the world.
    void ReadTransform(CMatrixF& matrix);

    // The reference of packed positions, for one packet.
    void SetCompressionPoint(const CPoint3F& point);
    void ClearCompressionPoint();
    bool HasCompressionPoint() const { return m_compressed; }
    // A 2-bit size class, then three signed integers of 16, 18 or 20 bits relative to the
    // compression point in units of the scale, or (class 3) three raw floats.
    void WritePackedPosition(const CPoint3F& point, RHXf32 scale);
    // A non-finite result sets the error flag; the point is then left unchanged.
    void ReadPackedPosition(CPoint3F& point, RHXf32 scale);

    // With a string buffer, a flag and the shared prefix length in 8 bits when more than two
    // characters are shared, then the Huffman-coded rest; otherwise the Huffman-coded text. At
    // most maxLength (clamped to 0..255) characters; a null text is the empty text. True when it
    // was written whole.
    bool WriteString(const char* text, RHXi32 maxLength = kMaxStringLength) override;
    // Into a 256-byte destination; true when the string arrived whole. A prefix offset whose
    // string would not fit the 256-byte string buffer sets the error flag and leaves the
    // destination and the string buffer unchanged. A string that crosses the read limit sets the
    // error flag, leaves the string buffer unchanged and gives the empty text.
    bool ReadString(char* destination) override;

    // CStream: readable and writable always; the position in whole bytes ((bits + 7) / 8).
    bool HasCapability(RHXu32 bits) const override;
    RHXu32 GetPosition() const override;
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override { return 0; }
    // 8n bits; false (with the error flag and StreamEOS) when they do not fit.
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

    // Sets the error flag (a reader that finds a value it cannot accept does so).
    void SetError() { m_error = true; }

    // The float's 32 bits as an integer (least significant first).
    void WriteRawFloat(RHXf32 f);
    RHXf32 ReadRawFloat();

  protected:
    // Checks a transfer of n bits against a limit without overflow.
    bool Fits(RHXi32 n, RHXi32 limit) const;

    RHXu8* m_buffer = nullptr;
    RHXi32 m_bitPosition = 0;
    RHXi32 m_byteSize = 0;
    bool m_error = false;
    RHXi32 m_readLimit = 0;
    RHXi32 m_writeLimit = 0;
    char* m_stringBuffer = nullptr;
    bool m_compressed = false;
    CPoint3F m_compressionPoint{0.0f, 0.0f, 0.0f};
};

// A bit stream that owns a buffer growing by an increment (demo records).
class ResizeBitStream : public CPacketStream
{
  public:
    // initialSize 0 means twice the increment.
    explicit ResizeBitStream(RHXi32 increment, RHXi32 initialSize = 0);
    ~ResizeBitStream() override;
    ResizeBitStream(const ResizeBitStream&) = delete;
    ResizeBitStream& operator=(const ResizeBitStream&) = delete;

    // Called before each record is written: when fewer than the increment's bytes are left past
    // the position, the buffer grows to position + 2 x increment (contents kept, the rest zero).
    // False when the memory could not be had; the stream then stays as it was.
    bool Validate();

  private:
    RHXi32 m_increment;
};

// The send stream's static buffer and its write limit.
constexpr RHXi32 kPacketStreamBufferSize = 1500;

// Points the global send stream at its static 1500-byte buffer: byte size and read limit from the
// argument (0 means 1500), write limit 12000 bits whatever it is; position, flags and the string
// buffer cleared (a packet's reader or writer gives it a string buffer for that packet only).
CPacketStream* GetPacketStream(RHXi32 readableSize = 0);
// Points the global receive stream at a datagram (byte size = length, write size 0, no string
// buffer). The datagram must stay alive while the stream is read. Negative lengths count as 0,
// longer ones as 1500.
CPacketStream* SetReceivePacketStream(const void* datagram, RHXi32 length);
CPacketStream* GetReceivePacketStream();
// Sends the bytes written so far to the send stream ((bit position + 7) / 8) with SocketSendTo.
NetError SendPacketStreamTo(const NetAddress& address);
