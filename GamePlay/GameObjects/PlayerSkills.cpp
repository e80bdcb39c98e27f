// The player's skills: the front-ends of its skill list, the skill points and the cool-down gate
// of a cast.
#include <cstdint>
#include <cstdio>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"

namespace
{
// The learned ids stand in for tab 1.
constexpr RHXi32 kLearnedTab = 1;

RHXi32 TabEntryId(const PlayerSkillList& skills, RHXi32 tab, RHXi32 entry)
{
    if (tab != kLearnedTab)
        return skills.GetTabId(tab, entry);
    const std::vector<RHXi32>& ids = skills.GetLearnedIds();
    return entry >= 0 && static_cast<std::size_t>(entry) < ids.size() ? ids[static_cast<std::size_t>(entry)] : 0;
}
} // namespace

SkillShortcut* Player::GetSkillShortcut(RHXi32 id) const
{
    SkillEntry* entry = FindSkill(id);
    return entry ? &entry->Shortcut : nullptr;
}

PSpellData Player::GetSkillSpellData(RHXi32 id) const
{
    SkillEntry* entry = FindSkill(id);
    return entry ? entry->Shortcut.Spell : nullptr;
}

ShortcutObject* Player::GetTabSkillShortcut(RHXi32 tab, RHXi32 entry) const
{
    if (tab < 0 || tab >= PlayerSkillList::kTabCount)
        return nullptr;
    SkillEntry* skill = FindSkill(TabEntryId(m_skillList, tab, entry));
    return skill ? &skill->Shortcut : nullptr;
}

ShortcutObject* Player::GetTabSecondaryShortcut(RHXi32 tab, RHXi32 entry) const
{
    if (tab < 0 || tab >= PlayerSkillList::kTabCount)
        return nullptr;
    SkillEntry* skill = FindSecondarySkill(TabEntryId(m_skillList, tab, entry));
    return skill ? &skill->Shortcut : nullptr;
}

RHXi32 Player::GetTabSkillId(RHXi32 tab, RHXi32 entry) const
{
    if (tab < 0 || tab >= PlayerSkillList::kTabCount)
        return 0;
    SkillEntry* skill = FindSecondarySkill(TabEntryId(m_skillList, tab, entry));
    return skill ? skill->SkillId : 0;
}

RHXi32 Player::GetAvailableSkillPoints() const
{
    const double points = (static_cast<double>(m_level) - 10.0) * 0.5 + 1.0 - m_skillList.GetSkillPointsUsed();
    // Levels of a damaged table can push the value past 32 bits: it stops at the edges.
    if (points >= 2147483647.0)
        return INT32_MAX;
    if (points <= -2147483648.0)
        return INT32_MIN;
    return static_cast<RHXi32>(points);
}

void Player::RefreshSkillPoints() const
{
    if (!gStringTable || !ObjectRegistry::NameDictionary())
        return;
    auto* control = dynamic_cast<CUIControlBase*>(
        ObjectRegistry::NameDictionary()->Find(gStringTable->Intern("SkillBase_SkillPoint")));
    if (!control)
        return;
    const RHXi32 points = GetAvailableSkillPoints();
    char text[64];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(points > 0 ? points : 0));
    control->SetScriptValue(text);
}

bool Player::CanCastNow(RHXi32 id) const
{
    if (m_falling || id == 0)
        return false;
    const SkillEntry* entry = FindSkill(id);
    if (!entry)
    {
        Con::error("Spell:: This skill is unavailable to players, PlayerId:%d, SpellId:%d",
                   static_cast<int>(m_playerId), static_cast<int>(id));
        return false;
    }
    const RHXu32 now = Now();
    if (entry->CoolDownEnd > now)
        return false;
    if (entry->CoolDown && entry->CoolDown->end > now)
        return false;
    if (entry->CoolDown && entry->CoolDown->duration == 0 && g_ClientGameplayState)
    {
        const RHXu32 stamp = g_ClientGameplayState->GetQuickCastStamp();
        if (stamp != 0 && now - stamp < kQuickCastWindowMs)
            return false;
    }
    return m_castState == 0;
}
