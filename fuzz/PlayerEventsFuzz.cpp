// Fuzz target: the equipment, watched-equipment, player property and learn-flag events and the
// city-war part of the player's ghost update, read one after another from the bytes against a
// control player wearing a few items, with an inspected player on the connection. The first byte
// of each round picks the reader. Every equipment and watched slot afterwards holds a shortcut
// with an item or nothing, the city-war texts stay terminated, and nothing crashes or leaks.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzItemEvents.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Events/EquipmentEvent.h"
#include "GamePlay/Events/LearnFlagEvent.h"
#include "GamePlay/Events/OtherEquipmentEvent.h"
#include "GamePlay/Events/PlayerBaseProEvent.h"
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
    PrepareItemEvents({1, 7, 2, 10});
    for (const char* name : {"$Config::DisplayCreditInfo", "$Config::DisplayHonourInfo", "$Config::DisplayTitleInfo"})
        Con::setBoolVariable(name, true);
}

bool Terminated(const char* field, std::size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    if (size < 1)
        return 0;
    CGameConn connection;
    auto* player = new Player();
    connection.SetGhostAlwaysObject(player, 1);
    connection.SetControlObject(player);
    auto* other = new Player();
    connection.SetGhostAlwaysObject(other, 3);
    for (std::int32_t position : {0, 9, 25})
    {
        auto* shortcut = new ItemShortcut();
        shortcut->SetItemById(static_cast<RHXu32>(position % 4 + 1), 1);
        player->SetEquipmentItem(position, OwnItemShortcut(shortcut));
    }
    g_CityWarState = CityWarState();
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SetLastNetError("%s", "");
    std::uint8_t picks = data[0];
    for (int i = 0; i < 6 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i, picks >>= 1)
        switch ((picks + i) % 5)
        {
        case 0:
            EquipmentEvent().Unpack(&connection, &stream);
            break;
        case 1:
            OtherEquipmentEvent().Unpack(&connection, &stream);
            break;
        case 2:
            PlayerBaseProEvent().Unpack(&connection, &stream);
            break;
        case 3:
            LearnFlagEvent().Unpack(&connection, &stream);
            break;
        default:
            g_CityWarState.Unpack(&stream);
            break;
        }
    for (std::int32_t slot = 0; slot < 26; ++slot)
    {
        if (const ItemShortcut* s = player->GetEquipmentSlot(slot))
            Require(s->Item != nullptr);
        if (const ItemShortcut* s = player->GetOtherEquipmentSlot(slot))
            Require(s->Item != nullptr);
    }
    Require(Terminated(g_CityWarState.sides.cityName, sizeof g_CityWarState.sides.cityName));
    for (const auto& name : g_CityWarState.sides.challengerLegionName)
        Require(Terminated(name, sizeof name));
    CityWarState::Tick();
    connection.SetControlObject(nullptr);
    g_CityWarState = CityWarState();
    return 0;
}
