// The GLSL shader manager on Mesa: the program files of the content compile and link, a program
// draws, survives a new context through release and reload, and failures leave no program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "MesaAllocations.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"
#include "Video/ShaderManager.h"

namespace
{

constexpr int kSide = 32;

constexpr const char* kTintVertex = "// passes the position through\r\n"
                                    "#version 110\r\n"
                                    "void main()\r\n"
                                    "{\r\n"
                                    "    gl_Position = ftransform();\r\n"
                                    "}\r\n";
constexpr const char* kTintFragment = "#version 110\n"
                                      "uniform vec4 tint;\n"
                                      "void main() { gl_FragColor = tint; }\n";
constexpr const char* kBroken = "#version 110\nvoid main() { gl_FragColor = undefinedThing; }\n";

class ShaderManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Platform::CDisplay& display = Platform::GetDisplay();
        ASSERT_TRUE(display.Open());
        ASSERT_TRUE(bindGLFunctions("opengl32", "glu32"));
        m_window = display.CreateWindow("shaders", kSide, kSide, Platform::WindowStyle::Hidden, {32, 24, 8});
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(MakeContext());

        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        GLLogClear();
    }
    void TearDown() override
    {
        m_env.reset();
        setHiddenGLExtensions("");
        DropContext();
        Platform::GetDisplay().DestroyWindow(m_window);
        unbindGLFunctions();
    }
    bool MakeContext()
    {
        Platform::CDisplay& display = Platform::GetDisplay();
        m_context = display.CreateGLContext(m_window);
        if (!m_context || !display.MakeCurrent(m_window, m_context))
            return false;
        initGLExtensions();
        GLActiveTable.glViewport(0, 0, kSide, kSide);
        return true;
    }
    void DropContext()
    {
        Platform::CDisplay& display = Platform::GetDisplay();
        if (!m_context)
            return;
        display.MakeCurrent(nullptr, nullptr);
        display.DeleteGLContext(m_context);
        m_context = nullptr;
    }
    // Writes program files into Client/CG/ and scans the folder.
    void Install(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, text] : files)
            m_dir.WriteFile(std::string("Client/CG/") + name, text);
        std::filesystem::create_directories(m_dir.Path("Client/CG"));
        ClearFilePathCache();
        const char* names[] = {"Client"};
        gResourceManager->SetModPaths(1, names);
    }
    // Clears to black, fills the viewport with the bound program, and reads the middle pixel.
    void DrawQuad(unsigned char rgba[4])
    {
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        GLActiveTable.glMatrixMode(GL_PROJECTION);
        GLActiveTable.glLoadIdentity();
        GLActiveTable.glMatrixMode(GL_MODELVIEW);
        GLActiveTable.glLoadIdentity();
        GLActiveTable.glBegin(GL_QUADS);
        GLActiveTable.glVertex2f(-1, -1);
        GLActiveTable.glVertex2f(1, -1);
        GLActiveTable.glVertex2f(1, 1);
        GLActiveTable.glVertex2f(-1, 1);
        GLActiveTable.glEnd();
        GLActiveTable.glFinish();
        GLActiveTable.glReadBuffer(GL_BACK);
        GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GLActiveTable.glReadPixels(kSide / 2, kSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    bool Logged(const std::string& text) const
    {
        for (int i = 0; i < GLLogLineCount(); ++i)
            if (std::string(GLLogLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    }

    ScopedMesaAllocations m_mesa;
    Platform::WindowHandle m_window = nullptr;
    Platform::GLContextHandle m_context = nullptr;
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

TEST_F(ShaderManagerTest, theContentProgramsCompileAndLink)
{
    const char* source = ZEV_SOURCE_DIR;
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"water_vp11.cg", "water_fp20.cg", "bloom_vp11.cg", "bloom1_fp11.cg", "bloom2_fp11.cg",
                             "bloom3_fp11.cg", "bloom4_fp11.cg"})
    {
        std::ifstream in(std::string(source) + "/content/Client/CG/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        files.push_back({name, text.str()});
    }
    Install(files);
    CCgShaderManager manager;
    const std::pair<const char*, const char*> pairs[] = {{"water_vp11.cg", "water_fp20.cg"},
                                                         {"bloom_vp11.cg", "bloom1_fp11.cg"},
                                                         {"bloom_vp11.cg", "bloom2_fp11.cg"},
                                                         {"bloom_vp11.cg", "bloom3_fp11.cg"},
                                                         {"bloom_vp11.cg", "bloom4_fp11.cg"}};
    for (const auto& [vertex, fragment] : pairs)
    {
        CCgShader* shader = manager.createShader(vertex, fragment);
        ASSERT_NE(shader, nullptr);
        EXPECT_NE(shader->program, 0u) << fragment;
    }
    EXPECT_EQ(manager.vertexProfile, kShaderProfileGLSLVertex);
    EXPECT_EQ(manager.fragmentProfile, kShaderProfileGLSLFragment);
    EXPECT_EQ(GLLogLineCount(), 0) << GLLogLine(0);
}

TEST_F(ShaderManagerTest, aProgramDrawsAndDrawsAgainAfterANewContext)
{
    Install({{"tint_vp.cg", kTintVertex}, {"tint_fp.cg", kTintFragment}});
    CCgShaderManager manager;
    CCgShader* shader = manager.createShader("tint_vp.cg", "tint_fp.cg");
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->program, 0u);
    ASSERT_TRUE(manager.setParameter4f(shader, "tint", 0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(manager.setParameter4f(shader, "noSuchUniform", 0, 0, 0, 0));
    ASSERT_TRUE(manager.bindShader(shader));
    unsigned char px[4];
    DrawQuad(px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
    manager.unbindShader();
    GLActiveTable.glColor4f(1, 0, 0, 1);
    DrawQuad(px);
    EXPECT_EQ(px[0], 255); // fixed function again
    EXPECT_EQ(px[1], 0);

    // The video device's release and restore around a new context.
    manager.releaseShaders();
    EXPECT_EQ(shader->program, 0u);
    DropContext();
    ASSERT_TRUE(MakeContext());
    manager.reloadShaders();
    ASSERT_NE(shader->program, 0u);
    ASSERT_TRUE(manager.setParameter4f(shader, "tint", 0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(manager.bindShader(shader));
    DrawQuad(px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    manager.unbindShader();

    // A reload in the same context deletes what it replaces.
    const RHXu32 before = shader->program;
    manager.reloadShaders();
    EXPECT_NE(shader->program, 0u);
    auto isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(GLActiveTable.wglGetProcAddress("glIsProgram"));
    ASSERT_NE(isProgram, nullptr);
    if (before != shader->program)
    {
        EXPECT_FALSE(isProgram(before));
    }
    EXPECT_TRUE(isProgram(shader->program));
}

TEST_F(ShaderManagerTest, aCompileFailureLogsTheInfoLogAndLeavesNoProgram)
{
    Install({{"tint_vp.cg", kTintVertex}, {"broken_fp.cg", kBroken}});
    CCgShaderManager manager;
    CCgShader* shader = manager.createShader("tint_vp.cg", "broken_fp.cg");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->program, 0u);
    EXPECT_EQ(shader->vertexProgram, 0u);
    EXPECT_EQ(shader->fragmentProgram, 0u);
    EXPECT_TRUE(Logged("broken_fp.cg did not compile"));
    EXPECT_TRUE(Logged("undefinedThing"));
    EXPECT_FALSE(manager.bindShader(shader));

    // Mended on disk, the next reload makes it.
    m_dir.WriteFile("Client/CG/broken_fp.cg", kTintFragment);
    manager.reloadShaders();
    EXPECT_NE(shader->program, 0u);

    GLLogClear();
    CCgShader* missing = manager.createShader("tint_vp.cg", "missing_fp.cg");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->program, 0u);
    EXPECT_TRUE(Logged("Client/CG/missing_fp.cg"));
}

TEST_F(ShaderManagerTest, pairsMayHaveOneStageAndNeedAtLeastOne)
{
    Install({{"tint_vp.cg", kTintVertex}, {"tint_fp.cg", kTintFragment}});
    CCgShaderManager manager;
    EXPECT_EQ(manager.createShader(nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.shaderCount(), 0u);
    CCgShader* vertexOnly = manager.createShader("tint_vp.cg", nullptr);
    ASSERT_NE(vertexOnly, nullptr);
    EXPECT_NE(vertexOnly->vertexProgram, 0u);
    EXPECT_EQ(vertexOnly->fragmentProgram, 0u);
    EXPECT_EQ(vertexOnly->fragmentFile, nullptr);
    EXPECT_NE(vertexOnly->program, 0u);
    CCgShader* fragmentOnly = manager.createShader(nullptr, "TINT_FP.cg");
    ASSERT_NE(fragmentOnly, nullptr);
    EXPECT_NE(fragmentOnly->program, 0u);
    EXPECT_EQ(manager.shaderCount(), 2u);
    const RHXu32 fragmentBefore = fragmentOnly->fragmentProgram;
    manager.reloadShaders();
    EXPECT_EQ(vertexOnly->fragmentProgram, 0u);
    EXPECT_NE(vertexOnly->program, 0u);
    EXPECT_NE(fragmentOnly->fragmentProgram, 0u);
    (void)fragmentBefore;
}

TEST_F(ShaderManagerTest, withoutGLSLTheProfilesStayUnknownAndPairsHaveNoProgram)
{
    setHiddenGLExtensions("GL_ARB_fragment_shader");
    initGLExtensions();
    Install({{"tint_vp.cg", kTintVertex}, {"tint_fp.cg", kTintFragment}});
    CCgShaderManager manager;
    CCgShader* shader = manager.createShader("tint_vp.cg", "tint_fp.cg");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(manager.vertexProfile, kShaderProfileGLSLVertex);
    EXPECT_EQ(manager.fragmentProfile, kShaderProfileUnknown);
    EXPECT_EQ(shader->program, 0u);
    EXPECT_EQ(shader->fragmentProgram, 0u);
}

TEST_F(ShaderManagerTest, programFilesAreReadAsLinesEndedByOneLineFeed)
{
    Install({{"lines.cg", "one\r\ntwo\r\n\r\nlast"}});
    std::string text = "kept:";
    ASSERT_TRUE(ReadCgProgramFile("lines.cg", text));
    EXPECT_EQ(text, "kept:one\ntwo\n\nlast\n");
    EXPECT_FALSE(ReadCgProgramFile("none.cg", text));
    EXPECT_FALSE(ReadCgProgramFile(std::string(kShaderPathSize, 'n').c_str(), text));
}

} // namespace
