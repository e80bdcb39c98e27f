// Draws the program's cursor images, ids 103 to 115, as 32 x 32 RGBA PNG files: an outlined
// arrow whose fill colour and corner mark tell the cursor modes apart (the animated ids 104, 105,
// 111 and 112 are drawn as their first frame).
// Usage: cursorimages <output folder>   (the sample content keeps them in content/Data/Cursor/Resources)
#include <cstdio>
#include <string>

#include "Common/FileStream.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
constexpr int kSize = 32;

struct Look
{
    unsigned id;
    unsigned char r, g, b; // fill of the arrow
    int mark;              // 0 none, 1 ring, 2 cross, 3 dot
};

const Look kLooks[] = {
    {103, 240, 240, 240, 0}, {104, 250, 210, 60, 3},  {105, 120, 200, 250, 3}, {106, 250, 90, 60, 2},
    {107, 120, 230, 120, 1}, {108, 230, 160, 60, 1},  {109, 200, 120, 230, 1}, {110, 250, 240, 120, 0},
    {111, 90, 160, 250, 3},  {112, 250, 120, 180, 3}, {113, 160, 160, 160, 2}, {114, 250, 60, 60, 1},
    {115, 60, 200, 200, 2},
};

// The arrow: the triangle below the diagonal of the top-left 20 x 20, plus a short stem.
bool InArrow(int x, int y)
{
    if (x >= 0 && y >= 0 && x <= y && y < 20 && x < 14)
        return true;
    return x >= 6 + (y - 14) / 2 && x <= 9 + (y - 14) / 2 && y >= 14 && y < 26;
}

bool InMark(int mark, int x, int y)
{
    const int dx = x - 24, dy = y - 24;
    switch (mark)
    {
    case 1:
        return dx * dx + dy * dy <= 36 && dx * dx + dy * dy >= 16;
    case 2:
        return (dx == dy || dx == -dy) && dx >= -5 && dx <= 5;
    case 3:
        return dx * dx + dy * dy <= 9;
    default:
        return false;
    }
}

bool Draw(const Look& look, const std::string& folder)
{
    CGraphicImage image(kSize, kSize, false, RGBA);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            RHXu8* p = image.getAddress(RHXu32(x), RHXu32(y));
            p[0] = p[1] = p[2] = p[3] = 0;
            const bool inside = InArrow(x, y);
            const bool edge =
                !inside && (InArrow(x - 1, y) || InArrow(x + 1, y) || InArrow(x, y - 1) || InArrow(x, y + 1));
            if (inside)
            {
                p[0] = look.r;
                p[1] = look.g;
                p[2] = look.b;
                p[3] = 255;
            }
            else if (edge || InMark(look.mark, x, y))
                p[3] = 255; // black outline and mark
        }
    const std::string path = folder + "/" + std::to_string(look.id) + ".png";
    CFileStream file;
    if (!file.Open(path.c_str(), CFileStream::ModeWrite) || !image.writePNG(file))
    {
        std::fprintf(stderr, "cursorimages: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cursorimages <output folder>\n");
        return 2;
    }
    for (const Look& look : kLooks)
        if (!Draw(look, argv[1]))
            return 1;
    return 0;
}
