// Fuzz target: a ghost update read by a physical zone or a turning quad (the first byte chooses).
// A refused update leaves the zone's factors and volume as they were; one taken keeps every
// value finite and the volume's lists no longer than the packet could carry.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzConsoleStart.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/PhysicalZone.h"
#include "Graphics/Scene/SimpleRenderableObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
using FuzzConsole::Require;

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void CheckZone(const std::uint8_t* data, std::size_t size)
{
    PhysicalZone zone;
    zone.SetNetFlags(zone.GetNetFlags() | CNetObject::IsGhost);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<std::uint8_t*>(data), static_cast<RHXi32>(size), 0);
    zone.UnpackUpdate(nullptr, &stream);
    if (CNetConn::GetLastError()[0] != '\0')
    {
        Require(zone.GetVelocityMod() == 1.0f && zone.GetGravityMod() == 1.0f);
        Require(zone.GetPolyhedron().m_points.Count() == 0);
        return;
    }
    Require(std::isfinite(zone.GetVelocityMod()) && std::isfinite(zone.GetGravityMod()));
    Require(Finite(zone.GetAppliedForce()));
    const std::size_t words = zone.GetPolyhedron().m_points.Count() * 3 + zone.GetPolyhedron().m_planes.Count() * 4 +
                              zone.GetPolyhedron().m_edges.Count() * 4;
    Require(words * 4 <= size);
}

void CheckQuad(const std::uint8_t* data, std::size_t size)
{
    CSimpleRenderableObject quad;
    quad.SetNetFlags(quad.GetNetFlags() | CNetObject::IsGhost);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<std::uint8_t*>(data), static_cast<RHXi32>(size), 0);
    quad.UnpackUpdate(nullptr, &stream);
    Require(std::isfinite(quad.GetSize()) && std::isfinite(quad.GetTurnSpeed()));
    // The texture manager is not started: no texture can load.
    Require(!quad.HasTexture());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    if (data[0] & 1)
        CheckQuad(data + 1, size - 1);
    else
        CheckZone(data + 1, size - 1);
    return 0;
}
