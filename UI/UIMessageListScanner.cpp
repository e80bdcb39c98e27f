// The chat text scanner: emoticons "#1" to "#50", item links and player codes cut a message into
// tags; the item-link writer and the player codes in and out.
#include <array>
#include <cstdio>
#include <boost/make_shared.hpp>
#include <cstring>

#include "Common/StringUtil.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "UI/UIMessageList.h"
#include "UI/UITextEdit.h"

namespace
{
constexpr size_t kItemTextBytes = 64;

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
} // namespace

void UIMessageList::ParseText(UIMessageList& list, const char* message)
{
    std::vector<TagRef>& tags = ParsedTags();
    tags.clear();
    if (!message || !*message)
        return;
    // The message is read in place, bounded at a character boundary: no byte past size is read.
    const char* buffer = message;
    size_t length = strnlen(message, kMaxMessageBytes);
    if (length == kMaxMessageBytes && message[length] != 0)
        length = GbkCutLength(message, length);
    const RHXi32 size = static_cast<RHXi32>(length);
    CGraphicFont* font = list.ListFont();
    if (!font)
        return;
    const RHXi32* byteWidths = list.ByteWidths(*font);
    RHXi32 cursor = 0, runStart = 0, runLength = 0, runWidth = 0;
    auto flush = [&]()
    {
        if (runLength <= 0)
            return;
        TagRef tag = list.NewStringTag();
        auto* text = static_cast<StringTag*>(tag.get());
        text->text.assign(buffer + runStart, static_cast<size_t>(runLength));
        // The run's width, character by character as the font adds it up.
        text->width = runWidth;
        text->measured = true;
        tags.push_back(std::move(tag));
        runStart += runLength;
        runLength = 0;
        runWidth = 0;
    };
    auto take = [&](TagRef tag, RHXi32 bytes)
    {
        flush();
        tags.push_back(std::move(tag));
        cursor += bytes;
        runStart = cursor;
        runLength = 0;
    };
    // Bytes that start a sequence or a double-byte character; every other byte is plain text.
    static const auto kSpecial = []
    {
        std::array<bool, 256> table{};
        table['#'] = table['{'] = table['T'] = true;
        for (int b = 0x81; b <= 0xFE; ++b)
            table[static_cast<size_t>(b)] = true;
        return table;
    }();
    while (cursor < size)
    {
        if (!kSpecial[static_cast<RHXu8>(buffer[cursor])])
        {
            // A stretch of plain single-byte text at once.
            RHXi32 end = cursor, width = 0;
            // Eight bytes at a time while none has its high bit set or is '#', '{' or 'T'.
            while (end + 8 <= size)
            {
                RHXu64 word;
                std::memcpy(&word, buffer + end, sizeof word);
                if (!IsPlainAsciiWord(word))
                    break;
                const auto* bytes = reinterpret_cast<const RHXu8*>(buffer + end);
                width += byteWidths[bytes[0]] + byteWidths[bytes[1]] + byteWidths[bytes[2]] + byteWidths[bytes[3]] +
                         byteWidths[bytes[4]] + byteWidths[bytes[5]] + byteWidths[bytes[6]] + byteWidths[bytes[7]];
                end += 8;
            }
            while (end < size && !kSpecial[static_cast<RHXu8>(buffer[end])])
                width += byteWidths[static_cast<RHXu8>(buffer[end++])];
            runWidth += width;
            runLength += end - cursor;
            cursor = end;
            continue;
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
                take(list.NewImageTag(index), bytes);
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
                auto tag = boost::make_shared<ItemTag>();
                tag->itemCode = info.code;
                const std::string name = info.hasTemplate ? info.name : "";
                // "[" + name + "]" within the buffer, the name cut at a character boundary.
                const size_t keep = GbkCutLength(name.c_str(), std::min(name.size(), kItemTextBytes - 3));
                tag->displayText.reserve(keep + 2);
                tag->displayText = '[';
                tag->displayText.append(name, 0, keep);
                tag->displayText += ']';
                tag->width = font->getTextWidth(tag->displayText.c_str());
                tag->maximum = link.values[LinkMaximum];
                tag->current = link.values[LinkCurrent];
                tag->level = link.values[LinkLevel];
                tag->time = link.values[LinkTime];
                for (RHXu32 i = 0; i < kItemLinkAttributeCount; ++i)
                    if (link.attributes.mask & (RHXu64(1) << i))
                        tag->attributes[i] = static_cast<RHXu8>(link.attributes.values[i] + 1);
                tag->colour = ItemTagColor(info);
                take(tag, link.length);
                continue;
            }
        }
        else if (b == 'T')
        {
            RHXi32 flag = 0, number = 0;
            if (ReadPlayerCode(buffer, size, cursor, flag, number))
            {
                take(boost::make_shared<NameTag>(flag, number), kPlayerCodeLength);
                continue;
            }
        }
        // Plain text, a double-byte character whole (its trail byte may look like "T" or "{").
        const RHXi32 bytes = IsGbkLeadByte(static_cast<RHXu8>(b)) && cursor + 1 < size ? 2 : 1;
        runWidth += bytes == 1 ? byteWidths[static_cast<RHXu8>(b)] : font->getTextWidthN(buffer + cursor, 2);
        runLength += bytes;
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
