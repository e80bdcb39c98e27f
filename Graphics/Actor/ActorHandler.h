// Shape instance: one placed copy of a loaded shape with its animation threads, node transforms, detail choice and drawing.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Platform/ResourceManager.h"

// The shape renderer's global switches, read by every draw (main thread only). While
// ShapeRenderTranslucentOnly is set a draw skips the opaque primitives, while ShapeRenderOpaqueOnly
// is set it skips the translucent ones. ShapeRenderAlpha (1 when opaque) multiplies the alpha of
// the next draws; game objects set it while they draw and put it back to 1.
extern bool ShapeRenderTranslucentOnly;
extern bool ShapeRenderOpaqueOnly;
extern RHXf32 ShapeRenderAlpha;

// One animation thread of a shape instance: a sequence and a position on it (0..1), a time scale,
// and an optional transition from the pose it had toward its new sequence. Made and destroyed by
// its CActorHandler, which owns it.
class CActorThread
{
  public:
    RHXi32 GetSequence() const { return m_sequence; }
    RHXf32 GetPos() const { return m_pos; }
    RHXf32 GetTimeScale() const { return m_timeScale; }
    bool InTransition() const { return m_transitionDuration > 0.0f; }
    // 0 at the start of a transition, 1 when it is over (and outside one).
    RHXf32 GetTransitionWeight() const;

  private:
    friend class CActorHandler;

    RHXi32 m_sequence = 0;
    RHXf32 m_pos = 0.0f;
    RHXf32 m_timeScale = 1.0f;
    // Transition: the local pose of every node when it began, its length and the time gone.
    RHXf32 m_transitionDuration = 0.0f;
    RHXf32 m_transitionElapsed = 0.0f;
    bool m_transitionPlays = true; // the target sequence advances during the transition
    std::vector<RHXu8> m_transitionMask;    // nodes the old sequence moved
    std::vector<CQuaternionF> m_fromRotations;
    std::vector<CPoint3F> m_fromTranslations;
};

// An instance of a loaded shape. Construction takes the shape's materials (one material list per
// shape, shared by its instances, with its textures loaded through the texture manager from the
// shape's folder) and destruction gives them back; the textures are released when the last
// instance of the shape that loaded them goes. Main thread only; drawing needs the GL context.
//
// Animation. A cyclic sequence of K keys places key i at position i / K and runs from the last key
// back to the first; any other places key i at i / (K - 1) (a single key is a still pose).
// Rotations are slerped along the shorter arc, translations lerped. A node is moved by a sequence
// when one of its keys differs from the node's default pose; each node takes its pose from the
// last-added thread whose sequence moves it and keeps its default pose when none does.
// Node transforms place a node's space in the shape's space: v' = q v q^-1 + t through the parents.
//
// Detail (the project's rule). SelectDetailBySize takes the projected size s in pixels, a =
// s x $Config::TS::detailAdjust, and picks the first level, not finer than the
// $Config::TS::skipDetailLevels first ones, whose stored size is not above a; below the last
// level's size nothing is visible (-1). The intra-detail of level i > 0 is
// (a - size[i]) / (size[i - 1] - size[i]) clamped to 0..1 (1 where the two sizes are equal), and
// 1 at level 0: how far the size has moved from this level toward the next finer one.
struct CShapeDetailRecord;

class CActorHandler
{
  public:
    // The instance holds a reference of the shape's resource entry; the textures are looked for in
    // the entry's folder. A handle without a shape gives an instance of an empty shape.
    explicit CActorHandler(const CResourceRef& shape, bool loadMaterials = true);
    // Over a shape the caller keeps alive for the instance's life; textures below textureFolder.
    explicit CActorHandler(const CActorGeometry* shape, bool loadMaterials = true, const char* textureFolder = nullptr);
    ~CActorHandler();
    CActorHandler(const CActorHandler&) = delete;
    CActorHandler& operator=(const CActorHandler&) = delete;

    const CActorGeometry* GetShape() const { return m_shape; }

    // Threads. AddThread gives null when the shape has no sequences; a new thread plays sequence 0
    // from position 0 at time scale 1. Calls with a thread of another instance (or null) do nothing.
    CActorThread* AddThread();
    void DestroyThread(CActorThread* thread);
    RHXu32 GetThreadCount() const { return RHXu32(m_threads.size()); }
    // False (the thread unchanged) for a sequence out of range or a position that is not finite.
    bool SetSequence(CActorThread* thread, RHXi32 sequence, RHXf32 pos);
    // Positions wrap on a cyclic sequence and are clamped to 0..1 on others; not finite: ignored.
    void SetThreadPos(CActorThread* thread, RHXf32 pos);
    RHXf32 GetThreadPos(const CActorThread* thread) const;
    // Not finite: ignored. A negative scale plays backwards.
    void SetThreadTimeScale(CActorThread* thread, RHXf32 scale);
    RHXf32 GetThreadTimeScale(const CActorThread* thread) const;
    // The sequence's duration divided by the time scale's size (0 for a scale of 0).
    RHXf32 GetThreadDuration(const CActorThread* thread) const;
    // Blends from the thread's current pose to the sequence at pos over duration seconds; while
    // continuePlay is false the target holds at pos until the blend ends. A duration that is not
    // above 0 (or not finite) switches at once. False (unchanged) as SetSequence.
    bool TransitionToSequence(CActorThread* thread, RHXi32 sequence, RHXf32 pos, RHXf32 duration, bool continuePlay);
    // Moves the thread by dt x time scale / duration; dt not finite: no advance.
    void AdvanceThreadTime(CActorThread* thread, RHXf32 dt);
    // Every thread by dt.
    void AdvanceTime(RHXf32 dt);

    // Evaluates the threads into one transform per node (all nodes: link points are read even
    // where the current detail draws nothing there).
    void Animate();
    const std::vector<CMatrixF>& NodeTransforms() const { return m_nodeTransforms; }
    // The identity for a node out of range.
    const CMatrixF& GetNodeTransform(RHXi32 node) const;

    // Detail (rule above). Sets and returns the current detail; -1 for a size that is not above 0
    // or is NaN.
    RHXi32 SelectDetailBySize(RHXf32 size);
    // A detail outside the levels makes nothing visible (-1); the intra-detail is clamped to 0..1
    // (NaN counts as 0).
    void SetCurrentDetail(RHXi32 detail, RHXf32 intraDetail = 1.0f);
    RHXi32 GetCurrentDetail() const { return m_currentDetail; }
    RHXf32 GetCurrentIntraDetail() const { return m_intraDetail; }
    // The coarsest level (-1 without details) and a level's polygon count (0 out of range).
    RHXi32 GetLastDetail() const { return RHXi32(m_shape->GetDetailCount()) - 1; }
    RHXu32 GetDetailPolygonCount(RHXi32 detail) const;
    // The rule above over any detail table (the part instances' own tables use it too).
    static RHXi32 SelectDetail(const std::vector<CActorGeometry::Detail>& details, RHXf32 size, RHXf32& intraDetail);
    // The detail manager's record of this instance (ShapeDetailManager.h); it is the instance's
    // only while the record points back.
    CShapeDetailRecord* GetDetailRecord() const { return m_detailRecord; }
    void SetDetailRecord(CShapeDetailRecord* record) { m_detailRecord = record; }

    // Materials: the shared list of the shape, or the instance's own after CloneMaterialList, which
    // copies it (taking one more reference of each texture) so that its slots can be changed for
    // this instance alone. Null when the instance was made without materials.
    CActorMaterialList* GetMaterialList() const { return m_materials; }
    void CloneMaterialList();
    bool OwnsMaterialList() const { return m_ownMaterials != nullptr; }

    // Drawing with the current model-view matrix (fixed-function GL; the GL state it changes is put
    // back). Render() draws the current detail, Render(detail) a given level; no level: nothing.
    // Back faces are culled (shapes are closed, wound counter-clockwise from outside). Material
    // textures modulate the colour white; translucent materials (and every material while
    // the instance is translucent) blend by alpha without writing depth; an environment-mapped
    // material adds the instance's environment texture as a sphere map when it has one.
    void Render();
    void Render(RHXi32 detail);
    // Render() under the model-view matrix times the object-to-world transform and the scale (the
    // matrix is put back).
    void RenderAt(const CMatrixF& objectToWorld, const CPoint3F& scale);
    // The next draw mixes amount (0..1) of the colour into every pixel it draws, then fog is off.
    void SetupFog(RHXf32 amount, const CColorF& colour);
    // Rasterises the current detail into a coverage bitmap (Math/CoverageBitmap.h layout) of
    // size x size pixels, size a multiple of 32 (bitmap: size / 32 x size words, cleared first).
    // transform maps the shape's space to the mask (x right, y down, in pixels; z ignored).
    // False, nothing written, without a current detail or with another size.
    bool RenderShadowMask(RHXu32 size, const CMatrixF& transform, RHXu32* bitmap) const;
    // Whether the current detail has primitives that draw opaque, or translucent (none: both false).
    bool HasOpaqueParts() const;
    bool HasTranslucentParts() const;

    // The instance's fade: while translucent, every primitive draws translucent with this alpha.
    void SetTranslucent(bool translucent) { m_translucent = translucent; }
    bool IsTranslucent() const { return m_translucent; }
    void SetAlpha(RHXf32 alpha);
    RHXf32 GetAlpha() const { return m_alpha; }
    void SetEnvironmentTexture(const CTextureRef& texture) { m_environment = texture; }
    const CTextureRef& GetEnvironmentTexture() const { return m_environment; }

    // Draws the given meshes of the shape (the part instances draw through this).
    void RenderMeshes(const std::vector<RHXu32>& meshes);

    struct SharedShapeData;

  private:
    void Construct(bool loadMaterials, const char* textureFolder);
    bool OwnsThread(const CActorThread* thread) const;
    RHXf32 WrapPos(RHXi32 sequence, RHXf32 pos) const;
    // Where each thread stands on its keys now (into m_samples).
    void SampleThreads() const;
    // The local pose of every node from the threads.
    void EvaluateLocalPose(std::vector<CQuaternionF>& rotations, std::vector<CPoint3F>& translations) const;
    bool IsPrimitiveTranslucent(RHXu32 material) const;
    bool DrawsPrimitive(RHXu32 material) const;

    CResourceRef m_resource;
    const CActorGeometry* m_shape = nullptr;
    std::shared_ptr<SharedShapeData> m_shared;
    bool m_usesSharedMaterials = false;
    CActorMaterialList* m_materials = nullptr;
    std::unique_ptr<CActorMaterialList> m_ownMaterials;

    std::vector<std::unique_ptr<CActorThread>> m_threads;
    struct ThreadSample
    {
        const CActorThread* thread;
        const CActorGeometry::Sequence* sequence;
        const RHXu8* mask;           // nodes the sequence moves
        const RHXu8* transitionMask; // while blending: nodes the old sequence moved; else null
        std::size_t first, second;   // the two keys' first elements
        RHXf32 t, weight;
    };
    mutable std::vector<ThreadSample> m_samples;
    std::vector<CQuaternionF> m_localRotations;
    std::vector<CPoint3F> m_localTranslations;
    std::vector<CMatrixF> m_nodeTransforms;

    RHXi32 m_currentDetail = -1;
    RHXf32 m_intraDetail = 1.0f;
    CShapeDetailRecord* m_detailRecord = nullptr;

    bool m_translucent = false;
    RHXf32 m_alpha = 1.0f;
    CTextureRef m_environment;
    RHXf32 m_fogAmount = 0.0f;
    CColorF m_fogColour{0.0f, 0.0f, 0.0f, 1.0f};
};

// Shutdown, after the scene is gone: forgets the per-shape data the instances share and frees the
// drawing scratch. An instance still alive keeps its share (freed with it, textures included), and
// an instance made afterwards starts a new one.
void ShutdownShapeInstances();
// For tests and diagnostics: the number of shapes whose shared instance data is alive.
RHXu32 SharedShapeDataCount();
