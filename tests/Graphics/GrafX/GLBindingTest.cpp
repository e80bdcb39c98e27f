// Binding the GL table from the system's libraries and probing a real Mesa context.
#include <gtest/gtest.h>

#include <cstring>

#include "GLTestContext.h"
#include "Graphics/GrafX/GLFunctionTable.h"

namespace
{

TEST(GLBindingTest, bindFillsTheCoreEntriesAndUnbindClearsThem)
{
    ScopedMesaAllocations mesa;
    ASSERT_TRUE(bindGLFunctions("opengl32", "glu32"));
    EXPECT_TRUE(isGLBound());
    EXPECT_NE(GLActiveTable.glBegin, nullptr);
    EXPECT_NE(GLActiveTable.glViewport, nullptr);
    EXPECT_NE(GLActiveTable.glAccum, nullptr);
    EXPECT_NE(GLActiveTable.gluProject, nullptr);
    EXPECT_NE(GLActiveTable.wglMakeCurrent, nullptr);

    // Bound already: the table is not touched.
    auto* const saved = GLActiveTable.glBegin;
    GLActiveTable.glBegin = nullptr;
    EXPECT_TRUE(bindGLFunctions("opengl32", "glu32"));
    EXPECT_EQ(GLActiveTable.glBegin, nullptr);
    GLActiveTable.glBegin = saved;

    unbindGLFunctions();
    EXPECT_FALSE(isGLBound());
    EXPECT_EQ(GLActiveTable.glBegin, nullptr);
    EXPECT_EQ(GLActiveTable.gluProject, nullptr);
    EXPECT_EQ(GLActiveTable.wglGetProcAddress, nullptr);
    EXPECT_FALSE(gGLExtensionFlags.hasSwapControl);
}

TEST(GLBindingTest, aMissingLibraryFailsTheBinding)
{
    ScopedMesaAllocations mesa;
    EXPECT_FALSE(bindGLFunctions("no-such-gl-library", "glu32"));
    EXPECT_FALSE(isGLBound());
    EXPECT_FALSE(bindGLFunctions("opengl32", "no-such-glu-library"));
    unbindGLFunctions();
}

TEST(GLBindingTest, mesaContextReportsItsExtensions)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    const GLExtensionFlags& f = gGLExtensionFlags;
    EXPECT_TRUE(f.hasMultitexture);
    EXPECT_GE(f.maxTextureUnits, 2);
    EXPECT_TRUE(f.hasTexEnvCombine);
    EXPECT_TRUE(f.hasTextureCubeMap);
    EXPECT_NE(GLActiveTable.glActiveTextureARB, nullptr);
    EXPECT_NE(std::strstr(getProbedGLExtensions(), "GL_ARB_multitexture"), nullptr);

    // Calls through the table reach the context.
    GLActiveTable.glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4];
    gl.ReadPixel(10, 10, px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
}

TEST(GLBindingTest, hidingMultitextureOnMesaLeavesOneUnit)
{
    setHiddenGLExtensions("GL_ARB_multitexture");
    GLTestContext gl(16, 16);
    setHiddenGLExtensions("");
    ASSERT_TRUE(gl.Ok());
    EXPECT_FALSE(gGLExtensionFlags.hasMultitexture);
    EXPECT_EQ(gGLExtensionFlags.maxTextureUnits, 1);
    EXPECT_EQ(GLActiveTable.glActiveTextureARB, nullptr);
}

} // namespace
