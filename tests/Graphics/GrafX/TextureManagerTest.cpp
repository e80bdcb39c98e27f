// The texture manager on Mesa: file search, cache keys, padding, detail skipping, filters by
// preset, upload formats, and a context destroyed and re-created with every texture restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GraphicsQuality.h"
#include "Graphics/GrafX/TextureManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{

// An image of the size whose bytes are a pattern of their position, so copies can be checked.
CGraphicImage* Pattern(RHXu32 width, RHXu32 height, RHXu32 format = RGB)
{
    auto* image = new CGraphicImage(width, height, false, format);
    for (RHXu32 i = 0; i < image->getByteSize(); ++i)
        image->getBits()[i] = RHXu8(i * 7 + 3);
    return image;
}

GLint LevelParameter(GLuint texture, GLint level, GLenum parameter)
{
    GLint value = 0;
    GLActiveTable.glBindTexture(GL_TEXTURE_2D, texture);
    GLActiveTable.glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
    return value;
}

GLint TexParameter(GLuint texture, GLenum parameter)
{
    GLint value = 0;
    GLActiveTable.glBindTexture(GL_TEXTURE_2D, texture);
    GLActiveTable.glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Level 0 of a texture as RGBA bytes.
std::vector<RHXu8> ReadTexture(GLuint texture)
{
    const GLint w = LevelParameter(texture, 0, GL_TEXTURE_WIDTH);
    const GLint h = LevelParameter(texture, 0, GL_TEXTURE_HEIGHT);
    std::vector<RHXu8> pixels(std::size_t(w) * h * 4);
    GLActiveTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLActiveTable.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Bytes PngOf(CGraphicImage* image)
{
    std::unique_ptr<CGraphicImage> owned(image);
    return WriteWith([&](CStream& s) { return owned->writePNG(s); });
}

struct EventLog
{
    std::vector<std::pair<RHXu32, void*>> events;
    static void Record(RHXu32 code, void* user)
    {
        static_cast<EventLog*>(user)->events.push_back({code, user});
    }
};

class TextureFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterBitmapLoaders(*gResourceManager);
        GraphicsQuality::resetSettings();
        gGLConfig = GLConfigVars{};
        CTextureManager::init();
        GLLogClear();
    }
    void TearDown() override
    {
        CTextureManager::destroy();
        GraphicsQuality::resetSettings();
        gGLConfig = GLConfigVars{};
        m_env.reset();
    }
    // Writes the files (paths below the folder "a") and makes "a" the one mod folder.
    void Install(const std::vector<std::pair<std::string, Bytes>>& files)
    {
        std::filesystem::create_directories(m_dir.Path("a"));
        for (const auto& [path, bytes] : files)
            m_dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
        Rescan();
    }
    void Rescan()
    {
        ClearFilePathCache();
        const char* names[] = {"a"};
        gResourceManager->SetModPaths(1, names);
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

class TextureManagerTest : public TextureFiles
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        TextureFiles::SetUp();
    }
    GLTestContext m_gl{64, 64};
};

TEST_F(TextureManagerTest, searchWalksUpOneDirectoryAtATimeButNotToTheTop)
{
    struct Case
    {
        const char* file;
        const char* request;
        bool found;
    } cases[] = {
        {"a/b/stone.png", "a/b/c/stone", true},     // one level up
        {"a/rock.png", "a/b/c/rock", false},        // the walk stops with fewer than two "/" left
        {"a/b/c/d/sand.png", "a/b/c/d/sand", true}, // in place
        {"a/b/c/d/sand.png", "a/b/c/d/sand.png", true},
        {"a/b/c/mud.png", "a/b/c/d/e/mud", true}, // two levels up
        {"a/b/c/d/clay.png", "a/b/c/clay", false},  // never down
    };
    std::vector<std::pair<std::string, Bytes>> files;
    for (const Case& c : cases)
        files.push_back({c.file, PngOf(Pattern(4, 4))});
    Install(files);
    for (const Case& c : cases)
    {
        std::unique_ptr<CGraphicImage> image(CTextureManager::loadBitmapFile(c.request));
        EXPECT_EQ(image != nullptr, c.found) << c.file << " for " << c.request;
    }
}

TEST_F(TextureManagerTest, searchTriesJpgBeforePngAndDbmOnlyByItsExtension)
{
    CGraphicImage* rgba = Pattern(4, 4, RGBA);
    Bytes dbm = WriteWith([&](CStream& s) { return rgba->writeDBM(s); });
    Install({{"a/t/x/stone.png", PngOf(rgba)},
             {"a/t/x/stone.jpg", WriteWith([](CStream& s) { return std::unique_ptr<CGraphicImage>(Pattern(4, 4))->writeJPEG(s); })},
             {"a/t/x/rock.dbm", dbm}});
    std::unique_ptr<CGraphicImage> stone(CTextureManager::loadBitmapFile("a/t/x/stone"));
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getFormat(), RGB); // the JPEG
    EXPECT_EQ(CTextureManager::loadBitmapFile("a/t/x/rock"), nullptr);
    std::unique_ptr<CGraphicImage> rock(CTextureManager::loadBitmapFile("a/t/x/rock.dbm"));
    EXPECT_NE(rock, nullptr);
}

TEST_F(TextureManagerTest, cacheKeysAreNameIgnoringCaseTypeAndClamp)
{
    Install({{"a/ui/x/button.png", PngOf(Pattern(8, 8))}});
    CTextureRef one("a/ui/x/button", TextureInterface, true);
    CTextureRef sameOtherCase("A/UI/X/BUTTON", TextureInterface, true);
    CTextureRef otherClamp("a/ui/x/button", TextureInterface, false);
    CTextureRef otherType("a/ui/x/button", TextureKeepBitmap, true);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(one.getEntry(), sameOtherCase.getEntry());
    EXPECT_NE(one.getEntry(), otherClamp.getEntry());
    EXPECT_NE(one.getEntry(), otherType.getEntry());
    EXPECT_EQ(one->refCount, 2);
    EXPECT_EQ(CTextureManager::entryCount(), 3u);
    EXPECT_TRUE(GLActiveTable.glIsTexture(one.getGLName()));
    EXPECT_EQ(TexParameter(one.getGLName(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TexParameter(otherClamp.getGLName(), GL_TEXTURE_WRAP_S), GL_REPEAT);

    CTextureRef missing("a/ui/x/nothing", TextureInterface, true);
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.getGLName(), 0u);
}

TEST_F(TextureManagerTest, releasingTheLastHandleFreesTheEntryAndTheNextLoadReadsTheFileAgain)
{
    Install({{"a/ui/x/icon.png", PngOf(Pattern(8, 8))}});
    GLuint name;
    {
        CTextureRef ref("a/ui/x/icon", TextureInterface, false);
        CTextureRef copy = ref;
        name = ref.getGLName();
        EXPECT_EQ(ref->refCount, 2);
    }
    EXPECT_EQ(CTextureManager::entryCount(), 0u);
    EXPECT_FALSE(GLActiveTable.glIsTexture(name));
    std::filesystem::remove(m_dir.Path("a/ui/x/icon.png"));
    CTextureRef again("a/ui/x/icon", TextureInterface, false);
    EXPECT_TRUE(again.isNull());
}

TEST_F(TextureManagerTest, aBitmapOfOtherSidesIsPaddedToPowersOfTwoWithWhite)
{
    CGraphicImage* bitmap = Pattern(300, 200);
    std::vector<RHXu8> source(bitmap->getBits(), bitmap->getBits() + bitmap->getByteSize());
    CTextureRef ref("padded", bitmap, TextureInterface, true);
    ASSERT_FALSE(ref.isNull());
    EXPECT_EQ(ref->paddedWidth, 512u);
    EXPECT_EQ(ref->paddedHeight, 256u);
    EXPECT_EQ(ref->bitmapWidth, 300u);
    EXPECT_EQ(ref->bitmapHeight, 200u);
    EXPECT_EQ(ref->bitmap, nullptr); // type 0 drops it
    EXPECT_EQ(LevelParameter(ref.getGLName(), 0, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(LevelParameter(ref.getGLName(), 0, GL_TEXTURE_HEIGHT), 256);
    const std::vector<RHXu8> texels = ReadTexture(ref.getGLName());
    auto texel = [&](int x, int y, int c) { return texels[(std::size_t(y) * 512 + x) * 4 + c]; };
    for (int y : {0, 1, 199})
        for (int x : {0, 150, 299})
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(texel(x, y, c), source[(std::size_t(y) * 300 + x) * 3 + c]) << x << "," << y;
    for (auto [x, y] : {std::pair{300, 0}, {511, 199}, {0, 200}, {511, 255}})
        EXPECT_EQ(texel(x, y, 0) & texel(x, y, 1) & texel(x, y, 2), 0xFF) << x << "," << y;
}

struct DetailCase
{
    RHXu32 type;
    RHXu32 side;
    RHXi32 detailA, detailB, detailC;
    RHXu32 uploadSide;
    RHXi32 reducedSide; // 0: no reduced texture
};

class TextureDetail : public TextureManagerTest, public ::testing::WithParamInterface<DetailCase>
{
};

TEST_P(TextureDetail, skipsTopLevelsByItsGroupsSettingAndMakesTheReducedTexture)
{
    const DetailCase& c = GetParam();
    GraphicsQuality::setTextureDetailA(c.detailA);
    GraphicsQuality::setTextureDetailB(c.detailB);
    GraphicsQuality::setTextureDetailC(c.detailC);
    CTextureRef ref("detail", Pattern(c.side, c.side), c.type, false);
    ASSERT_FALSE(ref.isNull());
    EXPECT_EQ(ref->uploadWidth, c.uploadSide);
    EXPECT_EQ(ref->uploadHeight, c.uploadSide);
    EXPECT_EQ(LevelParameter(ref->glName, 0, GL_TEXTURE_WIDTH), GLint(c.uploadSide));
    EXPECT_EQ(ref->reducedGLName != 0, c.reducedSide != 0);
    if (c.reducedSide)
    {
        EXPECT_EQ(LevelParameter(ref->reducedGLName, 0, GL_TEXTURE_WIDTH), c.reducedSide);
        EXPECT_EQ(TexParameter(ref->reducedGLName, GL_TEXTURE_MAX_LEVEL), [&] {
            int levels = 0;
            for (int s = c.reducedSide; s >= 1; s >>= 1)
                ++levels;
            return levels - 1;
        }());
        UseReducedTexture = true;
        EXPECT_EQ(ref.getGLName(), ref->reducedGLName);
        UseReducedTexture = false;
    }
    EXPECT_EQ(ref.getGLName(), ref->glName);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TextureDetail,
    ::testing::Values(DetailCase{TextureWorld, 256, 2, 0, 0, 64, 4},      // 64x64 down; reduced 4x4 down
                      DetailCase{TextureWorld, 16, 5, 0, 0, 1, 0},        // capped at level count - 1
                      DetailCase{TextureDetailB, 64, 0, 1, 0, 32, 0},     // group B, no reduced texture
                      DetailCase{TextureDetailC, 64, 5, 0, 1, 32, 2},     // group C, reduced
                      DetailCase{TextureInterface, 64, 5, 5, 5, 64, 0},   // never skipped
                      DetailCase{TextureTerrain, 64, 5, 5, 5, 64, 0},     // never skipped
                      DetailCase{TextureClearedBorder, 64, 1, 0, 0, 32, 0}));

TEST_F(TextureManagerTest, presetsSetTheFilterOfNewMipmappedTextures)
{
    bool decals = true;
    GraphicsQuality::setDecalSwitch(&decals);
    const char* lowest[] = {"SetGraphicsQuality", "lOWEST"};
    ASSERT_TRUE(SetGraphicsQuality(2, lowest));
    EXPECT_FALSE(decals);
    EXPECT_EQ(GraphicsQuality::getTextureDetailA(), 5);
    EXPECT_EQ(GraphicsQuality::getTextureDetailC(), 5);
    CTextureRef low("low", Pattern(64, 64), TextureWorld, false);
    EXPECT_EQ(TexParameter(low.getGLName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(low->uploadWidth, 2u);

    const char* highest[] = {"SetGraphicsQuality", "Highest"};
    ASSERT_TRUE(SetGraphicsQuality(2, highest));
    EXPECT_TRUE(decals);
    EXPECT_EQ(GraphicsQuality::getCompressionHint(), GLenum(GL_NICEST));
    CTextureRef high("high", Pattern(64, 64), TextureWorld, false);
    EXPECT_EQ(TexParameter(high.getGLName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(TexParameter(high.getGLName(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(high->uploadWidth, 64u);
    if (gGLExtensionFlags.hasAnisotropicFilter)
    {
        GLfloat anisotropy = 0;
        GLActiveTable.glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        // max x 1 + 1, as far as the driver keeps values above its maximum
        EXPECT_GE(anisotropy, gGLExtensionFlags.maxAnisotropy);
    }
    // The level-0-only types and single-level bitmaps stay linear.
    CTextureRef ui("ui", Pattern(64, 64), TextureInterface, false);
    EXPECT_EQ(TexParameter(ui.getGLName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // Terrain types 8 and 9 are always trilinear.
    const char* medium[] = {"SetGraphicsQuality", "no such level"};
    ASSERT_TRUE(SetGraphicsQuality(2, medium));
    EXPECT_EQ(GraphicsQuality::getTextureDetailA(), 0);
    EXPECT_FALSE(GraphicsQuality::getTrilinear());
    CTextureRef terrain("terrain", Pattern(64, 64), TextureTerrainHalved, false);
    EXPECT_EQ(TexParameter(terrain.getGLName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    // Nearest filtering on request.
    terrain.setFilterNearest();
    EXPECT_EQ(TexParameter(terrain.getGLName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    const char* wrongCount[] = {"SetGraphicsQuality"};
    EXPECT_FALSE(SetGraphicsQuality(1, wrongCount));
    GraphicsQuality::setDecalSwitch(nullptr);
}

TEST(GraphicsQualitySettings, clampToTheirRanges)
{
    EXPECT_EQ(GraphicsQuality::setTextureDetailA(9), 5);
    EXPECT_EQ(GraphicsQuality::setTextureDetailA(-2), 0);
    EXPECT_EQ(GraphicsQuality::setTextureDetailB(3), 3);
    EXPECT_EQ(GraphicsQuality::setAnisotropy(2.5f), 1.0f);
    EXPECT_EQ(GraphicsQuality::setAnisotropy(-1.0f), 0.0f);
    EXPECT_EQ(GraphicsQuality::parseLevel("HIGH"), GraphicsQuality::High);
    EXPECT_EQ(GraphicsQuality::parseLevel("low"), GraphicsQuality::Low);
    EXPECT_EQ(GraphicsQuality::parseLevel(""), GraphicsQuality::Medium);
    GraphicsQuality::resetSettings();
}

TEST_F(TextureManagerTest, uploadFormatsFollowThePixelFormatAndTheForced16BitSetting)
{
    CTextureRef rgba("rgba", Pattern(8, 8, RGBA), TextureInterface, false);
    EXPECT_EQ(LevelParameter(rgba.getGLName(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    gGLConfig.force16BitTexture = true;
    CTextureRef rgba16("rgba16", Pattern(8, 8, RGBA), TextureInterface, false);
    EXPECT_EQ(LevelParameter(rgba16.getGLName(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA4);
    CTextureRef rgb16("rgb16", Pattern(8, 8, RGB), TextureInterface, false);
    EXPECT_EQ(LevelParameter(rgb16.getGLName(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB5);
    gGLConfig.force16BitTexture = false;
    CTextureRef intensity("intensity", Pattern(8, 8, Intensity), TextureInterface, false);
    ASSERT_NE(intensity.getGLName(), 0u);
    EXPECT_EQ(LevelParameter(intensity.getGLName(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_INTENSITY);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureManagerTest, aPalettisedBitmapIsExpandedWhereTheDriverHasNoPalettedTextures)
{
    if (GraphicsQuality::palettedTexturesUsable())
        GTEST_SKIP() << "this driver takes paletted textures";
    auto* bitmap = new CGraphicImage(4, 4, false, Palettised);
    auto* palette = new CGraphicPalette();
    for (RHXu32 i = 0; i < 256; ++i)
    {
        RHXu8* e = palette->getEntry(i);
        e[0] = RHXu8(i), e[1] = RHXu8(255 - i), e[2] = 40, e[3] = 128;
    }
    palette->m_kind = 1;
    bitmap->setPalette(palette);
    for (RHXu32 i = 0; i < 16; ++i)
        bitmap->getBits()[i] = RHXu8(i * 16);
    CTextureRef ref("paletted", bitmap, TextureInterface, false);
    ASSERT_NE(ref.getGLName(), 0u);
    EXPECT_EQ(LevelParameter(ref.getGLName(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    const std::vector<RHXu8> texels = ReadTexture(ref.getGLName());
    EXPECT_EQ(texels[5 * 4 + 0], 80);
    EXPECT_EQ(texels[5 * 4 + 1], 175);
    EXPECT_EQ(texels[5 * 4 + 2], 40);
    EXPECT_EQ(texels[5 * 4 + 3], 128);
}

TEST_F(TextureManagerTest, terrainTypesHalveAndInvertLevelZeroFirst)
{
    auto* bitmap = new CGraphicImage(1, 1, false, RGB);
    bitmap->getBits()[0] = 200, bitmap->getBits()[1] = 10, bitmap->getBits()[2] = 255;
    CTextureRef inverted("inv", bitmap, TextureInvertedHalved, false);
    const std::vector<RHXu8> texels = ReadTexture(inverted.getGLName());
    EXPECT_EQ(texels[0], (255 - 200) >> 1);
    EXPECT_EQ(texels[1], (255 - 10) >> 1);
    EXPECT_EQ(texels[2], 0);
}

TEST_F(TextureManagerTest, shutdownDropsGLTexturesAndBitmapsFirstThenTheEntries)
{
    CTextureRef kept("kept", Pattern(8, 8), TextureKeepBitmap, false);
    CTextureRef world("world", Pattern(64, 64), TextureWorld, false);
    const GLuint names[] = {kept.getGLName(), world->glName, world->reducedGLName};
    CTextureManager::releaseAll();
    EXPECT_EQ(CTextureManager::entryCount(), 2u);
    EXPECT_EQ(kept->bitmap, nullptr);
    EXPECT_EQ(kept.getGLName(), 0u);
    EXPECT_EQ(world->reducedGLName, 0u);
    for (GLuint name : names)
        EXPECT_FALSE(GLActiveTable.glIsTexture(name));
    kept.release();
    world.release();
    CTextureManager::destroy();
    EXPECT_EQ(CTextureManager::entryCount(), 0u);
    EXPECT_EQ(CTextureManager::firstEntry(), nullptr);
    CTextureManager::init();
}

TEST_F(TextureManagerTest, namesLongerThanTheSearchBufferAreRefused)
{
    const std::string longName(CTextureManager::kSearchBufferSize, 'x');
    EXPECT_EQ(CTextureManager::loadTexture(longName.c_str(), TextureInterface, false), nullptr);
    EXPECT_EQ(CTextureManager::loadBitmapFile(longName.c_str()), nullptr);
    EXPECT_GE(GLLogLineCount(), 1);
}

// A window whose GL context can be destroyed and made again, as a screen-mode switch does.
class ReplaceableContext
{
  public:
    ReplaceableContext()
    {
        Platform::CDisplay& display = Platform::GetDisplay();
        if (!display.Open() || !bindGLFunctions("opengl32", "glu32"))
            return;
        m_window = display.CreateWindow("textures", 64, 64, Platform::WindowStyle::Hidden, {32, 24, 8});
        Recreate();
    }
    ~ReplaceableContext()
    {
        Destroy();
        Platform::GetDisplay().DestroyWindow(m_window);
        unbindGLFunctions();
    }
    void Destroy()
    {
        Platform::CDisplay& display = Platform::GetDisplay();
        if (!m_context)
            return;
        display.MakeCurrent(nullptr, nullptr);
        display.DeleteGLContext(m_context);
        m_context = nullptr;
    }
    bool Recreate()
    {
        Platform::CDisplay& display = Platform::GetDisplay();
        if (!m_window)
            return false;
        m_context = display.CreateGLContext(m_window);
        if (!m_context || !display.MakeCurrent(m_window, m_context))
            return false;
        initGLExtensions();
        return true;
    }
    bool Ok() const { return m_context != nullptr; }

  private:
    ScopedMesaAllocations m_mesa;
    Platform::WindowHandle m_window = nullptr;
    Platform::GLContextHandle m_context = nullptr;
};

class TextureContextChange : public TextureFiles
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        TextureFiles::SetUp();
    }
    ReplaceableContext m_gl;
};

TEST_F(TextureContextChange, aNewContextGetsEveryTextureBackAndSubscribersAreTold)
{
    Install({{"a/w/x/keep.png", PngOf(Pattern(16, 16))},
             {"a/w/x/world.png", PngOf(Pattern(64, 64))},
             {"a/w/x/gone.png", PngOf(Pattern(8, 8))},
             {"a/w/x/big.png", PngOf(Pattern(300, 260))}});
    CTextureRef keep("a/w/x/keep", TextureKeepBitmap, false);
    CTextureRef world("a/w/x/world", TextureWorld, true);
    CTextureRef gone("a/w/x/gone", TextureInterface, false);
    CTextureEntry* canvas = CTextureManager::registerTexture("canvas", Pattern(32, 32, RGBA), false);
    CTextureRef registered;
    registered.set("canvas", TextureRegistered, false);
    ASSERT_FALSE(keep.isNull());
    ASSERT_FALSE(world.isNull());
    ASSERT_FALSE(gone.isNull());
    ASSERT_EQ(registered.getEntry(), canvas);
    // Type 3 through createTexture is a registration too: the bitmap stays for the restore.
    CTextureRef viaCreate("canvas2", Pattern(8, 8, RGBA), TextureRegistered, false);
    ASSERT_NE(viaCreate->bitmap, nullptr);
    CChunkedTexture* chunk = CTextureManager::loadChunkedTexture("a/w/x/big");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->columns, 2u);
    EXPECT_EQ(chunk->rows, 2u);
    EXPECT_EQ(chunk->getTile(1, 1)->getEntry()->bitmapWidth, 44u);
    EXPECT_EQ(chunk->getTile(1, 1)->getEntry()->bitmapHeight, 4u);

    // A texture its owner uploads (type 2): the owner drops and remakes it on the events.
    CTextureRef lightMap("lm", Pattern(8, 8), TextureOwnerUpload, false);
    EXPECT_EQ(lightMap.getGLName(), 0u);
    ASSERT_TRUE(CTextureManager::createGLTexture(lightMap->bitmap, false, 0, TextureOwnerUpload, lightMap.getEntry()));
    EXPECT_NE(lightMap.getGLName(), 0u);

    EventLog log;
    const RHXu32 key = CTextureManager::registerEventCallback(&EventLog::Record, &log);
    const CGraphicImage* keptBefore = keep->bitmap;
    ASSERT_NE(keptBefore, nullptr);
    const std::vector<RHXu8> worldBefore = ReadTexture(world.getGLName());
    const std::vector<RHXu8> canvasBefore = ReadTexture(registered.getGLName());
    const std::vector<RHXu8> tileBefore = ReadTexture(chunk->getTile(1, 0)->getGLName());

    CTextureManager::zombify();
    EXPECT_TRUE(CTextureManager::isZombified());
    EXPECT_EQ(keep.getGLName(), 0u);
    EXPECT_EQ(world->glName, 0u);
    EXPECT_EQ(canvas->glName, 0u);
    EXPECT_NE(lightMap.getGLName(), 0u);
    EXPECT_EQ(chunk->tiles, nullptr);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, RHXu32(TextureEventZombify));
    EXPECT_EQ(log.events[0].second, &log);
    lightMap->glName = 0; // what the owner does on event 0

    m_gl.Destroy();
    std::filesystem::remove(m_dir.Path("a/w/x/gone.png"));
    ASSERT_TRUE(m_gl.Recreate());
    CTextureManager::resurrect();

    EXPECT_FALSE(CTextureManager::isZombified());
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].first, RHXu32(TextureEventResurrect));
    for (const CTextureRef* ref : {&keep, &world, &registered, &viaCreate})
        EXPECT_TRUE(GLActiveTable.glIsTexture(ref->getGLName()));
    EXPECT_TRUE(GLActiveTable.glIsTexture(world->reducedGLName));
    EXPECT_EQ(ReadTexture(world.getGLName()), worldBefore);
    EXPECT_EQ(ReadTexture(registered.getGLName()), canvasBefore);
    EXPECT_EQ(TexParameter(world.getGLName(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    // The kept bitmap is a new one read from the file.
    ASSERT_NE(keep->bitmap, nullptr);
    EXPECT_EQ(keep->bitmap->getWidth(), 16u);
    ASSERT_NE(chunk->tiles, nullptr);
    EXPECT_EQ(ReadTexture(chunk->getTile(1, 0)->getGLName()), tileBefore);
    // The file that went away leaves its texture empty, with a line on the console.
    EXPECT_EQ(gone.getGLName(), 0u);
    EXPECT_FALSE(gone.isNull());
    bool reported = false;
    for (int i = 0; i < GLLogLineCount(); ++i)
        reported |= std::string(GLLogLine(i)).find("a/w/x/gone") != std::string::npos;
    EXPECT_TRUE(reported);

    // Unregistered subscribers hear nothing more; flushTextureCache runs both steps.
    CTextureManager::unregisterEventCallback(key);
    flushTextureCache();
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_TRUE(GLActiveTable.glIsTexture(world.getGLName()));
    clearTextureHolds("anything");
    EXPECT_TRUE(GLActiveTable.glIsTexture(world.getGLName()));
}

TEST_F(TextureContextChange, nothingIsMadeWhileTheApplicationIsInactive)
{
    CTextureManager::setApplicationActiveSource([] { return false; });
    CTextureRef ref("inactive", Pattern(8, 8), TextureInterface, false);
    EXPECT_FALSE(ref.isNull());
    EXPECT_EQ(ref.getGLName(), 0u);
    CTextureManager::setApplicationActiveSource(nullptr);
}

} // namespace
