// Feeds arbitrary bytes to the bitmap-font import as a font sheet: either the bytes of the PNG file
// itself, or a grey (or colour) image of the size the first bytes give, filled with the rest. A font
// it cuts must have every glyph inside its sheets.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

namespace
{
bool gOptimize = true;

const char* ReadVariable(const char* name)
{
    if (std::strcmp(name, "$GUI::BitmapFontDirectory") == 0)
        return "Data/bm";
    if (std::strcmp(name, "$Gui::BitmapFontOptimize") == 0)
        return gOptimize ? "true" : "false";
    return "";
}

void WriteFile(const char* path, const void* bytes, std::size_t size)
{
    if (FILE* f = std::fopen(path, "wb"))
    {
        if (size)
            std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }
}
} // namespace

// Input: a mode byte; mode bit 0 set: the rest is the PNG file. Otherwise a byte of width and a
// byte of height (pixels, times 4 with mode bit 1), then the pixels repeated over the image.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        char name[] = "/tmp/zevfuzz-bmfont-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories("Data/bm");
        CStringTable::Create();
        Con::setVariableReader(ReadVariable);
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    gOptimize = (mode & 4) == 0;
    if (mode & 1)
        WriteFile("Data/bm/Fuzz_8.png", data + 1, size - 1);
    else
    {
        if (size < 3)
            return 0;
        const RHXu32 scale = (mode & 2) ? 4 : 1;
        const RHXu32 width = (data[1] + 1u) * scale, height = (data[2] + 1u) * scale;
        CGraphicImage image(width, height, false, (mode & 8) ? RGB : Alpha);
        std::uint8_t* bits = image.getBits();
        const std::size_t pixels = size - 3;
        for (RHXu32 i = 0; i < image.getByteSize(); ++i)
            bits[i] = pixels ? data[3 + i % pixels] : 0;
        std::vector<char> buffer(image.getByteSize() * 2 + 4096);
        CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
        if (!image.writePNG(out))
            return 0;
        WriteFile("Data/bm/Fuzz_8.png", buffer.data(), out.GetPosition());
    }
    CreateResourceManager();
    RegisterBitmapLoaders(*gResourceManager);
    const char* modPaths[] = {"Data"};
    gResourceManager->SetModPaths(1, modPaths);
    {
        std::unique_ptr<CGraphicFont> font(CGraphicFont::importBitmapFont("Fuzz", 8));
        if (font)
        {
            for (RHXu32 code = 0; code < CGraphicFont::kTableSize; ++code)
            {
                const RHXi32 index = font->getGlyphIndex(code);
                if (index != CGraphicFont::kNoGlyph && (index < 0 || RHXu32(index) >= font->getGlyphCount()))
                    std::abort();
            }
            for (RHXu32 i = 0; i < font->getGlyphCount(); ++i)
            {
                const CGraphicFontGlyph& g = font->getGlyphAt(i);
                if (!g.width || !g.height)
                    continue;
                const CGraphicImage* sheet = font->getSheetImage(g.sheet);
                if (!sheet || RHXu32(g.x) + g.width > sheet->getWidth() || RHXu32(g.y) + g.height > sheet->getHeight())
                    std::abort();
            }
        }
    }
    DestroyResourceManager();
    return 0;
}
