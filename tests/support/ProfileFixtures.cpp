// Fixtures of the control profile tests: generated profile bitmaps and the default profile script.
#include "ProfileFixtures.h"

#include <algorithm>
#include <memory>

#include "Common/FileStream.h"

ProfileBitmapLayout ProfileBitmapLayout::Uniform(int count, int perBand, int width, int height)
{
    ProfileBitmapLayout layout;
    for (int i = 0; i < count; ++i)
    {
        if (i % perBand == 0)
            layout.bands.emplace_back();
        layout.bands.back().push_back({width, height});
    }
    return layout;
}

int ProfileBitmapLayout::PieceCount() const
{
    int count = 0;
    for (const auto& band : bands)
        count += static_cast<int>(band.size());
    return count;
}

namespace
{
int BandHeight(const std::vector<CPoint2I>& band)
{
    int height = 0;
    for (const CPoint2I& p : band)
        height = std::max(height, p.y);
    return height;
}

int BandWidth(const std::vector<CPoint2I>& band, bool framed)
{
    int width = framed ? 1 : 0;
    for (const CPoint2I& p : band)
        width += p.x + 1;
    return width;
}
} // namespace

void ProfileBitmapLayout::PieceRect(int index, int& x, int& y, int& width, int& height) const
{
    int top = 1;
    for (const auto& band : bands)
    {
        int left = framed ? 1 : 0;
        for (const CPoint2I& p : band)
        {
            if (index-- == 0)
            {
                x = left;
                y = top;
                width = p.x;
                height = p.y;
                return;
            }
            left += p.x + 1;
        }
        top += BandHeight(band) + 1;
    }
    x = y = width = height = 0;
}

CColorI ProfilePieceColor(int index)
{
    return CColorI{static_cast<RHXu8>(index * 4 % 200), static_cast<RHXu8>(255 - index), static_cast<RHXu8>(40 + index),
                   255};
}

CGraphicImage* MakeProfileBitmap(const ProfileBitmapLayout& layout)
{
    int width = 1, height = 1;
    for (const auto& band : layout.bands)
    {
        width = std::max(width, BandWidth(band, layout.framed));
        height += BandHeight(band) + 1;
    }
    auto* image = new CGraphicImage(static_cast<RHXu32>(width), static_cast<RHXu32>(height), false, RGBA);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setColor(static_cast<RHXu32>(x), static_cast<RHXu32>(y), layout.separator);
    for (int i = 0; i < layout.PieceCount(); ++i)
    {
        int px, py, pw, ph;
        layout.PieceRect(i, px, py, pw, ph);
        for (int y = py; y < py + ph; ++y)
            for (int x = px; x < px + pw; ++x)
                image->setColor(static_cast<RHXu32>(x), static_cast<RHXu32>(y), ProfilePieceColor(i));
    }
    return image;
}

namespace
{
bool WriteImage(const std::string& path, const CGraphicImage& image)
{
    CFileStream file;
    return file.Open(path.c_str(), 1) && image.writePNG(file);
}
} // namespace

bool WriteProfileBitmap(const std::string& path, const ProfileBitmapLayout& layout)
{
    std::unique_ptr<CGraphicImage> image(MakeProfileBitmap(layout));
    return WriteImage(path, *image);
}

bool WriteSolidBitmap(const std::string& path, int width, int height, const CColorI& color)
{
    CGraphicImage image(static_cast<RHXu32>(width), static_cast<RHXu32>(height), false, RGBA);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setColor(static_cast<RHXu32>(x), static_cast<RHXu32>(y), color);
    return WriteImage(path, image);
}

const char* DefaultProfileScript()
{
    return "new CUIStyle(style_default) {\n"
           "   border = 0;\n"
           "   borderThickness = 1;\n"
           "   fontType = \"Pinned\";\n"
           "   fontSize = 12;\n"
           "   fontColor = \"10 20 30 255\";\n"
           "   fillColor = \"200 200 200 255\";\n"
           "   justify = \"center\";\n"
           "   FillAsTile = true;\n"
           "};\n";
}
