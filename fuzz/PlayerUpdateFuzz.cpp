// Fuzz target: a player ghost update (first byte even) or a control state (odd) read by a player
// ghost. A refused update or state leaves the player as it was; one taken keeps the yaw, the
// velocity and the transform finite, the stance within 0-4 and the name within 32 bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzConsoleStart.h"
#include "GamePlay/GameObjects/Player.h"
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
