// The frame the sample table tools share: "TOOL INPUT.tsv OUTPUT", the tab-separated lines read in
// order (blank lines and lines starting with # skipped), a bad line or a bad number reported with
// its file and line number, and the table's bytes written whole or not at all reported.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace TsvTool
{
inline std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// readLine takes the fields of each line and answers false for a line it refuses; a
// std::exception it throws (std::stoi and the like) is a bad number. write makes the table's
// bytes once every line was read. The result is the process's exit status: 0, 1 for bad input or
// output, 2 for a wrong command line.
inline int Run(int argc, char** argv, const char* tool,
               const std::function<bool(const std::vector<std::string>&)>& readLine,
               const std::function<std::vector<std::uint8_t>()>& write)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s INPUT.tsv OUTPUT\n", tool);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, argv[1]);
        return 1;
    }
    std::string line;
    int number = 0;
    try
    {
        while (std::getline(input, line))
        {
            ++number;
            if (line.empty() || line[0] == '#')
                continue;
            if (!readLine(Split(line)))
            {
                std::fprintf(stderr, "%s: %s:%d: bad line\n", tool, argv[1], number);
                return 1;
            }
        }
    }
    catch (const std::exception&)
    {
        std::fprintf(stderr, "%s: %s:%d: bad number\n", tool, argv[1], number);
        return 1;
    }
    const std::vector<std::uint8_t> bytes = write();
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    if (!output ||
        !output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, argv[2]);
        return 1;
    }
    return 0;
}
} // namespace TsvTool
