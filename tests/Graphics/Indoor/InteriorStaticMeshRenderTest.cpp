// Static meshes drawn on Mesa: the embedded texture shows diffuse-only (no lightmap exists yet),
// the pass flag picks the primitives, and two primitives sharing one texture draw with their own
// wrap modes (clamp, then repeat), read back by pixels. A force field draws translucent and culled.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/ForceField.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

namespace
{
constexpr int kSize = 40;
constexpr int kTolerance = 8;
const CColorI kRed{255, 0, 0, 255};
const CColorI kGreen{0, 255, 0, 255};
const CColorI kBlack{0, 0, 0, 255};

// 8 x 8: the left four columns red, the right four green.
std::vector<std::uint8_t> StripesPNG()
{
    CGraphicImage image(8, 8, false, RGB);
    for (RHXu32 y = 0; y < 8; ++y)
        for (RHXu32 x = 0; x < 8; ++x)
            image.setColor(x, y, x < 4 ? kRed : kGreen);
    std::vector<std::uint8_t> buffer(4096);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
    image.writePNG(stream);
    buffer.resize(stream.GetPosition());
    return buffer;
}

// Two quads side by side over the whole view (x -1..0 and 0..1), s running 0..2 across each:
// the left one clamps, the right one repeats, both with the one material.
MeshLayout TwoQuads()
{
    MeshLayout m;
    const std::uint32_t clamp = 0x812F, repeat = 0x2901;
    m.primitives = {
        {0, clamp, clamp, 0, 0, 0, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, {0, 0}},
        {0, repeat, repeat, 0, 0, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, {0, 0}},
    };
    m.indices = {0, 1, 2, 3, 4, 5, 6, 7};
    m.points = {{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, -1, 0}, {0, 1, 0}, {1, 1, 0}};
    m.normals.assign(8, {0, 0, 1});
    m.diffuse = {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {0, 1}, {2, 1}};
    m.lightmap.assign(8, {0, 0});
    m.materials = {{"stripes", 0}};
    m.textureCount = 1;
    m.images = {StripesPNG()};
    return m;
}

class StaticMeshDrawing : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        CTextureManager::init();
    }
    void TearDown() override
    {
        CTextureManager::destroy();
        CStringTable::Destroy();
    }
    static void FlatView()
    {
        const GLFunctionTable& gl = GLActiveTable;
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        gl.glDisable(GL_LIGHTING);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_BLEND);
        gl.glEnable(GL_TEXTURE_2D);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }

    GLTestContext m_gl{kSize, kSize};
};
} // namespace

TEST_F(StaticMeshDrawing, primitivesSharingATextureDrawWithTheirOwnWrapModes)
{
    std::vector<std::uint8_t> bytes = WriteMesh(TwoQuads());
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    InteriorStaticMesh mesh;
    ASSERT_TRUE(mesh.read(stream));
    ASSERT_NE(mesh.materialList->getMaterial(0).getGLName(), 0u);

    // Columns 2 and 22 sit at s = 0.25 (red); column 8 at s = 0.85 (green); columns 12 and 32 at
    // s = 1.25: the last texel (green) when clamped, s = 0.25 (red) again when repeated.
    for (bool lightmap : {false, true})
    {
        FlatView();
        mesh.render(false, true, lightmap, false, 0, 0);
        m_gl.ExpectPixels({{2, 20, kRed}, {8, 20, kGreen}, {12, 20, kGreen}, {22, 20, kRed}, {32, 20, kRed}},
                          kTolerance);
        EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    }

    // The translucent pass has no primitives here.
    FlatView();
    mesh.render(true, true, false, false, 0, 0);
    m_gl.ExpectPixels({{2, 20, kBlack}, {32, 20, kBlack}}, kTolerance);
}

TEST_F(StaticMeshDrawing, aForceFieldDrawsItsSurfacesTranslucentAndCulled)
{
    // Two squares as strips: the left one faces the camera, the right one faces away.
    CForceField field;
    const CPoint3F points[] = {{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0},
                               {1, -1, 0},  {0, -1, 0}, {1, 1, 0},  {0, 1, 0}};
    field.points.Resize(8);
    field.windings.Resize(8);
    for (RHXu32 i = 0; i < 8; ++i)
    {
        field.points[i] = points[i];
        field.windings[i] = i;
    }
    field.surfaces.Resize(2);
    field.surfaces[0] = CForceField::Surface{0, 0xF, 0, 4, 0};
    field.surfaces[1] = CForceField::Surface{4, 0xF, 0, 4, 0};
    FlatView();
    GLActiveTable.glClearColor(0, 0, 1, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    field.render(CColorF{1.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
    m_gl.ExpectPixels({{10, 20, {128, 0, 128, 255}}, {30, 20, {0, 0, 255, 255}}}, kTolerance);
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}
