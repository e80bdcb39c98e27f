// Screenshots and panoramas on Mesa: the front buffer at an odd row width in a JPEG decoded back,
// the key argument, the time-stamped name, refused and missing folders, and the panorama's turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "Client/GameCamera.h"
#include "Client/Screenshot.h"
#include "Common/MemoryStream.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Math/Quaternion.h"
#include "ResourceEnvironment.h"
#include "ShellWorldDoubles.h"
#include "TempDir.h"

using namespace WorldTest;

namespace
{
// 3 x 1366 is not a multiple of 4: rows read with the default pack alignment would overrun.
constexpr int kWidth = 1366;
constexpr int kHeight = 20;
constexpr int kBandRows = 5;

class ScreenshotTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (!m_gl.Ok())
            GTEST_SKIP() << "no GL context";
        m_folder.WriteFile("Screenshot/.keep", "");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_folder.Path());
        m_world.m_canvasWidth = kWidth;
        m_world.m_canvasHeight = kHeight;
        // 5 March 2010, 14:07:09.
        m_world.m_time.year = 110;
        m_world.m_time.month = 2;
        m_world.m_time.monthday = 5;
        m_world.m_time.hour = 14;
        m_world.m_time.min = 7;
        m_world.m_time.sec = 9;
        SetShellWorldServices(&m_world);
        DrawFrontBuffer();
    }
    void TearDown() override
    {
        SetShellWorldServices(nullptr);
        m_env.reset();
    }
    // The front buffer: blue-grey with a red band along the top.
    void DrawFrontBuffer()
    {
        GLFunctionTable& gl = GLActiveTable;
        gl.glDrawBuffer(GL_FRONT);
        gl.glClearColor(40 / 255.0f, 120 / 255.0f, 200 / 255.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glEnable(GL_SCISSOR_TEST);
        gl.glScissor(0, kHeight - kBandRows, kWidth, kBandRows);
        gl.glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glFinish();
        gl.glDrawBuffer(GL_BACK);
    }
    // The JPEG at the path decoded; null when there is none.
    std::unique_ptr<CGraphicImage> Decode(const std::string& path)
    {
        std::string bytes = m_folder.ReadFile(path);
        if (bytes.empty())
            return nullptr;
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        auto image = std::make_unique<CGraphicImage>();
        return image->readJPEG(stream) ? std::move(image) : nullptr;
    }
    void ExpectColour(const CGraphicImage& image, RHXu32 x, RHXu32 y, int r, int g, int b)
    {
        CColorI c;
        ASSERT_TRUE(image.getColor(x, y, c));
        EXPECT_NEAR(c.r, r, 8) << x << "," << y;
        EXPECT_NEAR(c.g, g, 8) << x << "," << y;
        EXPECT_NEAR(c.b, b, 8) << x << "," << y;
    }

    GLTestContext m_gl{kWidth, kHeight};
    TempDir m_folder;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    RecordingWorld m_world;
};

TEST_F(ScreenshotTest, theFrontBufferIsWrittenTopRowFirstAsAJpegOfTheCanvasSize)
{
    GLint alignment = 0;
    GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    ASSERT_TRUE(TakeScreenshot("Screenshot/shot.jpg"));
    GLActiveTable.glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the pack alignment is given back";
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"message Succeed in taking screenshot! 2 0"}));
    auto image = Decode("Screenshot/shot.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), static_cast<RHXu32>(kWidth));
    EXPECT_EQ(image->getHeight(), static_cast<RHXu32>(kHeight));
    ExpectColour(*image, 10, 1, 255, 0, 0);
    ExpectColour(*image, kWidth - 3, 1, 255, 0, 0);
    ExpectColour(*image, 10, kHeight - 2, 40, 120, 200);
    ExpectColour(*image, kWidth - 3, kHeight - 2, 40, 120, 200);
}

struct KeyCase
{
    const char* key;
    bool taken;
};

TEST_F(ScreenshotTest, makeScreenshotTakesOneNamedAfterTheLocalTimeOnlyForATrueKey)
{
    char name[kScreenshotNameSize];
    FormatScreenshotName(m_world.m_time, name, sizeof name);
    EXPECT_STREQ(name, "Screenshot/ZEV_2010-03-05_14-07-09.jpg");
    const KeyCase cases[] = {{"0", false}, {"false", false}, {"", false}, {"1", true}, {"TRUE", true}, {"true", true}};
    for (const KeyCase& c : cases)
    {
        m_world.m_log.clear();
        std::remove(m_folder.Path(name).c_str());
        MakeScreenshot(c.key);
        EXPECT_EQ(!m_folder.ReadFile(name).empty(), c.taken) << c.key;
        EXPECT_EQ(m_world.m_log.size(), c.taken ? 1u : 0u) << c.key;
    }
    // A second picture in the same second replaces the first.
    MakeScreenshot("1");
    EXPECT_NE(Decode(name), nullptr);
}

TEST_F(ScreenshotTest, aMissingFolderOrARefusedPathPostsTheFailureAndLeavesNoFile)
{
    const char* paths[] = {"ScreenShotsGone/shot.jpg", "Screenshot/missing/shot.jpg", "../shot.jpg", "/tmp/zev-shot.jpg"};
    for (const char* path : paths)
    {
        m_world.m_log.clear();
        EXPECT_FALSE(TakeScreenshot(path)) << path;
        EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"message Failed in taking screenshot! 2 0"})) << path;
    }
    EXPECT_TRUE(m_folder.ReadFile("Screenshot/missing/shot.jpg").empty());
    EXPECT_TRUE(m_folder.ReadFile("ScreenShotsGone/shot.jpg").empty());

    // Without a canvas there is nothing to take.
    m_world.m_canvasWidth = 0;
    EXPECT_FALSE(TakeScreenshot("Screenshot/shot.jpg"));
    EXPECT_TRUE(m_folder.ReadFile("Screenshot/shot.jpg").empty());
}

TEST_F(ScreenshotTest, aTooTallImageFailsItsWriteAndTheHalfWrittenFileIsRemoved)
{
    // The JPEG writer takes heights below 4096 only.
    m_world.m_canvasWidth = 4;
    m_world.m_canvasHeight = 4096;
    EXPECT_FALSE(TakeScreenshot("Screenshot/tall.jpg"));
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"message Failed in taking screenshot! 2 0"}));
    EXPECT_TRUE(m_folder.ReadFile("Screenshot/tall.jpg").empty());
    EXPECT_FALSE(std::ifstream(m_folder.Path("Screenshot/tall.jpg")).good()) << "no empty file either";
}

TEST_F(ScreenshotTest, thePanoramaTurnsTheCameraByMinusZeroAndPlusThreeQuartersOfTheFieldOfView)
{
    ControlProbe camera;
    CameraConnectionDouble connection;
    connection.m_control = &camera;
    connection.m_fov = 60.0f;
    connection.m_transform.Identity();
    connection.m_transform.SetColumn(3, {5.0f, 6.0f, 7.0f});
    m_world.m_connection = &connection;
    std::vector<RHXu32> appliedAtFrame;
    m_world.m_onFrame = [&] { appliedAtFrame.push_back(static_cast<RHXu32>(camera.m_applied.size())); };

    PanoramaScreenShot("Screenshot/pano");
    ASSERT_EQ(camera.m_applied.size(), 3u);
    EXPECT_EQ(appliedAtFrame, (std::vector<RHXu32>{1, 2, 3})) << "each frame is drawn after its turn";
    const RHXf32 step = 60.0f * 3.14159265f / 180.0f * 0.75f;
    for (int shot = 0; shot < 3; ++shot)
    {
        CEulerF turn;
        turn.Set(0.0f, 0.0f, static_cast<RHXf32>(shot - 1) * step);
        CMatrixF rotation;
        turn.ToMatrix(&rotation);
        CMatrixF expected;
        expected.SetProduct(connection.m_transform, rotation);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(camera.m_applied[static_cast<std::size_t>(shot)].m[i], expected.m[i], 1e-5f)
                << "shot " << shot << " element " << i;
        EXPECT_NE(Decode("Screenshot/pano-" + std::to_string(shot) + ".jpg"), nullptr) << shot;
    }
    // Shot 0 looks to the other side of shot 2; both keep the position.
    EXPECT_NEAR(camera.m_applied[0].m[1], -camera.m_applied[2].m[1], 1e-5f);
    EXPECT_EQ(camera.GetTransform().GetColumn(3).x, 5.0f) << "the camera keeps the last shot's transform";
}

TEST_F(ScreenshotTest, aPanoramaOutsideTheWriteFoldersStopsAtItsFirstShot)
{
    ControlProbe camera;
    CameraConnectionDouble connection;
    connection.m_control = &camera;
    m_world.m_connection = &connection;
    PanoramaScreenShot("../pano");
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"frame"}));
    EXPECT_FALSE(std::ifstream(m_folder.Path("../pano-0.jpg")).good());

    // Without a camera query nothing happens at all.
    m_world.m_log.clear();
    m_world.m_connection = nullptr;
    PanoramaScreenShot("Screenshot/pano");
    EXPECT_TRUE(m_world.m_log.empty());
}
} // namespace
