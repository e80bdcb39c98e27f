// Fuzz target: inventory events read one after another from the bytes against a control player
// holding a few items, with the item-gain texts on. Every inventory slot afterwards holds a
// shortcut with an item or nothing, and no event crashes or leaks.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzItemEvents.h"
#include "GamePlay/Events/InventoryEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

namespace
{
void Prepare()
{
    PrepareItemEvents({1, 8, 10, 5}, 4);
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
