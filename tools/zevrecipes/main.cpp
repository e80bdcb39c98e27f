// zevrecipes: writes "Data/Prescripiton.dat" from a tab-separated description. Each line is one
// recipe (blank lines and lines starting with # are skipped):
//   ID  NAME  PRODUCT  MAKEVALUE  GRADE  SUCCESSRATE  COST  DESCRIPTION  [MATERIAL  AMOUNT]...
// with at most six material pairs.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrescriptionTableWriter.h"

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

std::uint16_t Number16(const std::string& text)
{
    const unsigned long value = std::stoul(text);
    if (value > 0xFFFF)
        throw std::out_of_range(text);
    return static_cast<std::uint16_t>(value);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevrecipes INPUT.tsv OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "zevrecipes: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<PrescriptionFixture> recipes;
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
            if (f.size() < 8 || (f.size() - 8) % 2 != 0 || f.size() > 8 + 12)
            {
                std::fprintf(stderr, "zevrecipes: %s:%d: bad line\n", argv[1], number);
                return 1;
            }
            PrescriptionFixture recipe;
            recipe.id = Number16(f[0]);
            recipe.name = f[1];
            recipe.product = f[2];
            recipe.makeValue = static_cast<std::uint32_t>(std::stoul(f[3]));
            recipe.grade = Number16(f[4]);
            recipe.successRate = Number16(f[5]);
            recipe.cost = Number16(f[6]);
            recipe.description = f[7];
            for (std::size_t i = 8; i < f.size(); i += 2)
                recipe.materials.push_back({f[i], Number16(f[i + 1])});
            recipes.push_back(recipe);
        }
    }
    catch (const std::exception&)
    {
        std::fprintf(stderr, "zevrecipes: %s:%d: bad number\n", argv[1], number);
        return 1;
    }
    const std::vector<std::uint8_t> bytes = PrescriptionTableWriter::WriteTable(recipes);
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    if (!output ||
        !output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        std::fprintf(stderr, "zevrecipes: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
