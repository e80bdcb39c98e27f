// The cipher suite: nine ciphers chosen by id, keyed by a text, output as long as the input.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Algorithm ids of CCipherSuite::SetKey. The values are part of what the chat server expects.
enum CipherAlgorithm : RHXi32
{
    CipherStream = 0,      // RC4 keystream
    CipherBlowfishECB = 1, // Blowfish, 8-byte blocks
    CipherBlowfishCBC = 2,
    CipherBlowfishCFB = 3, // 64-bit feedback
    CipherRijndaelECB = 4, // AES-128, 16-byte blocks
    CipherRijndaelCBC = 5,
    CipherRijndaelCFB = 6, // 128-bit feedback
    CipherMars = 7,        // MARS, ECB, 128-bit key
    CipherSerpent = 8,     // Serpent, ECB, 128-bit key
};

// Enciphers and deciphers byte buffers for the chat protocol. It never pads: the output has exactly
// the input's length. Whole blocks are enciphered; the tail after the last whole block of
// Blowfish and AES is passed through unchanged, a buffer shorter than one block is XORed with one
// mask byte, and MARS and Serpent encipher a zero-padded last block and keep only its first bytes.
// Every Encrypt and Decrypt keys a fresh cipher, so chained modes restart from an all-zero chaining
// block and RC4 restarts its keystream at every call.
//
// This is what the server speaks, not protection: its keys come from the frame header. Never use
// it for local secrets.
//
// A suite holds only its id and keys; Encrypt and Decrypt do not change it, so one keyed suite may
// be used from several threads at once.
class CCipherSuite
{
  public:
    static constexpr RHXi32 kAlgorithmCount = 9;
    // The id of a suite that was never keyed: Encrypt and Decrypt refuse it.
    static constexpr RHXi32 kNoAlgorithm = -1;
    static constexpr std::size_t kBlockKeySize = 16;
    static constexpr std::size_t kStreamKeySize = 256;

    // The one-byte masks of buffers shorter than one block: ids 1 to 3 use the Blowfish mask, ids 4
    // to 6 the Rijndael mask. Both peers of a connection must use the same pair, and the two must
    // differ. A mask byte only obscures such buffers; it does not encipher them.
    static constexpr RHXu8 kDefaultBlowfishShortMask = 0x5A;
    static constexpr RHXu8 kDefaultRijndaelShortMask = 0xA5;
    // Sets both masks for the whole process (at start-up, before any Encrypt or Decrypt). False,
    // changing nothing, when the two are equal.
    static bool SetShortBufferMasks(RHXu8 blowfishMask, RHXu8 rijndaelMask);
    static RHXu8 BlowfishShortMask();
    static RHXu8 RijndaelShortMask();

    // Chooses the algorithm and stores the key text (zero-padded) in its key: the 256-byte stream
    // key for id 0, the 16-byte block key for ids 1 to 8; the other key keeps its contents.
    // False for an id of 9 or more (nothing stored); for a null or empty text, or a text longer than
    // the key (16 bytes; 256 for id 0), the id is stored but the keys keep their previous contents
    // and the result is false. A negative id is stored and makes Encrypt and Decrypt fail.
    bool SetKey(RHXi32 algorithm, const char* keyText);

    // Write exactly length bytes to output, computed from the first length bytes of input. Input
    // and output are either the same buffer or do not overlap at all. False, with the output
    // untouched, for an id outside 0 to 8, a negative length, or a null buffer with a length above
    // zero. Length 0 writes nothing and succeeds.
    bool Encrypt(const RHXu8* input, RHXu8* output, RHXi32 length) const;
    bool Decrypt(const RHXu8* input, RHXu8* output, RHXi32 length) const;

    RHXi32 Algorithm() const { return m_algorithm; }

  private:
    bool Process(const RHXu8* input, RHXu8* output, RHXi32 length, bool encrypt) const;

    RHXi32 m_algorithm = kNoAlgorithm;
    RHXu8 m_blockKey[kBlockKeySize] = {};
    RHXu8 m_streamKey[kStreamKeySize] = {};
};
