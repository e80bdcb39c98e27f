// The flares' view from the game connection's control object.
#include "Graphics/Lighting/FlareView.h"

#include "GamePlay/GameObjects/GameObject.h"
#include "Math/Matrix.h"
#include "Network/GameConn.h"

namespace
{
FlareViewSource sSource = nullptr;

bool ViewFromConnection(CFlareView& view)
{
    CGameConn* connection = dynamic_cast<CGameConn*>(CNetConn::GetServerConnection());
    if (!connection)
        return false;
    view = CFlareView{};
    CRenderableObject* control = dynamic_cast<CRenderableObject*>(connection->GetControlObject());
    if (control && (control->GetTypeMask() & kFlareViewerTypeMask))
    {
        view.viewer = control;
        view.eye = control->GetRenderPosition();
        if (const CGameObject* body = dynamic_cast<const CGameObject*>(control))
        {
            CMatrixF eye;
            body->GetEyeTransform(&eye);
            view.eye = eye.GetColumn(3);
        }
    }
    view.camera = view.eye;
    CMatrixF camera;
    if (connection->GetControlCameraTransform(0.0f, camera))
        view.camera = camera.GetColumn(3);
    view.firstPerson = connection->IsFirstPerson();
    return true;
}
} // namespace

bool GetFlareView(CFlareView& view)
{
    return sSource ? sSource(view) : ViewFromConnection(view);
}

void SetFlareViewSource(FlareViewSource source)
{
    sSource = source;
}
