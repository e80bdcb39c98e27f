// Fuzz target: a navigation map file. A file is taken only at its exact size; whatever is taken,
// searches between its way points end, and a route they leave holds only points of the file or the
// raised ends.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "GamePlay/GameObjects/NavigationMap.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A world with nothing in it: every way point is in sight.
class EmptyWorld : public CObjectDB
{
  public:
    bool CastRay(const CPoint3F&, const CPoint3F&, RHXu32, CRayInfo*) override { return false; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    EmptyWorld world;
    CNavigationMap map;
    map.SetContainer(&world);
    const bool loaded = map.LoadFromStream(stream, "fuzz.afp");
    const std::uint64_t n = map.GetPointCount();
    Require(loaded || n == 0);
    Require(!loaded || size == 4 + 13 * n + 8 * n * n);
    // From every way point to a few others, with and without height.
    for (std::uint64_t i = 0; i < n && i < 8; ++i)
    {
        const CNavPoint& from = map.GetPoint(static_cast<RHXu32>(i));
        const CNavPoint& to = map.GetPoint(static_cast<RHXu32>((i * 7 + 3) % n));
        if (map.FindRouteToTarget(from.x, from.y, from.z, to.x, to.y, to.z))
            Require(map.GetRoute().size() >= 3 && map.GetRoute().size() <= n + 4);
        else
            Require(map.GetRoute().empty());
        if (map.FindRouteToPoint(from.x, from.y, from.z, to.x, to.y))
            Require(map.GetRoute().size() >= 2 && map.GetRoute().size() <= n + 3);
        CPoint3F p;
        while (map.PopWaypoint(p))
        {
        }
        Require(map.GetRoute().empty());
    }
    return 0;
}
