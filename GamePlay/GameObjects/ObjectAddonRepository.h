// The object addons: the shared addon records (effects, marks and models attached to game
// objects) of "Data/ObjectAddonRepository.dat", and the addons an object carries.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "GamePlay/GameObjects/GameDataTable.h"

// One addon kind: its number, grade, the shape file of its model and the link point it is
// attached to ("Link%02dPoint" with that number).
struct GameObjectAddonData
{
    RHXu32 id = 0;
    RHXu32 grade = 0;
    std::string modelPath;
    RHXu32 linkPoint = 0;

    std::string GetLinkPointName() const;
};

// One addon attached to an object; the record is shared with the repository.
struct GameObjectAddon
{
    boost::shared_ptr<const GameObjectAddonData> data;
    RHXu32 GetId() const { return data ? data->id : 0; }
};

// The model addons of one object, in the order they were added.
class GameObjectAddonList
{
  public:
    // Null records are not taken.
    bool Add(const GameObjectAddon& addon);
    // Removes every addon whose id lies in [firstId, lastId] (the same id twice removes one kind);
    // the number removed.
    RHXu32 RemoveInRange(RHXu32 firstId, RHXu32 lastId);
    RHXu32 Count() const { return static_cast<RHXu32>(m_addons.size()); }
    const GameObjectAddon* At(RHXu32 index) const { return index < m_addons.size() ? &m_addons[index] : nullptr; }

  private:
    std::vector<GameObjectAddon> m_addons;
};

// File layout (the project's "ZTB1" table, tag "ADDN"), per record:
//   addon id u32, grade u32, model path (text, 255), link-point number u32.
class CObjectAddonRepository : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "ADDN";
    static constexpr RHXu32 kModelPathLength = 255;
    static constexpr RHXu32 kMinRecordSize = 4 + 4 + 2 + 4;

    static CObjectAddonRepository& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_addons.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_addons.size()); }
    // Puts a record into the table; false (and nothing changes) when its id is there already.
    bool Register(const GameObjectAddonData& data);
    // The shared record of that addon number; empty for a number the table does not hold.
    boost::shared_ptr<const GameObjectAddonData> Find(RHXu32 id) const;

  private:
    CObjectAddonRepository() : CGameDataTable("CObjectAddonRepository") {}
    std::map<RHXu32, boost::shared_ptr<const GameObjectAddonData>> m_addons;
};
