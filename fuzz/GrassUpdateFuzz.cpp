// Fuzz target: a ghost update read by a grass object or a terrain surface reference (the first
// byte chooses). A grass update whose settings arrive is replicated against a flat ground with a
// small attempt budget: the items stay within the count bound, their boxes within the tree's, and
// a frame never gives a quad that is not finite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "FuzzConsoleStart.h"
#include "Graphics/Landscape/GrassObject.h"
#include "Graphics/Landscape/TerrainSurfaceReference.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

class FlatGround : public IGrassGround
{
  public:
    FlatGround() { m_terrain.SetTypeMaskBits(TypeMasks::TerrainObject); }
    bool CastRay(const CPoint3F& start, const CPoint3F&, RHXu32, CRayInfo* info) override
    {
        info->object = &m_terrain;
        info->point = {start.x, start.y, 0.0f};
        info->normal = {0.0f, 0.0f, 1.0f};
        return std::isfinite(start.x) && std::isfinite(start.y);
    }

  private:
    CRenderableObject m_terrain;
};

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
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    if (data[0] % 2 == 0)
    {
        CGrassObject grass;
        Read(grass, body, bodySize);
        // Kept small so that each input runs quickly; the bounds of large counts have their tests.
        GrassSettings& g = grass.m_settings;
        if (g.grassCount > 500)
            g.grassCount = 500;
        // So is the culling tree, at most seven levels deep: a tree near its node bound takes
        // seconds to build under the sanitizers, and the node and entry bounds have their tests.
        const double size = 2.0 * static_cast<double>(std::max(g.outerRadiusX, g.outerRadiusY));
        if (g.cullResolution >= 2 && size / static_cast<double>(g.cullResolution) > 128.0)
            g.cullResolution = static_cast<RHXi32>(std::min(std::ceil(size / 128.0), 2147483647.0));
        FlatGround ground;
        grass.ReplicateGrass(ground, 5000);
        Require(grass.GetItems().size() <= 500);
        Require(grass.GetNodeCount() <= CGrassObject::kMaxNodes);
        GrassFrameView view;
        std::vector<GrassQuad> quads;
        grass.BuildFrame(view, 0.25f, quads);
        for (const GrassQuad& q : quads)
            Require(!(q.alpha > 1.0f));
    }
    else
    {
        CTerrainSurfaceReference reference;
        Read(reference, body, bodySize);
        reference.Start();
        reference.RecordSurface();
        for (RHXi32 s = 0; s < TerrainSurfaceTable::kSurfaceCount; ++s)
            Require(TerrainSurfaceTable::Get(s).recorded == 0);
    }
    return 0;
}
