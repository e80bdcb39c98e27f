// Feeds arbitrary planes and windings (as raw floats) to the polygon clipper.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Graphics/GrafX/ViewFrustum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Layout: one byte of point count, the plane (four floats), then the points (three floats each).
    if (size < 1 + 4 * sizeof(float))
        return 0;
    const RHXu32 wanted = data[0];
    const std::uint8_t* p = data + 1;
    float plane[4];
    std::memcpy(plane, p, sizeof(plane));
    p += sizeof(plane);
    const std::size_t available = (size - (p - data)) / (3 * sizeof(float));
    RHXu32 count = wanted < available ? wanted : static_cast<RHXu32>(available);
    CPoint3F winding[kMaxWindingPoints + 64];
    const RHXu32 stored = count < kMaxWindingPoints + 64 ? count : kMaxWindingPoints + 64;
    for (RHXu32 i = 0; i < stored; ++i)
    {
        float v[3];
        std::memcpy(v, p + i * sizeof(v), sizeof(v));
        winding[i].Set(v[0], v[1], v[2]);
    }
    count = stored;
    CPlaneF cut;
    cut.x = plane[0];
    cut.y = plane[1];
    cut.z = plane[2];
    cut.d = plane[3];
    QLUtil::EGClipToPlane(winding, count, cut);
    // Whatever came in, what comes out fits the winding.
    if (count > kMaxWindingPoints)
        std::abort();
    return 0;
}
