// CConvex: a collision convex with its convex-list links, its pair-state list and its working and
// reference lists, whose link records come from pools that never give memory back.
#pragma once

#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CAbstractPolygonList;
class CConvex;
class CConvexFeatureSet;
class CConvexPairState;
class CRenderableObject;
struct CCollisionContactList;

// Kind codes of the convexes (the box kinds are 1; terrain squares 2, interior hulls 3).
enum ConvexType : RHXu32
{
    kConvexTypeNone = 0,
    kConvexTypeBox = 1,
    kConvexTypeTerrain = 2,
    kConvexTypeInterior = 3,
};

// One pair state in the state list of one of its two convexes. A list head has no state.
struct CConvexStateLink
{
    CConvexStateLink* next;
    CConvexStateLink* previous;
    CConvexPairState* state;

    void Reset()
    {
        next = previous = this;
        state = nullptr;
    }
    void Unlink()
    {
        next->previous = previous;
        previous->next = next;
        next = previous = this;
    }
    void LinkAfter(CConvexStateLink* head)
    {
        next = head->next;
        previous = head;
        head->next->previous = this;
        head->next = this;
    }
};

// One convex in the working list of a query convex (working links) and, through the same record,
// in the reference list of that convex (reference links).
struct CConvexWorkingLink
{
    CConvexWorkingLink* workingNext;
    CConvexWorkingLink* workingPrevious;
    CConvexWorkingLink* referenceNext;
    CConvexWorkingLink* referencePrevious;
    CConvex* convex;

    void Reset()
    {
        workingNext = workingPrevious = referenceNext = referencePrevious = this;
        convex = nullptr;
    }
    // Takes the record out of both lists and puts it on the pool's free list.
    void Free();
};

// The value of the latest state-list or working-list update; all ones before the first, so that
// the first update uses 0.
extern RHXu32 ConvexTag;

// How many link records the pools have carved and how many of them are free.
struct CConvexLinkPoolCounts
{
    RHXu32 stateLinksCarved, stateLinksFree;
    RHXu32 workingLinksCarved, workingLinksFree;
};
CConvexLinkPoolCounts GetConvexLinkPoolCounts();
// A state link from the pool, reset (linked to itself, no state).
CConvexStateLink* TakeConvexStateLink();
// Takes the link out of its list and puts it on the free list.
void FreeConvexStateLink(CConvexStateLink* link);

// The interface every convex kind implements (the boxes here; actor, game-object, interior and
// terrain convexes in their own subsystems):
// - SupportPoint: the point of the convex farthest along the direction, both in the convex's own
//   space (the space of ObjectTransform before ObjectScale is applied);
// - CollectFeatures: appends to the feature set the vertices, edges and triangles of the convex
//   that lie nearest the support plane of the direction (given in the convex's own space),
//   transformed by the matrix into world space, and sets the set's material and object;
// - AppendPolygons: sets the list's transform to ObjectTransform and ObjectScale and its current
//   object to the owner, then writes the faces with Begin, Vertex, PlaneFromPoints or Plane, End;
// - ObjectTransform, ObjectScale, BoxInTransform and ObjectWorldBox: overridden by kinds whose
//   geometry is not the owner's box.
// A convex that is asked to head a list (LinkConvex) deletes the convexes left in it when it goes.
// Main thread only: the tag, the free lists and the pools are global and unguarded.
class CConvex
{
  public:
    CConvex();
    virtual ~CConvex();
    CConvex(const CConvex&) = delete;
    CConvex& operator=(const CConvex&) = delete;

    // The owner's object-to-world matrix (identity without an owner).
    virtual const CMatrixF& ObjectTransform();
    // The owner's scale ((1, 1, 1) without an owner).
    virtual CPoint3F ObjectScale();
    // The owner's object box scaled by the scale, then the axis-aligned box around it under the
    // matrix.
    virtual void BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale);
    // The owner's world box.
    virtual void ObjectWorldBox(CBox3F* out);
    virtual void SupportPoint(CPoint3F* out, const CPoint3F& direction) const;
    virtual void CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features);
    virtual void AppendPolygons(CAbstractPolygonList* list);

    // Inserts the convex into this list right after this head.
    void LinkConvex(CConvex* convex);
    // Links the convex at the front of this working list and of its reference list.
    CConvexWorkingLink* AddToWorkingList(CConvex* convex);
    // Deletes every member of this list that no working list refers to.
    void PurgeUnreferenced();
    // Deletes every member of this list.
    void DeleteAll();
    // Drops working convexes whose world box left the box, then asks every object of the mask in
    // the owner's container whose box overlaps it for its convexes.
    void UpdateWorkingList(const CBox3F& box, RHXu32 mask);
    // Drops pair states whose other convex left this convex's reach (its box under the matrix and
    // scale, grown by 1 and swept by the displacement) and makes one for every working convex
    // that came into reach.
    void UpdateStateList(const CMatrixF& matrix, const CPoint3F& scale, const CPoint3F* displacement);
    // The pair state of the nearest convex in reach, or null.
    CConvexPairState* FindClosestState(const CMatrixF& matrix, const CPoint3F& scale);
    // The same, stopping each measure once it is known to exceed the don't-care distance; null
    // unless the nearest is nearer than that.
    CConvexPairState* FindClosestStateWithin(const CMatrixF& matrix, const CPoint3F& scale, RHXf32 dontCare);
    // Contacts of every pair nearer than the tolerance; true when the list holds any afterwards.
    bool GetCollisionInfo(const CMatrixF& matrix, const CPoint3F& scale, CCollisionContactList* list,
                          RHXf32 tolerance);
    // Debug drawing of every pair state in which this convex is the first.
    void RenderStates();

    CConvex* GetNext() const { return m_next; }
    CConvex* GetPrevious() const { return m_previous; }
    CRenderableObject* GetObject() const { return m_object; }
    void SetObject(CRenderableObject* object) { m_object = object; }
    RHXu32 GetType() const { return m_type; }
    RHXu32 GetTag() const { return m_tag; }
    CConvexStateLink* StateListHead() { return &m_stateList; }
    CConvexWorkingLink* WorkingListHead() { return &m_workingList; }
    CConvexWorkingLink* ReferenceListHead() { return &m_referenceList; }
    bool HasReferences() const { return m_referenceList.referenceNext != &m_referenceList; }

  protected:
    CConvex* m_next;
    CConvex* m_previous;
    RHXu32 m_tag = 0;
    CConvexStateLink m_stateList;
    CConvexWorkingLink m_workingList;
    CConvexWorkingLink m_referenceList;
    CRenderableObject* m_object = nullptr;
    RHXu32 m_type = kConvexTypeNone;

  private:
    void Unlink();

    bool m_isListHead = false;
};
