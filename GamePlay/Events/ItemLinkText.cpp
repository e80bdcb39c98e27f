// ExpandItemLinks: one walk over the text.
#include "GamePlay/Events/ItemLinkText.h"

#include <cstring>

#include "Common/Types.h"
#include "GamePlay/Items/ItemShortcut.h"

namespace
{
constexpr std::size_t kTextLimit = 1023;
constexpr std::size_t kNameLimit = 63;
constexpr std::size_t kPlayerCodeLength = 7;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The characters an emoticon code at text[at] == '#' takes: 0 when it is none.
std::size_t EmoticonLength(const char* text, std::size_t at, std::size_t size)
{
    if (at + 1 >= size)
        return 0;
    const char d = text[at + 1];
    if (d >= '1' && d <= '4')
        return at + 2 < size && IsDigit(text[at + 2]) ? 3 : 2;
    if (d == '5')
        return at + 2 < size && text[at + 2] == '0' ? 3 : 2;
    if (d >= '6' && d <= '9')
        return 2;
    return 0;
}

// The length of the well-formed link at text[at] == '{' and its item id; 0 when there is none.
std::size_t LinkLength(const char* text, std::size_t at, std::size_t size, RHXu32& id)
{
    const auto byte = [&](std::size_t offset) { return static_cast<RHXu8>(text[at + offset]); };
    if (at + 28 >= size || (text[at + 1] != 'i' && text[at + 1] != 'I') || text[at + 2] != '^' ||
        text[at + 27] != '*')
        return 0;
    const std::size_t close = 28 + byte(28);
    if (at + close >= size || text[at + close] != '}')
        return 0;
    const RHXu8 mask = byte(3);
    id = 0;
    for (RHXi32 i = 0; i < 3; ++i)
        if (mask & (4 >> i))
            id |= static_cast<RHXu32>(byte(4 + static_cast<std::size_t>(i))) << (16 - 8 * i);
    return close + 1;
}

bool IsPlayerCode(const char* text, std::size_t at, std::size_t size)
{
    if (size - at < kPlayerCodeLength)
        return false;
    const auto byte = [&](std::size_t offset) { return static_cast<RHXu8>(text[at + offset]); };
    return text[at + 1] == '&' && byte(2) >= 1 && byte(2) <= 31 && byte(3) >= 1 && byte(3) <= 10 &&
           byte(4) >= 1 && byte(4) <= 2 && text[at + 5] == 'C' && text[at + 6] == '@';
}
} // namespace

void ExpandItemLinks(const char* text, std::string& output)
{
    if (!text)
        return;
    const std::size_t size = strnlen(text, kTextLimit);
    std::size_t at = 0;
    while (at < size)
    {
        const char c = text[at];
        if (c == '#')
        {
            const std::size_t skip = EmoticonLength(text, at, size);
            if (skip > 0)
            {
                at += skip;
                continue;
            }
        }
        else if (c == '{')
        {
            RHXu32 id = 0;
            const std::size_t length = LinkLength(text, at, size, id);
            if (length > 0)
            {
                ItemShortcut shortcut;
                if (const CItem* item = shortcut.SetItemById(id, 1))
                {
                    const char* name = item->GetName();
                    output += '[';
                    output.append(name, strnlen(name, kNameLimit));
                    output += ']';
                    at += length;
                    continue;
                }
            }
        }
        else if (c == 'T' && IsPlayerCode(text, at, size))
        {
            at += kPlayerCodeLength;
            continue;
        }
        output += c;
        ++at;
    }
}
