// CSceneTraversalState: everything one view of a scene render carries: camera, frustum and
// viewport, the view state of every zone, fog, portal requests and the submitted render images
// with their sort tree and drawing order.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CRenderableObject;
struct CFogVolume;

// What a view sees of one zone (or, as the base state, of the whole view).
struct CZoneViewState
{
    RHXu8 rendered = 0;
    // Left, right, bottom, top at the near distance.
    RHXf64 frustum[4] = {0.0, 0.0, 0.0, 0.0};
    // x, y, width, height.
    RHXi32 viewport[4] = {0, 0, 0, 0};
    RHXu8 planesValid = 0;
    // Left, top, right, bottom, far; the inside is the positive side.
    CPlaneF planes[5] = {};
};

// A portal (a mirror) asks for a view of its own.
struct CPortalViewRequest
{
    CRenderableObject* object;
    RHXi32 key;
    RHXi32 zone;
    // Just in front of the portal: finds the zone of the new view.
    CPoint3F point;
    RHXu8 flip;
};

struct CImageSortNode
{
    static constexpr RHXu16 kLeaf = 0xFFFF;
    CPlaneF plane;
    CSceneGraphState* images;
    RHXu16 front;
    RHXu16 back;
    CSceneGraphState* planeImage;
    bool IsLeaf() const { return front == kLeaf && back == kLeaf; }
};

// One height layer of the fog bands above or below the camera.
struct CFogBand
{
    RHXu8 active;
    RHXf32 height;
    RHXf32 factor;
    CColorF colour;
};

// The fog colour one active band adds along a sight line, and how much of it.
struct CFogColourEntry
{
    RHXf32 red, green, blue, amount;
};

// Taken for the main view by CSceneGraph::RenderScene and for each portal view by the traversal;
// filled, drawn and finished (its children and images deleted) within that one render. The scene
// graph keeps finished states and resets them for later views, so their lists keep their storage
// from frame to frame. Main thread only.
class CSceneTraversalState
{
  public:
    // The sort tree's indexes are 16-bit with 0xFFFF reserved; past this many nodes plane images
    // stop splitting the tree and are drawn with the after-tree images instead.
    static constexpr RHXu32 kMaxSortNodes = 0xFFFF;
    static constexpr RHXu32 kOpaqueCapacity = 128, kPlaneCapacity = 128, kPointCapacity = 128,
                            kAfterTreeCapacity = 64, kBeforeTreeCapacity = 32, kLastCapacity = 32,
                            kSortNodeCapacity = 64, kLeafGatherCapacity = 128;

    CSceneTraversalState(CSceneTraversalState* parent, RHXu32 zoneCount, RHXf64 left, RHXf64 right, RHXf64 bottom,
                         RHXf64 top, RHXf64 nearDist, RHXf64 farDist, const RHXi32 viewport[4],
                         const CPoint3F& camera, const CMatrixF& viewMatrix, RHXf32 fogDistance,
                         RHXf32 visibleDistance, const CColorF& fogColour, RHXu32 fogVolumeCount,
                         const CFogVolume* fogVolumes, const CTextureRef& environment, RHXf32 visibleDistanceFactor);
    // Finishes the state and frees its lists.
    ~CSceneTraversalState();
    // Makes the state what the constructor with these values makes, keeping the storage of its
    // lists (finished first when it still holds images or children).
    void Reset(CSceneTraversalState* parent, RHXu32 zoneCount, RHXf64 left, RHXf64 right, RHXf64 bottom, RHXf64 top,
               RHXf64 nearDist, RHXf64 farDist, const RHXi32 viewport[4], const CPoint3F& camera,
               const CMatrixF& viewMatrix, RHXf32 fogDistance, RHXf32 visibleDistance, const CColorF& fogColour,
               RHXu32 fogVolumeCount, const CFogVolume* fogVolumes, const CTextureRef& environment,
               RHXf32 visibleDistanceFactor);
    // Ends the view: deletes the child states still attached and every image, empties the lists
    // (their storage stays) and releases the environment texture.
    void Finish();
    CSceneTraversalState(const CSceneTraversalState&) = delete;
    CSceneTraversalState& operator=(const CSceneTraversalState&) = delete;

    // Whether the object may be seen in one of its zones (false for an object in no zone).
    bool IsObjectRendered(CRenderableObject* object);
    // Files the image by its translucency and kind; the state owns it from here on.
    void InsertRenderImage(CSceneGraphState* image);
    // The point of the object's box nearest the camera becomes the image's sort point.
    void SetImageSortPoint(CRenderableObject* object, CSceneGraphState* image);
    void AddPortalView(CRenderableObject* object, RHXi32 key, RHXi32 zone, const CPoint3F& point, bool flip);
    void SetViewOwner(CRenderableObject* object, RHXi32 key);
    // The environment texture with a new reference (game objects use it as their environment map).
    CTextureRef GetEnvironmentMapHandle() const;
    // Load the GL projection and viewport for drawing.
    void SetupBaseProjection();
    void SetupZoneProjection(RHXu32 zone);
    void SetupObjectProjection(CRenderableObject* object);
    void ComputeZoneClipPlanes(CZoneViewState& zone);
    // Sorts the images and draws them: opaque, before-tree, the sort tree back to front,
    // after-tree, last.
    void DrawImages();
    // Sorts the lists and builds the translucent sort tree (DrawImages does it first).
    void BuildSortTree();
    // The images of the tree and the after-tree and last lists, in drawing order, without drawing
    // (BuildSortTree must have run).
    void CollectTranslucentOrder(CDynamicArray<CSceneGraphState*>& out);

    // Fog (haze and fog volumes). dz is the target's height minus the camera's: the upper bands
    // for dz >= 0, the lower bands below.
    static constexpr RHXu32 kMaxFogVolumes = 3;
    // Bands a sight line crosses at most (three volumes and their gaps) and so colour entries.
    static constexpr RHXu32 kMaxFogColourEntries = 2 * kMaxFogVolumes;
    // Fog per unit of path of a volume whose visible distance is 0 or less.
    static constexpr RHXf32 kOpaqueBandFactor = 1.0e20f;
    // 0 up to the fog distance, 1 beyond the visible distance, a smooth curve between.
    RHXf32 GetHaze(RHXf32 distance) const;
    // Haze plus the volume fog, capped at 1.
    RHXf32 GetHazeAndFog(RHXf32 distance, RHXf32 dz) const;
    // The volume fog alone, not capped.
    RHXf32 GetBandFog(RHXf32 distance, RHXf32 dz) const;
    RHXf32 GetSingleBandFog(RHXf32 distance, RHXf32 dz, RHXu32 index) const;
    // One entry per active band on the path (out holds kMaxFogColourEntries).
    void CollectBandColours(RHXf32 distance, RHXf32 dz, CFogColourEntry* out, RHXu32* count) const;
    // False when an object spanning the world heights bottom..top at the distance is fogged out.
    bool IsNotFullyFogged(RHXf32 distance, RHXf32 top, RHXf32 bottom) const;
    void BuildFogBands();
    const CDynamicArray<CFogBand>& GetUpperBands() const { return m_upperBands; }
    const CDynamicArray<CFogBand>& GetLowerBands() const { return m_lowerBands; }

    // ---- Fields ----
    CSceneTraversalState* GetParent() const { return m_parent; }
    const CPoint3F& GetCamera() const { return m_camera; }
    CZoneViewState& GetZoneState(RHXu32 zone) { return m_zoneStates[zone]; }
    RHXu32 GetZoneStateCount() const { return m_zoneStates.Count(); }
    CZoneViewState& GetBaseState() { return m_baseState; }
    void SetBaseState(const CZoneViewState& state) { m_baseState = state; }
    RHXf64 GetNear() const { return m_near; }
    RHXf64 GetFar() const { return m_far; }
    RHXf32 GetVisibleDistanceFactor() const { return m_visibleDistanceFactor; }
    CRenderableObject* GetViewOwner() const { return m_viewOwner; }
    RHXi32 GetViewKey() const { return m_viewKey; }
    const CColorF& GetFogColour() const { return m_fogColour; }
    RHXf32 GetFogDistance() const { return m_fogDistance; }
    RHXf32 GetVisibleDistance() const { return m_visibleDistance; }
    RHXf32 GetFogScale() const { return m_fogScale; }
    bool GetFlip() const { return m_flip != 0; }
    void SetFlip(bool on) { m_flip = on ? 1 : 0; }
    const CMatrixF& GetViewMatrix() const { return m_viewMatrix; }
    CDynamicArray<CPortalViewRequest>& GetPortalRequests() { return m_portalRequests; }
    CDynamicArray<CSceneTraversalState*>& GetChildStates() { return m_childStates; }
    void AddChildState(CSceneTraversalState* child) { m_childStates.PushBack(child); }
    const CDynamicArray<CSceneGraphState*>& GetOpaqueList() const { return m_opaque; }
    const CDynamicArray<CSceneGraphState*>& GetPlaneList() const { return m_planes; }
    const CDynamicArray<CSceneGraphState*>& GetPointList() const { return m_points; }
    const CDynamicArray<CSceneGraphState*>& GetAfterTreeList() const { return m_afterTree; }
    const CDynamicArray<CSceneGraphState*>& GetBeforeTreeList() const { return m_beforeTree; }
    const CDynamicArray<CSceneGraphState*>& GetLastList() const { return m_last; }
    const CDynamicArray<CImageSortNode>& GetSortTree() const { return m_sortTree; }

    // Read by the terrain renderer: a traversal that makes no zone tests (its objects skip
    // IsObjectRendered and draw with the base projection), and the flag an interior sets while the
    // camera is inside it to keep the terrain rendered.
    RHXu8 m_noZoneTests = 0;
    RHXu8 m_showTerrain = 0;

  private:
    RHXf32 WalkBands(RHXf32 distance, RHXf32 dz, CFogColourEntry* out, RHXu32* count) const;
    bool IsNotFullyFoggedInBands(RHXf32 d, RHXf32 h, RHXf32 nearDz, RHXf32 farDz,
                                 const CDynamicArray<CFogBand>& bands) const;
    void InsertPlaneImage(RHXu32 node, CSceneGraphState* image, bool owning);
    void InsertPointImage(CSceneGraphState* image);
    void DrawSortTreeNode(RHXu32 node, CDynamicArray<CSceneGraphState*>* order);
    void DrawLeaf(RHXu32 node, CDynamicArray<CSceneGraphState*>* order);
    void DrawImage(CSceneGraphState* image, CDynamicArray<CSceneGraphState*>* order);
    void LoadProjection(const RHXf64 frustum[4], const RHXi32 viewport[4]);

    CSceneTraversalState* m_parent;
    CPoint3F m_camera;
    CDynamicArray<CImageSortNode> m_sortTree;
    CDynamicArray<CZoneViewState> m_zoneStates;
    CDynamicArray<CSceneGraphState*> m_opaque, m_planes, m_points, m_afterTree, m_beforeTree, m_last;
    CDynamicArray<CSceneTraversalState*> m_childStates;
    CDynamicArray<CPortalViewRequest> m_portalRequests;
    CDynamicArray<CFogBand> m_upperBands, m_lowerBands;
    CZoneViewState m_baseState;
    RHXf64 m_near, m_far;
    RHXf32 m_visibleDistanceFactor;
    CRenderableObject* m_viewOwner = nullptr;
    RHXi32 m_viewKey = -1;
    CColorF m_fogColour;
    RHXf32 m_fogDistance, m_visibleDistance, m_fogScale = 0.0f;
    RHXu32 m_fogVolumeCount;
    const CFogVolume* m_fogVolumes;
    CTextureRef m_environment;
    RHXu8 m_flip = 0;
    CMatrixF m_viewMatrix;
    // Plane images that reached the node budget: drawn with the after-tree images.
    CDynamicArray<CSceneGraphState*> m_overflow;
    // The images of the leaves being drawn, gathered for sorting: each leaf appends its own at the
    // end and cuts them off again when drawn, so drawings nested inside an image's own share it.
    CDynamicArray<CSceneGraphState*> m_leafImages;
};
