// ActionSequenceTable: the animation name of every action row of every stance, from
// "Data/ActionSequence.dat", and the row arithmetic the players' actions use.
#pragma once

#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameDataTable.h"

// File layout (the project's "ZTB1" table, tag "ACTS"): one animation name (text, 63) per row,
// rows in index order (stance x 49 + action).
class ActionSequenceTable : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "ACTS";
    static constexpr RHXu32 kNameLength = 63;
    static constexpr RHXi32 kStanceCount = 5;
    static constexpr RHXi32 kActionsPerStance = 49;

    static ActionSequenceTable& Instance();
    // Replaces the rows.
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_names.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_names.size()); }
    // The animation name of a row; "" for a row the table does not hold.
    const char* GetRowName(RHXi32 row) const;

  private:
    ActionSequenceTable() : CGameDataTable("ActionSequenceTable") {}
    std::vector<std::string> m_names;
};

// The row of (stance, action): stance x 49 + action for a stance of 0 to 4, an action outside
// 0-48 counting as 0; -1 for any other stance (no such row).
RHXi32 GetActionSequenceIndex(RHXi32 stance, RHXi32 action);
// The animation name of that row in the action sequence table; "" when there is none.
const char* GetActionSequenceName(RHXi32 stance, RHXi32 action);
