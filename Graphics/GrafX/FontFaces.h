// System font faces for building fonts: face names of the data mapped to fontconfig, opened with FreeType.
#pragma once

#include <string>

#include "Common/Types.h"

namespace FontFaces
{

// A font file and the face inside it (a collection file holds several).
struct FaceFile
{
    std::string path;
    RHXi32 index = 0;
};

// The files a face name is rendered from: its own face, and the CJK face that draws the two-byte
// characters the first one lacks. Either may be the same file.
struct FaceFiles
{
    FaceFile primary;
    FaceFile fallback;
};

// The fontconfig family the data's face name stands for: the Chinese face names (GBK) and their
// English names become the CJK family; any other name is asked for as it is (fontconfig's own
// aliases map the Windows Latin faces). The result is UTF-8.
std::string MapFaceName(const char* face);

// Finds the files of a face at a weight (100 .. 900, 400 normal). False when fontconfig finds
// nothing at all for it.
bool FindFaceFiles(const char* face, RHXi32 weight, FaceFiles& out);

// Pins a face name (GBK, compared without regard to ASCII case) to a file, bypassing fontconfig;
// tests pin theirs for stable metrics. A pinned fallback is used for every face.
void PinFace(const char* face, const FaceFile& file);
void PinFallback(const FaceFile& file);
void ClearPins();

// Frees fontconfig's configuration and caches; the program's shutdown calls it. A later lookup
// loads them again.
void Shutdown();

} // namespace FontFaces
