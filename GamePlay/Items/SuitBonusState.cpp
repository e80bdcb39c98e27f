// SuitBonusState: the active suit bonuses and their skill modifiers.
#include "GamePlay/Items/SuitBonusState.h"

#include <algorithm>

#include "GamePlay/Common/SpellRepository.h"

namespace
{
RHXi32 AddInt(RHXi32 current, const SuitSkillModifier& m, std::size_t pair)
{
    const RHXi64 value = m.Read<RHXi32>(pair + 4);
    const RHXi64 amount = m.IsPercent(pair) ? static_cast<RHXi64>(current) * value / 100 : value;
    const RHXi64 sum = std::clamp<RHXi64>(current + amount, 0, 0x7fffffff);
    return static_cast<RHXi32>(sum);
}

RHXf32 AddFloat(RHXf32 current, const SuitSkillModifier& m, std::size_t pair)
{
    const RHXf32 value = m.Read<RHXf32>(pair + 4);
    const RHXf32 sum = current + (m.IsPercent(pair) ? current * value / 100.0f : value);
    return sum > 0.0f ? sum : 0.0f; // negative (and not-a-number) results become 0
}
} // namespace

void SuitBonusState::AddBonus(RHXu32 id)
{
    RemoveBonus(id);
    m_active.push_back(id);
}

void SuitBonusState::RemoveBonus(RHXu32 id)
{
    std::erase(m_active, id);
}

void SuitBonusState::AddModifier(const SuitSkillModifier* modifier)
{
    if (modifier)
        m_modifiers.push_back(modifier);
}

void SuitBonusState::ApplyModifier(const SuitSkillModifier& m, SpellData& spell)
{
    spell.CoolDown = AddInt(spell.CoolDown, m, SuitSkillModifier::kCoolDown);
    spell.CastTime = AddInt(spell.CastTime, m, SuitSkillModifier::kCastTime);
    const RHXf32 range = AddFloat(static_cast<RHXf32>(spell.Range), m, SuitSkillModifier::kRange);
    spell.Range = range >= 2147483520.0f ? 0x7fffffff : static_cast<RHXi32>(range);
    spell.AreaRadius = AddFloat(spell.AreaRadius, m, SuitSkillModifier::kRadius);
    spell.MaxTargets = AddInt(spell.MaxTargets, m, SuitSkillModifier::kTargets);
    spell.ReactionAmount = AddInt(spell.ReactionAmount, m, SuitSkillModifier::kReaction);
}

void SuitBonusState::ApplyModifiers(SpellData& spell) const
{
    for (const SuitSkillModifier* modifier : m_modifiers)
        if (modifier->Matches(spell.Id))
            ApplyModifier(*modifier, spell);
}
