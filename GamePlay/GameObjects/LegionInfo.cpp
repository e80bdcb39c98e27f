// LegionInfo: the reset, the officer slots and the position names.
#include "GamePlay/GameObjects/LegionInfo.h"

#include "Common/StringUtil.h"

namespace
{
// The officer slot of each position 2-5, in the order the record keeps them (5, 2, 3, 4).
constexpr RHXi32 kSlotOfPosition[LegionInfo::kPositionCount] = {-1, -1, 1, 2, 3, 0};

constexpr const char* kPositionNames[LegionInfo::kPositionCount] = {
    "Confinement", "Legion Member", "Military Officer", "Quartermaster", "Admin Officer", "Legion Leader",
};

bool IsPosition(RHXi32 position)
{
    return position >= 0 && position < LegionInfo::kPositionCount;
}
} // namespace

void LegionInfo::Reset()
{
    // The member initialisers are the reset values.
    *this = LegionInfo{};
}

void LegionInfo::SetPosition(RHXu32 playerId, const char* text, RHXi32 position)
{
    for (Officer& officer : officers)
        if (officer.playerId == playerId)
            officer = Officer{};
    if (Officer* officer = OfficerOf(position))
    {
        officer->playerId = playerId;
        CopyName(officer->name, text);
    }
}

LegionInfo::Officer* LegionInfo::OfficerOf(RHXi32 position)
{
    return IsPosition(position) && kSlotOfPosition[position] >= 0 ? &officers[kSlotOfPosition[position]] : nullptr;
}

const LegionInfo::Officer* LegionInfo::OfficerOf(RHXi32 position) const
{
    return const_cast<LegionInfo*>(this)->OfficerOf(position);
}

const char* LegionInfo::PositionName(RHXi32 position)
{
    return IsPosition(position) ? kPositionNames[position] : "";
}

void LegionInfo::SetName(const char* text)
{
    CopyName(name, text);
}

void LegionInfo::SetNotice(const char* text)
{
    GbkCopy(notice, sizeof notice, text ? text : "");
}

void LegionInfo::SetDeclaration(const char* text)
{
    GbkCopy(declaration, sizeof declaration, text ? text : "");
}

void LegionInfo::CopyName(char (&field)[kNameSize], const char* text)
{
    GbkCopy(field, sizeof field, text ? text : "");
}
