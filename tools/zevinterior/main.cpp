// zevinterior: writes a ".dif" interior resource from its text description of rooms and doors.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/FileStream.h"
#include "InteriorDescription.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevinterior DESCRIPTION OUTPUT.dif\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "zevinterior: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    CInteriorContent content;
    std::string error;
    if (!CInteriorDescription::Parse(text.str(), content, error))
    {
        std::fprintf(stderr, "zevinterior: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Written beside the output and renamed, so a reader never sees half a file.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    bool written = false;
    {
        CFileStream stream;
        written = stream.Open(temporary.c_str(), CFileStream::ModeWrite) &&
                  CInteriorDescription::Write(stream, content, error);
    }
    if (!written || std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "zevinterior: cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
