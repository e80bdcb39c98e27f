// CSceneLighting::InteriorProxy: lights every surface of a placed interior (its detail levels'
// surfaces and their static meshes' surfaces) into the instance's own light-map copies, spread
// over the accepted lights' calls, then recomputes the instance's vertex colours; stores and
// restores that result through its cache chunk.
#pragma once

#include <memory>
#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/Lighting/PlanarLightMap.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CInteriorInstance;
class Interior;
class InteriorStaticMesh;

// Main thread only.
class CSceneLighting::InteriorProxy : public CSceneLighting::ObjectProxy
{
  public:
    // One lit surface, built when the first light is accepted.
    struct SurfaceLightingInfo
    {
        const Interior* detail = nullptr;
        RHXu32 detailIndex = 0;
        // The surface within its level, or qlPlanarLightMap::kNoSurface for a static-mesh surface.
        RHXi32 surface = qlPlanarLightMap::kNoSurface;
        const InteriorStaticMesh* staticMesh = nullptr;
        CPlaneF plane{0.0f, 0.0f, 1.0f, 0.0f};
        bool takesVectorLight = false;
        CDynamicArray<qlPlanarLightMap::SurfaceVertex> vertices;
        // World position of the region's lexel (0, 0) and the world steps per lexel along s and t.
        CPoint3D origin{0.0, 0.0, 0.0};
        CPoint3D sStep{1.0, 0.0, 0.0};
        CPoint3D tStep{0.0, 1.0, 0.0};
        RHXu32 regionWidth = 0, regionHeight = 0;
        RHXi32 regionX = 0, regionY = 0;
        RHXu32 lightmapIndex = 0;
    };

    // The lexel mapping of a region from the two light-map texture-generation planes (which give
    // 0..1 across an image of width x height), the surface plane and the region's offset, in the
    // planes' space. False when the planes leave no free axis or weigh no axis of their own.
    static bool lexelMapping(const CPlaneF& s, const CPlaneF& t, const CPlaneF& surfacePlane, RHXu32 width,
                             RHXu32 height, RHXi32 regionX, RHXi32 regionY, CPoint3D* origin, CPoint3D* sStep,
                             CPoint3D* tStep);

    explicit InteriorProxy(CInteriorInstance* instance);
    ~InteriorProxy() override;

    bool prepareResources() override;
    void beginLighting() override;
    bool acceptLight(CLightInfo* light) override;
    void applyLight(CLightInfo* light) override;
    void finishLighting(bool apply) override;
    RHXu32 getValidationWord() override;
    bool restoreFromChunk(PersistInfo::PersistChunk* chunk) override;
    bool storeToChunk(PersistInfo::PersistChunk* chunk) override;
    const char* getInteriorFile() const override;

    // Null once the instance is deleted.
    CInteriorInstance* getInstance() const;
    const std::vector<std::unique_ptr<SurfaceLightingInfo>>& getSurfaces() const { return m_surfaces; }
    RHXu32 getSurfacesPerLightCall() const { return m_surfacesPerCall; }
    RHXu32 getNextSurface() const { return m_nextSurface; }
    const CDynamicArray<CLightInfo*>& getAcceptedLights() const { return m_lights; }
    // Whether the proxy restores light maps (false when interiors draw with vertex colours);
    // the run sets it from its captured mode.
    void setVertexLighting(bool on) { m_vertexLighting = on; }

  private:
    class Host;

    void addLight(CLightInfo* light);
    void buildSurfaceList();
    void lightSurface(SurfaceLightingInfo& record);

    RHXu32 m_nextSurface = 0;
    RHXu32 m_surfacesPerCall = 0;
    CDynamicArray<CLightInfo*> m_lights;
    std::vector<std::unique_ptr<SurfaceLightingInfo>> m_surfaces;
    std::unique_ptr<Host> m_host;
    bool m_vertexLighting = false;
};
