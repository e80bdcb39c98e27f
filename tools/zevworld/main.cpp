// zevworld: writes a client object list file from its text description.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "WorldDescription.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevworld DESCRIPTION OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "zevworld: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Texture names of the grass are interned.
    CStringTable::Create();
    struct TableGuard
    {
        ~TableGuard() { CStringTable::Destroy(); }
    } tableGuard;
    CWorldContent content;
    std::string error;
    if (!CWorldDescription::Parse(text.str(), content, error))
    {
        std::fprintf(stderr, "zevworld: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Written beside the output and renamed, so a reader never sees half a file.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    bool written = false;
    {
        CFileStream stream;
        written = stream.Open(temporary.c_str(), CFileStream::ModeWrite) && CWorldDescription::Write(stream, content);
    }
    if (!written || std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "zevworld: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
