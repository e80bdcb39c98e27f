// The item-link and player-code byte forms of chat text: the bounds-checked reader, the writer and
// the item colours.
#include "UI/Chat/ChatItemLink.h"

#include <cctype>
#include <cstring>

namespace
{
// Offsets inside an item link, from its opening brace.
constexpr RHXi32 kLinkIdFlags = 3;
constexpr RHXi32 kLinkIdBytes = 4;
constexpr RHXi32 kLinkValues = 7; // four groups of a flags byte and four value bytes
constexpr RHXi32 kLinkStar = 27;
constexpr RHXi32 kLinkLength = 28;
constexpr RHXi32 kLinkMaskFlags = 29;
constexpr RHXi32 kLinkMaskBytes = 30;
// A value byte of 0 is carried as 255 and announced absent by its flags byte.
constexpr RHXu8 kZeroStandIn = 255;

RHXu8 Byte(const char* text, RHXi32 at)
{
    return static_cast<RHXu8>(text[at]);
}

RHXi32 PopCount(RHXu64 bits)
{
    return __builtin_popcountll(bits);
}

const CColorI kItemColors[] = {{255, 255, 255, 255}, {41, 239, 1, 255},  {2, 146, 232, 255},
                               {157, 56, 224, 255},  {244, 122, 2, 255}, {229, 204, 128, 255}};
const CColorI kItemGrey{137, 137, 137, 255};

// Reads an integer as a text stream would (leading blanks, a sign, digits); false without digits.
bool ReadInt(const char*& p, long long& value)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        if (value < 1000000000LL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    return true;
}
} // namespace

bool ReadItemLink(const char* text, RHXi32 textLength, RHXi32 at, ItemLinkReading& link)
{
    if (!text || at < 0 || at + kLinkLength >= textLength || text[at] != '{')
        return false;
    if ((text[at + 1] != 'i' && text[at + 1] != 'I') || text[at + 2] != '^' || text[at + kLinkStar] != '*')
        return false;
    const RHXi32 d = Byte(text, at + kLinkLength);
    if (d < 1 || at + kLinkLength + d >= textLength || text[at + kLinkLength + d] != '}')
        return false;
    const RHXu8 idFlags = Byte(text, at + kLinkIdFlags);
    link.id = (idFlags & 4 ? RHXu32(Byte(text, at + kLinkIdBytes)) << 16 : 0) |
              (idFlags & 2 ? RHXu32(Byte(text, at + kLinkIdBytes + 1)) << 8 : 0) |
              (idFlags & 1 ? RHXu32(Byte(text, at + kLinkIdBytes + 2)) : 0);
    for (RHXi32 v = 0; v < kItemLinkValueCount; ++v)
    {
        const RHXi32 group = at + kLinkValues + v * 5;
        const RHXu8 flags = Byte(text, group);
        RHXu32 value = 0;
        for (RHXi32 b = 0; b < 4; ++b)
            value = (value << 8) | (flags & (8 >> b) ? RHXu32(Byte(text, group + 1 + b)) : 0);
        link.values[v] = static_cast<RHXi32>(value - 1);
    }
    link.attributes = ItemLinkAttributes{};
    if (d == 1)
    {
        link.length = kLinkLength + 2;
        return true;
    }
    const RHXu8 maskFlags = Byte(text, at + kLinkMaskFlags);
    const RHXi32 maskBytes = PopCount(maskFlags & 0x1F);
    if (2 + maskBytes > d)
        return false;
    RHXu64 mask = 0;
    RHXi32 p = at + kLinkMaskBytes;
    for (int bit = 4; bit >= 0; --bit)
    {
        mask <<= 8;
        if (maskFlags & (1 << bit))
            mask |= Byte(text, p++);
    }
    const RHXu64 valueBits = mask & ((RHXu64(1) << kItemLinkAttributeCount) - 1);
    if (d != 2 + maskBytes + PopCount(valueBits))
        return false;
    link.attributes.mask = mask;
    for (RHXu32 i = 0; i < kItemLinkAttributeCount; ++i)
        if (valueBits & (RHXu64(1) << i))
            link.attributes.values[i] = RHXi32(Byte(text, p++)) - 1;
    link.length = kLinkLength + d + 1;
    return true;
}

RHXi32 WriteItemLink(const ItemLinkContent& content, char* out, size_t size)
{
    char bytes[64];
    RHXi32 n = 0;
    auto put = [&](RHXu32 b) { bytes[n++] = static_cast<char>(b); };
    if (content.id > 0xFFFFFFu)
        return 0;
    put('{');
    put('i');
    put('^');
    // A flags byte announces which of the following bytes are real; a real 0 is absent.
    auto group = [&](RHXu32 value, RHXi32 count, RHXu32 flags) -> bool
    {
        RHXu8 b[4];
        for (RHXi32 i = 0; i < count; ++i)
        {
            b[i] = static_cast<RHXu8>(value >> (8 * (count - 1 - i)));
            if (b[i] == 0)
                flags &= ~(1u << (count - 1 - i));
        }
        if (flags == 0)
            return false; // a flags byte of 0 would end the text
        put(flags);
        for (RHXi32 i = 0; i < count; ++i)
            put(b[i] ? b[i] : kZeroStandIn);
        return true;
    };
    if (!group(content.id, 3, 7))
        return 0;
    for (RHXi32 v = 0; v < kItemLinkValueCount; ++v)
        if (!group(static_cast<RHXu32>(content.values[v]) + 1u, 4, 15))
            return 0;
    put('*');
    RHXu64 mask = 0;
    RHXi32 present = 0;
    for (RHXu32 i = 0; i < kItemLinkAttributeCount; ++i)
        if (content.attributes[i])
        {
            mask |= RHXu64(1) << i;
            ++present;
        }
    if (present == 0)
        put(1);
    else
    {
        RHXi32 maskBytes = 0;
        RHXu32 flags = 15; // mask byte 4 is always 0
        for (RHXi32 b = 3; b >= 0; --b)
            if (((mask >> (8 * b)) & 0xFF) == 0)
                flags &= ~(1u << b);
            else
                ++maskBytes;
        put(static_cast<RHXu32>(2 + maskBytes + present));
        put(flags);
        for (RHXi32 b = 3; b >= 0; --b)
            if ((mask >> (8 * b)) & 0xFF)
                put(static_cast<RHXu32>((mask >> (8 * b)) & 0xFF));
        for (RHXu32 i = 0; i < kItemLinkAttributeCount; ++i)
            if (content.attributes[i])
                put(content.attributes[i]);
    }
    put('}');
    if (!out || size < static_cast<size_t>(n) + 1)
        return 0;
    std::memcpy(out, bytes, static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

bool ItemIdFromCode(const char* code, RHXu32& id)
{
    if (!code || std::strlen(code) < 4)
        return false;
    const char* p = code + 4;
    long long part[3];
    for (int i = 0; i < 3; ++i)
    {
        if (!ReadInt(p, part[i]))
            return false;
        if (i < 2)
        {
            if (!*p)
                return false;
            ++p; // one separator character
        }
    }
    const long long value = part[0] * 10000 + part[1] * 1000 + part[2];
    if (value < 0 || value > 0xFFFFFFFFLL)
        return false;
    id = static_cast<RHXu32>(value);
    return true;
}

bool ReadPlayerCode(const char* text, RHXi32 length, RHXi32 at, RHXi32& codeFlag, RHXi32& codeNumber)
{
    if (!text || at < 0 || at + kPlayerCodeLength > length)
        return false;
    const char* p = text + at;
    const RHXu8 a = static_cast<RHXu8>(p[2]), b = static_cast<RHXu8>(p[3]), c = static_cast<RHXu8>(p[4]);
    if (p[0] != 'T' || p[1] != '&' || p[5] != 'C' || p[6] != '@')
        return false;
    if (a < 1 || a > 31 || b < 1 || b > 10 || c < 1 || c > 2)
        return false;
    codeFlag = c - 1;
    codeNumber = (a - 1) * 10 + (b - 1);
    return true;
}

void WritePlayerCode(char out[kPlayerCodeLength + 1], RHXi32 codeFlag, RHXi32 codeNumber, bool hasCode)
{
    const bool valid = hasCode && codeNumber >= 0 && codeNumber <= 309 && codeFlag >= 0 && codeFlag <= 1;
    out[0] = 'T';
    out[1] = '&';
    out[2] = static_cast<char>(valid ? codeNumber / 10 + 1 : 1);
    out[3] = static_cast<char>(valid ? codeNumber % 10 + 1 : 1);
    out[4] = static_cast<char>(valid ? codeFlag + 1 : 1);
    out[5] = 'C';
    out[6] = '@';
    out[7] = 0;
}

CColorI ItemTagColor(const TextEditItemInfo& info)
{
    if (!info.hasTemplate)
        return kItemGrey;
    if (info.kind == 1 || info.kind == 2 || info.kind == 4)
        return info.gradeValue >= 0 && info.gradeValue <= 5 ? kItemColors[info.gradeValue] : kItemGrey;
    if (info.grade >= 1 && info.grade <= 6)
        return kItemColors[info.grade - 1];
    return kItemGrey;
}
