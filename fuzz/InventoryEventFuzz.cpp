// Fuzz target: inventory events read one after another from the bytes against a control player
// holding a few items, with the item-gain texts on. Every inventory slot afterwards holds a
// shortcut with an item or nothing, and no event crashes or leaks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/InventoryEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Prepare()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    std::vector<ItemRecordFixture> records;
    const std::uint32_t kinds[] = {1, 8, 10, 5};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        ItemRecordFixture r;
        r.itemId = 1 + i;
        r.code = ItemIdToCode(r.itemId);
        r.kind = kinds[i];
        r.name = "item";
        r.questFlag = i == 3;
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
    Con::setBoolVariable("$Config::ChatGetItem", true);
    Con::setBoolVariable("$Config::ChatTaskProcess", true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    auto player = std::make_unique<Player>();
    player->GetMissionStateMap().Insert(1).SetVariable("i000003n", "5");
    CGameConn connection;
    connection.SetControlObject(player.get());
    for (std::int32_t slot : {0, 5, 119})
    {
        auto* shortcut = new ItemShortcut();
        shortcut->SetItemById(static_cast<RHXu32>(slot % 4 + 1), 2);
        player->SetInventorySlot(slot, OwnItemShortcut(shortcut));
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SetLastNetError("%s", "");
    for (int i = 0; i < 8 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
        InventoryEvent().Unpack(&connection, &stream);
    for (std::int32_t slot = 0; slot < Player::kInventorySlots; ++slot)
        if (const ItemShortcut* s = player->GetInventorySlot(slot))
            Require(s->Item != nullptr);
    connection.SetControlObject(nullptr);
    return 0;
}
