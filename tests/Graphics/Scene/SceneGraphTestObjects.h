// Test objects of the scene graph tests: a fixture that owns a scene graph with its root, a zone
// manager shaped like an interior (a row of zones along x), an object that records the render
// images it submits, a recording connection and a recording scene host.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneRoot.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/NetConn.h"
#include "SceneTestObjects.h"

inline CBox3F MakeBox(RHXf32 x0, RHXf32 y0, RHXf32 z0, RHXf32 x1, RHXf32 y1, RHXf32 z1)
{
    return {{x0, y0, z0}, {x1, y1, z1}};
}

// An object that submits one image per view when it is potentially visible, and remembers the
// order its images were drawn in through a shared log.
class ImageBox : public TestBox
{
  public:
    ImageBox(RHXu32 mask, const CBox3F& box, std::vector<std::string>* log = nullptr, std::string name = "")
        : TestBox(mask, box), log(log), label(std::move(name))
    {
    }
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32, bool) override
    {
        if (m_lastTraversalState == state && m_lastStateKey == key)
            return false;
        m_lastTraversalState = state;
        m_lastStateKey = key;
        ++prepared;
        if (!state->IsObjectRendered(this))
            return false;
        auto* image = new CSceneGraphState;
        image->object = this;
        image->isTranslucent = translucent;
        image->sortKind = kind;
        image->materialKey = material;
        if (kind == ImageByPoint)
            state->SetImageSortPoint(this, image);
        state->InsertRenderImage(image);
        ++submitted;
        return false;
    }
    void RenderObject(CSceneTraversalState* state, CSceneGraphState*) override
    {
        if (log)
            log->push_back(label);
        if (drawHook)
            drawHook(state);
    }
    std::vector<std::string>* log;
    std::string label;
    RHXu8 translucent = 0;
    RHXi32 kind = ImageDefault;
    RHXu32 material = 0;
    int prepared = 0, submitted = 0;
    void (*drawHook)(CSceneTraversalState*) = nullptr;
};

// An interior-like zone manager: `zones` equal slices of its box along x. An object wholly inside
// the box lies only in the slices it overlaps; one reaching outside lies in the outer zones too.
// Preparing marks the slices rendered with the base view, narrowed to its left half when asked
// to change the base.
class TestZoneManager : public ImageBox
{
  public:
    TestZoneManager(const CBox3F& box, RHXu32 zones) : ImageBox(TypeMasks::InteriorObject, box), zoneCount(zones) {}

    CBox3F Slice(RHXu32 i) const
    {
        const CBox3F& w = GetWorldBox();
        const RHXf32 step = (w.max.x - w.min.x) / static_cast<RHXf32>(zoneCount);
        return MakeBox(w.min.x + step * i, w.min.y, w.min.z, w.min.x + step * (i + 1), w.max.y, w.max.z);
    }
    bool GetOverlappingZones(CRenderableObject* object, RHXu32* zones, RHXu32* count) override
    {
        *count = 0;
        for (RHXu32 i = 0; i < zoneCount; ++i)
            if (BruteOverlap(Slice(i), object->GetWorldBox()))
                zones[(*count)++] = static_cast<RHXu32>(m_zoneRangeStart) + i;
        const CBox3F& o = object->GetWorldBox();
        const CBox3F& w = GetWorldBox();
        const bool inside = o.min.x >= w.min.x && o.min.y >= w.min.y && o.min.z >= w.min.z && o.max.x <= w.max.x &&
                            o.max.y <= w.max.y && o.max.z <= w.max.z;
        return !inside;
    }
    RHXu32 GetPointZone(const CPoint3F& p) override
    {
        for (RHXu32 i = 0; i < zoneCount; ++i)
        {
            const CBox3F s = Slice(i);
            if (p.x >= s.min.x && p.x < s.max.x && p.y >= s.min.y && p.y <= s.max.y && p.z >= s.min.z &&
                p.z <= s.max.z)
                return static_cast<RHXu32>(m_zoneRangeStart) + i;
        }
        return 0;
    }
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32 zone, bool modifyBase) override
    {
        ++prepared;
        m_lastTraversalState = state;
        m_lastStateKey = key;
        preparedZones.push_back(zone);
        if (modifyBase)
        {
            CZoneViewState& base = state->GetBaseState();
            base.frustum[1] = (base.frustum[0] + base.frustum[1]) * 0.5;
            narrowedRight = base.frustum[1];
        }
        for (RHXu32 i = 0; i < zoneCount; ++i)
        {
            CZoneViewState& z = state->GetZoneState(static_cast<RHXu32>(m_zoneRangeStart) + i);
            z = state->GetBaseState();
            z.rendered = 1;
            z.planesValid = 0;
        }
        // Open onto the enclosing zone (a closed interior shows nothing outside itself).
        return opensOutward && m_zoneRefHead != nullptr;
    }
    bool ScopeZones(const CPoint3F&, RHXf32, RHXu8* flags) override
    {
        for (RHXu32 i = 0; i < zoneCount; ++i)
            flags[static_cast<RHXu32>(m_zoneRangeStart) + i] = 1;
        return scopeOutward;
    }
    bool OnSceneAdd(CSceneGraph* graph) override
    {
        m_sceneGraph = graph;
        graph->RegisterZoneRange(this, zoneCount);
        graph->PlaceObject(this);
        return true;
    }
    void OnSceneRemove() override
    {
        if (m_sceneGraph)
        {
            m_sceneGraph->ReleaseZoneRange(this);
            m_sceneGraph->ClearObjectZones(this);
        }
        m_sceneGraph = nullptr;
    }
    ~TestZoneManager() override
    {
        if (m_sceneGraph)
            m_sceneGraph->RemoveObjectFromScene(this);
    }

    RHXu32 zoneCount;
    bool scopeOutward = true;
    bool opensOutward = true;
    std::vector<RHXu32> preparedZones;
    RHXf64 narrowedRight = 0.0;
};

// Records what the scope query puts into scope.
class RecordingConnection : public CNetConn
{
  public:
    void AddToScope(CNetObject* object) override { scoped.push_back(object); }
    bool Scoped(CNetObject* object) const
    {
        for (CNetObject* o : scoped)
            if (o == object)
                return true;
        return false;
    }
    std::vector<CNetObject*> scoped;
};

// A flat terrain at height 0 with mounds (boxes whose top is their height). A ray hits when it
// goes from above the surface to below it, as a height field's cast does; one starting below and
// coming out does not.
class TestSceneHost : public ISceneGraphHost
{
  public:
    bool IsTerrainObject(CRenderableObject* object) override { return object == terrain; }
    bool IsSkyObject(CRenderableObject* object) override { return object == sky; }
    bool IsDecalManager(CRenderableObject* object) override { return object == decals; }
    bool GetSkyFogScales(CRenderableObject*, RHXf32* texFogScale, RHXf32* staticActorFogScale) override
    {
        *texFogScale = 0.5f;
        *staticActorFogScale = 0.25f;
        return true;
    }
    RHXf32 HeightAt(RHXf32 x, RHXf32 y) const
    {
        RHXf32 h = 0.0f;
        for (const CBox3F& m : mounds)
            if (x >= m.min.x && x <= m.max.x && y >= m.min.y && y <= m.max.y)
                h = std::max(h, m.max.z);
        return h;
    }
    bool GetTerrainHeight(CRenderableObject*, RHXf32 x, RHXf32 y, RHXf32* height) override
    {
        *height = HeightAt(x, y);
        return true;
    }
    bool CastTerrainRay(CRenderableObject*, const CPoint3F& s, const CPoint3F& e) override
    {
        bool above = false;
        for (int i = 0; i <= 256; ++i)
        {
            const CPoint3F p = s + (e - s) * (i / 256.0f);
            const bool below = p.z < HeightAt(p.x, p.y);
            if (below && above)
                return true;
            above = above || !below;
        }
        return false;
    }
    void BeginDetailFrame() override { calls.push_back("BeginFrame"); }
    void EndDetailFrame() override { calls.push_back("EndFrame"); }
    void CollectSceneLights(CSceneGraph*) override { calls.push_back("Lights"); }
    void ClearDrawnObjects() override { calls.push_back("ClearDrawn"); }
    bool IsOwnedByPlayer(CRenderableObject* object, CControlObject*) override { return object == owned; }

    CRenderableObject* terrain = nullptr;
    CRenderableObject* sky = nullptr;
    CRenderableObject* decals = nullptr;
    CRenderableObject* owned = nullptr;
    std::vector<CBox3F> mounds;
    std::vector<std::string> calls;
};

// A server-side scene graph with its root, and objects in the server database that are deleted
// (and so leave the graph and the database) before the graph.
class SceneFixture
{
  public:
    SceneFixture() : graph(std::make_unique<CSceneGraph>(false)), root(std::make_unique<CSceneRoot>())
    {
        graph->AddObjectToScene(root.get());
    }
    ~SceneFixture()
    {
        objects.clear();
        root.reset();
        graph.reset();
    }
    template <class T, class... Args> T* Add(Args&&... args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        gServerObjectDB.AddObject(raw);
        graph->AddObjectToScene(raw);
        objects.push_back(std::move(object));
        return raw;
    }
    static std::vector<RHXu32> Zones(CRenderableObject* object)
    {
        std::vector<RHXu32> out;
        for (CZoneRef* ref = object->m_zoneRefHead; ref; ref = ref->nextOfObject)
            out.push_back(static_cast<RHXu32>(ref->zone));
        return out;
    }
    std::unique_ptr<CSceneGraph> graph;
    std::unique_ptr<CSceneRoot> root;
    std::vector<std::unique_ptr<CRenderableObject>> objects;
};
