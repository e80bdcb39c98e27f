// GameLinkTargetTable: the targets of game links (the places that "a:" tags of chat and help
// texts name by a 10-character id), from "Data/PointLink.dat".
#pragma once

#include <map>
#include <string>

#include "GamePlay/GameObjects/GameDataTable.h"
#include "Math/Point.h"

struct GameLinkTarget
{
    std::string id;
    std::string displayName;
    RHXu16 kind = 0;
    RHXf32 position[3] = {0.0f, 0.0f, 0.0f};

    // The target's world position.
    void GetPosition(CPoint3F& out) const
    {
        out.x = position[0];
        out.y = position[1];
        out.z = position[2];
    }
};

// File layout (the project's "ZTB1" table, tag "PLNK"), per record:
//   id (10 raw bytes, no length), display name (text, 63), kind u16, position 3 x f32.
// Creating the table (Instance) installs it as the markup's game-link lookup.
class GameLinkTargetTable : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "PLNK";
    static constexpr RHXu32 kIdLength = 10;
    static constexpr RHXu32 kNameLength = 63;
    static constexpr RHXu32 kMinRecordSize = kIdLength + 2 + 2 + 3 * 4;

    static GameLinkTargetTable& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_targets.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_targets.size()); }
    // The target of that id; null for ids of any other length than 10 or not in the table.
    const GameLinkTarget* Find(const char* id) const;

  private:
    GameLinkTargetTable();
    std::map<std::string, GameLinkTarget> m_targets;
};
using CPointLinkTable = GameLinkTargetTable;
