// Conversions between the system's GBK texts and the UTF-8 texts of the window system.
#include "Input/GbkText.h"

#include <iconv.h>

namespace
{

// Decodes one UTF-8 sequence at text[i]; returns its length (0 when invalid) and the code point.
std::size_t DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t i, char32_t& codePoint)
{
    const unsigned char lead = text[i];
    std::size_t count = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        count = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        count = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        count = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return 0;
    if (length - i < count)
        return 0;
    for (std::size_t k = 1; k < count; ++k)
    {
        if ((text[i + k] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (text[i + k] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return count;
}

// Runs one complete character through the converter; false when it has no form in the target.
bool ConvertOne(iconv_t cd, const char* in, std::size_t inSize, std::string& out)
{
    char buffer[8];
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = inSize;
    char* dst = buffer;
    std::size_t dstLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
        return false;
    out.append(buffer, sizeof(buffer) - dstLeft);
    return true;
}

} // namespace

std::string Utf8ToGbk(const char* utf8, std::size_t length)
{
    std::string out;
    if (utf8 == nullptr)
        return out;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    iconv_t cd = iconv_open("GBK", "UTF-8");
    std::size_t i = 0;
    while (i < length)
    {
        char32_t codePoint = 0;
        const std::size_t count = DecodeUtf8(text, length, i, codePoint);
        if (count == 0)
        {
            ++i; // not UTF-8: skip the byte
            continue;
        }
        if (codePoint < 0x80)
            out.push_back(static_cast<char>(codePoint));
        else if (cd != reinterpret_cast<iconv_t>(-1))
            ConvertOne(cd, utf8 + i, count, out);
        i += count;
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return out;
}

std::string GbkToUtf8(const char* gbk, std::size_t length)
{
    std::string out;
    if (gbk == nullptr)
        return out;
    const auto* text = reinterpret_cast<const unsigned char*>(gbk);
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::size_t i = 0;
    while (i < length)
    {
        if (text[i] < 0x80)
        {
            out.push_back(static_cast<char>(text[i]));
            ++i;
            continue;
        }
        // 0x80 is the euro sign on its own; other high bytes start a pair.
        const std::size_t count = (IsGbkLeadByte(text[i]) && i + 1 < length) ? 2 : 1;
        if (cd != reinterpret_cast<iconv_t>(-1) && ConvertOne(cd, gbk + i, count, out))
            i += count;
        else
            ++i; // no valid character starts here
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return out;
}
