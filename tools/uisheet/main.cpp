// uisheet: draws the interface skins of the sample content from their descriptions and writes them
// as RGBA PNG files, either as a piece sheet that the control profiles cut into pieces or as one
// plain image.
//
//   uisheet DESCRIPTION OUTPUT.png
//
// A description is a text of lines; "#" starts a comment. Colours are hexadecimal RRGGBB or
// RRGGBBAA.
//   separator COLOUR             the separator colour of a sheet (pixel 0, 0); before any band
//   band                         starts a row of pieces below the ones before it
//   piece W H TOP BOTTOM [EDGE] [mark KIND COLOUR]
//                                a piece of W x H pixels, shaded from TOP to BOTTOM, with a
//                                one-pixel outline in EDGE; KIND is cross, tick, dash or box
//   plain W H TOP BOTTOM [EDGE]  the whole file is one image with no separators
// Pieces of a band sit left to right with a separator column between them; bands are separated by
// a separator row. A band's first piece must be its tallest, because the cutter measures the band
// down that piece's left column.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{

struct Colour
{
    unsigned char r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

enum class Mark
{
    None,
    Cross,
    Tick,
    Dash,
    Box
};

struct Piece
{
    int width = 0, height = 0;
    Colour top, bottom, edge, markColour;
    bool hasEdge = false;
    Mark mark = Mark::None;
};

struct Sheet
{
    bool plain = false;
    bool hasSeparator = false;
    Colour separator;
    std::vector<std::vector<Piece>> bands;
};

bool ParseColour(const std::string& text, Colour& colour)
{
    if (text.size() != 6 && text.size() != 8)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    if (text.size() == 6)
    {
        colour.r = static_cast<unsigned char>(value >> 16);
        colour.g = static_cast<unsigned char>(value >> 8);
        colour.b = static_cast<unsigned char>(value);
        colour.a = 255;
    }
    else
    {
        colour.r = static_cast<unsigned char>(value >> 24);
        colour.g = static_cast<unsigned char>(value >> 16);
        colour.b = static_cast<unsigned char>(value >> 8);
        colour.a = static_cast<unsigned char>(value);
    }
    return true;
}

bool ParseSize(const std::string& text, int& size)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < 1 || value > 1024)
        return false;
    size = static_cast<int>(value);
    return true;
}

// Reads "W H TOP BOTTOM [EDGE] [mark KIND COLOUR]" from the words after the keyword.
bool ParsePiece(const std::vector<std::string>& words, Piece& piece, std::string& error)
{
    if (words.size() < 5 || !ParseSize(words[1], piece.width) || !ParseSize(words[2], piece.height) ||
        !ParseColour(words[3], piece.top) || !ParseColour(words[4], piece.bottom))
    {
        error = "expected: W H TOP BOTTOM [EDGE] [mark KIND COLOUR]";
        return false;
    }
    size_t i = 5;
    if (i < words.size() && words[i] != "mark")
    {
        if (!ParseColour(words[i], piece.edge))
        {
            error = "bad edge colour '" + words[i] + "'";
            return false;
        }
        piece.hasEdge = true;
        ++i;
    }
    if (i < words.size())
    {
        if (i + 3 != words.size() || !ParseColour(words[i + 2], piece.markColour))
        {
            error = "expected: mark KIND COLOUR";
            return false;
        }
        const std::string& kind = words[i + 1];
        if (kind == "cross")
            piece.mark = Mark::Cross;
        else if (kind == "tick")
            piece.mark = Mark::Tick;
        else if (kind == "dash")
            piece.mark = Mark::Dash;
        else if (kind == "box")
            piece.mark = Mark::Box;
        else
        {
            error = "unknown mark '" + kind + "'";
            return false;
        }
    }
    return true;
}

bool ReadSheet(const char* path, Sheet& sheet)
{
    std::ifstream in(path);
    if (!in)
    {
        std::fprintf(stderr, "uisheet: cannot read %s\n", path);
        return false;
    }
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%s:%d: %s\n", path, number, why.c_str());
        return false;
    };
    while (std::getline(in, line))
    {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> list;
        for (std::string word; words >> word;)
            list.push_back(word);
        if (list.empty())
            continue;
        if (sheet.plain)
            return fail("a plain image has nothing after its line");
        const std::string& keyword = list[0];
        if (keyword == "separator")
        {
            if (list.size() != 2 || !ParseColour(list[1], sheet.separator))
                return fail("expected: separator COLOUR");
            if (!sheet.bands.empty())
                return fail("the separator comes before the first band");
            sheet.hasSeparator = true;
        }
        else if (keyword == "band")
        {
            if (list.size() != 1)
                return fail("band takes nothing");
            if (!sheet.hasSeparator)
                return fail("a sheet names its separator colour first");
            sheet.bands.emplace_back();
        }
        else if (keyword == "piece" || keyword == "plain")
        {
            Piece piece;
            std::string error;
            if (!ParsePiece(list, piece, error))
                return fail(error);
            if (keyword == "plain")
            {
                if (sheet.hasSeparator || !sheet.bands.empty())
                    return fail("a plain image is the only line of its description");
                sheet.plain = true;
                sheet.bands.push_back({piece});
                continue;
            }
            if (sheet.bands.empty())
                return fail("a piece belongs to a band");
            // The cutter tells pieces from the separator by colour; a piece in that colour would
            // be cut short or lost.
            if (piece.top == sheet.separator || piece.bottom == sheet.separator ||
                (piece.hasEdge && piece.edge == sheet.separator) ||
                (piece.mark != Mark::None && piece.markColour == sheet.separator))
                return fail("a piece may not use the separator colour");
            std::vector<Piece>& band = sheet.bands.back();
            if (!band.empty() && piece.height > band.front().height)
                return fail("a band's first piece must be its tallest");
            band.push_back(piece);
        }
        else
            return fail("unknown keyword '" + keyword + "'");
    }
    if (sheet.bands.empty() || sheet.bands.back().empty())
    {
        number = 0;
        return fail("no pieces");
    }
    return true;
}

unsigned char Mix(unsigned char a, unsigned char b, int step, int steps)
{
    if (steps <= 1)
        return a;
    return static_cast<unsigned char>((a * (steps - 1 - step) + b * step + (steps - 1) / 2) / (steps - 1));
}

// Whether pixel (x, y) of a w x h piece belongs to its mark, drawn inside a margin of a quarter of
// the smaller side. Lines are about one and a half pixels thick.
bool InMark(Mark mark, int x, int y, int w, int h)
{
    const int inset = std::max(2, std::min(w, h) / 4);
    const int iw = w - 2 * inset, ih = h - 2 * inset;
    if (iw < 2 || ih < 2 || x < inset || y < inset || x >= w - inset || y >= h - inset)
        return false;
    // The position inside the mark's box, 0 to 1 on both axes.
    const double u = double(x - inset) / (iw - 1), v = double(y - inset) / (ih - 1);
    const double pixel = 1.5 / std::max(iw - 1, ih - 1);
    auto nearLine = [&](double u0, double v0, double u1, double v1) {
        const double du = u1 - u0, dv = v1 - v0;
        const double t = std::clamp(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv), 0.0, 1.0);
        const double eu = u0 + t * du - u, ev = v0 + t * dv - v;
        return eu * eu + ev * ev <= pixel * pixel;
    };
    switch (mark)
    {
    case Mark::Cross:
        return nearLine(0, 0, 1, 1) || nearLine(1, 0, 0, 1);
    case Mark::Tick:
        return nearLine(0, 0.55, 0.35, 1) || nearLine(0.35, 1, 1, 0);
    case Mark::Dash:
        return nearLine(0, 0.5, 1, 0.5);
    case Mark::Box:
        return nearLine(0, 0, 1, 0) || nearLine(0, 0.15, 1, 0.15) || nearLine(0, 0, 0, 1) || nearLine(1, 0, 1, 1) ||
               nearLine(0, 1, 1, 1);
    case Mark::None:
        break;
    }
    return false;
}

void Put(CGraphicImage& image, int x, int y, const Colour& c)
{
    RHXu8* p = image.getAddress(static_cast<RHXu32>(x), static_cast<RHXu32>(y));
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void DrawPiece(CGraphicImage& image, const Piece& piece, int left, int top)
{
    for (int y = 0; y < piece.height; ++y)
    {
        Colour row;
        row.r = Mix(piece.top.r, piece.bottom.r, y, piece.height);
        row.g = Mix(piece.top.g, piece.bottom.g, y, piece.height);
        row.b = Mix(piece.top.b, piece.bottom.b, y, piece.height);
        row.a = Mix(piece.top.a, piece.bottom.a, y, piece.height);
        for (int x = 0; x < piece.width; ++x)
        {
            const bool edge = piece.hasEdge && (x == 0 || y == 0 || x == piece.width - 1 || y == piece.height - 1);
            if (edge)
                Put(image, left + x, top + y, piece.edge);
            else if (piece.mark != Mark::None && InMark(piece.mark, x, y, piece.width, piece.height))
                Put(image, left + x, top + y, piece.markColour);
            else
                Put(image, left + x, top + y, row);
        }
    }
}

bool Write(const Sheet& sheet, const char* path)
{
    int width = 0, height = 0;
    if (sheet.plain)
    {
        width = sheet.bands[0][0].width;
        height = sheet.bands[0][0].height;
    }
    else
    {
        // A separator line on every side of every piece.
        height = 1;
        for (const std::vector<Piece>& band : sheet.bands)
        {
            int bandWidth = 1;
            for (const Piece& piece : band)
                bandWidth += piece.width + 1;
            width = std::max(width, bandWidth);
            height += band.front().height + 1;
        }
    }
    CGraphicImage image(static_cast<RHXu32>(width), static_cast<RHXu32>(height), false, RGBA);
    if (sheet.plain)
        DrawPiece(image, sheet.bands[0][0], 0, 0);
    else
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Put(image, x, y, sheet.separator);
        int top = 1;
        for (const std::vector<Piece>& band : sheet.bands)
        {
            int left = 1;
            for (const Piece& piece : band)
            {
                DrawPiece(image, piece, left, top);
                left += piece.width + 1;
            }
            top += band.front().height + 1;
        }
    }
    CFileStream file;
    if (!file.Open(path, CFileStream::ModeWrite) || !image.writePNG(file))
    {
        std::fprintf(stderr, "uisheet: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: uisheet DESCRIPTION OUTPUT.png\n");
        return 2;
    }
    Sheet sheet;
    if (!ReadSheet(argv[1], sheet))
        return 1;
    return Write(sheet, argv[2]) ? 0 : 1;
}
