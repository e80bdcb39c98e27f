// GameLinkTargetTable: reads the point links and answers the markup's game-link lookups.
#include "GamePlay/GameObjects/GameLinkTargetTable.h"

#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "UI/Core/UIMarkupTags.h"

namespace
{
bool ReadTarget(CDataTableReader& r, GameLinkTarget& target)
{
    char id[GameLinkTargetTable::kIdLength];
    if (!r.ReadBytes(sizeof id, id))
        return false;
    target.id.assign(id, sizeof id);
    return r.ReadText(GameLinkTargetTable::kNameLength, target.displayName) && r.ReadU16(target.kind) &&
           r.ReadF32(target.position[0]) && r.ReadF32(target.position[1]) && r.ReadF32(target.position[2]);
}

bool LookupForMarkup(const char* id, UIMarkupTags::GameLinkTargetInfo& info)
{
    const GameLinkTarget* target = GameLinkTargetTable::Instance().Find(id);
    if (!target)
        return false;
    info.displayName = target->displayName.c_str();
    info.kind = target->kind;
    for (int i = 0; i < 3; ++i)
        info.position[i] = target->position[i];
    return true;
}
} // namespace

GameLinkTargetTable::GameLinkTargetTable() : CGameDataTable("CPointLinkTable")
{
    UIMarkupTags::SetGameLinkLookup(LookupForMarkup);
}

GameLinkTargetTable& GameLinkTargetTable::Instance()
{
    static GameLinkTargetTable table;
    return table;
}

bool GameLinkTargetTable::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<GameLinkTarget> targets;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadTarget, targets, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (GameLinkTarget& target : targets)
        if (!m_targets.emplace(target.id, target).second)
            Report(source, ("the id " + target.id + " is already in the table; the first record stays").c_str());
    return true;
}

const GameLinkTarget* GameLinkTargetTable::Find(const char* id) const
{
    if (!id || std::strlen(id) != kIdLength)
        return nullptr;
    const auto found = m_targets.find(id);
    return found == m_targets.end() ? nullptr : &found->second;
}
