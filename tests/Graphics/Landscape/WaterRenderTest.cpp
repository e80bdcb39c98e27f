// The water surface's drawing on Mesa: each path (GL programs; programs hidden; multitexture
// hidden) tints the view's lower half over a red floor, the program pair receives its parameters,
// the fog pass darkens the surface, the wire frame draws lines, and the GL state is restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Common/FilePath.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/Fluid.h"
#include "TerrainFixtures.h"
#include "Video/ShaderManager.h"

namespace
{
constexpr int kSize = 64;
const CPoint3F kEye{128.0f, 10.0f, 20.0f};

CTextureRef Solid(RHXu8 r, RHXu8 g, RHXu8 b, RHXu8 a)
{
    auto* image = new CGraphicImage(4, 4, false, RGBA);
    for (RHXu32 i = 0; i < 16; ++i)
    {
        RHXu8* p = image->getBits() + i * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    CTextureRef t;
    t.set(nullptr, image, TextureInterface, false);
    return t;
}

class WaterRenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CTextureManager::init();
        // The program files where the shader manager looks for them.
        const std::filesystem::path source = std::filesystem::path(ZEV_SOURCE_DIR) / "content/Client/CG";
        for (const char* name : {"water_vp11.cg", "water_fp20.cg"})
            WriteFile(m_env.Root() / "Client/CG" / name, ReadFile(source / name));
        ClearFilePathCache();
        const char* mods[] = {"Data", "Client"};
        gResourceManager->SetModPaths(2, mods);

        m_green = Solid(0, 255, 0, 255);
        m_white = Solid(255, 255, 255, 255);
        m_clear = Solid(255, 255, 255, 0);
        m_black = Solid(0, 0, 0, 255);
        m_fluid = std::make_unique<Fluid>();
        Fluid::Shading s;
        s.surfaceZ = 1.0f;
        s.waveMagnitude = 0.0f;
        s.surfaceOpacity = 0.75f;
        s.envMapIntensity = 0.0f;
        s.distortMag = 0.0f;
        s.waterColor[0] = 0.0f, s.waterColor[1] = 0.0f, s.waterColor[2] = 1.0f;
        RHXf32 x = 0, y = 0, sx = 256, sy = 256;
        m_fluid->setup(x, y, sx, sy, s, true, 2048, 8);
        m_fluid->setTerrainHeights(m_heights.data());
        //                   surface  env over env under shore    depth    shore mask spec     normal
        m_fluid->setTextures(m_green, m_black, m_black, m_green, m_white, m_clear, m_black, m_white);
        CPlaneF planes[6];
        for (CPlaneF& p : planes)
            p = {0.0f, 0.0f, 0.0f, 1.0f};
        m_fluid->setPlanes(planes);
        m_fluid->setEyePosition(kEye.x, kEye.y, kEye.z);
    }
    void TearDown() override
    {
        gGLConfig.disableARBMultitexture = false;
        m_fluid.reset();
        m_green.release(), m_white.release(), m_clear.release(), m_black.release();
        CTextureManager::releaseAll();
        CTextureManager::destroy();
    }
    // Draws over a red floor; the mean colour of the rows well below the horizon.
    CColorI Draw()
    {
        m_gl.LookAlongY(kEye);
        GLActiveTable.glClearColor(1, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        bool under = true;
        m_fluid->render(&under);
        EXPECT_FALSE(under);
        int sum[3] = {0, 0, 0}, n = 0;
        for (int y = 44; y < kSize; ++y)
            for (int x = 0; x < kSize; x += 3, ++n)
            {
                unsigned char rgba[4];
                m_gl.ReadPixel(x, y, rgba);
                for (int c = 0; c < 3; ++c)
                    sum[c] += rgba[c];
            }
        unsigned char sky[4];
        m_gl.ReadPixel(kSize / 2, 4, sky);
        EXPECT_GT(sky[0], 200) << "the floor stays above the horizon";
        EXPECT_LT(sky[1], 30);
        return CColorI(RHXu8(sum[0] / n), RHXu8(sum[1] / n), RHXu8(sum[2] / n), 255);
    }
    std::vector<GLint> Snapshot() const
    {
        GLFunctionTable& gl = GLActiveTable;
        std::vector<GLint> out;
        for (GLenum f : {GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D, GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY,
                         GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
            out.push_back(gl.glIsEnabled(f));
        for (GLenum v : {GL_CULL_FACE_MODE, GL_ACTIVE_TEXTURE_ARB, GL_CLIENT_ACTIVE_TEXTURE_ARB, GL_MATRIX_MODE,
                         GL_CURRENT_PROGRAM})
        {
            GLint value = 0;
            gl.glGetIntegerv(v, &value);
            out.push_back(value);
        }
        GLint modes[2] = {0, 0};
        gl.glGetIntegerv(GL_POLYGON_MODE, modes);
        out.push_back(modes[0]);
        for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE2_ARB})
        {
            gl.glActiveTextureARB(unit);
            out.push_back(gl.glIsEnabled(GL_TEXTURE_2D));
            GLint depth = 0;
            gl.glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
            out.push_back(depth);
        }
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        GLint depth = 0;
        gl.glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
        out.push_back(depth);
        return out;
    }

    TerrainEnvironment m_env;
    GLTestContext m_gl{kSize, kSize};
    std::vector<RHXu16> m_heights = std::vector<RHXu16>(65536, 0);
    CTextureRef m_green, m_white, m_clear, m_black;
    std::unique_ptr<Fluid> m_fluid;
};

TEST_F(WaterRenderTest, everyPathTintsTheWaterTheProgramsGetTheirParametersAndFogAndWireFrameDraw)
{
    ASSERT_NE(GLActiveTable.glActiveTextureARB, nullptr);
    m_gl.LookAlongY(kEye);
    const std::vector<GLint> before = Snapshot();

    // Multitexture hidden: one texture at the block's opacity, two layers: 1 - 0.25^2 green. (The
    // multitexture paths draw opaque from their first frame on.)
    gGLConfig.disableARBMultitexture = true;
    const CColorI single = Draw();
    gGLConfig.disableARBMultitexture = false;
    EXPECT_NEAR(single.g, 239, 6);
    EXPECT_NEAR(single.r, 16, 6);
    EXPECT_EQ(Snapshot(), before);

    // Programs hidden: two units, the green surface opaque through the white depth mask.
    const RHXi32 profile = gCgShaderManager.fragmentProfile;
    gCgShaderManager.fragmentProfile = kShaderProfileUnknown;
    const CColorI twoUnits = Draw();
    gCgShaderManager.fragmentProfile = profile;
    EXPECT_GT(twoUnits.g, 230);
    EXPECT_LT(twoUnits.r, 20);
    EXPECT_EQ(Snapshot(), before);

    // The programs: the water colour (blue) with a little of the black environment.
    const CColorI shader = Draw();
    ASSERT_NE(waterShader(), nullptr);
    ASSERT_NE(waterShader()->program, 0u) << "the content programs compile and link";
    EXPECT_GT(shader.b, 120) << int(shader.r) << "," << int(shader.g);
    EXPECT_LT(shader.r, 40);
    EXPECT_LT(shader.g, 40);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));

    // The program pair's parameters, read back. (One test for all: the pair is made once for the
    // run, in the context of its first draw, and each test has a context of its own.)
    CCgShader* pair = waterShader();
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(pair->program, 0u);
    using Location = GLint (*)(GLuint, const GLchar*);
    using GetFloats = void (*)(GLuint, GLint, GLfloat*);
    auto location = reinterpret_cast<Location>(GLActiveTable.wglGetProcAddress("glGetUniformLocation"));
    auto get = reinterpret_cast<GetFloats>(GLActiveTable.wglGetProcAddress("glGetUniformfv"));
    ASSERT_TRUE(location && get);
    for (const char* name : {"ModelViewProj", "ModelView", "ModelViewIT", "EyePos", "BaseDrift", "SurfaceParallax",
                             "TextureRatio", "WaterColor"})
        EXPECT_GE(location(pair->program, name), 0) << name;
    GLfloat v[16] = {};
    get(pair->program, location(pair->program, "EyePos"), v);
    EXPECT_EQ(v[0], kEye.x);
    EXPECT_EQ(v[1], kEye.y);
    EXPECT_EQ(v[2], kEye.z);
    get(pair->program, location(pair->program, "WaterColor"), v);
    EXPECT_EQ(v[2], 1.0f);
    get(pair->program, location(pair->program, "TextureRatio"), v);
    EXPECT_EQ(v[0], 1.0f) << "no reflection view: the whole texture";
    get(pair->program, location(pair->program, "SurfaceParallax"), v);
    EXPECT_EQ(v[0], 0.5f);
    // The model-view the program got is GL's own.
    GLfloat modelView[16];
    m_gl.LookAlongY(kEye);
    GLActiveTable.glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    get(pair->program, location(pair->program, "ModelView"), v);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(v[i], modelView[i]) << i;

    // Full fog beyond 60 units, in black.
    m_fluid->setFogCallback([](RHXf32 distance, RHXf32) { return distance > 60.0f ? 1.0f : 0.0f; });
    m_fluid->setFog(0.0f, 0.0f, 0.0f);
    gCgShaderManager.fragmentProfile = kShaderProfileUnknown;
    Draw();
    gCgShaderManager.fragmentProfile = kShaderProfileGLSLFragment;
    unsigned char nearRow[4], farRow[4];
    m_gl.ReadPixel(kSize / 2, kSize - 1, nearRow);
    m_gl.ReadPixel(kSize / 2, 36, farRow);
    EXPECT_GT(nearRow[1], 200) << "the near water is not fogged";
    EXPECT_LT(farRow[1], 30) << "the far water is";

    // An eye under the surface: the render says so, and from below the water still draws (the
    // faces seen from below are kept).
    m_fluid->setFogCallback(nullptr);
    m_fluid->setEyePosition(kEye.x, kEye.y, 0.5f);
    m_gl.LookAlongY({kEye.x, kEye.y, 0.5f});
    GLActiveTable.glClearColor(1, 0, 0, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    bool below = false;
    m_fluid->render(&below);
    EXPECT_TRUE(below);
    unsigned char overhead[4];
    m_gl.ReadPixel(kSize / 2, 20, overhead);
    EXPECT_LT(overhead[0], 100) << "the surface overhead covers the floor colour";
    EXPECT_EQ(Snapshot(), before);
    m_fluid->setEyePosition(kEye.x, kEye.y, kEye.z);

    // The wire frame, drawn first with the depth test on: the fill passes at the same depth keep
    // the yellow lines.
    m_fluid->setFogCallback(nullptr);
    m_fluid->setWireFrame(true);
    gGLConfig.disableARBMultitexture = true;
    m_gl.LookAlongY(kEye);
    GLActiveTable.glClearColor(1, 0, 0, 1);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLActiveTable.glEnable(GL_DEPTH_TEST);
    GLActiveTable.glDepthFunc(GL_LESS);
    bool under = false;
    m_fluid->render(&under);
    GLActiveTable.glDisable(GL_DEPTH_TEST);
    int yellow = 0;
    for (int y = 36; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            unsigned char rgba[4];
            m_gl.ReadPixel(x, y, rgba);
            yellow += rgba[0] > 200 && rgba[1] > 200 && rgba[2] < 60;
        }
    EXPECT_GT(yellow, 20);
}
} // namespace
