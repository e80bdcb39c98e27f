// fontbuilder: writes the ".fnt" cache file of a face at a size, as the client loads it.
//
//   fontbuilder [--face-file FILE[:INDEX]] [--weight W] FACE SIZE [OUTPUT]
//
// FACE is given in the terminal's UTF-8 and used in GBK, as the data names faces. SIZE is snapped
// as the client snaps it (10 .. 34, even). OUTPUT defaults to "FACE_SIZE.fnt" with the snapped size,
// the name the client acquires. --face-file renders from that file instead of asking fontconfig
// (for fonts made reproducibly); its face also draws the characters the face lacks.
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Common/FileStream.h"
#include "Common/StringUtil.h"
#include "Graphics/GrafX/FontFaces.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"

namespace
{

constexpr int kNormalWeight = 400;

void PrintLine(RHXi32, const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

int Usage()
{
    std::fprintf(stderr, "usage: fontbuilder [--face-file FILE[:INDEX]] [--weight W] FACE SIZE [OUTPUT]\n");
    return 2;
}

// UTF-8 to GBK; empty when the text has characters GBK lacks.
std::string ToGbk(const std::string& utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        return {};
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string faceFile;
    int weight = kNormalWeight;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg)
    {
        if (std::strcmp(argv[arg], "--face-file") == 0 && arg + 1 < argc)
            faceFile = argv[++arg];
        else if (std::strcmp(argv[arg], "--weight") == 0 && arg + 1 < argc)
            weight = std::atoi(argv[++arg]);
        else
            return Usage();
    }
    if (argc - arg < 2 || argc - arg > 3)
        return Usage();
    const std::string face = ToGbk(argv[arg]);
    const int size = CGraphicFont::snapSize(std::atoi(argv[arg + 1]));
    if (face.empty())
    {
        std::fprintf(stderr, "fontbuilder: the face name has characters GBK cannot hold\n");
        return 1;
    }
    std::string output = argc - arg == 3 ? argv[arg + 2] : face + "_" + std::to_string(size) + ".fnt";

    Con::setTraceMode(2);
    Con::addConsumer(PrintLine);
    if (!faceFile.empty())
    {
        FontFaces::FaceFile file;
        const std::size_t colon = faceFile.rfind(':');
        file.path = faceFile.substr(0, colon);
        file.index = colon == std::string::npos ? 0 : std::atoi(faceFile.c_str() + colon + 1);
        FontFaces::PinFace(face.c_str(), file);
        FontFaces::PinFallback(file);
    }
    std::unique_ptr<CGraphicFont> font(CGraphicFont::buildFromGDI(face.c_str(), size, weight));
    FontFaces::Shutdown();
    if (!font)
        return 1;
    CFileStream out;
    if (!out.Open(output.c_str(), CFileStream::ModeWrite) || !font->write(out))
    {
        std::fprintf(stderr, "fontbuilder: cannot write %s\n", output.c_str());
        return 1;
    }
    out.Close();
    std::printf("%s: height %u, baseline %u, %u glyphs on %u sheets\n", output.c_str(), font->getHeight(),
                font->getBaseline(), font->getGlyphCount(), font->getSheetCount());
    return 0;
}
