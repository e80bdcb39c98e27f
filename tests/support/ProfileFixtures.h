// Fixtures of the control profile tests: profile bitmaps cut into pieces by a separator grid, and
// the script text that declares "style_default".
#pragma once

#include <string>
#include <vector>

#include "Graphics/GrafX/GraphicImage.h"
#include "Math/Color.h"
#include "Math/Point.h"

// The pieces of a profile bitmap, band by band from the top, left to right within a band. A band is
// as tall as its tallest piece; the separator colour fills the room below shorter pieces. A
// separator line runs above every band, after every piece and under the last band; with framed set
// one also runs down the left edge, else the first piece of each band starts at column 0.
struct ProfileBitmapLayout
{
    std::vector<std::vector<CPoint2I>> bands; // piece sizes (width, height)
    CColorI separator{255, 0, 0, 255};
    bool framed = true;

    // count pieces of one size, perBand to a band (the last band takes what is left).
    static ProfileBitmapLayout Uniform(int count, int perBand, int width, int height);
    int PieceCount() const;
    // The rectangle piece i covers in the bitmap, in the cut's numbering.
    void PieceRect(int index, int& x, int& y, int& width, int& height) const;
};

// A colour of its own for each piece, never the default separator (red).
CColorI ProfilePieceColor(int index);

// An RGBA image of the layout, every piece filled with its ProfilePieceColor. The caller owns it.
CGraphicImage* MakeProfileBitmap(const ProfileBitmapLayout& layout);
// Writes the layout's image as a PNG file; false when it cannot be written.
bool WriteProfileBitmap(const std::string& path, const ProfileBitmapLayout& layout);
// Writes an image of one colour (no piece at all) as a PNG file.
bool WriteSolidBitmap(const std::string& path, int width, int height, const CColorI& color);

// Script text declaring the profile "style_default": border 0, thickness 1, font face "Pinned"
// size 12, font colour 10 20 30 255, fill colour 200 200 200 255, justify center, FillAsTile on.
const char* DefaultProfileScript();
