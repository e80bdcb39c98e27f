// The water reflection view: its visibility rules through the script functions, the reflected
// camera and clip plane, and on Mesa the mirrored picture copied into its reflection texture.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/GameView/UIWaterReflection.h"
#include "UITestSupport.h"

namespace
{
// A water plane at height 10 (the host tells its surface height).
class TestWater : public CRenderableObject
{
  public:
    TestWater() { m_objToWorld.Identity(); }
};

class WaterHost : public ISceneGraphHost
{
  public:
    bool GetWaterSurfaceHeight(CRenderableObject*, RHXf32* height) override
    {
        *height = 10.0f;
        return true;
    }
};

// The player's camera at (0, -10, 12) looking along +y; the world is a red wall from z = 13 to 30
// ten units ahead, so it fills the top of the unreflected picture.
class MirrorWorld : public IGameViewWorld
{
  public:
    bool GetCameraQuery(CameraQuery& query) override
    {
        query.nearPlane = 0.1f;
        query.farPlane = 100.0f;
        query.fov = 1.5707963f;
        query.cameraTransform.Identity();
        query.cameraTransform.SetColumn(3, {0, -10, 12});
        return true;
    }
    void RenderGameWorld() override
    {
        ++worldDraws;
        sawPass = gWaterReflectionPass;
        sawMirror = gClientSceneGraph && gClientSceneGraph->GetMirrorFlag();
        GLFunctionTable& gl = GLActiveTable;
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl.glBegin(GL_QUADS);
        gl.glVertex3f(-30.0f, 0.0f, 13.0f);
        gl.glVertex3f(30.0f, 0.0f, 13.0f);
        gl.glVertex3f(30.0f, 0.0f, 30.0f);
        gl.glVertex3f(-30.0f, 0.0f, 30.0f);
        gl.glEnd();
    }
    bool GetScreenCover(RHXf32& a, RHXf32& b, RHXf32& c) override
    {
        a = b = c = 0.0f;
        return true;
    }
    int worldDraws = 0;
    bool sawPass = false, sawMirror = false;
};

class WaterReflectionTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        CUIWaterReflection::ResetWaterCount();
        IGameViewWorld::Set(&world);
        ISceneGraphHost::Set(&host);
        gClientSceneGraph = new CSceneGraph(true);
        DeclareDefaultProfile();
        Eval("new CUIWaterReflection(Reflection) { extent = \"64 64\"; };");
        view = dynamic_cast<CUIWaterReflection*>(LookupObject("Reflection"));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(CUIWaterReflection::GetReflectionView(), view);
    }
    void TearDown() override
    {
        UITest::GLConsoleTest::TearDown();
        EXPECT_EQ(CUIWaterReflection::GetReflectionView(), nullptr) << "the view forgets itself when deleted";
        delete gClientSceneGraph;
        gClientSceneGraph = nullptr;
        ISceneGraphHost::Set(nullptr);
        IGameViewWorld::Set(nullptr);
        CUIWaterReflection::ResetWaterCount();
    }
    // Texture rows count from the bottom of the picture.
    std::vector<RHXu8> ReadTexture()
    {
        const CTextureRef& texture = view->GetReflectionTexture();
        std::vector<RHXu8> pixels(texture->paddedWidth * texture->paddedHeight * 3);
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, texture->glName);
        GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GLActiveTable.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static CRectI Rect(int x, int y, int w, int h)
    {
        CRectI r;
        r.Set(x, y, w, h);
        return r;
    }

    MirrorWorld world;
    WaterHost host;
    CUIWaterReflection* view = nullptr;
};
} // namespace

TEST_F(WaterReflectionTest, waterObjectsAndTheSettingSwitchTheView)
{
    view->ApplyVisible(false);
    // Turned off: a new water object leaves the view hidden; opening shows it.
    Eval("$Config::WaterReflection = 0;");
    CUIWaterReflection::AddWater();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(Eval("return IsWaterReflectionOpen();"), "0");
    Eval("OpenWaterReflection(1);");
    EXPECT_TRUE(view->IsVisible());
    EXPECT_STREQ(Con::getVariable("$Config::WaterReflection"), "1");
    Eval("OpenWaterReflection(false);");
    EXPECT_FALSE(view->IsVisible());
    EXPECT_STREQ(Con::getVariable("$Config::WaterReflection"), "0");
    CUIWaterReflection::RemoveWater();

    // Opened without water: stored, still hidden; the next water shows it.
    Eval("OpenWaterReflection(\"TRUE\");");
    EXPECT_STREQ(Con::getVariable("$Config::WaterReflection"), "1");
    EXPECT_FALSE(view->IsVisible());
    CUIWaterReflection::AddWater();
    EXPECT_TRUE(view->IsVisible());
    // Of two waters only the last one to go hides it.
    CUIWaterReflection::AddWater();
    CUIWaterReflection::RemoveWater();
    EXPECT_TRUE(view->IsVisible());
    CUIWaterReflection::RemoveWater();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(CUIWaterReflection::GetWaterCount(), 0);

    // An empty setting counts as on.
    Eval("$Config::WaterReflection = \"\";");
    EXPECT_EQ(Eval("return IsWaterReflectionOpen();"), "1");
}

TEST_F(WaterReflectionTest, theCameraIsReflectedAboutTheFirstWaterPlane)
{
    CMatrixF camera;
    camera.Identity();
    camera.SetColumn(3, {3, -10, 20});
    CUIWaterReflection::ReflectTransform(camera, {0, 0, 1}, -10.0f);
    const RHXf32 expected[16] = {1, 0, 0, 3, 0, 1, 0, -10, 0, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(camera.m[i], expected[i]) << i;

    // Without water the camera stays as the player's.
    CameraQuery query;
    ASSERT_TRUE(view->GetCameraView(query));
    EXPECT_FLOAT_EQ(query.cameraTransform.GetColumn(3).z, 12.0f);
    EXPECT_FALSE(gClientSceneGraph->GetMirrorFlag());

    TestWater water;
    gClientSceneGraph->AddWaterObject(&water);
    ASSERT_TRUE(view->GetCameraView(query));
    EXPECT_FLOAT_EQ(query.cameraTransform.GetColumn(3).z, 8.0f);
    EXPECT_FLOAT_EQ(query.cameraTransform.GetColumn(2).z, -1.0f);
    EXPECT_TRUE(gClientSceneGraph->GetMirrorFlag());
    const RHXf32* plane = view->GetClipPlane();
    EXPECT_FLOAT_EQ(plane[2], 1.0f);
    EXPECT_FLOAT_EQ(plane[3], -9.5f);
    gClientSceneGraph->SetMirrorFlag(false);
    gClientSceneGraph->RemoveWaterObject(&water);
}

TEST_F(WaterReflectionTest, theMirroredPictureIsCopiedIntoTheReflectionTexture)
{
    TestWater water;
    gClientSceneGraph->AddWaterObject(&water);
    GSurface::setClipRect(Rect(0, 0, 64, 64));
    view->OnRender({0, 0}, Rect(0, 0, 64, 64));
    EXPECT_EQ(world.worldDraws, 1);
    EXPECT_TRUE(world.sawPass);
    EXPECT_TRUE(world.sawMirror);
    EXPECT_FALSE(gWaterReflectionPass);
    EXPECT_FALSE(gClientSceneGraph->GetMirrorFlag());
    ASSERT_FALSE(view->GetReflectionTexture().isNull());
    EXPECT_EQ(view->GetReflectionTexture()->bitmapWidth, 64u);

    // The wall above the water shows below the middle of the mirrored picture: the bottom rows of
    // the texture are red, the top rows black (the unreflected view would show the opposite).
    const std::vector<RHXu8> pixels = ReadTexture();
    auto at = [&](int x, int row) { return &pixels[(row * 64 + x) * 3]; };
    for (int row : {2, 10})
    {
        EXPECT_NEAR(at(32, row)[0], 255, 3) << row;
        EXPECT_NEAR(at(32, row)[1], 0, 3) << row;
    }
    for (int row : {40, 60})
        EXPECT_NEAR(at(32, row)[0], 0, 3) << row;

    // A new size replaces the texture on the next render; a rectangle of no area copies nothing.
    view->OnRender({0, 0}, Rect(0, 0, 32, 16));
    EXPECT_EQ(view->GetReflectionTexture()->bitmapWidth, 32u);
    EXPECT_EQ(view->GetReflectionTexture()->bitmapHeight, 16u);
    view->OnRender({0, 0}, Rect(0, 0, 0, 0));
    EXPECT_EQ(view->GetReflectionTexture()->bitmapWidth, 32u);
    gClientSceneGraph->RemoveWaterObject(&water);
}
