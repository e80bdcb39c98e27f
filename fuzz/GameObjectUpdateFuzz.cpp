// Fuzz target: a game object ghost update read by a monster, a player body or a monster body
// ghost (the first byte chooses). A refused update leaves the object as it was; one taken keeps
// the vitals' getters at 0 or above, the status list within its capacity and the name within 32.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzConsoleStart.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
using FuzzConsole::Require;

constexpr RHXi32 kSentinel = 4242;

void Check(CGameObject& object, const RHXu8* data, std::size_t size)
{
    object.SetNetFlags(object.GetNetFlags() | CNetObject::IsGhost);
    object.m_hp = kSentinel;
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<RHXu8*>(data), static_cast<RHXi32>(size), 0);
    object.UnpackUpdate(nullptr, &stream);
    const bool refused = CNetConn::GetLastError()[0] != '\0';
    if (refused)
    {
        Require(object.m_hp == kSentinel);
        Require(object.GetStatusList().Count() == 0);
        return;
    }
    Require(object.GetCurHP() >= 0 && object.GetMaxHP() >= 0);
    Require(object.GetCurSP() >= 0 && object.GetMaxSP() >= 0);
    Require(object.GetCurESP() >= 0 && object.GetMaxESP() >= 0);
    Require(object.GetStatusList().Count() <= CStatusList::kCapacity);
    Require(std::strlen(object.GetObjectName()) <= static_cast<std::size_t>(CGameObject::kNameLength));
    CPoint3F velocity = object.GetVelocity();
    Require(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
    {
        CMonsterObject monster;
        Check(monster, data + 1, size - 1);
        break;
    }
    case 1:
    {
        CPlayerBody body;
        Check(body, data + 1, size - 1);
        break;
    }
    default:
    {
        CMonsterBody body;
        Check(body, data + 1, size - 1);
        break;
    }
    }
    return 0;
}
