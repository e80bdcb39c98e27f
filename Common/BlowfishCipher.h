// The Blowfish block cipher component of the cipher suite, with ECB, CBC and CFB-64 buffer modes.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// Standard Blowfish (16 rounds, the P-array and S-boxes from the hexadecimal digits of pi).
// Each 8-byte block is two 32-bit halves, bytes 0 to 3 the left one, most significant byte first.
// Buffer modes: 0 ECB, 1 CBC, 2 CFB with 64-bit feedback. Every buffer call starts from the initial
// chaining block given to the constructor, so calls on one instance do not chain into each other.
class CBlowfishCipher
{
  public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kMaxKeyLength = 56;
    static constexpr int kRoundKeyCount = 18;
    enum Mode
    {
        ModeECB = 0,
        ModeCBC = 1,
        ModeCFB = 2,
    };

    // Expands the key (1 to 56 bytes; longer keys are cut to 56). chain is the 8-byte initial
    // chaining block, null for all zero. Throws CCipherError("Incorrect key length") for length 0
    // or a null key.
    CBlowfishCipher(const RHXu8* key, std::size_t length, const RHXu8* chain = nullptr);

    // Encipher or decipher count bytes from in to out; in and out may be the same buffer. count
    // must be a positive multiple of 8, else CCipherError("Incorrect buffer length"); an unknown
    // mode deciphers nothing and throws CCipherError("Incorrect mode").
    void Encrypt(const RHXu8* in, RHXu8* out, std::size_t count, int mode) const;
    void Decrypt(const RHXu8* in, RHXu8* out, std::size_t count, int mode) const;
    void Encrypt(RHXu8* buffer, std::size_t count, int mode) const { Encrypt(buffer, buffer, count, mode); }
    void Decrypt(RHXu8* buffer, std::size_t count, int mode) const { Decrypt(buffer, buffer, count, mode); }

    // One block as its two halves.
    void EncryptBlock(RHXu32& left, RHXu32& right) const;
    void DecryptBlock(RHXu32& left, RHXu32& right) const;

  private:
    RHXu32 F(RHXu32 x) const;

    RHXu32 m_chainLeft = 0;
    RHXu32 m_chainRight = 0;
    RHXu32 m_p[kRoundKeyCount];
    RHXu32 m_s[4][256];
};
