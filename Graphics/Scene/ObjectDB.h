// CObjectDB: the spatial database of world objects (a repeating 16 x 16 grid of 64-unit bins and
// an overflow list), its ray casts, the query helpers and the object type-mask bits.
#pragma once

#include <vector>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Script/Objects/ObjectRef.h"

class CRenderableObject;
class CAbstractPolygonList;
class CPolyhedron;
struct CCollisionContactList;
class CObjectBase;

// The type-mask bits of the object kinds; the script variables "$TypeMasks::..." carry them.
namespace TypeMasks
{
enum : RHXu32
{
    StaticObject = 1,
    EnvironmentObject = 2,
    TerrainObject = 4,
    InteriorObject = 8,
    WaterObject = 16,
    TriggerObject = 32,
    MarkerObject = 64,
    ForceFieldObject = 256,
    DecalManager = 0x200, // no script variable
    TimeCriticalObject = 2048,
    GameObject = 4096,
    CameraObject = 8192,
    StaticShapeObject = 0x4000,
    PlayerObject = 0x8000,
    MonsterObject = 0x20000,
    VehicleObject = 0x80000,
    VehicleBlockerObject = 0x100000,
    ProjectileObject = 0x200000,
    ExplosionObject = 0x400000,
    CorpseObject = 0x800000,
    DebrisObject = 0x1000000,
    PhysicalZoneObject = 0x2000000,
    StaticTSObject = 0x4000000,
    GuiControlObject = 0x8000000,
    StaticRenderedObject = 0x10000000,
    ShadowCasterObject = 0x40000000,
};
// Sets the 25 "$TypeMasks::" script variables (the start-up load step calls this).
void ExportToScripts();
} // namespace TypeMasks

// The answer of a ray cast: the contact fields, then t, the fraction of the segment.
struct CRayInfo
{
    CRenderableObject* object = nullptr;
    CPoint3F point{0.0f, 0.0f, 0.0f};
    CPoint3F normal{0.0f, 0.0f, 0.0f}; // world space
    RHXu32 material = 0;
    RHXi32 face = -1; // -1 for none; interiors give the hit surface
    RHXf32 faceDot = 0.0f;
    RHXf32 distance = 0.0f;
    RHXf32 t = 0.0f;
};

// Main thread only. The two databases share one query key and one scratch ray record, so
// searches do not nest: a callback must not start another search or cast (asserted in debug
// builds).
class CObjectDB
{
  public:
    using FindCallback = void (*)(CRenderableObject* object, void* data);

    // The two sentinels of the object list; an object's own link is its second base.
    struct Link
    {
        Link* next;
        Link* previous;
        Link() : next(this), previous(this) {}
        ~Link() { Unlink(); }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
        void Unlink()
        {
            next->previous = previous;
            previous->next = next;
            next = previous = this;
        }
        void LinkAfter(Link* at)
        {
            next = at->next;
            previous = at;
            at->next->previous = this;
            at->next = this;
        }
    };

    // One entry of an object in one bin (or the overflow list). A bin head has the same shape.
    // The entry keeps a copy of its object's type mask, so that a ray cast passes over objects of
    // other kinds without reading the objects themselves; each bin also counts its entries per
    // type bit, so that a cast skips a bin without an object of its mask in one test.
    struct BinRef
    {
        CRenderableObject* object;
        BinRef* nextInBin;
        BinRef* previousInBin; // the previous record of the bin list, head included
        BinRef* nextOfObject;  // also the free-list link
        RHXu32 typeMask;
        RHXi32 bin; // the bin index, -1 in the overflow list
    };

    static constexpr RHXi32 kBinCount = 16;
    static constexpr RHXf32 kBinSize = 64.0f;
    static constexpr RHXf32 kTotalExtent = 1024.0f;
    static constexpr RHXu32 kRefsPerBlock = 4096;

    CObjectDB();
    virtual ~CObjectDB();
    CObjectDB(const CObjectDB&) = delete;
    CObjectDB& operator=(const CObjectDB&) = delete;

    // Every object of the mask with collision enabled whose world box overlaps the box (touching
    // counts) or that has global bounds.
    virtual void FindObjects(const CBox3F& box, RHXu32 mask, FindCallback callback, void* data);
    // FindObjects with the box that encloses the polyhedron's points (a polyhedron without points
    // encloses nothing: only objects with global bounds are found). Nothing calls it yet.
    void FindObjectsByPolyhedron(const CPolyhedron& polyhedron, RHXu32 mask, FindCallback callback, void* data);
    // Every object of the list with a bit of the mask and collision enabled, in list order.
    virtual void ForEachObject(RHXu32 mask, FindCallback callback, void* data);
    // The nearest hit of the segment among the objects of the mask.
    virtual bool CastRay(const CPoint3F& start, const CPoint3F& end, RHXu32 mask, CRayInfo* info);
    // The nearest hit of the segment against the object boxes (picking), over the whole list.
    virtual bool CastRayBox(const CPoint3F& start, const CPoint3F& end, RHXu32 mask, CRayInfo* info);
    // What BuildPolyList's callbacks receive: the list, the box and a sphere around the box.
    struct PolyListQuery
    {
        CAbstractPolygonList* list;
        CBox3F box;
        CPoint4F sphere;
    };
    // Asks the objects in the box for their polygons; true when the list is not empty then.
    virtual bool BuildPolyList(const CBox3F& box, RHXu32 mask, CAbstractPolygonList* list,
                               FindCallback callback = nullptr);
    // Sweeps the polyhedron from start to end through the polygons of the objects near the swept
    // box; the contacts at the earliest fraction t of the motion go into the list. False at once
    // (the list untouched) when start and end coincide; else true when a contact was found.
    virtual bool SweepPolyhedron(const CPolyhedron& polyhedron, const CPoint3F& start, const CPoint3F& end,
                                 const CPoint3F& velocity, RHXu32 mask, CCollisionContactList* contacts,
                                 FindCallback callback = nullptr);
    // The same for the box placed at start; an extra box widens the query box (its minimum added
    // to the swept box's minimum, its maximum to the maximum).
    virtual bool SweepBox(const CBox3F& box, const CPoint3F& start, const CPoint3F& end, const CPoint3F& velocity,
                          RHXu32 mask, CCollisionContactList* contacts, FindCallback callback = nullptr,
                          const CBox3F* extraBox = nullptr);
    // False when the object already has a container.
    virtual bool AddObject(CRenderableObject* object);
    // False when the object is not in this database.
    virtual bool RemoveObject(CRenderableObject* object);
    // A reserved slot: does nothing.
    virtual void ReservedOperation(void*) {}
    virtual void InsertIntoBinRange(CRenderableObject* object, RHXi32 firstX, RHXi32 lastX, RHXi32 firstY,
                                    RHXi32 lastY);
    virtual void InsertIntoBins(CRenderableObject* object);
    virtual void RemoveFromBins(CRenderableObject* object);
    // Re-bins the object when its cell ranges changed (binning it when it has no references).
    virtual void UpdateBins(CRenderableObject* object);
    // Copies the object's type mask into its entries again: an object whose type mask changes
    // while it is in a database calls this, or ray casts keep sorting it by the old mask.
    void RefreshTypeMask(CRenderableObject* object);

    // The query helpers. The leading argument is passed on unused; results are appended.
    struct DistanceResult
    {
        CObjectRef<CRenderableObject> object;
        RHXf32 distance;
    };
    using ResultList = std::vector<CObjectRef<CRenderableObject>>;
    using DistanceResultList = std::vector<DistanceResult>;
    void FindAllObjectsInto(void* unused, ResultList& results, RHXu32 mask);
    void FindObjectsInRadius(void* unused, ResultList& results, const CPoint3F& centre, RHXf32 radius,
                             RHXu32 mask);
    void FindObjectsInRadiusWithDistance(void* unused, DistanceResultList& results, const CPoint3F& centre,
                                         RHXf32 radius, RHXu32 mask);
    void FindObjectsInBox(void* unused, ResultList& results, const CPoint3F& cornerA, const CPoint3F& cornerB,
                          RHXu32 mask);
    // The box of width (x), length (y, from 0 to length) and height (z) under the transform.
    void FindObjectsInOrientedBox(void* unused, ResultList& results, const CMatrixF& transform, RHXf32 length,
                                  RHXf32 width, RHXf32 height, RHXu32 mask);

    // The container search (script functions): results nearest first.
    void InitRadiusSearch(const CPoint3F& centre, RHXf32 radius, RHXu32 mask);
    // The next live result's object, or null when exhausted.
    CRenderableObject* SearchNext();
    RHXf32 SearchCurrentDistance();
    RHXf32 SearchCurrentRadiusDistance();

    // The object list, for walks: First() up to End() by Next().
    Link* Start() { return &m_start; }
    Link* End() { return &m_end; }
    RHXu32 GetPoolBlockCount() const { return m_poolBlocks.Count(); }
    const BinRef* GetOverflowHead() const { return &m_overflow; }
    const BinRef* GetBinHead(RHXi32 index) const { return &m_bins[index]; }
    // The type bits of the objects in the bin.
    RHXu32 GetBinTypeMask(RHXi32 index) const { return m_binTypes[index].mask; }

    // The cell range of [lo, hi] on one axis; the range may run past 15 (cells are used mod 16).
    static void GetCellRange(RHXf32 lo, RHXf32 hi, RHXi32& first, RHXi32& last);
    // The link of the object and the object of a link.
    static Link* ObjectLink(CRenderableObject* object);
    static CRenderableObject* LinkObject(Link* link);
    static RHXu32 NextQueryKey();

  private:
    BinRef* TakeRef();
    void FreeRef(BinRef* ref);
    void ReleaseSearchResults();
    // Asks the object for the segment in its object space; keeps the nearer hit.
    void AskObjectForRay(CRenderableObject* object, const CPoint3F& start, const CPoint3F& end, RHXf32& best,
                         CRayInfo* info);
    void VisitRayCell(RHXi32 x, RHXi32 y, const CPoint3F& start, const CPoint3F& end, RHXu32 mask, RHXf32& best,
                      CRayInfo* info);
    void CollectMatches(const CBox3F& box, RHXu32 mask, CDynamicArray<CRenderableObject*>& out);

    Link m_start;
    Link m_end;
    BinRef* m_freeRefs = nullptr;
    CDynamicArray<BinRef*> m_poolBlocks;
    BinRef* m_bins = nullptr;
    // Per bin: the entries of each type bit, and the bits with at least one entry.
    struct BinTypes
    {
        RHXu32 count[32];
        RHXu32 mask;
    };
    BinTypes* m_binTypes = nullptr;
    void CountEntry(const BinRef* ref, bool add);
    BinRef m_overflow{};
    CDynamicArray<CObjectRef<CRenderableObject>*> m_searchResults;
    RHXi32 m_searchIndex = -1;
    CPoint3F m_searchCentre{0.0f, 0.0f, 0.0f};
    // The box around the segment of the cast in progress.
    CBox3F m_raySpan{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};

// The client database holds the ghosts; the server database the objects made locally.
extern CObjectDB gClientObjectDB;
extern CObjectDB gServerObjectDB;

// Whether no object of the mask in the server database writes any polygon part into the box
// centre +- radii (the script function "ContainerBoxEmpty").
bool ContainerBoxEmpty(RHXu32 mask, const CPoint3F& centre, const CPoint3F& radii);
