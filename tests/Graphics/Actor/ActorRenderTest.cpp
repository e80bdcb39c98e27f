// Shape instances drawn on Mesa: the crate's two levels, the opaque-only and translucent-only
// switches, the render alpha, the instance fade, fog for one draw, and the texture counts that
// constructing and destroying instances take and give back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/FileStream.h"
#include "GLTestContext.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/TextureManager.h"
#include "ResourceEnvironment.h"
#include "ShapeDescription.h"
#include "TempDir.h"

namespace
{
constexpr int kSize = 40;
constexpr int kTolerance = 6;
const CColorI kBlack{0, 0, 0, 255};
const CColorI kWhite{255, 255, 255, 255};
// The crate texture's two checker colours (content/: 64 pixels, 4 x 4 cells, cell (0, 0) dark).
const CColorI kDark{0x8B, 0x5A, 0x2B, 255};
const CColorI kLight{0xB8, 0x8A, 0x50, 255};

class ShapeDrawing : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterBitmapLoaders(*gResourceManager);
        RegisterActorGeometryLoader(*gResourceManager);
        CTextureManager::init();
        ShapeRenderAlpha = 1.0f;
        ShapeRenderOpaqueOnly = ShapeRenderTranslucentOnly = false;
    }
    void TearDown() override
    {
        ShutdownShapeInstances();
        CTextureManager::destroy();
        m_env.reset();
        ShapeRenderAlpha = 1.0f;
        ShapeRenderOpaqueOnly = ShapeRenderTranslucentOnly = false;
    }
    // The crate and its texture from content/, in the test's own mod folder.
    CResourceRef LoadCrate()
    {
        const std::filesystem::path from = std::filesystem::path(ZEV_SOURCE_DIR) / "content/Data/Scene/Crate";
        const std::filesystem::path to = std::filesystem::path(m_dir.Path()) / "Data/Scene/Crate";
        std::filesystem::create_directories(to);
        std::filesystem::copy_file(from / "Crate.dts", to / "Crate.dts");
        std::filesystem::copy_file(from / "crate.png", to / "crate.png");
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        return CResourceRef(gResourceManager->Load("Data/Scene/Crate/Crate.dts"));
    }
    // Looks at the shape from the front (down +y, z up) through the box left..right, bottom..top.
    void FrontView(double left, double right, double bottom, double top)
    {
        const GLfloat frontOn[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
        GLActiveTable.glMatrixMode(GL_PROJECTION);
        GLActiveTable.glLoadIdentity();
        GLActiveTable.glOrtho(left, right, bottom, top, -10, 10);
        GLActiveTable.glMatrixMode(GL_MODELVIEW);
        GLActiveTable.glLoadMatrixf(frontOn);
        GLActiveTable.glDisable(GL_LIGHTING);
        GLActiveTable.glDisable(GL_CULL_FACE);
        GLActiveTable.glEnable(GL_DEPTH_TEST);
        GLActiveTable.glDepthFunc(GL_LESS);
        GLActiveTable.glDepthMask(GL_TRUE);
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClearDepth(1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    CColorI Gray(int level) const { return {RHXu8(level), RHXu8(level), RHXu8(level), 255}; }

    GLTestContext m_gl{kSize, kSize};
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

// The lower right corner of the crate's front, 0.4..0.6 across and 0..0.2 up: 5 mm a pixel. The
// fine level's bottom band (z 0.06..0.14, 0.52 wide each way) stands 2 cm in front of the body and
// 2 cm beyond its side; the coarse level has the body alone. Texture coordinates run 0..1 over
// each face, so the checker cell of a pixel follows from its place on the face.
TEST_F(ShapeDrawing, theCrateDrawsItsBandsAtTheFineLevelOnly)
{
    CResourceRef crate = LoadCrate();
    ASSERT_TRUE(crate);
    CActorHandler handler(crate);
    ASSERT_NE(handler.GetMaterialList(), nullptr);
    ASSERT_FALSE(handler.GetMaterialList()->getMaterial(0).isNull());

    // Pixels: (10, 34) body below the band, cell (3, 0); (10, 21) the band's cell (3, 1) or the
    // body's (3, 0); (20, 21) the band beyond the body's side; (30, 21) nothing.
    handler.SetCurrentDetail(0);
    FrontView(0.4, 0.6, 0.0, 0.2);
    handler.Render();
    m_gl.ExpectPixels({{10, 34, kLight}, {10, 21, kDark}, {30, 21, kBlack}, {30, 34, kBlack}}, kTolerance);
    // Beyond the body's side the band shows the last texels of its face. The band squeezes the
    // texture fourfold upright, so a smaller mip level is read, whose filter mixes those texels a
    // little with the first ones across the seam of the repeating texture.
    m_gl.ExpectPixels({{20, 21, kDark}}, 16);

    handler.SetCurrentDetail(1);
    FrontView(0.4, 0.6, 0.0, 0.2);
    handler.Render();
    m_gl.ExpectPixels({{10, 34, kLight}, {10, 21, kLight}, {20, 21, kBlack}, {30, 21, kBlack}}, kTolerance);

    // The whole front at the coarse level: the body fills 0.5 each way, 1 m high.
    FrontView(-1, 1, -0.5, 1.5);
    handler.Render();
    m_gl.ExpectPixels({{1, 20, kBlack}, {20, 1, kBlack}, {20, 38, kBlack}}, kTolerance);
    unsigned char centre[4];
    m_gl.ReadPixel(20, 20, centre);
    EXPECT_GT(centre[0], 100);

    // No detail visible: nothing is drawn.
    handler.SetCurrentDetail(-1);
    FrontView(0.4, 0.6, 0.0, 0.2);
    handler.Render();
    m_gl.ExpectPixels({{10, 34, kBlack}}, 0);
}

// Two white cubes (their textures are missing) side by side: the left opaque, the right of a
// translucent material.
class TwoCubes : public ShapeDrawing
{
  protected:
    void SetUp() override
    {
        ShapeDrawing::SetUp();
        std::string error;
        ASSERT_TRUE(CShapeDescription::Compile("node Root - 0 0 0\n"
                                               "material solid missing_solid\n"
                                               "material glass missing_glass translucent\n"
                                               "box Left Root solid -0.5 0 0 0.4 0.4 0.4\n"
                                               "box Right Root glass 0.5 0 0 0.4 0.4 0.4\n"
                                               "detail Only 1 Left Right\n",
                                               m_shape, error))
            << error;
        m_handler = std::make_unique<CActorHandler>(&m_shape);
        m_handler->SetCurrentDetail(0);
    }
    void TearDown() override
    {
        m_handler.reset();
        ShapeDrawing::TearDown();
    }
    // The left and right cubes' middles.
    void Expect(const CColorI& left, const CColorI& right, int tolerance = kTolerance)
    {
        m_gl.ExpectPixels({{10, 20, left}, {30, 20, right}, {20, 2, kBlack}}, tolerance);
    }
    void Draw()
    {
        FrontView(-1, 1, -1, 1);
        m_handler->Render();
    }
    CActorGeometry m_shape;
    std::unique_ptr<CActorHandler> m_handler;
};

TEST_F(TwoCubes, theOpaqueAndTranslucentSwitchesRestrictTheDraw)
{
    EXPECT_TRUE(m_handler->HasOpaqueParts());
    EXPECT_TRUE(m_handler->HasTranslucentParts());
    Draw();
    Expect(kWhite, kWhite);
    ShapeRenderOpaqueOnly = true;
    Draw();
    Expect(kWhite, kBlack);
    ShapeRenderOpaqueOnly = false;
    ShapeRenderTranslucentOnly = true;
    Draw();
    Expect(kBlack, kWhite);
}

TEST_F(TwoCubes, theRenderAlphaAndTheInstanceFadeBlend)
{
    ShapeRenderAlpha = 0.5f;
    Draw();
    Expect(Gray(128), Gray(128), 3);
    ShapeRenderAlpha = 1.0f;

    // A fading instance draws every part translucent with its alpha.
    m_handler->SetTranslucent(true);
    m_handler->SetAlpha(0.25f);
    EXPECT_FALSE(m_handler->HasOpaqueParts());
    EXPECT_TRUE(m_handler->HasTranslucentParts());
    Draw();
    Expect(Gray(64), Gray(64), 3);
    ShapeRenderOpaqueOnly = true;
    Draw();
    Expect(kBlack, kBlack);
}

TEST_F(TwoCubes, fogMixesItsColourIntoTheNextDrawOnly)
{
    m_handler->SetupFog(0.5f, CColorF{1, 0, 0, 1});
    Draw();
    Expect({255, 128, 128, 255}, {255, 128, 128, 255}, 3);
    Draw();
    Expect(kWhite, kWhite);
    // GL state the draw changed is put back.
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_BLEND));
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthMask = GL_FALSE;
    GLActiveTable.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
}

// A uniform image of the colour.
CGraphicImage* Uniform(const CColorI& colour)
{
    auto* image = new CGraphicImage(4, 4, false, RGB);
    for (RHXu32 y = 0; y < 4; ++y)
        for (RHXu32 x = 0; x < 4; ++x)
            image->setColor(x, y, colour);
    return image;
}

TEST_F(ShapeDrawing, environmentMappedMaterialsAddTheInstancesEnvironmentTexture)
{
    // A dark grey texture beside the shape, loaded through the material list from its folder.
    std::filesystem::create_directories(std::filesystem::path(m_dir.Path()) / "Data/Box");
    {
        std::unique_ptr<CGraphicImage> grey(Uniform({64, 64, 64, 255}));
        CFileStream file;
        ASSERT_TRUE(file.Open((m_dir.Path() + "/Data/Box/grey.png").c_str(), CFileStream::ModeWrite));
        ASSERT_TRUE(grey->writePNG(file));
    }
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
    CActorGeometry shape;
    std::string error;
    ASSERT_TRUE(CShapeDescription::Compile("node Root - 0 0 0\n"
                                           "material shiny grey environment\n"
                                           "box Cube Root shiny 0 0 0 0.6 0.6 0.6\n"
                                           "detail Only 1 Cube\n",
                                           shape, error))
        << error;
    CActorHandler handler(&shape, true, "Data/Box");
    handler.SetCurrentDetail(0);
    FrontView(-1, 1, -1, 1);
    handler.Render();
    m_gl.ExpectPixels({{20, 20, Gray(64)}}, kTolerance);

    // A uniform environment adds its colour wherever the sphere map looks it up.
    handler.SetEnvironmentTexture(CTextureRef(nullptr, Uniform({0, 0, 128, 255}), TextureKeepBitmap, false));
    ASSERT_FALSE(handler.GetEnvironmentTexture().isNull());
    FrontView(-1, 1, -1, 1);
    handler.Render();
    m_gl.ExpectPixels({{20, 20, {64, 64, 192, 255}}, {1, 1, kBlack}}, kTolerance);
}

// The crate texture's entry in the texture manager, or null.
CTextureEntry* CrateTexture()
{
    for (CTextureEntry* entry = CTextureManager::firstEntry(); entry; entry = entry->next)
        if (entry->name && std::string(entry->name).find("crate") != std::string::npos)
            return entry;
    return nullptr;
}

TEST_F(ShapeDrawing, instancesTakeTheTexturesOnceAndGiveThemBack)
{
    CResourceRef crate = LoadCrate();
    ASSERT_TRUE(crate);
    const RHXu32 before = CTextureManager::entryCount();
    ASSERT_EQ(CrateTexture(), nullptr);
    {
        // Both crate materials ("wood" and "band") name the one texture: two references a list.
        CActorHandler first(crate);
        CTextureEntry* texture = CrateTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture->glName, 0u);
        EXPECT_EQ(texture->refCount, 2);
        {
            // A second instance shares the shape's list; its own copy takes one more of each.
            CActorHandler second(crate);
            EXPECT_EQ(second.GetMaterialList(), first.GetMaterialList());
            EXPECT_EQ(texture->refCount, 2);
            second.CloneMaterialList();
            EXPECT_TRUE(second.OwnsMaterialList());
            EXPECT_NE(second.GetMaterialList(), first.GetMaterialList());
            EXPECT_EQ(texture->refCount, 4);
            // An instance made without materials takes nothing.
            CActorHandler bare(crate, false);
            EXPECT_EQ(texture->refCount, 4);
        }
        EXPECT_EQ(texture->refCount, 2);
    }
    EXPECT_EQ(CrateTexture(), nullptr);
    EXPECT_EQ(CTextureManager::entryCount(), before);
}

} // namespace
