// CShadowTree: shadow volumes of occluding polygons under a directional light, merged into one
// plane tree that clips surface polygons into their lit and shadowed fragments.
#pragma once

#include "Common/ChunkAllocator.h"
#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Plane.h"
#include "Math/Point.h"

struct CObjectLightRecord;
struct CShadowNode;

// The lighting side's record of one surface: the indexes of the volumes that concern it. The
// lighting code may derive its own records from it; the tree deletes them.
struct CShadowSurfaceRecord
{
    virtual ~CShadowSurfaceRecord() = default;
    CDynamicArray<RHXu32> volumeIndexes;
};

// A convex polygon of at most kMaxPoints points.
struct CShadowPoly
{
    static constexpr RHXu32 kMaxPoints = 32;

    RHXu32 pointCount;
    CPoint3F points[kMaxPoints];
    CPlaneF plane;
    CShadowNode* lastVolumeEnd;
    RHXu32 volumeIndex;
    CShadowPoly* next;
    CShadowSurfaceRecord* surfaceRecord;
};

// A null front link is inside every plane of a volume (shadow), a null back link is outside (lit).
struct CShadowNode
{
    CShadowNode* front;
    CShadowNode* back;
    RHXu32 planeIndex;
    RHXu32 volumeIndex;
    CShadowSurfaceRecord* surfaceRecord;
};

class CShadowTree
{
  public:
    // Points closer to a plane than this count as on it.
    static constexpr RHXf32 kPlaneTolerance = 0.005f;
    // Length of the side planes' extrusion along the light direction.
    static constexpr RHXf32 kExtrusionLength = 10.0f;
    // Light kind whose volumes the tree builds (the directional light).
    static constexpr RHXi32 kDirectionalLightKind = 2;

    enum Side : RHXi32
    {
        kFront = 0,
        kBack = 1,
        kOn = 2,
        kSpanning = 3
    };

    CShadowTree();
    ~CShadowTree();
    CShadowTree(const CShadowTree&) = delete;
    CShadowTree& operator=(const CShadowTree&) = delete;

    CShadowPoly* NewPoly();
    CShadowPoly* CopyPoly(const CShadowPoly* poly);
    void FreePolys(CShadowPoly* first);
    CShadowNode* NewNode();
    void FreeNodes(CShadowNode* node);

    RHXu32 AddPlane(const CPlaneF& plane);
    const CPlaneF& PlaneAt(RHXu32 index) const { return m_planes[index]; }
    CShadowNode* VolumeAt(RHXu32 index) const { return m_volumes[index]; }
    RHXu32 VolumeCount() const { return m_volumes.Count(); }
    RHXu32 PlaneCount() const { return m_planes.Count(); }

    // Hands a surface record to the tree, which deletes it on rollback or destruction.
    void AddSurfaceRecord(CShadowSurfaceRecord* record);

    // Builds the volume of an occluder; lights other than the directional kind make none.
    void MakeVolume(CShadowPoly* poly, const CObjectLightRecord& light);
    // Filters a polygon with its volume into the tree below a link (the root link: &Root()).
    void InsertOccluder(CShadowNode** link, CShadowPoly* poly);

    void ClipLitParts(CShadowNode* node, CShadowPoly** outList, CShadowPoly* poly);
    void ClipShadowedParts(CShadowNode* node, CShadowPoly** outList, CShadowPoly* poly);
    bool IsAnyPartShadowed(CShadowNode* node, CShadowPoly* poly);
    bool IsPointInShadow(const CShadowNode* node, const CPoint3F& point) const;

    // Area of the lit fragments of a polygon, which is consumed. Without a tree (null node) the
    // whole polygon is lit.
    RHXf64 LitArea(CShadowNode* node, CShadowPoly* poly);
    // Clips a list against the given volumes in turn and answers the area left lit; the list is
    // consumed.
    RHXf64 LitAreaAgainstVolumes(CShadowPoly* list, const CDynamicArray<RHXu32>& volumes);
    static RHXf64 PolyListArea(const CShadowPoly* first);
    void RollBackVolumes();

    static void PushPoly(CShadowPoly** list, CShadowPoly* poly);
    static void MovePolys(CShadowPoly** list, CShadowPoly* first);

    static RHXi32 ClassifyPoly(const CShadowPoly* poly, const CPlaneF& plane);
    // Splits a polygon into its front and back parts. A part that would need more than kMaxPoints
    // points is not built: it comes back null and its area is added to *droppedArea.
    void SplitPoly(const CShadowPoly* poly, const CPlaneF& plane, CShadowPoly** front, CShadowPoly** back,
                   RHXf64* droppedArea);

    CShadowNode*& Root() { return m_root; }
    CShadowNode* FirstMarkedVolume() const { return m_firstMarked; }
    RHXu32 SurfaceRecordCount() const { return m_surfaceRecords.Count(); }

  private:
    void InsertFront(CShadowNode** link, CShadowPoly* poly);
    void InsertBack(CShadowNode** link, CShadowPoly* poly);
    void MarkVolume(RHXu32 volumeIndex);
    static void AddVolumeIndex(CShadowSurfaceRecord* record, RHXu32 volumeIndex);
    void DeleteSurfaceRecords();
    void PruneVolumesFrom(CShadowNode** link, RHXu32 volumeIndex);

    CDynamicArray<CShadowSurfaceRecord*> m_surfaceRecords;
    CChunkAllocator m_nodeAllocator;
    CChunkAllocator m_polyAllocator;
    CShadowNode* m_root = nullptr;
    CDynamicArray<CShadowNode*> m_volumes;
    CDynamicArray<CPlaneF> m_planes;
    CShadowNode* m_freeNodes = nullptr;
    CShadowPoly* m_freePolys = nullptr;
    CDynamicArray<CShadowNode**> m_graftList;
    CShadowNode* m_firstMarked = nullptr;
    // Area of lit fragments too large to be stored, gathered while clipping for an area query.
    RHXf64 m_droppedLitArea = 0.0;
};
