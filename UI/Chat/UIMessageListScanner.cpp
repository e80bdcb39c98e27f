// The chat text scanner: emoticons "#1" to "#50", item links and player codes cut a message into
// tags; the item-link writer and the player codes in and out.
#include <algorithm>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Common/StringUtil.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Text/UITextEdit.h"

namespace
{
constexpr size_t kItemTextBytes = 64;

// Bytes readable past the end of the scanner's copy of a message, so it is read 16 at a time.
constexpr size_t kScanPadding = 16;

#if !defined(__SSE2__)
constexpr RHXu64 kOnes = 0x0101010101010101ull;
constexpr RHXu64 kHighBits = 0x8080808080808080ull;

// True when some byte of the word is 0 (the word's bytes all below 0x80).
constexpr bool HasZeroByte(RHXu64 word)
{
    return ((word - kOnes) & ~word & kHighBits) != 0;
}

// True when no byte of the word has its high bit set or starts a sequence ('#', '{', 'T').
constexpr bool IsPlainAsciiWord(RHXu64 word)
{
    return (word & kHighBits) == 0 && !HasZeroByte(word ^ (kOnes * '#')) && !HasZeroByte(word ^ (kOnes * '{')) &&
           !HasZeroByte(word ^ (kOnes * 'T'));
}
#endif

// The first byte at or after at that may start a sequence or a double-byte character ('#', '{',
// 'T', any byte from 0x80), or size. text holds kScanPadding readable bytes past size.
RHXi32 NextSpecial(const char* text, RHXi32 at, RHXi32 size)
{
#if defined(__SSE2__)
    const __m128i hash = _mm_set1_epi8('#'), brace = _mm_set1_epi8('{'), tee = _mm_set1_epi8('T');
    while (at < size)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, hash), _mm_cmpeq_epi8(v, brace)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, tee), v));
        const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (bits)
            return std::min(at + __builtin_ctz(bits), size);
        at += 16;
    }
    return size;
#else
    while (at + 8 <= size)
    {
        RHXu64 word;
        std::memcpy(&word, text + at, sizeof word);
        if (!IsPlainAsciiWord(word))
            break;
        at += 8;
    }
    while (at < size)
    {
        const RHXu8 b = static_cast<RHXu8>(text[at]);
        if (b >= 0x80 || b == '#' || b == '{' || b == 'T')
            break;
        ++at;
    }
    return at;
#endif
}

// The sum of the bytes' advances (readable 7 bytes past count): table reads the vectoriser would
// only turn into slow gathers.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
RHXi32 SumWidths(const RHXu8* bytes, RHXi32 count, const RHXi32* byteWidths)
{
    RHXi32 a = 0, b = 0;
    const RHXu8* end = bytes + count;
    for (; bytes + 8 <= end; bytes += 8)
    {
        a += byteWidths[bytes[0]] + byteWidths[bytes[2]] + byteWidths[bytes[4]] + byteWidths[bytes[6]];
        b += byteWidths[bytes[1]] + byteWidths[bytes[3]] + byteWidths[bytes[5]] + byteWidths[bytes[7]];
    }
    // The last bytes without a loop whose length varies (bytes past the end are readable and
    // counted as nothing).
    const long rest = end - bytes;
    for (long i = 0; i < 7; ++i)
        a += i < rest ? byteWidths[bytes[i]] : 0;
    return a + b;
}
} // namespace

void UIMessageList::ParseText(UIMessageList& list, const char* message)
{
    TagList& parsed = ParsedTags();
    parsed.clear();
    if (!message || !*message)
        return;
    // The message is read bounded at a character boundary: no byte past size is read.
    size_t length = strnlen(message, kMaxMessageBytes);
    if (length == kMaxMessageBytes && message[length] != 0)
        length = GbkCutLength(message, length);
    const RHXi32 size = static_cast<RHXi32>(length);
    CGraphicFont* font = list.ListFont();
    if (!font)
        return;
    const RHXi32* byteWidths = list.ByteWidths(*font);
    // Text runs are spans of the scanner's copy of the message (with zero bytes after it, so it
    // can be read in blocks); link texts follow them.
    char* copy = parsed.m_text.Extend(length + kScanPadding);
    std::memcpy(copy, message, length);
    std::memset(copy + length, 0, kScanPadding);
    const char* buffer = parsed.m_text.data();
    RHXi32 cursor = 0, runStart = 0, runWidth = 0;
    auto flush = [&]()
    {
        if (cursor <= runStart)
            return;
        Tag& tag = parsed.AddTag();
        tag.kind = Tag::KindString;
        tag.start = static_cast<RHXu16>(runStart);
        tag.length = static_cast<RHXu16>(cursor - runStart);
        // The run's width, character by character as the font adds it up.
        tag.width = runWidth;
        runWidth = 0;
    };
    while (cursor < size)
    {
        const RHXi32 end = NextSpecial(buffer, cursor, size);
        if (end > cursor)
        {
            // A stretch of plain single-byte text at once.
            runWidth += SumWidths(reinterpret_cast<const RHXu8*>(buffer + cursor), end - cursor, byteWidths);
            cursor = end;
            if (cursor == size)
                break;
        }
        const char b = buffer[cursor];
        if (b == '#')
        {
            const char c = cursor + 1 < size ? buffer[cursor + 1] : 0;
            const char e = cursor + 2 < size ? buffer[cursor + 2] : 0;
            RHXi32 index = -1, bytes = 0;
            if (c >= '1' && c <= '4')
            {
                if (e >= '0' && e <= '9')
                {
                    index = (c - '0') * 10 + (e - '0') - 1;
                    bytes = 3;
                }
                else
                {
                    index = c - '1';
                    bytes = 2;
                }
            }
            else if (c == '5')
            {
                index = e == '0' ? 49 : 4;
                bytes = e == '0' ? 3 : 2;
            }
            else if (c >= '6' && c <= '9')
            {
                index = c - '1';
                bytes = 2;
            }
            if (index >= 0)
            {
                flush();
                Tag& tag = parsed.AddTag();
                tag.kind = Tag::KindImage;
                tag.index = static_cast<RHXu16>(index);
                cursor += bytes;
                runStart = cursor;
                continue;
            }
        }
        else if (b == '{')
        {
            ItemLinkReading link;
            TextEditItemInfo info;
            if (ReadItemLink(buffer, size, cursor, link) && TextEditHooks.findItem &&
                TextEditHooks.findItem(link.id, link.attributes, info))
            {
                flush();
                ItemRegion& item = parsed.m_items.emplace_back();
                item.itemCode = info.code;
                // "[" + name + "]" within the link's text bytes, the name cut at a character boundary.
                char display[kItemTextBytes];
                size_t keep = 0;
                if (info.hasTemplate)
                    keep = GbkCutLength(info.name.c_str(), std::min(info.name.size(), kItemTextBytes - 3));
                display[0] = '[';
                std::memcpy(display + 1, info.name.data(), keep);
                display[keep + 1] = ']';
                display[keep + 2] = 0;
                item.maximum = link.values[LinkMaximum];
                item.current = link.values[LinkCurrent];
                item.level = link.values[LinkLevel];
                item.time = link.values[LinkTime];
                for (RHXu64 bits = link.attributes.mask & ((RHXu64(1) << kItemLinkAttributeCount) - 1); bits;
                     bits &= bits - 1)
                {
                    const int i = __builtin_ctzll(bits);
                    item.attributes[i] = static_cast<RHXu8>(link.attributes.values[i] + 1);
                }
                item.colour = ItemTagColor(info);
                Tag& tag = parsed.AddTag();
                tag.kind = Tag::KindItem;
                tag.index = static_cast<RHXu16>(parsed.m_items.size() - 1);
                tag.start = static_cast<RHXu16>(parsed.m_text.size());
                tag.length = static_cast<RHXu16>(keep + 2);
                // Measured as the font adds it up, character by character.
                RHXi32 width = 0;
                for (size_t i = 0; i < keep + 2;)
                {
                    const RHXu8 lead = static_cast<RHXu8>(display[i]);
                    if (IsGbkLeadByte(lead) && i + 1 < keep + 2)
                    {
                        width += font->getTextWidthN(display + i, 2);
                        i += 2;
                    }
                    else
                        width += byteWidths[lead], ++i;
                }
                tag.width = width;
                // The text and bytes readable after it.
                char* at = parsed.m_text.Extend(keep + 2 + kScanPadding);
                std::memcpy(at, display, keep + 2);
                std::memset(at + keep + 2, 0, kScanPadding);
                buffer = parsed.m_text.data(); // the text may have moved
                cursor += link.length;
                runStart = cursor;
                continue;
            }
        }
        else if (b == 'T')
        {
            RHXi32 flag = 0, number = 0;
            if (ReadPlayerCode(buffer, size, cursor, flag, number))
            {
                flush();
                Tag& tag = parsed.AddTag();
                tag.kind = Tag::KindName;
                parsed.m_lastCode = static_cast<RHXi32>(parsed.m_tags.size() - 1);
                tag.codeFlag = static_cast<RHXu8>(flag);
                tag.codeNumber = static_cast<RHXu16>(number);
                cursor += kPlayerCodeLength;
                runStart = cursor;
                continue;
            }
        }
        // Plain text, a double-byte character whole (its trail byte may look like "T" or "{").
        const RHXi32 bytes = IsGbkLeadByte(static_cast<RHXu8>(b)) && cursor + 1 < size ? 2 : 1;
        runWidth += bytes == 1 ? byteWidths[static_cast<RHXu8>(b)] : font->getTextWidthN(buffer + cursor, 2);
        cursor += bytes;
    }
    flush();
}

bool UIMessageList::EncodeItemLink(const ItemRegion& region, char* out, size_t size)
{
    ItemLinkContent content;
    if (!ItemIdFromCode(region.itemCode.c_str(), content.id))
        return false;
    content.values[LinkMaximum] = region.maximum;
    content.values[LinkCurrent] = region.current;
    content.values[LinkLevel] = region.level;
    content.values[LinkTime] = region.time;
    std::memcpy(content.attributes, region.attributes, sizeof content.attributes);
    return WriteItemLink(content, out, size) > 0;
}

void UIMessageList::SetPlayerCode(UIMessageList& list, const NameRegion& region)
{
    char code[kPlayerCodeLength + 1];
    WritePlayerCode(code, region.codeFlag, region.codeNumber, region.hasCode);
    std::memcpy(list.m_playerCode, code, sizeof code);
}

void UIMessageList::ReplacePlayerCodes(const UIMessageList& list, char* text)
{
    if (!text)
        return;
    const RHXi32 length = static_cast<RHXi32>(std::strlen(text));
    const bool stored = std::strlen(list.m_playerCode) > 6;
    for (RHXi32 i = 0; i < length;)
    {
        RHXi32 flag = 0, number = 0;
        if (ReadPlayerCode(text, length, i, flag, number))
        {
            if (stored)
                std::memcpy(text + i, list.m_playerCode, kPlayerCodeLength);
            i += kPlayerCodeLength;
        }
        else
            ++i;
    }
}
