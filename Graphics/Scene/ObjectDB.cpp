// The spatial object database: binning, the box search, the list walk, the ray casts and the
// polygon-list query.
#include "Graphics/Scene/ObjectDB.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ExtrudedPolygonList.h"
#include "Graphics/Scene/Polyhedron.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Script/Console/Console.h"

CObjectDB gClientObjectDB;
CObjectDB gServerObjectDB;

namespace
{
// Shared by both databases: the key of the latest search and the record every object's ray cast
// answers into.
RHXu32 sQueryKey = 0;
CRayInfo sScratchRay;
// Set while a search or cast runs; a callback that starts another breaks the contract.
bool sSearching = false;

struct SearchGuard
{
    SearchGuard()
    {
        assert(!sSearching && "object database searches must not nest");
        sSearching = true;
    }
    ~SearchGuard() { sSearching = false; }
    SearchGuard(const SearchGuard&) = delete;
    SearchGuard& operator=(const SearchGuard&) = delete;
};

RHXf32 WrapCoordinate(RHXf32 v)
{
    RHXf32 r = std::fmod(v, CObjectDB::kTotalExtent);
    if (r < 0.0f)
        r += CObjectDB::kTotalExtent;
    if (r == CObjectDB::kTotalExtent)
        r = CObjectDB::kTotalExtent - 0.01f;
    return r;
}

bool IsFiniteBox(const CBox3F& box)
{
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

bool IsFinitePoint(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Boxes that touch overlap: only a minimum above the other's maximum separates them.
bool BoxesOverlap(const CBox3F& a, const CBox3F& b)
{
    return !(a.min.x > b.max.x || a.min.y > b.max.y || a.min.z > b.max.z || b.min.x > a.max.x ||
             b.min.y > a.max.y || b.min.z > a.max.z);
}

RHXi32 BinIndex(RHXi32 x, RHXi32 y)
{
    return (y & (CObjectDB::kBinCount - 1)) * CObjectDB::kBinCount + (x & (CObjectDB::kBinCount - 1));
}

// A walk of more pieces than this visits every bin instead: the box test of each object decides
// the hits, so the answer is the same, and a very long segment cannot loop for ages.
constexpr RHXi32 kMaxWalkPieces = 512;

void DefaultPolyListCallback(CRenderableObject* object, void* data)
{
    auto* query = static_cast<CObjectDB::PolyListQuery*>(data);
    object->BuildPolyList(query->list, query->box, query->sphere);
}
} // namespace

CObjectDB::CObjectDB()
{
    m_start.next = &m_end;
    m_start.previous = &m_end;
    m_end.next = &m_start;
    m_end.previous = &m_start;
    m_bins = new BinRef[kBinCount * kBinCount]{};
    m_binTypes = new BinTypes[kBinCount * kBinCount]{};
    BinRef* block = new BinRef[kRefsPerBlock];
    for (RHXu32 i = 0; i + 1 < kRefsPerBlock; ++i)
        block[i] = {nullptr, nullptr, nullptr, &block[i + 1], 0, -1};
    block[kRefsPerBlock - 1] = {nullptr, nullptr, nullptr, nullptr, 0, -1};
    m_freeRefs = block;
    m_poolBlocks.PushBack(block);
}

CObjectDB::~CObjectDB()
{
    // Objects still listed (only at program exit) forget this database.
    for (Link* link = m_start.next; link != &m_end && link != &m_start;)
    {
        Link* next = link->next;
        CRenderableObject* object = LinkObject(link);
        object->m_container = nullptr;
        object->m_binRefs = nullptr;
        link->Unlink();
        link = next;
    }
    ReleaseSearchResults();
    m_searchResults.Free();
    for (BinRef* block : m_poolBlocks)
        delete[] block;
    m_poolBlocks.Free();
    delete[] m_bins;
    delete[] m_binTypes;
}

CObjectDB::Link* CObjectDB::ObjectLink(CRenderableObject* object)
{
    return static_cast<Link*>(object);
}

CRenderableObject* CObjectDB::LinkObject(Link* link)
{
    return static_cast<CRenderableObject*>(link);
}

RHXu32 CObjectDB::NextQueryKey()
{
    return ++sQueryKey;
}

void CObjectDB::GetCellRange(RHXf32 lo, RHXf32 hi, RHXi32& first, RHXi32& last)
{
    // A non-finite interval covers every column once (it cannot name cells).
    if (!std::isfinite(lo) || !std::isfinite(hi))
    {
        first = 0;
        last = kBinCount - 1;
        return;
    }
    const RHXf32 wlo = WrapCoordinate(lo);
    first = static_cast<RHXi32>(std::floor(wlo / kBinSize));
    if (hi - lo > kTotalExtent)
    {
        last = first + kBinCount - 1;
        return;
    }
    const RHXf32 whi = WrapCoordinate(hi);
    last = static_cast<RHXi32>(std::floor(whi / kBinSize));
    if (wlo > whi)
        last += kBinCount;
}

CObjectDB::BinRef* CObjectDB::TakeRef()
{
    if (!m_freeRefs)
    {
        BinRef* block = new BinRef[kRefsPerBlock];
        for (RHXu32 i = 0; i + 1 < kRefsPerBlock; ++i)
            block[i] = {nullptr, nullptr, nullptr, &block[i + 1], 0, -1};
        block[kRefsPerBlock - 1] = {nullptr, nullptr, nullptr, m_freeRefs, 0, -1};
        m_freeRefs = block;
        m_poolBlocks.PushBack(block);
    }
    BinRef* ref = m_freeRefs;
    m_freeRefs = ref->nextOfObject;
    return ref;
}

void CObjectDB::FreeRef(BinRef* ref)
{
    ref->object = nullptr;
    ref->nextInBin = nullptr;
    ref->previousInBin = nullptr;
    ref->typeMask = 0;
    ref->bin = -1;
    ref->nextOfObject = m_freeRefs;
    m_freeRefs = ref;
}

void CObjectDB::InsertIntoBins(CRenderableObject* object)
{
    const CBox3F& box = object->m_worldBox;
    RHXi32 firstX, lastX, firstY, lastY;
    GetCellRange(box.min.x, box.max.x, firstX, lastX);
    GetCellRange(box.min.y, box.max.y, firstY, lastY);
    InsertIntoBinRange(object, firstX, lastX, firstY, lastY);
}

void CObjectDB::InsertIntoBinRange(CRenderableObject* object, RHXi32 firstX, RHXi32 lastX, RHXi32 firstY,
                                   RHXi32 lastY)
{
    object->m_binRange[0] = firstX;
    object->m_binRange[1] = lastX;
    object->m_binRange[2] = firstY;
    object->m_binRange[3] = lastY;
    // Global-bounds objects and boxes that are not finite (their cells mean nothing) always go
    // to the overflow list, as do objects that cover every column and every row.
    const bool binned = !object->m_globalBounds && IsFiniteBox(object->m_worldBox) &&
                        (lastX - firstX + 1 < kBinCount || lastY - firstY + 1 < kBinCount);
    auto pushFront = [](BinRef* head, BinRef* ref) {
        ref->nextInBin = head->nextInBin;
        ref->previousInBin = head;
        if (head->nextInBin)
            head->nextInBin->previousInBin = ref;
        head->nextInBin = ref;
    };
    if (!binned)
    {
        BinRef* ref = TakeRef();
        ref->object = object;
        ref->typeMask = object->GetTypeMask();
        ref->bin = -1;
        ref->nextOfObject = nullptr;
        pushFront(&m_overflow, ref);
        object->m_binRefs = ref;
        return;
    }
    BinRef** tail = &object->m_binRefs;
    while (*tail)
        tail = &(*tail)->nextOfObject;
    for (RHXi32 y = firstY; y <= lastY; ++y)
        for (RHXi32 x = firstX; x <= lastX; ++x)
        {
            BinRef* ref = TakeRef();
            ref->object = object;
            ref->typeMask = object->GetTypeMask();
            ref->bin = BinIndex(x, y);
            ref->nextOfObject = nullptr;
            pushFront(&m_bins[ref->bin], ref);
            CountEntry(ref, true);
            *tail = ref;
            tail = &ref->nextOfObject;
        }
}

void CObjectDB::RemoveFromBins(CRenderableObject* object)
{
    BinRef* ref = object->m_binRefs;
    while (ref)
    {
        BinRef* next = ref->nextOfObject;
        ref->previousInBin->nextInBin = ref->nextInBin;
        if (ref->nextInBin)
            ref->nextInBin->previousInBin = ref->previousInBin;
        CountEntry(ref, false);
        FreeRef(ref);
        ref = next;
    }
    object->m_binRefs = nullptr;
}

void CObjectDB::RefreshTypeMask(CRenderableObject* object)
{
    const RHXu32 mask = object->GetTypeMask();
    for (BinRef* ref = object->m_binRefs; ref; ref = ref->nextOfObject)
    {
        CountEntry(ref, false);
        ref->typeMask = mask;
        CountEntry(ref, true);
    }
}

void CObjectDB::CountEntry(const BinRef* ref, bool add)
{
    if (ref->bin < 0)
        return;
    BinTypes& types = m_binTypes[ref->bin];
    for (RHXu32 bits = ref->typeMask; bits; bits &= bits - 1)
    {
        const int bit = std::countr_zero(bits);
        if (add)
        {
            if (types.count[bit]++ == 0)
                types.mask |= 1u << bit;
        }
        else if (--types.count[bit] == 0)
            types.mask &= ~(1u << bit);
    }
}

void CObjectDB::UpdateBins(CRenderableObject* object)
{
    if (!object->m_binRefs)
    {
        InsertIntoBins(object);
        return;
    }
    const CBox3F& box = object->m_worldBox;
    RHXi32 firstX, lastX, firstY, lastY;
    GetCellRange(box.min.x, box.max.x, firstX, lastX);
    GetCellRange(box.min.y, box.max.y, firstY, lastY);
    if (firstX == object->m_binRange[0] && lastX == object->m_binRange[1] && firstY == object->m_binRange[2] &&
        lastY == object->m_binRange[3])
    {
        // Same cells; a box that is not finite must still end up in the overflow list.
        if (IsFiniteBox(box))
            return;
        BinRef* ref = object->m_binRefs;
        while (ref->previousInBin->object)
            ref = ref->previousInBin;
        if (ref->previousInBin == &m_overflow)
            return;
    }
    RemoveFromBins(object);
    InsertIntoBinRange(object, firstX, lastX, firstY, lastY);
}

bool CObjectDB::AddObject(CRenderableObject* object)
{
    if (object->m_container)
        return false;
    object->m_container = this;
    ObjectLink(object)->LinkAfter(&m_start);
    InsertIntoBins(object);
    return true;
}

bool CObjectDB::RemoveObject(CRenderableObject* object)
{
    if (object->m_container != this)
        return false;
    RemoveFromBins(object);
    object->m_container = nullptr;
    ObjectLink(object)->Unlink();
    return true;
}

void CObjectDB::FindObjects(const CBox3F& box, RHXu32 mask, FindCallback callback, void* data)
{
    SearchGuard guard;
    const RHXu32 key = NextQueryKey();
    RHXi32 firstX, lastX, firstY, lastY;
    GetCellRange(box.min.x, box.max.x, firstX, lastX);
    GetCellRange(box.min.y, box.max.y, firstY, lastY);
    auto visit = [&](BinRef* head) {
        for (BinRef* ref = head->nextInBin; ref;)
        {
            BinRef* next = ref->nextInBin;
            CRenderableObject* object = ref->object;
            if (object->m_queryKey != key)
            {
                object->m_queryKey = key;
                if ((object->GetTypeMask() & mask) && object->m_collisionDisableCount == 0 &&
                    (object->m_globalBounds || BoxesOverlap(object->m_worldBox, box)))
                    callback(object, data);
            }
            ref = next;
        }
    };
    for (RHXi32 y = firstY; y <= lastY; ++y)
        for (RHXi32 x = firstX; x <= lastX; ++x)
            visit(&m_bins[BinIndex(x, y)]);
    visit(&m_overflow);
}

void CObjectDB::FindObjectsByPolyhedron(const CPolyhedron& polyhedron, RHXu32 mask, FindCallback callback, void* data)
{
    CBox3F box{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (RHXu32 i = 0; i < polyhedron.m_points.Count(); ++i)
    {
        const CPoint3F& p = polyhedron.m_points[i];
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    FindObjects(box, mask, callback, data);
}

void CObjectDB::ForEachObject(RHXu32 mask, FindCallback callback, void* data)
{
    SearchGuard guard;
    for (Link* link = m_start.next; link != &m_end;)
    {
        Link* next = link->next;
        CRenderableObject* object = LinkObject(link);
        if ((object->GetTypeMask() & mask) && object->m_collisionDisableCount == 0)
            callback(object, data);
        link = next;
    }
}

void CObjectDB::AskObjectForRay(CRenderableObject* object, const CPoint3F& start, const CPoint3F& end,
                                RHXf32& best, CRayInfo* info)
{
    const CPoint3F& scale = object->m_scale;
    CPoint3F xs = object->m_worldToObj.MulP(start);
    CPoint3F xe = object->m_worldToObj.MulP(end);
    xs = {xs.x / scale.x, xs.y / scale.y, xs.z / scale.z};
    xe = {xe.x / scale.x, xe.y / scale.y, xe.z / scale.z};
    if (object->CastRay(xs, xe, &sScratchRay) && sScratchRay.t < best)
    {
        *info = sScratchRay;
        info->point = start + (end - start) * sScratchRay.t;
        best = sScratchRay.t;
    }
}

void CObjectDB::VisitRayCell(RHXi32 x, RHXi32 y, const CPoint3F& start, const CPoint3F& end, RHXu32 mask,
                             RHXf32& best, CRayInfo* info)
{
    const RHXi32 bin = BinIndex(x, y);
    if (!(m_binTypes[bin].mask & mask))
        return;
    const RHXu32 key = sQueryKey;
    for (BinRef* ref = m_bins[bin].nextInBin; ref; ref = ref->nextInBin)
    {
        // An object of another kind fails again in every cell: it needs no query mark, and the
        // entry's copy of its mask turns it away without reading the object.
        if (!(ref->typeMask & mask))
            continue;
        CRenderableObject* object = ref->object;
        assert(object->GetTypeMask() == ref->typeMask && "type mask changed without RefreshTypeMask");
        if (object->m_queryKey == key)
            continue;
        object->m_queryKey = key;
        if (object->m_collisionDisableCount != 0)
            continue;
        // Most objects of a bin lie in other repeats of the grid: the segment's own box turns them
        // away before the exact segment test (which could not hit them either).
        if (!BoxesOverlap(object->m_worldBox, m_raySpan))
            continue;
        RHXf32 t;
        CPoint3F normal;
        if (object->m_worldBox.CollideLine(start, end, &t, &normal))
            AskObjectForRay(object, start, end, best, info);
    }
}

bool CObjectDB::CastRay(const CPoint3F& start, const CPoint3F& end, RHXu32 mask, CRayInfo* info)
{
    // A segment with an end that is not finite would never finish the walk: it hits nothing.
    if (!IsFinitePoint(start) || !IsFinitePoint(end))
        return false;
    SearchGuard guard;
    RHXf32 best = 2.0f;
    const RHXu32 key = NextQueryKey();

    for (BinRef* ref = m_overflow.nextInBin; ref; ref = ref->nextInBin)
    {
        CRenderableObject* object = ref->object;
        if (object->m_queryKey == key)
            continue;
        object->m_queryKey = key;
        if ((object->GetTypeMask() & mask) && object->m_collisionDisableCount == 0)
            AskObjectForRay(object, start, end, best, info);
    }

    m_raySpan = {{std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)},
                 {std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z)}};
    RHXf32 x0 = start.x, y0 = start.y, x1 = end.x, y1 = end.y;
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    RHXi32 firstX, lastX, firstY, lastY;
    GetCellRange(x0, x1, firstX, lastX);
    GetCellRange(std::min(y0, y1), std::max(y0, y1), firstY, lastY);

    if (x1 - x0 < kTotalExtent && firstX == lastX)
    {
        for (RHXi32 y = firstY; y <= lastY; ++y)
            VisitRayCell(firstX, y, start, end, mask, best, info);
    }
    else if (std::fabs(y1 - y0) < kTotalExtent && firstY == lastY)
    {
        for (RHXi32 x = firstX; x <= lastX; ++x)
            VisitRayCell(x, firstY, start, end, mask, best, info);
    }
    else if ((x1 - x0) / kBinSize > static_cast<RHXf32>(kMaxWalkPieces))
    {
        for (RHXi32 y = 0; y < kBinCount; ++y)
            for (RHXi32 x = 0; x < kBinCount; ++x)
                VisitRayCell(x, y, start, end, mask, best, info);
    }
    else
    {
        // Along x in pieces cut at every multiple of 64; each piece visits the rows its y range
        // covers in its own column.
        const RHXf32 slope = (y1 - y0) / (x1 - x0);
        RHXf32 cur = x0;
        while (cur < x1)
        {
            RHXf32 next = std::floor(cur / kBinSize) * kBinSize + kBinSize;
            if (next > x1 || next <= cur)
                next = x1;
            const RHXf32 ya = y0 + (cur - x0) * slope;
            const RHXf32 yb = next == x1 ? y1 : y0 + (next - x0) * slope;
            RHXi32 pieceX, unusedLast, pieceFirstY, pieceLastY;
            GetCellRange(cur, cur, pieceX, unusedLast);
            GetCellRange(std::min(ya, yb), std::max(ya, yb), pieceFirstY, pieceLastY);
            for (RHXi32 y = pieceFirstY; y <= pieceLastY; ++y)
                VisitRayCell(pieceX, y, start, end, mask, best, info);
            cur = next;
        }
    }
    return best < 2.0f;
}

bool CObjectDB::CastRayBox(const CPoint3F& start, const CPoint3F& end, RHXu32 mask, CRayInfo* info)
{
    RHXf32 best = 2.0f;
    for (Link* link = m_start.next; link != &m_end; link = link->next)
    {
        CRenderableObject* object = LinkObject(link);
        if (!(object->GetTypeMask() & mask) || object->m_collisionDisableCount != 0)
            continue;
        const CPoint3F& scale = object->m_scale;
        CPoint3F xs = object->m_worldToObj.MulP(start);
        CPoint3F xe = object->m_worldToObj.MulP(end);
        xs = {xs.x / scale.x, xs.y / scale.y, xs.z / scale.z};
        xe = {xe.x / scale.x, xe.y / scale.y, xe.z / scale.z};
        CRayInfo local;
        if (object->CastRayBox(xs, xe, &local) && local.t < best)
        {
            *info = local;
            info->point = start + (end - start) * local.t;
            best = local.t;
        }
    }
    return best < 2.0f;
}

bool CObjectDB::BuildPolyList(const CBox3F& box, RHXu32 mask, CAbstractPolygonList* list, FindCallback callback)
{
    PolyListQuery query;
    query.list = list;
    query.box = box;
    const CPoint3F centre = box.Centre();
    query.sphere = {centre.x, centre.y, centre.z, (box.max - box.min).Len() * 0.5f};
    FindObjects(box, mask, callback ? callback : DefaultPolyListCallback, &query);
    return !list->IsEmpty();
}

namespace
{
// The one extruded list that every sweep of both databases reuses (sweeps never nest).
CExtrudedPolygonList& SharedExtrudedList()
{
    static CExtrudedPolygonList list;
    return list;
}

// The box polyhedron of SweepBox, built once from the unit box; each sweep overwrites its points
// and plane distances.
CPolyhedron& SharedBoxPolyhedron()
{
    static CPolyhedron* box = [] {
        static CPolyhedron polyhedron;
        CMatrixF identity;
        identity.Identity();
        polyhedron.BuildBox(identity, CBox3F{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}});
        return &polyhedron;
    }();
    return *box;
}
} // namespace

bool CObjectDB::SweepPolyhedron(const CPolyhedron& polyhedron, const CPoint3F& start, const CPoint3F& end,
                                const CPoint3F& velocity, RHXu32 mask, CCollisionContactList* contacts,
                                FindCallback callback)
{
    const CPoint3F motion = end - start;
    if (std::fabs(motion.x) + std::fabs(motion.y) + std::fabs(motion.z) == 0.0f || !contacts)
        return false;

    CBox3F swept{{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}};
    for (RHXu32 i = 0; i < polyhedron.m_points.Count(); ++i)
    {
        const CPoint3F& p = polyhedron.m_points[i];
        swept.min = {std::min(swept.min.x, p.x), std::min(swept.min.y, p.y), std::min(swept.min.z, p.z)};
        swept.max = {std::max(swept.max.x, p.x), std::max(swept.max.y, p.y), std::max(swept.max.z, p.z)};
    }
    if (polyhedron.m_points.Empty())
        return false;
    RHXf32 CPoint3F::* const axes[3] = {&CPoint3F::x, &CPoint3F::y, &CPoint3F::z};
    for (auto axis : axes)
    {
        if (motion.*axis < 0.0f)
            swept.min.*axis += motion.*axis;
        else
            swept.max.*axis += motion.*axis;
    }

    CExtrudedPolygonList& list = SharedExtrudedList();
    list.Extrude(polyhedron, motion);
    list.SetVelocity(velocity);
    list.SetContactList(contacts);
    BuildPolyList(swept, mask, &list, callback);
    list.AdjustContactTime();
    list.SetContactList(nullptr);
    return contacts->count > 0;
}

bool CObjectDB::SweepBox(const CBox3F& box, const CPoint3F& start, const CPoint3F& end, const CPoint3F& velocity,
                         RHXu32 mask, CCollisionContactList* contacts, FindCallback callback,
                         const CBox3F* extraBox)
{
    const CPoint3F motion = end - start;
    if (std::fabs(motion.x) + std::fabs(motion.y) + std::fabs(motion.z) == 0.0f || !contacts)
        return false;

    CPolyhedron& polyhedron = SharedBoxPolyhedron();
    const CPoint3F lo = box.min + start;
    const CPoint3F hi = box.max + start;
    // The corners in the builder's order: bottom ring (min, +y, +x+y, +x), then the top ring.
    const CPoint3F corners[4] = {{lo.x, lo.y, 0.0f}, {lo.x, hi.y, 0.0f}, {hi.x, hi.y, 0.0f}, {hi.x, lo.y, 0.0f}};
    for (RHXu32 i = 0; i < 4; ++i)
    {
        polyhedron.m_points[i] = {corners[i].x, corners[i].y, lo.z};
        polyhedron.m_points[i + 4] = {corners[i].x, corners[i].y, hi.z};
    }
    // Planes -x, +y, +x, -y, -z, +z.
    polyhedron.m_planes[0].d = lo.x;
    polyhedron.m_planes[1].d = -hi.y;
    polyhedron.m_planes[2].d = -hi.x;
    polyhedron.m_planes[3].d = lo.y;
    polyhedron.m_planes[4].d = lo.z;
    polyhedron.m_planes[5].d = -hi.z;

    CBox3F swept;
    swept.min = CPoint3F{std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)} + box.min;
    swept.max = CPoint3F{std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z)} + box.max;
    if (extraBox)
    {
        swept.min += extraBox->min;
        swept.max += extraBox->max;
    }

    CExtrudedPolygonList& list = SharedExtrudedList();
    list.Extrude(polyhedron, motion);
    list.SetVelocity(velocity);
    list.SetContactList(contacts);
    BuildPolyList(swept, mask, &list, callback);
    list.AdjustContactTime();
    list.SetContactList(nullptr);
    return contacts->count > 0;
}

void TypeMasks::ExportToScripts()
{
    static const struct
    {
        const char* name;
        RHXu32 value;
    } kMasks[] = {
        {"$TypeMasks::OBJECTTYPE_STATIC_OBJECT", StaticObject},
        {"$TypeMasks::OBJECTTYPE_ENVIRONMENT_OBJECT", EnvironmentObject},
        {"$TypeMasks::OBJECTTYPE_TERRAIN_OBJECT", TerrainObject},
        {"$TypeMasks::InteriorObjectType", InteriorObject},
        {"$TypeMasks::WaterObjectType", WaterObject},
        {"$TypeMasks::TriggerObjectType", TriggerObject},
        {"$TypeMasks::MarkerObjectType", MarkerObject},
        {"$TypeMasks::ForceFieldObjectType", ForceFieldObject},
        {"$TypeMasks::TimeCriticalObjectType", TimeCriticalObject},
        {"$TypeMasks::GameObjectType", GameObject},
        {"$TypeMasks::CameraObjectType", CameraObject},
        {"$TypeMasks::StaticShapeObjectType", StaticShapeObject},
        {"$TypeMasks::PlayerObjectType", PlayerObject},
        {"$TypeMasks::MonsterObjectType", MonsterObject},
        {"$TypeMasks::VehicleObjectType", VehicleObject},
        {"$TypeMasks::VehicleBlockerObjectType", VehicleBlockerObject},
        {"$TypeMasks::ProjectileObjectType", ProjectileObject},
        {"$TypeMasks::ExplosionObjectType", ExplosionObject},
        {"$TypeMasks::CorpseObjectType", CorpseObject},
        {"$TypeMasks::DebrisObjectType", DebrisObject},
        {"$TypeMasks::PhysicalZoneObjectType", PhysicalZoneObject},
        {"$TypeMasks::StaticTSObjectType", StaticTSObject},
        {"$TypeMasks::GuiControlObjectType", GuiControlObject},
        {"$TypeMasks::StaticRenderedObjectType", StaticRenderedObject},
        {"$TypeMasks::ShadowCasterObjectType", ShadowCasterObject},
    };
    for (const auto& mask : kMasks)
        Con::setIntVariable(mask.name, static_cast<RHXi32>(mask.value));
}
