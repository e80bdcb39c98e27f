// The flares' view from the game connection's control object.
#include "Graphics/Lighting/FlareView.h"

#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Matrix.h"
#include "Platform/ConsoleOutput.h"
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

bool BeginFlareQuad(const GLFunctionTable& gl, CSceneTraversalState* state, const CMatrixF& transform,
                    const CPoint3F& at, CPoint3F& window)
{
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupBaseProjection();
    gl.glMatrixMode(GL_MODELVIEW);
    const bool onScreen = GSurface::projectPoint(at, window);
    gl.glPushMatrix();
    CMatrixF placed = transform;
    placed.SetColumn(3, at);
    placed.Transpose(); // GL takes column-major matrices
    gl.glMultMatrixf(placed.m);
    // Keep the translation, drop the rotation.
    RHXf32 modelview[16];
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const RHXf32 facing[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, modelview[12], modelview[13], modelview[14], 1};
    gl.glLoadMatrixf(facing);
    return onScreen;
}

void EndFlareQuad(const GLFunctionTable& gl)
{
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
}

void SetFlareBlend(const GLFunctionTable& gl, RHXi32 mode, const char* owner)
{
    switch (mode)
    {
    case 0:
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case 1:
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 2:
        gl.glBlendFunc(GL_ONE, GL_ONE);
        break;
    default:
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        Con::printf("%s: Invalid Blend Mode Selected!", owner);
        break;
    }
}
