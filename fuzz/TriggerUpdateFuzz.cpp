// Fuzz target: a ghost update read by a trigger ghost. An update whose volume part is cut short or
// counts more than the packet holds leaves the volume as it was; an accepted one holds only edges whose indices lie inside its points and planes, and its
// text form and the containment test run over it.
#include <cstdint>

#include "FuzzConsoleStart.h"
#include "GamePlay/GameObjects/TriggerObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size > 0x10000)
        return 0;
    CTriggerObject trigger;
    trigger.SetNetFlags(trigger.GetNetFlags() | CNetObject::IsGhost);
    CPolyhedron before;
    before.SetFromText("0 0 0 1 0 0 0 1 0 0 0 1");
    trigger.SetTriggerPolyhedron(before);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<std::uint8_t*>(data), static_cast<RHXi32>(size), 0);
    trigger.UnpackUpdate(nullptr, &stream);
    const CPolyhedron& volume = trigger.GetPolyhedron();
    if (stream.GetError())
        FuzzConsole::Require(volume.m_points.Count() == 8 && volume.m_edges.Count() == 12);
    for (RHXu32 i = 0; i < volume.m_edges.Count(); ++i)
    {
        const CPolyhedron::Edge& edge = volume.m_edges[i];
        FuzzConsole::Require(edge.vertex[0] < volume.m_points.Count() && edge.vertex[1] < volume.m_points.Count() &&
                             edge.face[0] < volume.m_planes.Count() && edge.face[1] < volume.m_planes.Count());
    }
    char text[1024];
    volume.FormatText(text, sizeof text);
    CTriggerObject other;
    trigger.TestObject(&other);
    return 0;
}
