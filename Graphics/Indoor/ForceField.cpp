// Force fields: the record, its checks, the ray cast, the polygon list and the draw.
#include "Graphics/Indoor/ForceField.h"

#include <cmath>

#include "Common/StreamMath.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorReader.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Platform/ConsoleOutput.h"

using namespace InteriorIO;

namespace
{
constexpr RHXf32 kPlaneEpsilon = 0.005f;
constexpr RHXu16 kLeafBit = 0x8000;
constexpr RHXu16 kSolidBit = 0x4000;
constexpr RHXu16 kLeafMask = 0x3FFF;

bool ReadPoint(CStream& s, CPoint3F& p)
{
    return s.ReadFloat(p.x) && s.ReadFloat(p.y) && s.ReadFloat(p.z);
}
bool WritePoint(CStream& s, const CPoint3F& p)
{
    return s.WriteFloat(p.x) && s.WriteFloat(p.y) && s.WriteFloat(p.z);
}

bool ReadName(CStream& s, const char*& text)
{
    text = s.ReadInternedString(false);
    return s.GetStatus() == CStream::StreamOk && text != nullptr;
}

int Side(const CPlaneF& plane, const CPoint3F& p)
{
    const RHXf32 distance = plane.DistToPlane(p);
    return distance >= kPlaneEpsilon ? 1 : distance <= -kPlaneEpsilon ? -1 : 0;
}
} // namespace

CForceField::~CForceField()
{
    prepared = false;
    if (texture)
        texture->release();
    delete texture;
}

bool CForceField::prepare()
{
    prepared = true;
    return true;
}

bool CForceField::read(CStream& s)
{
    RHXu32 version = 0;
    if (!s.ReadUInt32(version))
        return false;
    if (version != kVersion)
    {
        Con::errorTyped(0, "CForceField::read: incompatible file version found.");
        return false;
    }
    const bool ok =
        ReadName(s, name) &&
        ReadList(s, names, 1, "force field name", [&](const char*& n) { return ReadName(s, n); }) &&
        ReadPoint(s, box.min) && ReadPoint(s, box.max) && ReadPoint(s, sphere.centre) && s.ReadFloat(sphere.radius) &&
        Interior::readPlaneTable(s, planes) &&
        ReadList(s, points, 12, "force field point", [&](CPoint3F& p) { return ReadPoint(s, p); }) &&
        ReadList(s, bspNodes, 6, "force field BSP node",
                 [&](BSPNode& n)
                 { return s.ReadUInt16(n.planeRef) && s.ReadUInt16(n.frontChild) && s.ReadUInt16(n.backChild); }) &&
        ReadList(s, bspSolidLeaves, 6, "force field solid leaf",
                 [&](SolidLeaf& l) { return s.ReadUInt32(l.surfaceStart) && s.ReadUInt16(l.surfaceCount); }) &&
        ReadValues(s, windings, "force field winding") &&
        ReadList(s, surfaces, 12, "force field surface",
                 [&](Surface& f)
                 {
                     return s.ReadUInt32(f.windingStart) && s.ReadUInt8(f.windingCount) && s.ReadUInt16(f.planeRef) &&
                            s.ReadUInt8(f.surfaceFlags) && s.ReadUInt32(f.fanMask);
                 }) &&
        ReadValues(s, solidLeafSurfaces, "force field solid leaf surface") && s.ReadColor(colour);
    if (!ok || s.GetStatus() != CStream::StreamOk)
        return false;
    if (const char* failed = validate())
    {
        Con::errorTyped(0, "CForceField::read: invalid force field \"%s\": %s", name, failed);
        return false;
    }
    return true;
}

bool CForceField::write(CStream& s) const
{
    return s.WriteUInt32(kVersion) && WriteText(s, name) &&
           WriteList(s, names, [&](const char* n) { return WriteText(s, n); }) && WritePoint(s, box.min) &&
           WritePoint(s, box.max) && WritePoint(s, sphere.centre) && s.WriteFloat(sphere.radius) &&
           Interior::writePlaneTable(s, planes) &&
           WriteList(s, points, [&](const CPoint3F& p) { return WritePoint(s, p); }) &&
           WriteList(s, bspNodes,
                     [&](const BSPNode& n) {
                         return s.WriteUInt16(n.planeRef) && s.WriteUInt16(n.frontChild) && s.WriteUInt16(n.backChild);
                     }) &&
           WriteList(s, bspSolidLeaves,
                     [&](const SolidLeaf& l)
                     { return s.WriteUInt32(l.surfaceStart) && s.WriteUInt16(l.surfaceCount); }) &&
           WriteValues(s, windings) &&
           WriteList(s, surfaces,
                     [&](const Surface& f)
                     {
                         return s.WriteUInt32(f.windingStart) && s.WriteUInt8(f.windingCount) &&
                                s.WriteUInt16(f.planeRef) && s.WriteUInt8(f.surfaceFlags) && s.WriteUInt32(f.fanMask);
                     }) &&
           WriteValues(s, solidLeafSurfaces) && s.WriteColor(colour) && s.GetStatus() == CStream::StreamOk;
}

const char* CForceField::validate() const
{
    const auto childOk = [&](RHXu16 child)
    {
        if (!(child & kLeafBit))
            return child < bspNodes.Count();
        return !(child & kSolidBit) || (child & kLeafMask) < bspSolidLeaves.Count();
    };
    // A tree: every node but the root has at most one parent and the root none, so the walks
    // visit each node once.
    std::vector<bool> hasParent(bspNodes.Count(), false);
    for (const BSPNode& n : bspNodes)
    {
        if ((n.planeRef & 0x7FFF) >= planes.Count())
            return "BSP node plane reference outside the plane table";
        if (!childOk(n.frontChild) || !childOk(n.backChild))
            return "BSP child reference outside its table";
        for (RHXu16 child : {n.frontChild, n.backChild})
            if (!(child & kLeafBit))
            {
                if (child == 0 || hasParent[child])
                    return "BSP node with more than one parent";
                hasParent[child] = true;
            }
    }
    for (const SolidLeaf& l : bspSolidLeaves)
        if (!InRange(l.surfaceStart, l.surfaceCount, solidLeafSurfaces.Count()))
            return "solid leaf surface range";
    for (RHXu32 surface : solidLeafSurfaces)
        if (surface >= surfaces.Count())
            return "solid leaf surface outside the surface table";
    for (const Surface& f : surfaces)
    {
        if (!InRange(f.windingStart, f.windingCount, windings.Count()))
            return "surface winding range";
        if ((f.planeRef & 0x7FFF) >= planes.Count())
            return "surface plane reference outside the plane table";
    }
    for (RHXu32 point : windings)
        if (point >= points.Count())
            return "winding point outside the point table";
    return nullptr;
}

// ---- Queries ----

std::vector<RHXu32> CForceField::outlineOrder(RHXu32 windingCount)
{
    std::vector<RHXu32> order;
    if (windingCount == 0)
        return order;
    order.push_back(0);
    for (RHXu32 i = 1; i < windingCount; i += 2)
        order.push_back(i);
    for (RHXi64 i = RHXi64((windingCount - 1) & ~1u); i >= 2; i -= 2)
        order.push_back(RHXu32(i));
    return order;
}

std::vector<RHXu32> CForceField::surfaceOutline(const Surface& surface) const
{
    std::vector<RHXu32> outline;
    const std::vector<RHXu32> order = outlineOrder(surface.windingCount);
    for (RHXu32 k = 0; k < order.size() && k < 32; ++k)
        if (surface.fanMask & (1u << k))
            outline.push_back(windings[surface.windingStart + order[k]]);
    return outline;
}

bool CForceField::castRay(const CPoint3F& start, const CPoint3F& end, CPoint3F& hitPoint, RHXf32& fraction) const
{
    if (bspNodes.Empty())
        return false;
    CPoint3F hit{};
    if (!castNode(0, start, end, hit, 0))
        return false;
    hitPoint = hit;
    const CPoint3F along{end.x - start.x, end.y - start.y, end.z - start.z};
    const RHXf32 lengthSquared = along.x * along.x + along.y * along.y + along.z * along.z;
    fraction =
        lengthSquared > 0.0f
            ? ((hit.x - start.x) * along.x + (hit.y - start.y) * along.y + (hit.z - start.z) * along.z) / lengthSquared
            : 0.0f;
    return true;
}

bool CForceField::castNode(RHXu16 child, const CPoint3F& start, const CPoint3F& end, CPoint3F& hit, RHXu32 depth) const
{
    if (child & kLeafBit)
    {
        if (!(child & kSolidBit))
            return false;
        hit = start;
        return true;
    }
    // A tree deeper than its node count has a cycle: nothing below is reached.
    if (depth > bspNodes.Count())
        return false;
    const BSPNode& node = bspNodes[child];
    const CPlaneF& plane = getPlane(node.planeRef);
    const int startSide = Side(plane, start);
    const int endSide = Side(plane, end);
    const RHXu32 next = depth + 1;
    if (startSide == 0 && endSide == 0)
    {
        if (!(node.backChild & kLeafBit) && castNode(node.backChild, start, end, hit, next))
            return true;
        if (node.frontChild & kLeafBit)
            return false;
        return castNode(node.frontChild, start, end, hit, next);
    }
    if (startSide <= 0 && endSide <= 0)
        return castNode(node.backChild, start, end, hit, next);
    if (startSide >= 0 && endSide >= 0)
        return castNode(node.frontChild, start, end, hit, next);
    const RHXf32 t = plane.intersectSegment(start, end);
    const CPoint3F middle{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                          start.z + (end.z - start.z) * t};
    const RHXu16 first = startSide > 0 ? node.frontChild : node.backChild;
    const RHXu16 second = startSide > 0 ? node.backChild : node.frontChild;
    if (castNode(first, start, middle, hit, next))
        return true;
    return castNode(second, middle, end, hit, next);
}

bool CForceField::buildPolyList(const CPoint3F& centre, RHXf32 radius, CAbstractPolygonList& list) const
{
    if (!bspNodes.Empty())
    {
        std::vector<RHXu16> stack;
        polyNode(0, centre, radius, stack, list, 0);
    }
    return !list.IsEmpty();
}

void CForceField::polyNode(RHXu16 child, const CPoint3F& centre, RHXf32 radius, std::vector<RHXu16>& stack,
                           CAbstractPolygonList& list, RHXu32 depth) const
{
    if (child & kLeafBit)
    {
        if (!(child & kSolidBit))
            return;
        const SolidLeaf& leaf = bspSolidLeaves[child & kLeafMask];
        for (RHXu32 i = 0; i < leaf.surfaceCount; ++i)
        {
            const Surface& surface = surfaces[solidLeafSurfaces[leaf.surfaceStart + i]];
            bool near = false;
            for (RHXu16 ref : stack)
                near = near || (ref & 0x7FFF) == (surface.planeRef & 0x7FFF);
            if (!near)
                continue;
            const std::vector<RHXu32> outline = surfaceOutline(surface);
            list.Begin(0, i);
            std::vector<RHXu32> vertices;
            for (RHXu32 point : outline)
            {
                vertices.push_back(list.AddPoint(points[point]));
                list.Vertex(vertices.back());
            }
            if (vertices.size() >= 3)
                list.PlaneFromPoints(vertices[0], vertices[1], vertices[2]);
            else
                list.Plane(getPlane(surface.planeRef));
            list.End();
        }
        return;
    }
    if (depth > bspNodes.Count())
        return;
    const BSPNode& node = bspNodes[child];
    const RHXf32 t = getPlane(node.planeRef).DistToPlane(centre);
    if (std::fabs(t) <= radius)
    {
        stack.push_back(node.planeRef);
        polyNode(node.frontChild, centre, radius, stack, list, depth + 1);
        polyNode(node.backChild, centre, radius, stack, list, depth + 1);
        stack.pop_back();
    }
    else
        polyNode(t > 0.0f ? node.frontChild : node.backChild, centre, radius, stack, list, depth + 1);
}

void CForceField::render(const CColorF& drawColour, RHXf32 alpha) const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glDrawElements || points.Empty())
        return;
    gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_CULL_FACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, points.Data());
    gl.glColor4f(drawColour.r, drawColour.g, drawColour.b, alpha);
    for (const Surface& surface : surfaces)
        gl.glDrawElements(GL_TRIANGLE_STRIP, surface.windingCount, GL_UNSIGNED_INT,
                          windings.Data() + surface.windingStart);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisable(GL_CULL_FACE);
}
