// Fuzz target: drop and pick-up-all events read one after another from the bytes (the first byte
// chooses the class of each by its bits) against a control player on the server connection, whose
// quests need one mission item. Every listed entry holds an item, and no event crashes or leaks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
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
    const std::uint32_t kinds[] = {1, 8, 10, 5, 10};
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        ItemRecordFixture r;
        r.itemId = 1 + i;
        r.code = ItemIdToCode(r.itemId);
        r.kind = kinds[i];
        r.name = "item";
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    if (size == 0)
        return 0;
    auto player = std::make_unique<Player>();
    player->GetMissionStateMap().Insert(1).SetVariable("i000003n", "5");
    CGameConn connection;
    CNetConn::SetServerConnection(&connection);
    connection.SetControlObject(player.get());
    const std::uint8_t classes = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SetLastNetError("%s", "");
    for (int i = 0; i < 8 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
    {
        if (classes & (1u << i))
            PickupAllItemEvent().Unpack(&connection, &stream);
        else
            DropItemEvent().Unpack(&connection, &stream);
    }
    for (RHXi32 i = 0; i < player->GetPickupListCount(); ++i)
    {
        const ItemShortcut* entry = player->GetPickupListSlot(i);
        Require(entry && entry->Item);
    }
    Require(player->GetPickupListSlot(player->GetPickupListCount()) == nullptr);
    connection.SetControlObject(nullptr);
    CNetConn::SetServerConnection(nullptr);
    return 0;
}
