// The game-object data tables' least form (not built yet): files are opened and not read.
#include "GamePlay/GameObjects/GameDataTable.h"

#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

bool CGameDataTable::Load(const char* path)
{
    m_count = 0;
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
    {
        Con::warn("%s: cannot open %s.", m_ownerName, path ? path : "(none)");
        return false;
    }
    gResourceManager->CloseStream(stream);
    Con::warn("%s: the records of %s are not read yet; the table stays empty.", m_ownerName, path);
    return false;
}

#define ZEV_GAME_DATA_TABLE_INSTANCE(ClassName)                                                                        \
    ClassName& ClassName::Instance()                                                                                   \
    {                                                                                                                  \
        static ClassName table;                                                                                        \
        return table;                                                                                                  \
    }

ZEV_GAME_DATA_TABLE_INSTANCE(NpcDataRepository)
ZEV_GAME_DATA_TABLE_INSTANCE(MonsterDataRepository)
ZEV_GAME_DATA_TABLE_INSTANCE(CShopGoodsList)
ZEV_GAME_DATA_TABLE_INSTANCE(CObjectAddonRepository)
ZEV_GAME_DATA_TABLE_INSTANCE(PlayerDataRepository)
ZEV_GAME_DATA_TABLE_INSTANCE(CNpcLocationTable)
ZEV_GAME_DATA_TABLE_INSTANCE(CPointLinkTable)
ZEV_GAME_DATA_TABLE_INSTANCE(CTitleTable)
