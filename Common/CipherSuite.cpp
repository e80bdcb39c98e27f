// The cipher suite: nine ciphers chosen by id, keyed by a text, output as long as the input.
#include "Common/CipherSuite.h"

#include <cstring>
#include <new>

#include "Common/BlowfishCipher.h"
#include "Common/CipherError.h"
#include "Common/Mars.h"
#include "Common/Rijndael.h"
#include "Common/Serpent.h"
#include "Common/StreamCipher.h"

namespace
{
constexpr std::size_t kBlowfishBlock = CBlowfishCipher::kBlockSize;
constexpr std::size_t kWideBlock = 16;
// The mode number the components take for ids 1 to 3 (id - 1) and 4 to 6 (id - 4).
constexpr RHXi32 kFirstBlowfishId = CipherBlowfishECB;
constexpr RHXi32 kFirstRijndaelId = CipherRijndaelECB;

RHXu8 gBlowfishShortMask = CCipherSuite::kDefaultBlowfishShortMask;
RHXu8 gRijndaelShortMask = CCipherSuite::kDefaultRijndaelShortMask;

void XorWithMask(const RHXu8* in, RHXu8* out, std::size_t count, RHXu8 mask)
{
    for (std::size_t k = 0; k < count; ++k)
        out[k] = static_cast<RHXu8>(in[k] ^ mask);
}

RHXu32 LoadLittle(const RHXu8* b)
{
    return RHXu32(b[0]) | (RHXu32(b[1]) << 8) | (RHXu32(b[2]) << 16) | (RHXu32(b[3]) << 24);
}

void StoreLittle(RHXu32 v, RHXu8* b)
{
    b[0] = static_cast<RHXu8>(v);
    b[1] = static_cast<RHXu8>(v >> 8);
    b[2] = static_cast<RHXu8>(v >> 16);
    b[3] = static_cast<RHXu8>(v >> 24);
}

// At least one whole block: the whole blocks are enciphered, the tail after them is copied.
template <typename Cipher>
void BlockFamily(Cipher& cipher, const RHXu8* in, RHXu8* out, std::size_t length, std::size_t block, int mode,
                 bool encrypt)
{
    const std::size_t whole = length - length % block;
    if (whole != length && in != out)
        std::memcpy(out + whole, in + whole, length - whole);
    if (encrypt)
        cipher.Encrypt(in, out, whole, mode);
    else
        cipher.Decrypt(in, out, whole, mode);
}

// ECB over 16-byte blocks of little-endian words; the last partial block is zero-padded and only
// its bytes inside the buffer are stored.
template <typename Cipher>
void WordBlocks(const Cipher& cipher, const RHXu8* in, RHXu8* out, std::size_t length, bool encrypt)
{
    for (std::size_t at = 0; at < length; at += kWideBlock)
    {
        const std::size_t count = length - at < kWideBlock ? length - at : kWideBlock;
        RHXu8 block[kWideBlock] = {};
        std::memcpy(block, in + at, count);
        RHXu32 words[4];
        RHXu32 result[4];
        for (int w = 0; w < 4; ++w)
            words[w] = LoadLittle(block + 4 * w);
        if (encrypt)
            cipher.Encrypt(words, result);
        else
            cipher.Decrypt(words, result);
        for (int w = 0; w < 4; ++w)
            StoreLittle(result[w], block + 4 * w);
        std::memcpy(out + at, block, count);
    }
}

void LoadKeyWords(const RHXu8* key, RHXu32 words[4])
{
    for (int w = 0; w < 4; ++w)
        words[w] = LoadLittle(key + 4 * w);
}
} // namespace

bool CCipherSuite::SetShortBufferMasks(RHXu8 blowfishMask, RHXu8 rijndaelMask)
{
    if (blowfishMask == rijndaelMask)
        return false;
    gBlowfishShortMask = blowfishMask;
    gRijndaelShortMask = rijndaelMask;
    return true;
}

RHXu8 CCipherSuite::BlowfishShortMask()
{
    return gBlowfishShortMask;
}

RHXu8 CCipherSuite::RijndaelShortMask()
{
    return gRijndaelShortMask;
}

bool CCipherSuite::SetKey(RHXi32 algorithm, const char* keyText)
{
    if (algorithm >= kAlgorithmCount)
        return false;
    m_algorithm = algorithm;
    if (keyText == nullptr || keyText[0] == '\0')
        return false;
    const std::size_t length = std::strlen(keyText);
    RHXu8* key = algorithm == CipherStream ? m_streamKey : m_blockKey;
    const std::size_t size = algorithm == CipherStream ? kStreamKeySize : kBlockKeySize;
    if (length > size)
        return false;
    std::memset(key, 0, size);
    std::memcpy(key, keyText, length);
    return true;
}

bool CCipherSuite::Encrypt(const RHXu8* input, RHXu8* output, RHXi32 length) const
{
    return Process(input, output, length, true);
}

bool CCipherSuite::Decrypt(const RHXu8* input, RHXu8* output, RHXi32 length) const
{
    return Process(input, output, length, false);
}

bool CCipherSuite::Process(const RHXu8* input, RHXu8* output, RHXi32 length, bool encrypt) const
{
    if (m_algorithm < 0 || m_algorithm >= kAlgorithmCount || length < 0)
        return false;
    if (length == 0)
        return true;
    if (input == nullptr || output == nullptr)
        return false;
    const auto count = static_cast<std::size_t>(length);
    try
    {
        switch (m_algorithm)
        {
        case CipherStream:
        {
            // RC4 is keyed with all 256 bytes: the text and its zero padding.
            const CStreamCipher cipher(m_streamKey, kStreamKeySize);
            cipher.Transform(input, output, count);
            return true;
        }
        case CipherBlowfishECB:
        case CipherBlowfishCBC:
        case CipherBlowfishCFB:
        {
            if (count < kBlowfishBlock)
            {
                XorWithMask(input, output, count, gBlowfishShortMask);
                return true;
            }
            const CBlowfishCipher cipher(m_blockKey, kBlockKeySize);
            BlockFamily(cipher, input, output, count, kBlowfishBlock, m_algorithm - kFirstBlowfishId, encrypt);
            return true;
        }
        case CipherRijndaelECB:
        case CipherRijndaelCBC:
        case CipherRijndaelCFB:
        {
            if (count < kWideBlock)
            {
                XorWithMask(input, output, count, gRijndaelShortMask);
                return true;
            }
            CRijndael cipher;
            cipher.MakeKey(m_blockKey, nullptr, static_cast<int>(kBlockKeySize), static_cast<int>(kWideBlock));
            BlockFamily(cipher, input, output, count, kWideBlock, m_algorithm - kFirstRijndaelId, encrypt);
            return true;
        }
        case CipherMars:
        {
            RHXu32 key[4];
            LoadKeyWords(m_blockKey, key);
            mars cipher;
            cipher.SetKey(key, 128);
            WordBlocks(cipher, input, output, count, encrypt);
            return true;
        }
        case CipherSerpent:
        {
            RHXu32 key[4];
            LoadKeyWords(m_blockKey, key);
            CSerpentCipher cipher;
            cipher.SetKey(key, 128);
            WordBlocks(cipher, input, output, count, encrypt);
            return true;
        }
        default:
            return false;
        }
    }
    catch (const CCipherError&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
