// The object addons: the addon table, its records and the per-object addon list.
#include "GamePlay/GameObjects/ObjectAddonRepository.h"

#include <algorithm>
#include <cstdio>

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
bool ReadAddon(CDataTableReader& r, GameObjectAddonData& data)
{
    return r.ReadU32(data.id) && r.ReadU32(data.grade) &&
           r.ReadText(CObjectAddonRepository::kModelPathLength, data.modelPath) && r.ReadU32(data.linkPoint);
}
} // namespace

std::string GameObjectAddonData::GetLinkPointName() const
{
    char name[32];
    std::snprintf(name, sizeof name, "Link%02uPoint", static_cast<unsigned>(linkPoint));
    return name;
}

bool GameObjectAddonList::Add(const GameObjectAddon& addon)
{
    if (!addon.data)
        return false;
    m_addons.push_back(addon);
    return true;
}

RHXu32 GameObjectAddonList::RemoveInRange(RHXu32 firstId, RHXu32 lastId)
{
    const std::size_t before = m_addons.size();
    m_addons.erase(std::remove_if(m_addons.begin(), m_addons.end(),
                                  [&](const GameObjectAddon& a)
                                  { return a.GetId() >= firstId && a.GetId() <= lastId; }),
                   m_addons.end());
    return static_cast<RHXu32>(before - m_addons.size());
}

CObjectAddonRepository& CObjectAddonRepository::Instance()
{
    static CObjectAddonRepository repository;
    return repository;
}

bool CObjectAddonRepository::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<GameObjectAddonData> records;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadAddon, records, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (const GameObjectAddonData& record : records)
        if (!Register(record))
            Report(source,
                   ("the addon " + std::to_string(record.id) + " is already in the table; the first record stays")
                       .c_str());
    return true;
}

bool CObjectAddonRepository::Register(const GameObjectAddonData& data)
{
    if (m_addons.count(data.id))
        return false;
    m_addons.emplace(data.id, boost::shared_ptr<const GameObjectAddonData>(new GameObjectAddonData(data)));
    return true;
}

boost::shared_ptr<const GameObjectAddonData> CObjectAddonRepository::Find(RHXu32 id) const
{
    const auto found = m_addons.find(id);
    return found == m_addons.end() ? boost::shared_ptr<const GameObjectAddonData>() : found->second;
}
