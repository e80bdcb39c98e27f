// Tests of the bitmap resource loaders and the palette file by path, through a real resource manager
// over a temporary install folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ConsoleOutput.h"
#include "ConsoleCapture.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{
class BitmapLoaders : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterBitmapLoaders(*gResourceManager);
        m_console = std::make_unique<ConsoleCapture>();
    }
    void TearDown() override
    {
        m_console.reset();
        m_env.reset();
    }
    void WriteFile(const std::string& name, const Bytes& bytes)
    {
        m_dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    void Scan()
    {
        const char* names[] = {"Client", "Config", "Data", "ScreenShot", "Log", "Packs"};
        for (const char* name : names)
            std::filesystem::create_directories(m_dir.Path(name));
        gResourceManager->SetModPaths(6, names);
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    std::unique_ptr<ConsoleCapture> m_console;
};

CGraphicImage Sample(RHXu32 format)
{
    CGraphicImage image(4, 2, false, format);
    for (RHXu32 k = 0; k < image.getByteSize(); ++k)
        image.getBits()[k] = RHXu8(40 + k * 3);
    if (format == Palettised)
        image.setPalette(new CGraphicPalette());
    return image;
}

TEST_F(BitmapLoaders, shouldRegisterTheSixExtensions)
{
    EXPECT_EQ(gResourceManager->FindLoader("a.jpg"), &CreateBitmapJPEG);
    EXPECT_EQ(gResourceManager->FindLoader("a.PNG"), &CreateBitmapPNG);
    EXPECT_EQ(gResourceManager->FindLoader("a.gif"), &CreateBitmapGIF);
    EXPECT_EQ(gResourceManager->FindLoader("a.dbm"), &CreateBitmapDBM);
    EXPECT_EQ(gResourceManager->FindLoader("a.bmp"), &CreateBitmapBMP);
    EXPECT_EQ(gResourceManager->FindLoader("a.bm8"), &CreateBitmapBM8);
    EXPECT_EQ(gResourceManager->FindLoader("a.tga"), nullptr);
}

TEST_F(BitmapLoaders, shouldBuildImagesOfEveryFormatByExtension)
{
    struct
    {
        const char* path;
        RHXu32 format;
        Bytes file;
    } files[] = {
        {"Data/a.png", RGBA, WriteWith([](CStream& s) { return Sample(RGBA).writePNG(s); })},
        {"Data/a.jpg", RGB, WriteWith([](CStream& s) { return Sample(RGB).writeJPEG(s); })},
        {"Data/a.dbm", RGB5551, WriteWith([](CStream& s) {
             CGraphicImage image = Sample(RGB);
             image.convertFormat(RGB5551);
             return image.writeDBM(s);
         })},
        {"Data/a.bmp", RGB, WriteWith([](CStream& s) { return Sample(RGB).writeBMP(s); })},
        {"Data/a.bm8", Palettised, WriteWith([](CStream& s) { return Sample(Palettised).writeBM8(s); })},
        // A 1x1 GIF: screen, two-colour map, image of index 1.
        {"Data/a.gif", RGB,
         ByteWriter()
             .text("GIF89a")
             .u16(1)
             .u16(1)
             .u8(0x80)
             .u8(0)
             .u8(0)
             .raw({0, 0, 0, 9, 8, 7})
             .u8(0x2C)
             .u16(0)
             .u16(0)
             .u16(1)
             .u16(1)
             .u8(0)
             .raw({2, 2, 0x4C, 0x01, 0})
             .u8(0x3B)
             .bytes},
    };
    for (const auto& f : files)
        WriteFile(f.path, f.file);
    Scan();
    for (const auto& f : files)
    {
        std::unique_ptr<CVFileBase> instance(gResourceManager->CreateInstance(f.path));
        auto* image = dynamic_cast<CGraphicImage*>(instance.get());
        ASSERT_NE(image, nullptr) << f.path;
        EXPECT_EQ(image->getFormat(), f.format) << f.path;
        EXPECT_EQ(image->getWidth(), f.format == RGB && std::string(f.path) == "Data/a.gif" ? 1u : 4u) << f.path;
    }
    std::unique_ptr<CVFileBase> gif(gResourceManager->CreateInstance("data/A.GIF"));
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(Bytes(static_cast<CGraphicImage*>(gif.get())->getBits(), static_cast<CGraphicImage*>(gif.get())->getBits() + 3),
              Bytes({9, 8, 7}));
}

TEST_F(BitmapLoaders, shouldFailADamagedPngWithItsPathLoggedAndTheFileKept)
{
    Bytes file = WriteWith([](CStream& s) { return Sample(RGB).writePNG(s); });
    file[file.size() - 16] ^= 0xFF; // damage the image data chunk
    WriteFile("Data/Broken.png", file);
    Scan();
    EXPECT_EQ(gResourceManager->CreateInstance("Data/Broken.png"), nullptr);
    EXPECT_EQ(gResourceManager->Load("Data/Broken.png"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path("Data/Broken.png")));
    ASSERT_FALSE(m_console->Lines().empty());
    EXPECT_NE(m_console->Lines().back().find("System failed to identify document Data/Broken.png"), std::string::npos)
        << m_console->Lines().back();
}

TEST_F(BitmapLoaders, shouldSaveAndLoadAPaletteFileByPath)
{
    Scan();
    CGraphicPalette palette;
    for (RHXu32 i = 0; i < 256; ++i)
        for (RHXu32 c = 0; c < 4; ++c)
            palette.getEntry(i)[c] = RHXu8(i + c);
    ASSERT_TRUE(palette.save("Data/Colours.pal"));
    EXPECT_EQ(m_dir.ReadFile("Data/Colours.pal").size(), 8u + 0x410);
    CGraphicPalette read;
    ASSERT_TRUE(read.load("data/colours.pal"));
    EXPECT_EQ(read.getEntry(200)[0], 200);
    EXPECT_EQ(read.getEntry(200)[2], 202);
    EXPECT_EQ(read.getEntry(200)[3], 0);
    EXPECT_FALSE(read.load("Data/Missing.pal"));
    // Writes are limited to the program's own folders.
    EXPECT_FALSE(palette.save("../outside.pal"));
}
} // namespace
