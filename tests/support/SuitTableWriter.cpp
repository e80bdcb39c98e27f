// SuitTableWriter: the suit file as the client's reader documents it.
#include "SuitTableWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
void U32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Text(std::vector<std::uint8_t>& out, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}
template <class T> void Put(std::vector<std::uint8_t>& out, std::size_t offset, T value)
{
    std::memcpy(out.data() + offset, &value, sizeof value);
}
} // namespace

std::vector<std::uint8_t> WriteSuitModifier(const SuitModifierFixture& m)
{
    std::vector<std::uint8_t> out(144, 0);
    Put(out, 0, m.conditionKind);
    Put(out, 4, m.conditionValue);
    const auto pair = [&out](std::size_t offset, std::uint8_t percent, auto value)
    {
        out[offset] = percent;
        Put(out, offset + 4, value);
    };
    pair(8, m.coolDown.percent, m.coolDown.value);
    pair(16, m.castTime.percent, m.castTime.value);
    pair(32, m.range.percent, m.range.value);
    pair(40, m.radius.percent, m.radius.value);
    pair(48, m.targets.percent, m.targets.value);
    pair(112, m.reaction.percent, m.reaction.value);
    return out;
}

std::vector<std::uint8_t> WriteSuitTable(const std::vector<SuitFixture>& suits)
{
    std::vector<std::uint8_t> out;
    U32(out, static_cast<std::uint32_t>(suits.size()));
    for (const SuitFixture& suit : suits)
    {
        U32(out, suit.id);
        Text(out, suit.name);
        U32(out, static_cast<std::uint32_t>(suit.members.size()));
        for (const std::string& member : suit.members)
            Text(out, member);
        U32(out, static_cast<std::uint32_t>(suit.bonuses.size()));
        for (const SuitBonusFixture& bonus : suit.bonuses)
        {
            U32(out, bonus.id);
            Text(out, bonus.name);
            for (const auto& [flag, value] : bonus.values)
            {
                out.push_back(flag);
                out.insert(out.end(), 3, 0);
                U32(out, static_cast<std::uint32_t>(value));
            }
            for (std::uint32_t number : bonus.numbers)
                U32(out, number);
            U32(out, static_cast<std::uint32_t>(bonus.modifiers.size()));
            for (const SuitModifierFixture& modifier : bonus.modifiers)
            {
                const std::vector<std::uint8_t> record = WriteSuitModifier(modifier);
                out.insert(out.end(), record.begin(), record.end());
            }
        }
    }
    return out;
}
