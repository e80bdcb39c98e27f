// The Rijndael block cipher: keys and blocks of 16, 24 or 32 bytes, ECB, CBC and CFB buffer modes.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Rijndael as its authors define it; a 16-byte block with a 16, 24 or 32-byte key is
// AES-128, AES-192 or AES-256. Bytes enter the state column by column, each column a big-endian
// word of four consecutive bytes. The running chaining block of CBC and CFB carries on from block to
// block and from call to call; only MakeKey sets it back to the initial chaining block.
// Errors are thrown as CCipherError with the fixed texts named below; a failed call changes nothing.
class CRijndael
{
  public:
    static constexpr int kMaxBlockSize = 32;
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxColumns = kMaxBlockSize / 4;
    enum Mode
    {
        ModeECB = 0,
        ModeCBC = 1,
        ModeCFB = 2,
    };

    CRijndael() = default;
    virtual ~CRijndael() = default;

    // key: keyLength bytes; chain: the initial chaining block of blockSize bytes (null for all
    // zero). Throws "Empty key" (null key), "Incorrect key length", "Incorrect block length".
    void MakeKey(const RHXu8* key, const RHXu8* chain, int keyLength, int blockSize);

    // One block of blockSize bytes; in and out may be the same. Throws "Object not Initialized"
    // before a successful MakeKey.
    void EncryptBlock(const RHXu8* in, RHXu8* out) const;
    void DecryptBlock(const RHXu8* in, RHXu8* out) const;

    // count bytes, block after block, in the mode; in and out may be the same buffer. Throws
    // "Object not Initialized", or "Data not multiple of Block Size" for count 0 or not a multiple
    // of the block size, or "Incorrect mode".
    void Encrypt(const RHXu8* in, RHXu8* out, std::size_t count, int mode);
    void Decrypt(const RHXu8* in, RHXu8* out, std::size_t count, int mode);

    bool IsKeyed() const { return m_keySet; }
    int BlockSize() const { return m_blockSize; }
    int Rounds() const { return m_rounds; }

  private:
    void CheckBuffer(std::size_t count, int mode) const;

    bool m_keySet = false;
    RHXu32 m_encryptKeys[kMaxRounds + 1][kMaxColumns] = {};
    RHXu32 m_decryptKeys[kMaxRounds + 1][kMaxColumns] = {};
    int m_keyLength = 0;
    int m_blockSize = 0;
    int m_rounds = 0;
    RHXu8 m_initialChain[kMaxBlockSize] = {};
    RHXu8 m_chain[kMaxBlockSize] = {};
};
