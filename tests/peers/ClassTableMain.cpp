// zevclasstable: writes the client program's class table for the stand-in map server. It links the
// client's libraries as the client does, runs the client's console start-up and writes the
// numbering that start-up made.
#include <cstdio>
#include <fstream>

#include "Client/StartupServices.h"
#include "MapClassTable.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zevclasstable OUTPUT\n");
        return 2;
    }
    CStartupServices services;
    services.CreateStringTable();
    services.RegisterBuiltinTypes();
    services.RegisterMathTypes();
    services.RegisterControlProfileType();
    services.ConsoleInit();
    const std::string table = MapClassTable::DescribeThisProcess();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << table;
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "zevclasstable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
