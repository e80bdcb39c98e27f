// The model preload: the monster and NPC shapes a mission places, collected per mission and loaded
// ahead of time, the player shapes loaded once per run, and the preload table file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"
#include "Script/Objects/DataBlockObject.h"

class CStream;

// One mission's record: the shape names of the monsters and NPCs it places, each once, in the
// order they were found. Made with new and kept by the preload table; never registered.
class CModelPreLoadData : public CDataBlockObject
{
  public:
    CModelPreLoadData() = default;
    explicit CModelPreLoadData(std::string missionName) : m_missionName(std::move(missionName)) {}

    // Appends the name unless the list has it already (exact comparison); true when appended.
    bool AddMonsterModel(const std::string& name);
    bool AddNpcModel(const std::string& name);

    std::string m_missionName;
    std::vector<std::string> m_monsterModels;
    std::vector<std::string> m_npcModels;
};

// The records by mission name (exact, case counts), owned, in the order they were added. Main
// thread only.
class CModelPreLoadTable
{
  public:
    // Null when there is no record of that name.
    CModelPreLoadData* Find(const std::string& missionName) const;
    // Takes the record; an earlier record of the same name is kept and the new one dropped (false).
    bool Add(std::unique_ptr<CModelPreLoadData> record);
    // Deletes every record.
    void Clear();
    RHXu32 Count() const { return static_cast<RHXu32>(m_records.size()); }
    const std::vector<std::unique_ptr<CModelPreLoadData>>& Records() const { return m_records; }

    // Reads a table file (ReadPreloadTable) opened through the resource manager into this table.
    // False, nothing read, only when the path cannot be opened; a damaged or cut file leaves the
    // whole records read before the damage and still answers true. Nothing in the client calls it.
    bool LoadFile(const char* path);

    // The client's one table.
    static CModelPreLoadTable& Instance();

  private:
    std::vector<std::unique_ptr<CModelPreLoadData>> m_records;
    std::unordered_map<std::string, CModelPreLoadData*> m_byName;
};

// The preload table file: u32 version 99, the record count, then each record's mission name, its
// monster names and its NPC names (a u32 count before each list; names as one-byte-length
// strings of at most 255 bytes). Integers little-endian.
constexpr RHXu32 kPreloadFileVersion = 99;
constexpr const char* kPreloadFile = "Data/Preloaddata.dat";

// Scans the mission file (through the resource manager) for the datablock names after each
// "CMonsterObject" and "CNpcObject" and adds their shapes to the mission's record, which is made
// when missing. False when the file cannot be opened (nothing changes).
bool ScanMissionModels(const char* missionFile);
// The scan of a mission's text (up to its end; the caller cuts it at its first zero byte).
void ScanMissionText(std::string_view text, CModelPreLoadData& record);
// Writes the whole table to path through the resource manager's writes; false (and no file left)
// when it cannot be opened or written.
bool SavePreloadTable(const char* path);
// Writes the table into a stream; false when a write fails.
bool WritePreloadTable(CStream& stream, const CModelPreLoadTable& table);
// Reads a table file's records into the table (an earlier record of a name is kept). Counts are
// bounded by the bytes left; a short read or a bound broken ends the read, and the record being
// read is dropped. False when the version is not 99 or the file is damaged.
bool ReadPreloadTable(CStream& stream, CModelPreLoadTable& table);
// The same from a file through the resource manager; false when it cannot be opened.
bool LoadPreloadTable(const char* path);
CModelPreLoadData* FindPreloadData(const char* missionName);
// Loads the shapes of a scanned mission's record once per run; a mission with no record is not
// marked (a later call after a scan loads it).
void PreloadMissionModels(const char* missionName);
// Loads every player datablock's shape and further models once per run, 50 ms apart, until the
// preload event is set.
void PreloadPlayerModels();
// Shutdown: deletes every record and forgets the preloaded missions.
void ClearPreloadList();
// The player preload's wait between two models.
constexpr RHXu32 kPlayerPreloadWaitMs = 50;

// For tests: whether the mission's models were preloaded in this run, and the player preload
// armed again.
bool IsMissionPreloaded(const char* missionName);
void ResetPlayerPreload();
