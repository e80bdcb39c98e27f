// zevshape: writes a ".dts" shape from its text description, or a checkered PNG texture for one.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/FileStream.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ConsoleOutput.h"
#include "ShapeDescription.h"

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: zevshape DESCRIPTION OUTPUT.dts\n"
                         "       zevshape --checker OUTPUT.png SIZE CELLS RRGGBB RRGGBB\n");
    return 2;
}

// Writes through a file beside the output and renames it, so a reader never sees half a file.
template <typename WriteFunction> bool WriteAtomically(const std::string& path, WriteFunction write)
{
    const std::string temporary = path + ".tmp";
    {
        CFileStream stream;
        if (!stream.Open(temporary.c_str(), CFileStream::ModeWrite) || !write(stream))
        {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool ParseColour(const std::string& text, CColorI& colour)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (text.size() != 6 || *end != 0)
        return false;
    colour = {RHXu8(value >> 16), RHXu8(value >> 8), RHXu8(value), 255};
    return true;
}

int WriteChecker(int argc, char** argv)
{
    if (argc != 7)
        return Usage();
    const int side = std::atoi(argv[3]);
    const int cells = std::atoi(argv[4]);
    CColorI colours[2];
    if (side < 1 || side > 1024 || cells < 1 || cells > side || !ParseColour(argv[5], colours[0]) ||
        !ParseColour(argv[6], colours[1]))
        return Usage();
    CGraphicImage image{RHXu32(side), RHXu32(side), false, RGB};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setColor(RHXu32(x), RHXu32(y), colours[(x * cells / side + y * cells / side) % 2]);
    if (!WriteAtomically(argv[2], [&](CStream& stream) { return image.writePNG(stream); }))
    {
        std::fprintf(stderr, "zevshape: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The loader's warning says why a written file does not read back.
    Con::setTraceMode(1);
    Con::addConsumer([](RHXi32, const char* text) { std::fprintf(stderr, "%s\n", text); });
    if (argc >= 2 && std::string(argv[1]) == "--checker")
        return WriteChecker(argc, argv);
    if (argc != 3)
        return Usage();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "zevshape: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    CActorGeometry shape;
    std::string error;
    if (!CShapeDescription::Compile(text.str(), shape, error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WriteAtomically(argv[2], [&](CStream& stream) { return shape.Write(stream); }))
    {
        std::fprintf(stderr, "zevshape: cannot write %s\n", argv[2]);
        return 1;
    }
    // What was written must load: read it back through the loader's checks.
    CFileStream check;
    CActorGeometry loaded;
    if (!check.Open(argv[2], CFileStream::ModeRead) || !loaded.Read(check))
    {
        std::fprintf(stderr, "zevshape: %s does not read back\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
