// Fuzz target: a player ghost update (first byte even) or a control state (odd) read by a player
// ghost. A refused update or state leaves the player as it was; one taken keeps the yaw, the
// velocity and the transform finite, the stance within 0-4 and the name within 32 bytes; its
// equipment re-check leaves an empty position disabled and puts on at most the one worn weapon's
// model addon.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzConsoleStart.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
using FuzzConsole::Require;

constexpr RHXu32 kSentinel = 4242;
constexpr RHXi32 kWeaponPosition = 9;
constexpr RHXi32 kEmptyPosition = 2;

// A weapon with an effect, worn by every fuzzed player.
const ItemTemplate& Weapon()
{
    static const ItemTemplate record = []
    {
        ItemTemplate r;
        r.Code = "ITEM02_1_001";
        r.Kind = 2;
        r.SubKind = 1;
        r.HasEffect = 1;
        return r;
    }();
    return record;
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    Player player;
    player.SetNetFlags(player.GetNetFlags() | CNetObject::IsGhost);
    player.m_playerId = kSentinel;
    {
        auto* worn = new ItemShortcut();
        auto* item = new CItem();
        item->SetTemplate(&Weapon());
        worn->ReplaceItem(item);
        Require(player.SetEquipmentItem(kWeaponPosition, OwnItemShortcut(worn)));
    }
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<RHXu8*>(data + 1), static_cast<RHXi32>(size - 1), 0);
    if (data[0] % 2 == 0)
    {
        player.UnpackUpdate(nullptr, &stream);
        if (CNetConn::GetLastError()[0] != '\0')
        {
            Require(player.m_playerId == kSentinel);
            Require(player.m_yaw == 0.0f);
            return 0;
        }
        Require(std::isfinite(player.m_yaw));
        Require(player.m_stance >= 0 && player.m_stance <= 4);
        Require(std::strlen(player.GetName()) <= static_cast<std::size_t>(Player::kNameSize));
        Require(!player.IsEquipmentSlotEnabled(kEmptyPosition));
        Require(player.GetModelAddons().Count() <= 1);
    }
    else
    {
        player.ReadControlState(nullptr, &stream);
        if (CNetConn::GetLastError()[0] != '\0')
        {
            Require(player.m_operationFlags == 0);
            return 0;
        }
        Require((player.m_operationFlags & Player::OperationControlState) != 0);
        Require(Finite(player.GetVelocity()) && Finite(player.GetTransform().GetColumn(3)));
    }
    return 0;
}
