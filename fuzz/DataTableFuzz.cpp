// Feeds arbitrary bytes to one game-object table reader (chosen by ZEV_FUZZ_TABLE at build time):
// a file is taken or refused whole, and every record taken can be found again by its key.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/GlobalParam.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "GamePlay/GameObjects/TitleTable.h"

namespace
{
[[maybe_unused]] void Require(bool condition)
{
    if (!condition)
        std::abort();
}

template <class Repository> void CheckRepository(Repository& repository)
{
    for (RHXu32 i = 0; i < repository.Count(); ++i)
    {
        auto* data = repository.At(i);
        Require(data && repository.Find(data->GetName()) == data);
        Require(std::string(data->GetName()).size() <= DataTableLimits::kDataBlockName);
    }
}

void Run(const RHXu8* data, RHXu32 size)
{
    const char* source = "fuzz";
#if ZEV_FUZZ_TABLE == 1
    MonsterDataRepository& table = MonsterDataRepository::Instance();
    table.LoadBytes(data, size, source);
    CheckRepository(table);
    table.Find("monster");
#elif ZEV_FUZZ_TABLE == 2
    NpcDataRepository& table = NpcDataRepository::Instance();
    table.LoadBytes(data, size, source);
    CheckRepository(table);
#elif ZEV_FUZZ_TABLE == 3
    PlayerDataRepository& table = PlayerDataRepository::Instance();
    table.LoadBytes(data, size, source);
    CheckRepository(table);
#elif ZEV_FUZZ_TABLE == 4
    ShopGoodsList& table = ShopGoodsList::Instance();
    table.LoadBytes(data, size, source);
    table.Find(1);
#elif ZEV_FUZZ_TABLE == 5
    CObjectAddonRepository& table = CObjectAddonRepository::Instance();
    table.LoadBytes(data, size, source);
    if (auto addon = table.Find(300008))
        Require(!addon->GetLinkPointName().empty());
#elif ZEV_FUZZ_TABLE == 6
    NpcLocationTable& table = NpcLocationTable::Instance();
    table.LoadBytes(data, size, source);
    Require(table.Count() == size / NpcLocationTable::kRecordSize);
    for (RHXu32 i = 0; i < table.Count(); ++i)
    {
        const NpcLocationRecord* record = table.At(i);
        Require(record->name.size() <= NpcLocationTable::kNameBytes);
        record->GetRoleText();
    }
#elif ZEV_FUZZ_TABLE == 7
    GameLinkTargetTable& table = GameLinkTargetTable::Instance();
    table.LoadBytes(data, size, source);
#elif ZEV_FUZZ_TABLE == 8
    CTitleTable& table = CTitleTable::Instance();
    table.LoadBytes(data, size, source);
    table.GetName(1);
#elif ZEV_FUZZ_TABLE == 9
    CGlobalParam::LoadBytes(data, size, source);
    CGlobalParam::Get("HPPerPhysical", 0.0f);
    CGlobalParam::Clear();
#elif ZEV_FUZZ_TABLE == 10
    NpcRoleTextTable& table = NpcRoleTextTable::Instance();
    table.LoadBytes(data, size, source);
    Require(table.Count() <= NpcRoleTextTable::kBitCount);
    NpcLocationRecord record;
    record.flags = 0xFFFFFFFFu;
    record.GetRoleText();
#elif ZEV_FUZZ_TABLE == 11
    ActionSequenceTable& table = ActionSequenceTable::Instance();
    table.LoadBytes(data, size, source);
    for (RHXi32 stance = -1; stance <= 5; ++stance)
        GetActionSequenceName(stance, 48);
#elif ZEV_FUZZ_TABLE == 12
    NpcMarkAddonTable& table = NpcMarkAddonTable::Instance();
    table.LoadBytes(data, size, source);
    Require(table.AddonIds().size() == table.Count());
    table.Find(NpcMarkAddonTable::kMarkHandIn);
#else
#error "ZEV_FUZZ_TABLE names no table"
#endif
#if ZEV_FUZZ_TABLE != 9
    table.Clear();
#endif
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    if (size > 0xFFFFFFFFu)
        return 0;
    Run(data, static_cast<RHXu32>(size));
    return 0;
}
