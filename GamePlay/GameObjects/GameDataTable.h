// The game-object data tables that start-up loads (NPC, monster, shop, add-on, player, NPC
// location, point link and title tables). Not built yet: this is the least form of what the
// application shell calls; the game objects issue replaces it with the real records and formats.
#pragma once

#include "Common/Types.h"

// One table: its file is opened through the resource manager; with no record format yet nothing
// is read and the table stays empty.
class CGameDataTable
{
  public:
    explicit CGameDataTable(const char* ownerName) : m_ownerName(ownerName) {}
    CGameDataTable(const CGameDataTable&) = delete;
    CGameDataTable& operator=(const CGameDataTable&) = delete;

    // Opens path through the resource manager. A missing file is reported as a warning ("<owner>:
    // cannot open <path>."); an opened one is reported as not read ("<owner>: the records of <path>
    // are not read yet; the table stays empty."). Not built yet: always false, nothing loaded.
    bool Load(const char* path);
    // Forgets every record. The table is always empty here.
    void Clear() { m_count = 0; }
    RHXu32 Count() const { return m_count; }
    const char* OwnerName() const { return m_ownerName; }

  private:
    const char* m_ownerName;
    RHXu32 m_count = 0;
};

// The one table of each kind (Instance() is made on first use and lives until the process ends).
#define ZEV_GAME_DATA_TABLE(ClassName)                                                                                 \
    class ClassName : public CGameDataTable                                                                            \
    {                                                                                                                  \
      public:                                                                                                          \
        static ClassName& Instance();                                                                                  \
                                                                                                                       \
      private:                                                                                                         \
        ClassName() : CGameDataTable(#ClassName) {}                                                                    \
    };

ZEV_GAME_DATA_TABLE(NpcDataRepository)
ZEV_GAME_DATA_TABLE(MonsterDataRepository)
ZEV_GAME_DATA_TABLE(CShopGoodsList)
ZEV_GAME_DATA_TABLE(CObjectAddonRepository)
// Both "Data/PlayerDataRepository.pd" and "Data/MachineDataRepository.md" load into this one.
ZEV_GAME_DATA_TABLE(PlayerDataRepository)
ZEV_GAME_DATA_TABLE(CNpcLocationTable)
ZEV_GAME_DATA_TABLE(CPointLinkTable)
ZEV_GAME_DATA_TABLE(CTitleTable)

#undef ZEV_GAME_DATA_TABLE
