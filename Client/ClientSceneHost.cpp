// The client's scene graph host: the detail manager's frame around each traversal and the
// light registration before the draw.
#include "Client/ClientSceneHost.h"

#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/SceneGraph.h"

void CClientSceneHost::BeginDetailFrame()
{
    if (gShapeDetailManager)
        gShapeDetailManager->BeginFrame();
}

void CClientSceneHost::EndDetailFrame()
{
    if (gShapeDetailManager)
        gShapeDetailManager->EndFrame();
}

void CClientSceneHost::CollectSceneLights(CSceneGraph* graph)
{
    if (CLightManager* manager = graph ? graph->GetLightManager() : nullptr)
        manager->registerLights(false);
}

CClientSceneHost& ClientSceneHost()
{
    static CClientSceneHost host;
    return host;
}
