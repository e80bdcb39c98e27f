// zevmarket: writes "Data/MarketInfo.dat" from a tab-separated description. Each line is one record
// (blank lines and lines starting with # are skipped):
//   KEY  TITLE  CAPTION  PRICE  DISCOUNTPERCENT  FLAGS  EXTRA  TEXT1  TEXT2  TEXT3
// The eight lists are written empty.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MarketTableWriter.h"

namespace
{
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevmarket INPUT.tsv OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "zevmarket: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<MarketRecordFixture> records;
    std::string line;
    int number = 0;
    try
    {
        while (std::getline(input, line))
        {
            ++number;
            if (line.empty() || line[0] == '#')
                continue;
            const std::vector<std::string> f = Split(line);
            if (f.size() != 10)
            {
                std::fprintf(stderr, "zevmarket: %s:%d: expected 10 fields\n", argv[1], number);
                return 1;
            }
            MarketRecordFixture record;
            record.key = f[0];
            record.title = f[1];
            record.caption = f[2];
            record.price = std::stoi(f[3]);
            record.discountPercent = std::stoi(f[4]);
            record.flags = static_cast<std::uint32_t>(std::stoul(f[5], nullptr, 0));
            record.extra = static_cast<std::uint32_t>(std::stoul(f[6], nullptr, 0));
            record.texts = {f[7], f[8], f[9]};
            records.push_back(record);
        }
    }
    catch (const std::exception&)
    {
        std::fprintf(stderr, "zevmarket: %s:%d: bad number\n", argv[1], number);
        return 1;
    }
    const std::vector<std::uint8_t> bytes = MarketTableWriter::Write(records);
    std::ofstream output(argv[2], std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "zevmarket: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
