// CClientSceneHost: the client's answers to the scene graph's questions about the subsystems
// above it (the shape detail-level manager's frame, the terrain block, the sky and the light
// registration), the sun's way to the light manager, and the light the water's highlight follows.
#pragma once

#include "Graphics/Landscape/Sky/SunObject.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Graphics/Scene/SceneGraphHost.h"

// The decal and gameplay answers stay the defaults until those subsystems exist.
class CClientSceneHost : public ISceneGraphHost, public ISunLightRegistrar, public IWaterLightSource
{
  public:
    // A CSkyObject, and its "texFogScale" and "StaticActFogScale".
    bool IsSkyObject(CRenderableObject* object) override;
    bool IsDecalManager(CRenderableObject* object) override;
    bool GetSkyFogScales(CRenderableObject* sky, RHXf32* texFogScale, RHXf32* staticActorFogScale) override;
    // A CTerrainObject; its height through getHeight (terrain object space is terrain-local) and
    // its height range from the summary of the whole grid.
    bool IsTerrainObject(CRenderableObject* object) override;
    bool GetTerrainHeight(CRenderableObject* terrain, RHXf32 x, RHXf32 y, RHXf32* height) override;
    bool GetTerrainHeightRange(CRenderableObject* terrain, RHXu16* minHeight, RHXu16* maxHeight) override;
    // The block's own ray cast between the two terrain-local points.
    bool CastTerrainRay(CRenderableObject* terrain, const CPoint3F& start, const CPoint3F& end) override;
    // A CWaterObject's surface height (translation z + scale z) in world units.
    bool GetWaterSurfaceHeight(CRenderableObject* water, RHXf32* height) override;
    void BeginDetailFrame() override;
    void EndDetailFrame() override;
    // The scene graph's light manager registers the frame's lights (pass 0).
    void CollectSceneLights(CSceneGraph* graph) override;

    // The sun's registration goes to the scene's light manager (key 0 is the mission's filter).
    void ApplyFilter(CLightManager* manager, CColorF& colour, CColorF& ambient, RHXi32 key) override;
    void AddLight(CLightManager* manager, CLightInfo* light) override;
    void SetSunLight(CLightManager* manager, CLightInfo* light) override;

    // The client scene's sun direction (the light manager's default light without a sun).
    CPoint3F GetLightDirection() override;
};

CClientSceneHost& ClientSceneHost();
