// Cutting a font from a grey bitmap sheet of 20 x 11 cells.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Common/Memory.h"
#include "Common/StringUtil.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"

namespace
{

constexpr const char* kDirectoryVariable = "$GUI::BitmapFontDirectory";
constexpr const char* kOptimizeVariable = "$Gui::BitmapFontOptimize";
constexpr RHXu8 kEmptyPixel = 255;
// An imported glyph's advance leaves this much room after its ink.
constexpr RHXi32 kImportSpacing = 2;
constexpr RHXu32 kPathSize = 1024;

// Script booleans: "true" in any case or a non-zero number; an unset variable keeps the default.
bool ReadBoolVariable(const char* name, bool fallback)
{
    const char* text = Con::readVariable(name);
    if (!text || !*text)
        return fallback;
    return strcasecmp(text, "true") == 0 || std::atof(text) != 0.0;
}

} // namespace

CGraphicFont* CGraphicFont::importBitmapFont(const char* face, RHXi32 size)
{
    const char* directory = Con::readVariable(kDirectoryVariable);
    if (!directory || !*directory)
    {
        Con::error("Error creating font: bitmap font path variable '%s' not set!", kDirectoryVariable);
        return nullptr;
    }
    if (!face || !gResourceManager)
        return nullptr;
    char path[kPathSize];
    FormatString(path, sizeof path, "%s/%s_%i.png", directory, face, size);
    CResourceRef ref(gResourceManager->Load(path));
    CGraphicImage* image = ref.Get<CGraphicImage>();
    if (!image)
        return nullptr;
    const RHXu32 width = image->getWidth();
    const RHXu32 height = image->getHeight();
    if (width % kBitmapColumns != 0 || height % kBitmapRows != 0)
        Con::warn("Warning on creating font: bitmap '%s (%i)' sizes do not fit the 'x mod %i = 0' and 'y mod %i = 0' "
                  "sheme",
                  face, size, kBitmapColumns, kBitmapRows);
    if (image->getFormat() != Alpha)
    {
        Con::error("Error creating font: bitmap '%s (%i)' is not graycolored format", face, size);
        return nullptr;
    }
    const RHXu32 cellWidth = width / kBitmapColumns;
    const RHXu32 cellHeight = height / kBitmapRows;
    // A cell must fit on a sheet, and an empty one would give no font at all.
    if (cellWidth == 0 || cellHeight == 0 || cellWidth > kMaxBitmapCell || cellHeight > kMaxBitmapCell)
    {
        Con::error("Error creating font: bitmap '%s (%i)' cells of %ux%u do not fit a font sheet", face, size,
                   cellWidth, cellHeight);
        return nullptr;
    }
    const bool optimize = ReadBoolVariable(kOptimizeVariable, true);
    auto* font = new CGraphicFont();
    for (RHXu32 row = 0; row < kBitmapRows; ++row)
        for (RHXu32 column = 0; column < kBitmapColumns; ++column)
        {
            const RHXu32 left = column * cellWidth;
            const RHXu32 top = row * cellHeight;
            RHXu32 first = 0, last = cellWidth - 1;
            if (optimize)
            {
                bool ink = false;
                for (RHXu32 x = 0; x < cellWidth; ++x)
                    for (RHXu32 y = 0; y < cellHeight; ++y)
                        if (*image->getAddress(left + x, top + y) != kEmptyPixel)
                        {
                            first = ink ? first : x;
                            last = x;
                            ink = true;
                            break;
                        }
                if (!ink)
                    first = 0, last = cellWidth - 1;
            }
            CGraphicFontGlyph glyph{};
            glyph.width = static_cast<RHXu16>(last - first + 1);
            glyph.height = static_cast<RHXu16>(cellHeight);
            glyph.advance = static_cast<RHXi16>(glyph.width + kImportSpacing);
            glyph.coverage = static_cast<RHXu8*>(MEM_ALLOC(RHXu32(glyph.width) * glyph.height));
            // Black ink is full coverage, white none, grey in between.
            for (RHXu32 y = 0; y < cellHeight; ++y)
                for (RHXu32 x = 0; x < glyph.width; ++x)
                    glyph.coverage[y * glyph.width + x] =
                        static_cast<RHXu8>(kEmptyPixel - *image->getAddress(left + first + x, top + y));
            font->addGlyph(kBitmapFirstCode + row * kBitmapColumns + column, glyph);
        }
    ref.Release();
    font->pack(cellHeight, 0);
    return font;
}
