// Fuzz target: a ghost update read by a mission area, a way point, a spawn sphere, a path marker,
// a static game object, a dynamic object or a spawn circle ghost (the first byte chooses). A
// refused update leaves the object's own state as it was; every transform taken is finite, and a
// dynamic object never follows a path the network table does not hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzConsoleStart.h"
#include "GamePlay/GameObjects/DynamicObject.h"
#include "GamePlay/GameObjects/Marker.h"
#include "GamePlay/GameObjects/MissionArea.h"
#include "GamePlay/GameObjects/MissionMarker.h"
#include "GamePlay/GameObjects/PathManager.h"
#include "GamePlay/GameObjects/SpawnCircle.h"
#include "GamePlay/GameObjects/StaticGameObject.h"
#include "GamePlay/GameObjects/WorldServices.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

bool FiniteTransform(const CRenderableObject& object)
{
    for (RHXf32 f : object.GetTransform().m)
        if (!std::isfinite(f))
            return false;
    return true;
}

template <class T> void Read(T& object, const std::uint8_t* data, std::size_t size)
{
    object.SetNetFlags(object.GetNetFlags() | CNetObject::IsGhost);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<std::uint8_t*>(data), static_cast<RHXi32>(size), 0);
    object.UnpackUpdate(nullptr, &stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool paths = [] {
        FuzzConsole::StartOnce();
        InitPathManager();
        CPathManager* net = GetNetworkPathManager();
        net->SetPathData(net->AddPath(1, CPathManager::LoopingLinear), {{0, 0, 0}, {4, 0, 0}}, {100, 100});
        return true;
    }();
    (void)paths;
    if (size < 1 || size > 0x10000)
        return 0;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    switch (data[0] % 7)
    {
    case 0:
    {
        CMissionArea area;
        Read(area, body, bodySize);
        break;
    }
    case 1:
    {
        WayPoint point;
        Read(point, body, bodySize);
        Require(point.GetLabel() != nullptr);
        Require(FiniteTransform(point));
        break;
    }
    case 2:
    {
        SpawnSphere sphere;
        Read(sphere, body, bodySize);
        if (CNetConn::GetLastError()[0] != '\0')
            Require(sphere.m_radius == SpawnSphere::kDefaultValue);
        Require(FiniteTransform(sphere));
        break;
    }
    case 3:
    {
        CMarker marker;
        Read(marker, body, bodySize);
        break;
    }
    case 4:
    {
        CStaticGameObject object;
        Read(object, body, bodySize);
        Require(FiniteTransform(object));
        break;
    }
    case 5:
    {
        CDynamicObject object;
        Read(object, body, bodySize);
        if (CNetConn::GetLastError()[0] != '\0')
            Require(object.GetMotionState() == CDynamicObject::Static && object.GetTravelTime() == 0);
        Require(object.GetPathIndex() == -1 || GetNetworkPathManager()->IsValidPath(object.GetPathIndex()));
        Require(FiniteTransform(object));
        for (int i = 0; i < 4; ++i)
            object.ProcessTick(nullptr);
        Require(FiniteTransform(object));
        break;
    }
    default:
    {
        CSpawnCircle circle;
        Read(circle, body, bodySize);
        Require(circle.m_radiusX >= 0 && circle.m_radiusX < 1024);
        Require(FiniteTransform(circle));
        break;
    }
    }
    return 0;
}
