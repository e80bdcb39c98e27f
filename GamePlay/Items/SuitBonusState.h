// SuitBonusState: a player's active suit bonuses and the skill modifier records they carry.
#pragma once

#include <array>
#include <vector>

#include "Common/Types.h"
#include "GamePlay/Items/SuitRepository.h"

struct SpellData;

// The client never activates a modifier record on its own (the server decides what a worn suit
// grants); the records are applied only to the spell copy they are handed.
class SuitBonusState
{
  public:
    // Moves the id to the end of the active list (no duplicates).
    void AddBonus(RHXu32 id);
    // Removes every occurrence of the id.
    void RemoveBonus(RHXu32 id);
    const std::vector<RHXu32>& GetActiveBonuses() const { return m_active; }
    // The records ApplyModifiers applies, in order; they point into the repository.
    void AddModifier(const SuitSkillModifier* modifier);
    void ClearModifiers() { m_modifiers.clear(); }
    // Applies each record whose condition matches the spell's id, in list order: cool-down, cast
    // time, range, area radius, maximum targets and reaction amount each take the value (or that
    // percentage of the field), and a negative result becomes 0.
    void ApplyModifiers(SpellData& spell) const;
    static void ApplyModifier(const SuitSkillModifier& modifier, SpellData& spell);

    const std::array<SuitBonusValue, SuitBonus::kValueCount>& GetTotals() const { return m_totals; }

  private:
    std::vector<RHXu32> m_active;
    std::array<SuitBonusValue, SuitBonus::kValueCount> m_totals{};
    std::vector<const SuitSkillModifier*> m_modifiers;
};
