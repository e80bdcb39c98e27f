// zevtable: writes a game-object data table from a tab-separated text file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "TableWriter.h"

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: zevtable KIND INPUT.tsv OUTPUT\n  KIND:");
        for (const std::string& kind : TableWriter::Kinds())
            std::fprintf(stderr, " %s", kind.c_str());
        std::fprintf(stderr, "\n  INPUT: one record per line, fields separated by tabs; '#' lines are comments.\n");
        return 2;
    }
    std::ifstream input(argv[2], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "zevtable: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream text;
    text << input.rdbuf();
    std::vector<unsigned char> bytes;
    std::string error;
    if (!TableWriter::Write(argv[1], TableWriter::ParseRows(text.str()), bytes, error))
    {
        std::fprintf(stderr, "zevtable: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "zevtable: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
