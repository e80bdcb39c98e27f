// The MD5 message digest of RFC 1321, computed incrementally, and the exported GetMD5.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <memory>

#include "Common/Types.h"

class CStream;

// The program's exported digest entry: the MD5 of length bytes at data, as 16 raw bytes in one
// shared object that the next call overwrites (copy them at once; one thread at a time). Null for
// a negative length, or a null data pointer with a length above zero. The executable must be
// linked with exported symbols and keep this object file (see the README).
extern "C" __attribute__((visibility("default"))) const unsigned char* GetMD5(const char* data, int length);

// MD5 over any number of pieces. After finalize the digest is fixed: update and finalize then only
// report on the standard error stream and change nothing, until init starts a new message. One
// object belongs to one thread at a time.
class MD5
{
  public:
    static constexpr std::size_t kDigestSize = 16;
    static constexpr std::size_t kHexDigestSize = 2 * kDigestSize + 1;
    static constexpr std::size_t kBlockSize = 64;
    // Chunk size of the file and stream forms.
    static constexpr std::size_t kReadChunk = 1024;

    MD5();
    // Digest of an open file, which is read to its end and closed.
    explicit MD5(std::FILE* file);
    // Digest of a stream from its current position to its end.
    explicit MD5(CStream& stream);

    void init();
    void update(const RHXu8* input, RHXu32 length);
    // Reads the file in 1024-byte chunks until a read returns nothing, then closes it.
    void update(std::FILE* file);
    // Reads the stream in chunks of up to 1024 bytes until a read delivers less than asked or the
    // stream leaves its ok status, adding what each read delivered.
    void update(CStream& stream);
    void finalize();

    // A new copy of the 16 digest bytes; null (and a report) before finalize.
    std::unique_ptr<RHXu8[]> raw_digest() const;
    // A new 33-byte text: 32 lower-case hexadecimal digits and a terminating zero. Before finalize,
    // a report and an empty text.
    std::unique_ptr<char[]> hex_digest() const;

    bool IsFinalized() const { return m_finalized; }

  private:
    friend const unsigned char* GetMD5(const char* data, int length);
    void transform(const RHXu8* block);

    RHXu32 m_state[4];
    RHXu32 m_count[2];
    RHXu8 m_buffer[kBlockSize];
    RHXu8 m_digest[kDigestSize];
    bool m_finalized;
};

// Writes hex_digest's text.
std::ostream& operator<<(std::ostream& out, const MD5& digest);
