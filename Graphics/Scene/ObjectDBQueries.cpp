// The object database's query helpers (lists of safe references) and its radius search with the
// container script functions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Graphics/Scene/EarlyOutPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Objects/ObjectRegistry.h"

namespace
{
using MatchArray = CDynamicArray<CRenderableObject*>;

void CollectMatch(CRenderableObject* object, void* data)
{
    static_cast<MatchArray*>(data)->PushBack(object);
}

// The squared distance from the point to the box (0 inside).
RHXf32 BoxDistanceSquared(const CBox3F& box, const CPoint3F& c)
{
    auto axis = [](RHXf32 v, RHXf32 lo, RHXf32 hi) {
        if (v < lo)
            return (v - lo) * (v - lo);
        if (v > hi)
            return (v - hi) * (v - hi);
        return 0.0f;
    };
    return axis(c.x, box.min.x, box.max.x) + axis(c.y, box.min.y, box.max.y) + axis(c.z, box.min.z, box.max.z);
}

RHXf32 CentreDistance(const CRenderableObject* object, const CPoint3F& centre)
{
    return (object->GetWorldBox().Centre() - centre).Len();
}

CBox3F RadiusBox(const CPoint3F& c, RHXf32 r)
{
    return {{c.x - r, c.y - r, c.z - r}, {c.x + r, c.y + r, c.z + r}};
}
} // namespace

void CObjectDB::CollectMatches(const CBox3F& box, RHXu32 mask, CDynamicArray<CRenderableObject*>& out)
{
    FindObjects(box, mask, CollectMatch, &out);
}

void CObjectDB::FindAllObjectsInto(void*, ResultList& results, RHXu32 mask)
{
    MatchArray matches;
    ForEachObject(mask, CollectMatch, &matches);
    for (CRenderableObject* object : matches)
        results.emplace_back(object);
}

void CObjectDB::FindObjectsInRadius(void*, ResultList& results, const CPoint3F& centre, RHXf32 radius, RHXu32 mask)
{
    m_searchCentre = centre;
    MatchArray matches;
    CollectMatches(RadiusBox(centre, radius), mask, matches);
    for (CRenderableObject* object : matches)
        if (BoxDistanceSquared(object->GetWorldBox(), centre) < radius * radius)
            results.emplace_back(object);
}

void CObjectDB::FindObjectsInRadiusWithDistance(void*, DistanceResultList& results, const CPoint3F& centre,
                                                RHXf32 radius, RHXu32 mask)
{
    m_searchCentre = centre;
    MatchArray matches;
    CollectMatches(RadiusBox(centre, radius), mask, matches);
    for (CRenderableObject* object : matches)
    {
        const RHXf32 sum = BoxDistanceSquared(object->GetWorldBox(), centre);
        if (sum < radius * radius)
            results.push_back({CObjectRef<CRenderableObject>(object), std::sqrt(sum)});
    }
}

void CObjectDB::FindObjectsInBox(void*, ResultList& results, const CPoint3F& a, const CPoint3F& b, RHXu32 mask)
{
    const CBox3F box{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                     {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
    MatchArray matches;
    CollectMatches(box, mask, matches);
    const std::size_t old = results.size();
    results.resize(old + matches.Count());
    for (RHXu32 i = 0; i < matches.Count(); ++i)
        results[old + i] = matches[i];
}

void CObjectDB::FindObjectsInOrientedBox(void*, ResultList& results, const CMatrixF& transform, RHXf32 length,
                                         RHXf32 width, RHXf32 height, RHXu32 mask)
{
    auto ordered = [](RHXf32 a, RHXf32 b, RHXf32& lo, RHXf32& hi) {
        lo = std::min(a, b);
        hi = std::max(a, b);
    };
    CBox3F local;
    ordered(-width * 0.5f, width * 0.5f, local.min.x, local.max.x);
    ordered(0.0f, length, local.min.y, local.max.y);
    ordered(-height * 0.5f, height * 0.5f, local.min.z, local.max.z);
    COrientedBox3F oriented;
    oriented.SetFromBoxAndMatrix(local, transform);

    // The axis-aligned box around the oriented one.
    CPoint3F reach{0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k)
    {
        const RHXf32 h = k == 0 ? oriented.halfExtents.x : (k == 1 ? oriented.halfExtents.y : oriented.halfExtents.z);
        reach.x += std::fabs(oriented.axis[k].x) * h;
        reach.y += std::fabs(oriented.axis[k].y) * h;
        reach.z += std::fabs(oriented.axis[k].z) * h;
    }
    const CBox3F around{oriented.centre - reach, oriented.centre + reach};

    MatchArray matches;
    CollectMatches(around, mask, matches);
    for (CRenderableObject* object : matches)
    {
        COrientedBox3F other;
        other.SetFromBox(object->GetWorldBox());
        if (oriented.Overlaps(other))
            results.emplace_back(object);
    }
}

void CObjectDB::ReleaseSearchResults()
{
    for (CObjectRef<CRenderableObject>* ref : m_searchResults)
        delete ref;
    m_searchResults.Clear();
    m_searchIndex = -1;
}

void CObjectDB::InitRadiusSearch(const CPoint3F& centre, RHXf32 radius, RHXu32 mask)
{
    ReleaseSearchResults();
    m_searchCentre = centre;
    MatchArray matches;
    CollectMatches(RadiusBox(centre, radius), mask, matches);
    std::vector<std::pair<RHXf32, CRenderableObject*>> kept;
    for (CRenderableObject* object : matches)
        if (BoxDistanceSquared(object->GetWorldBox(), centre) < radius * radius || object->HasGlobalBounds())
            kept.emplace_back(CentreDistance(object, centre), object);
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : kept)
        m_searchResults.PushBack(new CObjectRef<CRenderableObject>(entry.second));
}

CRenderableObject* CObjectDB::SearchNext()
{
    const RHXi32 count = static_cast<RHXi32>(m_searchResults.Count());
    RHXi32 i = m_searchIndex + 1;
    while (i < count && !*m_searchResults[static_cast<RHXu32>(i)])
        ++i;
    if (i >= count)
    {
        m_searchIndex = count;
        return nullptr;
    }
    m_searchIndex = i;
    return m_searchResults[static_cast<RHXu32>(i)]->Get();
}

RHXf32 CObjectDB::SearchCurrentDistance()
{
    if (m_searchIndex < 0 || m_searchIndex >= static_cast<RHXi32>(m_searchResults.Count()))
        return 0.0f;
    CRenderableObject* object = m_searchResults[static_cast<RHXu32>(m_searchIndex)]->Get();
    return object ? CentreDistance(object, m_searchCentre) : 0.0f;
}

RHXf32 CObjectDB::SearchCurrentRadiusDistance()
{
    if (m_searchIndex < 0 || m_searchIndex >= static_cast<RHXi32>(m_searchResults.Count()))
        return 0.0f;
    CRenderableObject* object = m_searchResults[static_cast<RHXu32>(m_searchIndex)]->Get();
    if (!object)
        return 0.0f;
    const CBox3F& box = object->GetWorldBox();
    const RHXf32 smallest = std::min({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
    return std::max(0.0f, CentreDistance(object, m_searchCentre) - smallest);
}

bool ContainerBoxEmpty(RHXu32 mask, const CPoint3F& centre, const CPoint3F& radii)
{
    const CBox3F box{centre - radii, centre + radii};
    // The box's faces as clip planes, each normal pointing out of the box.
    CEarlyOutPolygonList list;
    auto face = [&list](const CPoint3F& normal, const CPoint3F& through) {
        CPlaneF plane;
        plane.Set(through, normal);
        list.AddClipPlane(plane);
    };
    face({-1.0f, 0.0f, 0.0f}, box.min);
    face({0.0f, 1.0f, 0.0f}, box.max);
    face({1.0f, 0.0f, 0.0f}, box.max);
    face({0.0f, -1.0f, 0.0f}, box.min);
    face({0.0f, 0.0f, -1.0f}, box.min);
    face({0.0f, 0.0f, 1.0f}, box.max);
    return !gServerObjectDB.BuildPolyList(box, mask, &list);
}

namespace
{
CPoint3F ParsePoint(const char* text)
{
    CPoint3F p{0.0f, 0.0f, 0.0f};
    std::sscanf(text, "%f %f %f", &p.x, &p.y, &p.z);
    return p;
}

RHXu32 ParseMask(const char* text)
{
    return static_cast<RHXu32>(std::strtoll(text, nullptr, 10));
}

void InitContainerRadiusSearchFn(CObjectBase*, RHXi32, const char** argv)
{
    gServerObjectDB.InitRadiusSearch(ParsePoint(argv[1]), static_cast<RHXf32>(std::atof(argv[2])),
                                     ParseMask(argv[3]));
}

RHXi32 ContainerSearchNextFn(CObjectBase*, RHXi32, const char**)
{
    CRenderableObject* object = gServerObjectDB.SearchNext();
    return object ? object->GetId() : 0;
}

RHXf32 ContainerSearchCurrDistFn(CObjectBase*, RHXi32, const char**)
{
    return gServerObjectDB.SearchCurrentDistance();
}

RHXf32 ContainerSearchCurrRadiusDistFn(CObjectBase*, RHXi32, const char**)
{
    return gServerObjectDB.SearchCurrentRadiusDistance();
}

const char* ContainerRayCastFn(CObjectBase*, RHXi32 argc, const char** argv)
{
    const CPoint3F start = ParsePoint(argv[1]);
    const CPoint3F end = ParsePoint(argv[2]);
    const RHXu32 mask = ParseMask(argv[3]);
    CRenderableObject* exempt = nullptr;
    if (argc > 4)
        exempt = dynamic_cast<CRenderableObject*>(LookupObjectById(std::atoi(argv[4])));
    if (exempt)
        exempt->DisableCollision();
    CRayInfo info;
    const bool hit = gServerObjectDB.CastRay(start, end, mask, &info);
    if (exempt)
        exempt->EnableCollision();
    constexpr RHXu32 kSize = 256;
    char* out = Con::returnBuffer(kSize);
    if (hit && info.object)
        std::snprintf(out, kSize, "%d %g %g %g %g %g %g", info.object->GetId(), info.point.x, info.point.y,
                      info.point.z, info.normal.x, info.normal.y, info.normal.z);
    else
        std::snprintf(out, kSize, "0");
    return out;
}

// True when no polygon of an object of the mask reaches into the box centre +- the radii (the y
// and z radii default to the x radius).
bool ContainerBoxEmptyFn(CObjectBase*, RHXi32 argc, const char** argv)
{
    const RHXu32 mask = ParseMask(argv[1]);
    const CPoint3F centre = ParsePoint(argv[2]);
    const RHXf32 rx = static_cast<RHXf32>(std::atof(argv[3]));
    const RHXf32 ry = argc > 4 ? static_cast<RHXf32>(std::atof(argv[4])) : rx;
    const RHXf32 rz = argc > 5 ? static_cast<RHXf32>(std::atof(argv[5])) : rx;
    return ContainerBoxEmpty(mask, centre, {rx, ry, rz});
}

CConsoleFunctionDecl gInitContainerRadiusSearchDecl(nullptr, "InitContainerRadiusSearch", InitContainerRadiusSearchFn,
                                                    "InitContainerRadiusSearch(\"x y z\", radius, mask)", 4, 4);
CConsoleFunctionDecl gContainerSearchNextDecl(nullptr, "ContainerSearchNext", ContainerSearchNextFn,
                                              "ContainerSearchNext()", 1, 1);
CConsoleFunctionDecl gContainerSearchCurrDistDecl(nullptr, "ContainerSearchCurrDist", ContainerSearchCurrDistFn,
                                                  "ContainerSearchCurrDist()", 1, 1);
CConsoleFunctionDecl gContainerSearchCurrRadiusDistDecl(nullptr, "ContainerSearchCurrRadiusDist",
                                                        ContainerSearchCurrRadiusDistFn,
                                                        "ContainerSearchCurrRadDamageDist()", 1, 1);
CConsoleFunctionDecl gContainerBoxEmptyDecl(nullptr, "ContainerBoxEmpty", ContainerBoxEmptyFn,
                                            "ContainerBoxEmpty(Mask, Loc, Rad [,yRad, zRad]);", 4, 6);
CConsoleFunctionDecl gContainerRayCastDecl(nullptr, "ContainerRayCast", ContainerRayCastFn,
                                           "ContainerRayCast(\"x y z\", \"x y z\", mask, [exempt object])", 4, 5);
} // namespace

// Referenced by the renderable object's class so that these declarations are linked with it.
void LinkContainerScriptFunctions() {}
