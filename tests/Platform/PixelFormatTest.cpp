// The choice of a window's GL configuration over listed configurations, and the display's own list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "MesaAllocations.h"
#include "Platform/Display.h"
#include "Platform/PixelFormat.h"

namespace
{

using Platform::PixelFormatConfig;
using Platform::PixelFormatRequest;

PixelFormatConfig Config(RHXi32 colour, RHXi32 depth, RHXi32 stencil, bool software = false)
{
    PixelFormatConfig c;
    c.colorBits = colour;
    c.depthBits = depth;
    c.stencilBits = stencil;
    c.software = software;
    return c;
}

TEST(PixelFormat, theRequestAsksForWhatItIsGiven)
{
    const PixelFormatRequest request = Platform::FillPixelFormatRequest(16, 16, 0, true);
    EXPECT_EQ(request.colorBits, 16);
    EXPECT_EQ(request.depthBits, 16);
    EXPECT_EQ(request.stencilBits, 0);
    EXPECT_TRUE(request.stereo);
}

TEST(PixelFormat, preferenceOverListedConfigurations)
{
    PixelFormatConfig notRgba = Config(32, 24, 8);
    notRgba.rgba = false;
    PixelFormatConfig single = Config(32, 24, 8);
    single.doubleBuffer = false;
    PixelFormatConfig stereo = Config(32, 16, 0);
    stereo.stereo = true;
    const struct
    {
        const char* what;
        std::vector<PixelFormatConfig> configs;
        PixelFormatRequest request;
        int chosen;
    } cases[] = {
        {"exact depth beats larger", {Config(32, 32, 8), Config(32, 24, 8)}, {32, 24, 8}, 2},
        {"larger depth beats smaller", {Config(32, 16, 8), Config(32, 32, 8)}, {32, 24, 8}, 2},
        {"a smaller later one does not", {Config(32, 32, 8), Config(32, 16, 8)}, {32, 24, 8}, 1},
        {"colour decides first", {Config(16, 24, 8), Config(32, 16, 0)}, {32, 24, 8}, 2},
        {"a matched colour decides nothing: depth does", {Config(32, 16, 8), Config(24, 24, 8)}, {32, 24, 8}, 2},
        {"stencil only when requested: exact 0 wins", {Config(32, 24, 8), Config(32, 24, 0)}, {32, 24, 0}, 2},
        {"stencil only when requested: larger does not", {Config(32, 24, 4), Config(32, 24, 8)}, {32, 24, 0}, 1},
        {"stencil requested: larger wins", {Config(32, 24, 0), Config(32, 24, 16)}, {32, 24, 8}, 2},
        {"software accepted when alone", {Config(32, 24, 8, true)}, {32, 24, 8}, 1},
        {"hardware preferred over exact software", {Config(32, 24, 8, true), Config(16, 16, 0)}, {32, 24, 8}, 2},
        {"not RGBA or single-buffered skipped", {notRgba, single, Config(16, 16, 0)}, {32, 24, 8}, 3},
        {"stereo only where asked", {Config(32, 24, 8), stereo}, {32, 16, 0, true}, 2},
        {"nothing fits", {notRgba}, {32, 24, 8}, 0},
        {"no list", {}, {32, 24, 8}, 0},
    };
    for (const auto& c : cases)
    {
        PixelFormatRequest request = c.request;
        EXPECT_EQ(Platform::SelectPixelFormat(c.configs, request), c.chosen) << c.what;
        if (c.chosen > 0)
        {
            const PixelFormatConfig& chosen = c.configs[c.chosen - 1];
            EXPECT_EQ(request.colorBits, chosen.colorBits) << c.what;
            EXPECT_EQ(request.depthBits, chosen.depthBits) << c.what;
            EXPECT_EQ(request.stencilBits, chosen.stencilBits) << c.what;
        }
        else
        {
            EXPECT_EQ(request.colorBits, c.request.colorBits) << c.what;
            EXPECT_EQ(request.depthBits, c.request.depthBits) << c.what;
        }
    }
}

TEST(PixelFormat, theOffscreenDisplayListsItsConfigurations)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "runs on the offscreen driver";
    ScopedMesaAllocations mesa;
    ASSERT_TRUE(Platform::GetDisplay().Open());
    std::vector<PixelFormatConfig> configs;
    ASSERT_TRUE(Platform::ListPixelFormats(configs));
    EXPECT_FALSE(configs.empty());
    PixelFormatRequest request = Platform::FillPixelFormatRequest(32, 24, 8, false);
    EXPECT_GT(Platform::SelectPixelFormat(request), 0) << "Mesa's software configurations are accepted";
    EXPECT_GE(request.depthBits, 16);
}

} // namespace
