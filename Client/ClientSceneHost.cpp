// The client's scene graph host: the detail manager's frame around each traversal.
#include "Client/ClientSceneHost.h"

#include "Graphics/Actor/ShapeDetailManager.h"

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

CClientSceneHost& ClientSceneHost()
{
    static CClientSceneHost host;
    return host;
}
