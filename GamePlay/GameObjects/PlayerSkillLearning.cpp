// The player's skill-learning rules: what the learning window may offer, and the learn request.
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// Walks a chain of ids through the table (next of each record) from first, calling visit on each
// id that has a record until visit answers true; a missing record or 0 ends the walk, and so does
// a chain longer than the table (a loop in the data).
template <class Next, class Visit>
bool WalkChain(const SpellRepository& table, RHXi32 first, Next next, Visit visit)
{
    std::size_t steps = 0;
    for (RHXi32 id = first; id != 0 && steps <= table.GetCount(); ++steps)
    {
        PSpellData record = table.FindAny(id);
        if (!record)
            return false;
        if (visit(id))
            return true;
        id = next(*record);
    }
    return false;
}

bool Learned(const PlayerSkillList& skills, RHXi32 id)
{
    return skills.FindSkill(id) != nullptr;
}
} // namespace

bool Player::FntAssertAlreadyLearn(const PlayerSkillList& skills, const SpellRepository& table, RHXi32 id)
{
    if (Learned(skills, id))
        return true;
    PSpellData record = table.FindAny(id);
    if (!record)
    {
        Con::error("FntAssertAlreadyLearn: SpellData search failure!");
        return false;
    }
    const auto learned = [&skills](RHXi32 link) { return Learned(skills, link); };
    if (WalkChain(table, record->NextLevel, [](const SpellData& r) { return r.NextLevel; }, learned))
        return true;
    const auto isId = [id](RHXi32 link) { return link == id; };
    for (RHXi32 skill : skills.GetSkillIds())
    {
        PSpellData own = table.FindAny(skill);
        if (!own)
            continue;
        if (WalkChain(table, own->FirstPrerequisite, [](const SpellData& r) { return r.FirstPrerequisite; }, isId) ||
            WalkChain(table, own->SecondPrerequisite, [](const SpellData& r) { return r.SecondPrerequisite; }, isId))
            return true;
    }
    return false;
}

bool Player::IsPrerequisiteMet(const PlayerSkillList& skills, const SpellRepository& table, RHXi32 id)
{
    if (id == 0 || Learned(skills, id))
        return true;
    return WalkChain(table, id, [](const SpellData& r) { return r.NextLevel; },
                     [&skills](RHXi32 link) { return Learned(skills, link); });
}

bool Player::IsLearnable(RHXi32 level, const PlayerSkillList& skills, const SpellRepository& table, RHXi32 id)
{
    PSpellData record = table.FindAny(id);
    if (!record || level < record->RequiredLevel)
        return false;
    if (FntAssertAlreadyLearn(skills, table, id))
        return false;
    return IsPrerequisiteMet(skills, table, record->FirstPrerequisite) &&
           IsPrerequisiteMet(skills, table, record->SecondPrerequisite);
}

bool Player::CanLearnSkill(RHXi32 id) const
{
    if (GetAvailableSkillPoints() <= 0)
        return false;
    PSpellData record = g_SpellData.FindAny(id);
    if (!record)
        return false;
    if (Learned(m_skillList, id))
    {
        id = record->NextLevel;
        if (id == 0)
            return false;
    }
    return IsLearnable(m_level, m_skillList, g_SpellData, id);
}

bool Player::LearnSkill(RHXi32 id)
{
    if (!g_SpellData.Find(id))
    {
        Con::error("client:Player::LearnSkill: PSpellData p = g_SpellData.Find(iSkillId) FAILED");
        return false;
    }
    if (!CNetConn::GetServerConnection() || !g_ClientGameplayState)
        return false;
    g_ClientGameplayState->SetAction(std::make_unique<ClientGameplayAction_LearnSkill>());
    auto param = std::make_unique<ClientGameplayParam_LearnSkillInfo>();
    param->skillId = id;
    param->operation = 1;
    g_ClientGameplayState->AddParam(std::move(param));
    return true;
}

void Player::SetSkillLearnPageOpen(bool open)
{
    if (open)
        m_learnPageFlags |= kSkillLearnPageOpen;
    else
        m_learnPageFlags &= static_cast<RHXu8>(~kSkillLearnPageOpen);
    SetMaskBits(kSkillLearnPageMask);
}
