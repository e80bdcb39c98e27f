// Collision convexes: the link pools, the base operations of every convex kind, the working-list
// and state-list upkeep before each query, and the queries over the pair states.
#include "Graphics/Scene/Convex.h"

#include <algorithm>
#include <new>

#include "Common/ChunkAllocator.h"
#include "Common/DynamicArray.h"
#include "Graphics/Scene/CollisionContact.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"

RHXu32 ConvexTag = 0xFFFFFFFFu;

namespace
{
// The link records are carved from blocks of this size and never given back: the allocator is
// made once and outlives every convex, including those destroyed at exit.
constexpr RHXi32 kLinkBlockSize = 16376;

CChunkAllocator& LinkBlocks()
{
    static CChunkAllocator* blocks = new CChunkAllocator(kLinkBlockSize);
    return *blocks;
}

CConvexStateLink sFreeStateLinks = {&sFreeStateLinks, &sFreeStateLinks, nullptr};
CConvexWorkingLink sFreeWorkingLinks = {&sFreeWorkingLinks, &sFreeWorkingLinks, &sFreeWorkingLinks,
                                        &sFreeWorkingLinks, nullptr};
CConvexLinkPoolCounts sCounts{};

CConvexWorkingLink* TakeWorkingLink()
{
    CConvexWorkingLink* link = sFreeWorkingLinks.workingNext;
    if (link != &sFreeWorkingLinks)
    {
        link->workingNext->workingPrevious = link->workingPrevious;
        link->workingPrevious->workingNext = link->workingNext;
        --sCounts.workingLinksFree;
    }
    else
    {
        link = new (LinkBlocks().Alloc(sizeof(CConvexWorkingLink), alignof(CConvexWorkingLink))) CConvexWorkingLink;
        ++sCounts.workingLinksCarved;
    }
    link->Reset();
    return link;
}

bool Overlap(const CBox3F& a, const CBox3F& b)
{
    return !(a.min.x > b.max.x || a.min.y > b.max.y || a.min.z > b.max.z || b.min.x > a.max.x ||
             b.min.y > a.max.y || b.min.z > a.max.z);
}

void CollectObject(CRenderableObject* object, void* data)
{
    static_cast<CDynamicArray<CRenderableObject*>*>(data)->PushBack(object);
}

// The objects a working-list update found: each update appends its own at the end and cuts them
// off again, so an update nested in an object's BuildConvex shares the storage, which stays from
// tick to tick.
CDynamicArray<CRenderableObject*> sFoundObjects;

// The rotation part of the inverse of matrix x diag(scale) for a rigid matrix: the rigid inverse
// with each row divided by the scale.
CMatrixF ScaledRigidInverse(const CMatrixF& matrix, const CPoint3F& scale)
{
    CMatrixF inverse = matrix;
    inverse.AffineInverse();
    const RHXf32 k[3] = {1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            inverse(row, col) *= k[row];
    return inverse;
}

CMatrixF Scaled(const CMatrixF& matrix, const CPoint3F& scale)
{
    CMatrixF out = matrix;
    out.Scale(scale);
    return out;
}

// Makes the convex the first of the state (swapping it when it is the second).
CConvexPairState* StateAsFirst(CConvexStateLink* link)
{
    CConvexPairState* state = link->state;
    if (link != state->m_firstLink)
        state->Swap();
    return state;
}
} // namespace

void CConvexWorkingLink::Free()
{
    workingNext->workingPrevious = workingPrevious;
    workingPrevious->workingNext = workingNext;
    referenceNext->referencePrevious = referencePrevious;
    referencePrevious->referenceNext = referenceNext;
    Reset();
    workingNext = sFreeWorkingLinks.workingNext;
    workingPrevious = &sFreeWorkingLinks;
    sFreeWorkingLinks.workingNext->workingPrevious = this;
    sFreeWorkingLinks.workingNext = this;
    ++sCounts.workingLinksFree;
}

CConvexStateLink* TakeConvexStateLink()
{
    CConvexStateLink* link = sFreeStateLinks.next;
    if (link != &sFreeStateLinks)
    {
        link->Unlink();
        --sCounts.stateLinksFree;
    }
    else
    {
        link = new (LinkBlocks().Alloc(sizeof(CConvexStateLink), alignof(CConvexStateLink))) CConvexStateLink;
        ++sCounts.stateLinksCarved;
    }
    link->Reset();
    return link;
}

void FreeConvexStateLink(CConvexStateLink* link)
{
    link->Unlink();
    link->state = nullptr;
    link->LinkAfter(&sFreeStateLinks);
    ++sCounts.stateLinksFree;
}

CConvexLinkPoolCounts GetConvexLinkPoolCounts()
{
    return sCounts;
}

CConvex::CConvex() : m_next(this), m_previous(this)
{
    m_stateList.Reset();
    m_workingList.Reset();
    m_referenceList.Reset();
}

CConvex::~CConvex()
{
    if (m_isListHead)
        DeleteAll();
    Unlink();
    while (m_stateList.next != &m_stateList)
        delete m_stateList.next->state;
    while (m_workingList.workingNext != &m_workingList)
        m_workingList.workingNext->Free();
    while (m_referenceList.referenceNext != &m_referenceList)
        m_referenceList.referenceNext->Free();
}

void CConvex::Unlink()
{
    m_next->m_previous = m_previous;
    m_previous->m_next = m_next;
    m_next = m_previous = this;
}

const CMatrixF& CConvex::ObjectTransform()
{
    if (m_object)
        return m_object->GetTransform();
    static const CMatrixF identity = [] {
        CMatrixF m;
        m.Identity();
        return m;
    }();
    return identity;
}

CPoint3F CConvex::ObjectScale()
{
    return m_object ? m_object->GetScale() : CPoint3F{1.0f, 1.0f, 1.0f};
}

void CConvex::BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale)
{
    const CBox3F box = m_object ? m_object->GetObjectBox() : CBox3F{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    out->min = {box.min.x * scale.x, box.min.y * scale.y, box.min.z * scale.z};
    out->max = {box.max.x * scale.x, box.max.y * scale.y, box.max.z * scale.z};
    CMatrixF m = matrix;
    MathRoutineTable.MatrixTransformBox(&m, &out->min, &out->max);
}

void CConvex::ObjectWorldBox(CBox3F* out)
{
    *out = m_object ? m_object->GetWorldBox() : CBox3F{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

void CConvex::SupportPoint(CPoint3F* out, const CPoint3F&) const
{
    out->SetZero();
}

void CConvex::CollectFeatures(const CMatrixF&, const CPoint3F&, CConvexFeatureSet* features)
{
    features->m_object = nullptr;
}

void CConvex::AppendPolygons(CAbstractPolygonList*) {}

void CConvex::LinkConvex(CConvex* convex)
{
    m_isListHead = true;
    convex->Unlink();
    convex->m_next = m_next;
    convex->m_previous = this;
    m_next->m_previous = convex;
    m_next = convex;
}

CConvexWorkingLink* CConvex::AddToWorkingList(CConvex* convex)
{
    CConvexWorkingLink* link = TakeWorkingLink();
    link->convex = convex;
    link->workingNext = m_workingList.workingNext;
    link->workingPrevious = &m_workingList;
    m_workingList.workingNext->workingPrevious = link;
    m_workingList.workingNext = link;
    link->referenceNext = convex->m_referenceList.referenceNext;
    link->referencePrevious = &convex->m_referenceList;
    convex->m_referenceList.referenceNext->referencePrevious = link;
    convex->m_referenceList.referenceNext = link;
    return link;
}

void CConvex::PurgeUnreferenced()
{
    for (CConvex* convex = m_next; convex != this;)
    {
        CConvex* next = convex->m_next;
        if (!convex->HasReferences())
            delete convex;
        convex = next;
    }
}

void CConvex::DeleteAll()
{
    while (m_next != this)
        delete m_next;
}

void CConvex::UpdateWorkingList(const CBox3F& box, RHXu32 mask)
{
    ++ConvexTag;
    for (CConvexWorkingLink* link = m_workingList.workingNext; link != &m_workingList;)
    {
        CConvexWorkingLink* next = link->workingNext;
        link->convex->m_tag = ConvexTag;
        CBox3F worldBox;
        link->convex->ObjectWorldBox(&worldBox);
        if (!Overlap(worldBox, box))
            link->Free();
        link = next;
    }
    if (!m_object || !m_object->GetContainer())
        return;
    const RHXu32 first = sFoundObjects.Count();
    m_object->GetContainer()->FindObjects(box, mask, CollectObject, &sFoundObjects);
    const RHXu32 end = sFoundObjects.Count();
    // By index: a nested update may grow the list and move its storage.
    for (RHXu32 i = first; i < end; ++i)
        sFoundObjects[i]->BuildConvex(box, this);
    sFoundObjects.SetCount(first);
}

void CConvex::UpdateStateList(const CMatrixF& matrix, const CPoint3F& scale, const CPoint3F* displacement)
{
    CBox3F reach;
    BoxInTransform(&reach, matrix, scale);
    reach.min -= CPoint3F{1.0f, 1.0f, 1.0f};
    reach.max += CPoint3F{1.0f, 1.0f, 1.0f};
    if (displacement)
    {
        const CPoint3F& d = *displacement;
        reach.min = {std::min(reach.min.x, reach.min.x + d.x), std::min(reach.min.y, reach.min.y + d.y),
                     std::min(reach.min.z, reach.min.z + d.z)};
        reach.max = {std::max(reach.max.x, reach.max.x + d.x), std::max(reach.max.y, reach.max.y + d.y),
                     std::max(reach.max.z, reach.max.z + d.z)};
    }
    ++ConvexTag;
    for (CConvexStateLink* link = m_stateList.next; link != &m_stateList;)
    {
        CConvexStateLink* next = link->next;
        CConvexPairState* state = link->state;
        CConvex* other = state->m_a == this ? state->m_b : state->m_a;
        other->m_tag = ConvexTag;
        CBox3F worldBox;
        other->ObjectWorldBox(&worldBox);
        if (!Overlap(worldBox, reach))
            delete state;
        link = next;
    }
    for (CConvexWorkingLink* link = m_workingList.workingNext; link != &m_workingList; link = link->workingNext)
    {
        CConvex* other = link->convex;
        if (other->m_tag == ConvexTag)
            continue;
        CBox3F worldBox;
        other->ObjectWorldBox(&worldBox);
        if (!Overlap(worldBox, reach))
            continue;
        // Tagged at once, so a convex listed twice still gets one state.
        other->m_tag = ConvexTag;
        CConvexPairState* state = new CConvexPairState;
        state->Set(this, other, matrix, other->ObjectTransform());
        state->m_firstLink->LinkAfter(&m_stateList);
        state->m_secondLink->LinkAfter(&other->m_stateList);
    }
}

CConvexPairState* CConvex::FindClosestState(const CMatrixF& matrix, const CPoint3F& scale)
{
    UpdateStateList(matrix, scale, nullptr);
    const CMatrixF matrixA = Scaled(matrix, scale);
    CConvexPairState* best = nullptr;
    RHXf32 least = 1e30f;
    for (CConvexStateLink* link = m_stateList.next; link != &m_stateList; link = link->next)
    {
        CConvexPairState* state = StateAsFirst(link);
        const CMatrixF matrixB = Scaled(state->m_b->ObjectTransform(), state->m_b->ObjectScale());
        const RHXf32 d = state->Distance(matrixA, matrixB);
        if (d < least)
        {
            least = d;
            best = state;
        }
    }
    return best;
}

CConvexPairState* CConvex::FindClosestStateWithin(const CMatrixF& matrix, const CPoint3F& scale, RHXf32 dontCare)
{
    UpdateStateList(matrix, scale, nullptr);
    const CMatrixF matrixA = Scaled(matrix, scale);
    const CMatrixF inverseA = ScaledRigidInverse(matrix, scale);
    CConvexPairState* best = nullptr;
    RHXf32 least = 1e30f;
    for (CConvexStateLink* link = m_stateList.next; link != &m_stateList; link = link->next)
    {
        CConvexPairState* state = StateAsFirst(link);
        const CMatrixF& toWorldB = state->m_b->ObjectTransform();
        const CPoint3F scaleB = state->m_b->ObjectScale();
        const CMatrixF matrixB = Scaled(toWorldB, scaleB);
        const CMatrixF inverseB = ScaledRigidInverse(toWorldB, scaleB);
        const RHXf32 d = state->DistanceWithin(matrixA, matrixB, dontCare, &inverseA, &inverseB);
        if (d < least)
        {
            least = d;
            best = state;
        }
    }
    return dontCare > least ? best : nullptr;
}

bool CConvex::GetCollisionInfo(const CMatrixF& matrix, const CPoint3F& scale, CCollisionContactList* list,
                               RHXf32 tolerance)
{
    for (CConvexStateLink* link = m_stateList.next; link != &m_stateList; link = link->next)
    {
        CConvexPairState* state = StateAsFirst(link);
        if (!(tolerance > state->m_dist))
            continue;
        // Both sides' features are placed with their scale, as the distance was measured: with
        // the bare matrix a scaled mover's features would lie off its real surface.
        const CMatrixF matrixA = Scaled(matrix, scale);
        CMatrixF inverseA = matrixA;
        inverseA.Inverse();
        CConvexFeatureSet featuresA;
        CollectFeatures(matrixA, inverseA.MulV(-state->m_v), &featuresA);

        const CMatrixF matrixB = Scaled(state->m_b->ObjectTransform(), state->m_b->ObjectScale());
        CMatrixF inverseB = matrixB;
        inverseB.Inverse();
        CConvexFeatureSet featuresB;
        state->m_b->CollectFeatures(matrixB, inverseB.MulV(state->m_v), &featuresB);

        featuresA.Collide(featuresB, list, tolerance);
    }
    return list->count != 0;
}

void CConvex::RenderStates()
{
    for (CConvexStateLink* link = m_stateList.next; link != &m_stateList; link = link->next)
        if (link->state->m_a == this)
            link->state->Render();
}
