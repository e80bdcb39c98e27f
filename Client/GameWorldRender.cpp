// The game views' world render, camera overlays and wire cube, and their registration for the views.
#include "Client/GameWorldRender.h"

#include <algorithm>

#include "Client/GameCamera.h"
#include "Client/ShellWorldServices.h"
#include "Common/ScratchBlock.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Landscape/WaterEye.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "UI/GameView/GameViewWorld.h"

namespace
{
// Every object type.
constexpr RHXu32 kAllTypes = 0xFFFFFFFFu;

// The wire cube's corners (x = -1 for 0-3, y = -1 for 0, 1, 4, 5, z = -1 for even ones), their
// colours, and its faces as corner lists.
constexpr RHXf32 kCubeCorners[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
                                       {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1}};
constexpr RHXf32 kCubeColours[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                       {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
constexpr int kCubeFaces[6][4] = {{0, 2, 6, 4}, {0, 2, 3, 1}, {0, 1, 5, 4}, {3, 2, 6, 7}, {7, 6, 4, 5}, {3, 7, 5, 1}};

// One full-screen quad of the colour at depth 0 in clip space, blended, without texture and depth
// writes; blending, depth writes and both matrices are given back.
void DrawFullScreenQuad(RHXf32 r, RHXf32 g, RHXf32 b, RHXf32 a)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDepthMask(GL_FALSE);
    gl.glColor4f(r, g, b, a);
    gl.glBegin(GL_TRIANGLE_FAN);
    gl.glVertex3f(-1.0f, -1.0f, 0.0f);
    gl.glVertex3f(-1.0f, 1.0f, 0.0f);
    gl.glVertex3f(1.0f, 1.0f, 0.0f);
    gl.glVertex3f(1.0f, -1.0f, 0.0f);
    gl.glEnd();
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDepthMask(GL_TRUE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

// The shell's camera and world as the game views reach them.
class ClientGameViewWorld : public IGameViewWorld
{
  public:
    bool GetCameraQuery(CameraQuery& query) override { return ::GetCameraQuery(query); }
    RHXf32 GetCameraFov() override { return ::GetCameraFov(); }
    void SetCameraFov(RHXf32 degrees) override { ::SetCameraFov(degrees); }
    void ResetCameraFov() override { ::ResetCameraFov(); }
    void UpdateCameraFov() override { ::UpdateCameraFov(); }
    void RenderGameWorld() override { ::RenderGameWorld(); }
    void RenderCameraOverlays(const CameraQuery& query) override { ::RenderCameraOverlays(query); }
    bool GetScreenCover(RHXf32& damageFlash, RHXf32& whiteOut, RHXf32& blackOut) override
    {
        CGameConn* connection = GetServerGameConn();
        if (!connection)
            return false;
        damageFlash = connection->GetDamageFlash();
        whiteOut = connection->GetWhiteOut();
        blackOut = connection->GetBlackOutLevel();
        return true;
    }
    RHXf32 GetFrameRate() override { return m_frameRate ? m_frameRate() : 0.0f; }
    // While the mission's static lighting runs, the views draw no world.
    bool IsSceneLightingRunning() override { return CSceneLighting::isSceneLightingActive(); }

    RHXf32 (*m_frameRate)() = nullptr;
};

ClientGameViewWorld gGameViewWorld;
} // namespace

void RenderGameWorld()
{
    GLFunctionTable& gl = GLActiveTable;
    CShellWorldServices& services = ShellWorldServices();
    ScratchSetMark(0);
    eyeUnderWater = false;
    eyeLiquidType = 0;
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glDisable(GL_CULL_FACE);
    gl.glMatrixMode(GL_MODELVIEW);
    GSurface::resetRenderState();
    services.RenderScene(kAllTypes);
    gl.glDisable(GL_DEPTH_TEST);
    services.RenderCollisionTest();
    ScratchSetMark(0);
}

void RenderCameraOverlays(const CameraQuery& query)
{
    CShellWorldServices& services = ShellWorldServices();
    RHXf32 flash = 0.0f;
    RHXf32 fade = 0.0f;
    if (CCameraConnection* connection = services.ServerConnection())
    {
        flash = connection->GetWhiteOut();
        fade = connection->GetBlackOutLevel();
    }
    CObjectBase* camera = query.cameraObject.Get();
    if (!camera || (camera->GetTypeMask() & TypeMasks::GameObject) == 0)
        return;
    if (flash > 0.0f)
        DrawFullScreenQuad(kFlashColour[0], kFlashColour[1], kFlashColour[2], std::min(flash, 1.0f));
    if (fade > 0.0f)
        DrawFullScreenQuad(0.0f, 0.0f, 0.0f, std::min(fade, 1.0f));
    if (eyeUnderWater)
    {
        if (eyeLiquidType >= 0 && eyeLiquidType <= LiquidKind::kLastWater)
            DrawFullScreenQuad(kUnderWaterTint[0], kUnderWaterTint[1], kUnderWaterTint[2], kUnderWaterTint[3]);
        else if (eyeLiquidType > LiquidKind::kLastWater && eyeLiquidType <= LiquidKind::kLastLava)
            services.RenderLavaOverlay();
        eyeUnderWater = false;
        eyeLiquidType = 0;
    }
}

void DrawWireCube(RHXf32 s, RHXf32 x, RHXf32 y, RHXf32 z)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_CULL_FACE);
    for (const auto& face : kCubeFaces)
    {
        gl.glBegin(GL_LINE_LOOP);
        for (int corner : face)
        {
            gl.glColor3f(kCubeColours[corner][0], kCubeColours[corner][1], kCubeColours[corner][2]);
            gl.glVertex3f(kCubeCorners[corner][0] * s + x, kCubeCorners[corner][1] * s + y,
                          kCubeCorners[corner][2] * s + z);
        }
        gl.glEnd();
    }
}

void RegisterGameViewWorld(RHXf32 (*frameRate)())
{
    gGameViewWorld.m_frameRate = frameRate;
    IGameViewWorld::Set(&gGameViewWorld);
}

void UnregisterGameViewWorld()
{
    if (&IGameViewWorld::Get() == &gGameViewWorld)
        IGameViewWorld::Set(nullptr);
}
