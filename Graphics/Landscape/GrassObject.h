// CGrassObject: an elliptical ring of small camera-facing billboards that the client places on the
// ground itself, from a seeded generator, so every client that has the same settings gets the same
// field; the items sit in a quadtree of boxes that the renderer culls against the view.
#pragma once

#include <memory>
#include <vector>

#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/GrassCuller.h"
#include "Graphics/Landscape/GrassRecordList.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/RandomGen.h"

struct CRayInfo;

// One placed billboard: its base point (the translation of an otherwise identity transform), its
// size, its box, whether it is mirrored, its own sway and light phases (half degrees, 0 to 719)
// and steps (half degrees per second), and the frame in which it was last drawn.
struct GrassItem
{
    CMatrixF transform;
    RHXf32 width = 0.0f;
    RHXf32 height = 0.0f;
    CBox3F box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    bool flipped = false;
    RHXf32 swayPhase = 0.0f, swayStep = 0.0f;
    RHXf32 lightPhase = 0.0f, lightStep = 0.0f;
    RHXu32 lastFrame = 0;

    CPoint3F Base() const { return transform.GetColumn(3); }
};

// A quadtree cell: the root has the highest level, leaves level 0. Children are null where their
// quadrant holds no item; a leaf lists the items whose boxes meet it (an item may be in several).
struct GrassQuadNode
{
    RHXi32 level = 0;
    CBox3F box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    GrassQuadNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<GrassItem*> items;
};

// Quadrant q of a box: 0 lower x upper y, 1 upper x upper y, 2 lower x lower y, 3 upper x lower y.
CBox3F GrassQuadrantBox(const CBox3F& box, RHXu32 quadrant);
// The items whose boxes meet the box on every axis (bounds included), in their order.
void CollectOverlappingItems(const std::vector<GrassItem*>& items, const CBox3F& box, std::vector<GrassItem*>& out);

// The ground a replication casts its rays against (the client database in the running client).
class IGrassGround
{
  public:
    virtual ~IGrassGround() = default;
    virtual bool CastRay(const CPoint3F& start, const CPoint3F& end, RHXu32 mask, CRayInfo* info) = 0;
};

// One quad of a frame in eye space (the model-view already applied), with its corner colours:
// top left, top right, bottom right, bottom left, and texture u of the left edge (0 or 1).
struct GrassQuad
{
    CPoint3F corners[4];
    RHXf32 brightness;
    RHXf32 alpha;
    RHXf32 groundAlpha;
    RHXf32 u0;
};

// What a frame's quads are made from: the camera position, the model-view matrix in GL's column
// order, the visible distance, and the traversal that gives the haze and fog (null: none).
struct GrassFrameView
{
    CPoint3F camera{0.0f, 0.0f, 0.0f};
    RHXf32 modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    RHXf32 visibleDistance = 1e30f;
    const CSceneTraversalState* state = nullptr;
};

// The sway and light tables hold 720 entries; a phase is wrapped into 0 .. 720 and its index
// into 0 .. 719.
namespace GrassPhase
{
constexpr RHXi32 kEntries = 720;
// 719 / period; a period of 0, or any step that is not finite, gives 0 (the phase stands still).
RHXf32 StepFor(RHXf32 period);
// phase + step x dt, wrapped: from 720 below 1440 less 720, at 1440 or more 0; a phase that is not
// finite becomes 0 and a negative one is brought up into 0 .. 720.
RHXf32 Advance(RHXf32 phase, RHXf32 step, RHXf32 dt);
// The table index of a phase, always 0 .. 719.
RHXi32 Index(RHXf32 phase);
RHXf32 Cos(RHXf32 phase);
RHXf32 Sin(RHXf32 phase);
} // namespace GrassPhase

// Ghost update (mask bit 0 carries everything): a flag, then the transform, "UseDebugInfo" (flag),
// "DebugBoxHeight", "Seed", "GrassCount", "GrassRetries" (32 bits each), "GrassFile" (string), the
// four radii and the four sizes (32 bits), "FixAspectRatio" and "FixSizeToMax" (8 bits), "OffsetZ",
// "RandomFlip" and "UseCulling" (8 bits), "CullResolution", "ViewDistance", "ViewClosest",
// "FadeInRegion", "FadeOutRegion", "AlphaCutoff", "GroundAlpha", "SwayOn" and "SwaySync" (flags),
// the sway magnitudes and times, "LightOn" and "LightSync" (flags), the luminances and
// "LightTime", the five "Allow..." flags, "AllowedTerrainSlope", "HideGrass" and
// "ShowPlacementArea" (flags), "PlacementAreaHeight", and "PlacementColour" as 4 bytes.
// Main thread only.
class CGrassObject : public CRenderableObject
{
  public:
    static constexpr RHXu32 kGrassMask = 0x1;
    static constexpr RHXu32 kTextureType = 4;
    // The ray mask of a placement: statics, terrain, interiors and water; again without water.
    static constexpr RHXu32 kPlacementMask = 29;
    static constexpr RHXu32 kBottomMask = 13;
    // Bounds on what a peer or a data file can make one object do.
    static constexpr RHXi32 kMaxItems = 200000;
    static constexpr RHXu64 kAttemptBudget = 20000000;
    static constexpr RHXu64 kMaxNodes = 1000000;
    // Leaf entries (an item counted once per leaf that lists it).
    static constexpr RHXu64 kMaxLeafEntries = 4000000;
    // Entries of every node, inner ones too: building a node tests its parent's items, so this
    // bounds the work of a tree whose items overlap many cells (wide boxes make every cell list
    // every item long before the node bound is reached).
    static constexpr RHXu64 kMaxTreeEntries = 8000000;

    CGrassObject();
    ~CGrassObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CGrassObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;

    // Places the items against the client database.
    void ReplicateGrass();
    // Places the items against the ground given, making at most attemptBudget ray attempts in all.
    void ReplicateGrass(IGrassGround& ground, RHXu64 attemptBudget = kAttemptBudget);
    void DestroyGrass();
    void RequestReplication() { m_replicationRequested = true; }

    // The quads of one frame, without GL: advances the animation by dt seconds, collects the
    // visible items (through the culler when culling is on and the tree exists; the culler must be
    // set up) and makes one quad per item drawn, in order.
    void BuildFrame(const GrassFrameView& view, RHXf32 dt, std::vector<GrassQuad>& out);

    const std::vector<GrassItem>& GetItems() const { return m_items; }
    const GrassQuadNode* GetRoot() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
    RHXu64 GetNodeCount() const { return m_nodes.size(); }
    RHXi32 GetLevels() const { return m_levels; }
    RHXu64 GetPotentialNodes() const { return m_potentialNodes; }
    RHXu64 GetPlacedObjects() const { return m_placedObjects; }
    CGrassCuller& GetCuller() { return m_culler; }
    const CTextureRef& GetTexture() const { return m_texture; }
    // Whether the frame draws through the quadtree ("UseCulling" and a tree that was built).
    bool CullsThisFrame() const { return m_settings.useCulling && !m_nodes.empty(); }

    GrassSettings m_settings;

  private:
    void LoadTexture();
    void SetFadeScales();
    void BuildQuadNode(GrassQuadNode& parent, const std::vector<GrassItem*>& items, RHXu32 quadrant);

    bool m_replicationRequested = false;
    bool m_added = false;
    CRandomGenLC m_random;
    CTextureRef m_texture;
    std::vector<GrassItem> m_items;
    std::vector<std::unique_ptr<GrassQuadNode>> m_nodes;
    bool m_treeDropped = false;
    RHXu64 m_leafEntries = 0;
    RHXu64 m_treeEntries = 0;
    RHXi32 m_levels = 0;
    RHXu64 m_potentialNodes = 0;
    RHXu64 m_placedObjects = 0;
    CGrassCuller m_culler;
    std::vector<GrassItem*> m_allItems;

    RHXu32 m_lastRenderTime = 0;
    RHXf32 m_swayPhase = 0.0f, m_swayStep = 0.0f;
    RHXf32 m_lightPhase = 0.0f, m_lightStep = 0.0f;
    RHXu32 m_frame = 0;
    RHXf32 m_fadeInScale = 0.1f, m_fadeOutScale = 1.0f;
    CSceneTraversalState* m_lastState = nullptr;
    RHXu32 m_lastKey = 0;
};

// "StartGrassReplication()": every grass object of "GrassGroup" and the sets inside it.
void StartGrassReplication();
