// The box query polyhedron and surface set of interior detail levels.
#include "Graphics/Indoor/ZonePolyhedron.h"

namespace
{
constexpr RHXu32 kReservedPoints = 256, kReservedFaces = 200, kReservedEdges = 100, kReservedLists = 20;
}

ZonePolyhedron::ZonePolyhedron()
{
    points.Resize(kReservedPoints);
    faces.Resize(kReservedFaces);
    edges.Resize(kReservedEdges);
    edgeLists.Resize(kReservedLists);
    reset();
}

ZonePolyhedron::~ZonePolyhedron() = default;

void ZonePolyhedron::reset()
{
    splitTag = 0;
    edges.Clear();
    faces.Clear();
    points.Clear();
    edgeLists.Clear();
}

void ZonePolyhedron::setFromBox(const CBox3F& box, const CMatrixF& matrix)
{
    reset();
    const RHXf32 xs[4] = {box.min.x, box.min.x, box.max.x, box.max.x};
    const RHXf32 ys[4] = {box.min.y, box.max.y, box.max.y, box.min.y};
    for (RHXf32 z : {box.min.z, box.max.z})
        for (RHXu32 i = 0; i < 4; ++i)
        {
            const CPoint3F p = matrix.MulP(CPoint3F{xs[i], ys[i], z});
            points.PushBack(Point{p.x, p.y, p.z, 0});
        }
    for (RHXu32 f = 0; f < 6; ++f)
        faces.PushBack(Face{0});
    for (RHXi32 i = 0; i < 4; ++i)
    {
        const RHXi32 j = (i + 1) % 4, k = (i + 3) % 4;
        edges.PushBack(Edge{i, j, i, 4, 3 * i + 1});
        edges.PushBack(Edge{i + 4, j + 4, i, 5, 3 * i + 2});
        edges.PushBack(Edge{i, i + 4, i, k, i == 3 ? -1 : 3 * i + 3});
    }
    edgeLists.PushBack(0);
}

bool ZonePolyhedron::addEdgePlanePoint(const CPlaneF& plane, const CPoint3F& p0, const CPoint3F& p1)
{
    const CPoint3F delta{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const RHXf32 denominator = plane.x * delta.x + plane.y * delta.y + plane.z * delta.z;
    if (denominator == 0.0f)
        return false;
    const RHXf32 t = -plane.DistToPlane(p0) / denominator;
    points.PushBack(Point{p0.x + t * delta.x, p0.y + t * delta.y, p0.z + t * delta.z, 0});
    return true;
}

void SurfaceIndexSet::clear()
{
    for (RHXu32& slot : slots)
        slot = kEmptySlot;
    count = 0;
}

void SurfaceIndexSet::insert(RHXu32 value)
{
    if (count >= kCapacity)
        return;
    RHXu32 slot = value & (kCapacity - 1);
    while (slots[slot] != kEmptySlot)
    {
        if (slots[slot] == value)
            return;
        slot = (slot + 1) & (kCapacity - 1);
    }
    slots[slot] = value;
    values[count++] = value;
}
