// Fuzz target: a static actor or battle actor ghost update (the first byte chooses), read by an
// unregistered ghost. A refused update leaves the actor as it was; one taken leaves a finite
// placement, a name within 255 characters and a side of 0 to 2.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzConsoleStart.h"
#include "Graphics/Actor/BattleStaticActor.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
using FuzzConsole::Require;

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Check(CStaticActor& actor, const RHXu8* data, std::size_t size)
{
    actor.SetNetFlags(actor.GetNetFlags() | CNetObject::IsGhost);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<RHXu8*>(data), static_cast<RHXi32>(size), 0);
    actor.UnpackUpdate(nullptr, &stream);
    const bool refused = CNetConn::GetLastError()[0] != '\0';
    if (refused)
    {
        Require(actor.GetShapeName()[0] == '\0');
        Require(actor.GetScale().x == 1.0f && actor.GetScale().y == 1.0f && actor.GetScale().z == 1.0f);
        Require(actor.GetWorldPosition().x == 0.0f);
        return;
    }
    Require(Finite(actor.GetScale()) && Finite(actor.GetWorldPosition()));
    Require(std::strlen(actor.GetShapeName()) <= static_cast<std::size_t>(CStaticActor::kMaxShapeName));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    if (data[0] % 2 == 0)
    {
        CStaticActor actor;
        Check(actor, data + 1, size - 1);
    }
    else
    {
        CBattleStaticActor actor;
        Check(actor, data + 1, size - 1);
        Require(actor.GetSide() <= CBattleStaticActor::kMaxSide);
    }
    return 0;
}
