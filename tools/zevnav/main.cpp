// zevnav: writes a navigation map (".afp") from a text list of way points and links.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "NavMapWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevnav SOURCE.nav OUTPUT.afp\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::fprintf(stderr, "zevnav: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    NavWriter::Graph graph;
    std::string error;
    if (!NavWriter::Parse(text.str(), graph, error))
    {
        std::fprintf(stderr, "zevnav: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const auto bytes = NavWriter::Write(graph.points, NavWriter::ComputeTables(graph));
    // Written beside the output and renamed, so a reader never sees half a file.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
        {
            std::fprintf(stderr, "zevnav: cannot write %s\n", argv[2]);
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::fprintf(stderr, "zevnav: cannot write %s\n", argv[2]);
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
