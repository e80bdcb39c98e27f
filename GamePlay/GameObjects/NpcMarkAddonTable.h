// NpcMarkAddonTable: the addon id of each NPC head mark, from "Data/NpcMarkAddon.dat".
#pragma once

#include <map>
#include <vector>

#include "GamePlay/GameObjects/GameDataTable.h"

// File layout (the project's "ZTB1" table, tag "NMRK"), per record: mark kind u32, addon id u32
// (an id of the object addon repository). Mark kinds: 1 a quest the player may hand in, 2 a quest
// the NPC offers, 3 a quest the player holds that the NPC takes back; 100 + n the role of bit n of
// the NPC's location flags (bits 1-31). A kind appearing twice keeps its first record.
class NpcMarkAddonTable : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "NMRK";
    static constexpr RHXu32 kRecordSize = 8;
    static constexpr RHXu32 kMarkHandIn = 1;
    static constexpr RHXu32 kMarkOffer = 2;
    static constexpr RHXu32 kMarkInProgress = 3;
    static constexpr RHXu32 kMarkRoleBase = 100;

    static NpcMarkAddonTable& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_addons.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_addons.size()); }
    // The addon id of a mark kind; 0 when the table has none.
    RHXu32 Find(RHXu32 kind) const;
    // Every addon id of the table (the marks an NPC may carry), in kind order.
    std::vector<RHXu32> AddonIds() const;

  private:
    NpcMarkAddonTable() : CGameDataTable("NpcMarkAddonTable") {}
    std::map<RHXu32, RHXu32> m_addons;
};
