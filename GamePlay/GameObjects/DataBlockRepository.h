// The shared form of the repositories of datablocks read from a data table: owned records found
// by name, letter case ignored.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GamePlay/GameObjects/GameDataTable.h"

// The text limits of the datablock tables. Datablock names travel in ghost updates with at most
// 32 characters, so a longer name could never be found from the network.
namespace DataTableLimits
{
constexpr RHXu32 kDataBlockName = 32;
constexpr RHXu32 kDisplayText = 63;
constexpr RHXu32 kFileName = 255;
constexpr RHXu32 kConditionText = 1023;
} // namespace DataTableLimits

// The datablocks are owned by the repository and are not script objects: the datablock id range
// is small, and every lookup of these kinds goes through the repositories. Records are kept in
// file order; a name met again keeps the first record and is reported. Each record is given its
// name (AssignName) before it is adopted.
template <class Data> class CDataBlockRepository : public CGameDataTable
{
  public:
    explicit CDataBlockRepository(const char* ownerName) : CGameDataTable(ownerName) {}

    // The datablock of that name (letter case ignored), or null; null for an empty name.
    Data* Find(const char* name) const
    {
        if (!name || !*name)
            return nullptr;
        const auto found = m_byName.find(Key(name));
        return found == m_byName.end() ? nullptr : m_records[found->second].get();
    }
    void Clear() override
    {
        m_byName.clear();
        m_records.clear();
    }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_records.size()); }
    // The records in file order.
    Data* At(RHXu32 index) const { return index < m_records.size() ? m_records[index].get() : nullptr; }

  protected:
    // Takes a read record; a duplicate name, an empty one or one holding a zero byte (it could
    // never be looked up) is dropped with a warning line.
    void Adopt(std::unique_ptr<Data> data, const std::string& name, const char* source)
    {
        if (name.empty() || name.find('\0') != std::string::npos)
        {
            Report(source, "a record without a usable name (empty, or with a zero byte) is refused");
            return;
        }
        const std::string key = Key(name.c_str());
        if (m_byName.count(key))
        {
            Report(source, ("the name " + name + " is already in the table; the first record stays").c_str());
            return;
        }
        m_byName.emplace(key, m_records.size());
        m_records.push_back(std::move(data));
    }

  private:
    static std::string Key(const char* name)
    {
        std::string key(name);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return key;
    }

    std::vector<std::unique_ptr<Data>> m_records;
    std::unordered_map<std::string, std::size_t> m_byName;
};
