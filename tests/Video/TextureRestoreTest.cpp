// The video device's texture release and restore around a new context, on Mesa through SDL's
// offscreen driver: every texture and shader program is back, with the same texels, afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <filesystem>

#include "Common/FilePath.h"
#include "Common/FileStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/TextureManager.h"
#include "MesaAllocations.h"
#include "Platform/Display.h"
#include "TempDir.h"
#include "Video/ShaderManager.h"
#include "Video/VideoDevice.h"

namespace
{

// What the application's release and restore operations do around a context change.
void ReleaseAll()
{
    gCgShaderManager.releaseShaders();
    CTextureManager::zombify();
}

void RestoreAll()
{
    gCgShaderManager.reloadShaders();
    CTextureManager::resurrect();
}

std::vector<RHXu8> Texels(GLuint texture)
{
    GLint w = 0, h = 0;
    GLActiveTable.glBindTexture(GL_TEXTURE_2D, texture);
    GLActiveTable.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    GLActiveTable.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<RHXu8> pixels(std::size_t(w) * h * 4);
    GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLActiveTable.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(VideoTextureRestore, aNewContextOfTheDeviceGetsEveryTextureAndProgramBack)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "runs on the offscreen driver";
    ScopedMesaAllocations mesa;
    TempDir dir;
    dir.WriteFile("Client/CG/flat_fp.cg", "#version 110\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n");
    ScopedWorkingDir cwd(dir.Path());
    ClearFilePathCache();
    CStringTable::Create();
    ScratchCreate(64 * 1024);
    CreateResourceManager();
    RegisterBitmapLoaders(*gResourceManager);
    {
        // The loose image the world texture is read from again at the restore.
        CGraphicImage image(16, 16, false, RGB);
        for (RHXu32 i = 0; i < image.getByteSize(); ++i)
            image.getBits()[i] = RHXu8(i * 5);
        CFileStream file;
        std::filesystem::create_directories(dir.Path("Client/ui/x"));
        ASSERT_TRUE(file.Open(dir.Path("Client/ui/x/panel.png").c_str(), CFileStream::ModeWrite));
        ASSERT_TRUE(image.writePNG(file));
    }
    const char* mods[] = {"Client"};
    gResourceManager->SetModPaths(1, mods);

    VideoState = VideoStateRecord{};
    VideoConfig = VideoConfigVars{};
    VideoConfig.disableSystemProfiling = true;
    VideoConfig.resolution = "800 600";
    VideoHooks = VideoShellHooks{};
    VideoHooks.releaseTextures = ReleaseAll;
    VideoHooks.restoreTextures = RestoreAll;
    ASSERT_TRUE(Platform::GetDisplay().Open());
    ASSERT_TRUE(COpenGLVideoDevice::Probe());
    ASSERT_TRUE(TryStartVideoDevice());
    CTextureManager::init();
    {
        CTextureRef panel("Client/ui/x/panel", TextureInterface, true);
        auto* canvasBitmap = new CGraphicImage(8, 8, false, RGBA);
        std::memset(canvasBitmap->getBits(), 0x5A, canvasBitmap->getByteSize());
        CTextureRef canvas("canvas", canvasBitmap, TextureRegistered, false);
        ASSERT_NE(panel.getGLName(), 0u);
        ASSERT_NE(canvas.getGLName(), 0u);
        CCgShader* flat = gCgShaderManager.createShader(nullptr, "flat_fp.cg");
        ASSERT_NE(flat, nullptr);
        ASSERT_NE(flat->program, 0u);
        const std::vector<RHXu8> panelBefore = Texels(panel.getGLName());
        const std::vector<RHXu8> canvasBefore = Texels(canvas.getGLName());

        const CDisplayMode mode = VideoState.currentMode;
        ASSERT_TRUE(VideoState.device->Activate(mode.width, mode.height, mode.bitDepth, mode.refreshRate, false));
        ASSERT_NE(VideoState.glContext, nullptr);
        EXPECT_FALSE(CTextureManager::isZombified());
        ASSERT_TRUE(GLActiveTable.glIsTexture(panel.getGLName()));
        ASSERT_TRUE(GLActiveTable.glIsTexture(canvas.getGLName()));
        EXPECT_EQ(Texels(panel.getGLName()), panelBefore);
        EXPECT_EQ(Texels(canvas.getGLName()), canvasBefore);
        ASSERT_NE(flat->program, 0u);
        EXPECT_TRUE(gCgShaderManager.setParameter4f(flat, "tint", 1, 0, 1, 1));
        gCgShaderManager.unbindShader();
        gCgShaderManager.releaseShaders();
    }
    CTextureManager::destroy();
    DestroyVideoDevice();
    VideoHooks = VideoShellHooks{};
    unbindGLFunctions();
    DestroyResourceManager();
    ScratchDestroy();
    CStringTable::Destroy();
}

} // namespace
