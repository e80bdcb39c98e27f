// Fuzz target: the vehicles' readers (the first byte chooses): the vehicle datablock's packed form
// (read, its ids resolved against a registry that holds no emitter, written and read back the
// same), the vehicle ghost update and control state on an unregistered vehicle, and the blocker's
// ghost update. A refused update or control state leaves the body as it was; one taken leaves
// every value of the body finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzConsoleStart.h"
#include "Graphics/Effects/VehicleBlocker.h"
#include "Graphics/Effects/VehicleData.h"
#include "Graphics/Effects/VehicleObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Data(const RHXu8* data, std::size_t size)
{
    std::vector<RHXu8> bytes(data, data + size);
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
    VehicleData first;
    first.UnpackData(in);
    char error[256] = {};
    Require(first.PreLoad(false, error, sizeof error));
    Require(!first.dustEmitter && !first.damageEmitterList[0] && !first.splashEmitterList[1]);
    std::vector<RHXu8> again(1024);
    CPacketStream out(again.data(), static_cast<RHXi32>(again.size()));
    first.PackData(out);
    Require(!out.GetError());
    CPacketStream back(again.data(), static_cast<RHXi32>(again.size()));
    VehicleData second;
    second.UnpackData(back);
    Require(std::memcmp(&first.bodyRestitution, &second.bodyRestitution, sizeof(RHXf32)) == 0);
    Require(first.dustId == second.dustId && first.damageEmitterIds[2] == second.damageEmitterIds[2]);
    Require(first.splashEmitterIds[1] == second.splashEmitterIds[1]);
    Require(std::memcmp(&first.collDamageMultiplier, &second.collDamageMultiplier, sizeof(RHXf32)) == 0);
}

void Vehicle(const RHXu8* data, std::size_t size, bool controlState)
{
    CVehicleObject vehicle;
    vehicle.SetNetFlags(vehicle.GetNetFlags() | CNetObject::IsGhost);
    vehicle.GetBody().linPosition = {1.0f, 2.0f, 3.0f};
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<RHXu8*>(data), static_cast<RHXi32>(size), 0);
    if (controlState)
        vehicle.ReadControlState(static_cast<CGameConn*>(nullptr), &stream);
    else
        vehicle.UnpackUpdate(nullptr, &stream);
    const RigidBody& body = vehicle.GetBody();
    if (CNetConn::GetLastError()[0] != '\0')
    {
        Require(body.linPosition.x == 1.0f && body.linPosition.z == 3.0f);
        return;
    }
    Require(body.IsFinite());
    Require(Finite(vehicle.GetRenderPos()) && Finite(vehicle.GetWorldPosition()));
}

void Blocker(const RHXu8* data, std::size_t size)
{
    VehicleBlocker blocker;
    blocker.SetNetFlags(blocker.GetNetFlags() | CNetObject::IsGhost);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<RHXu8*>(data), static_cast<RHXi32>(size), 0);
    blocker.UnpackUpdate(nullptr, &stream);
    if (CNetConn::GetLastError()[0] != '\0')
    {
        Require(blocker.GetDimensions().x == 0.0f);
        return;
    }
    Require(Finite(blocker.GetDimensions()) && Finite(blocker.GetWorldPosition()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    switch (data[0] % 4)
    {
    case 0:
        Data(data + 1, size - 1);
        break;
    case 1:
        Vehicle(data + 1, size - 1, false);
        break;
    case 2:
        Vehicle(data + 1, size - 1, true);
        break;
    default:
        Blocker(data + 1, size - 1);
        break;
    }
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    return 0;
}
