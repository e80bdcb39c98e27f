// zevsuits: writes "Data/SuitRepository.dat" from a tab-separated description. Each line is one
// of (blank lines and lines starting with # are skipped):
//   suit      ID  NAME
//   member    ITEMCODE                       (of the suit above)
//   bonus     ID  NAME                       (of the suit above)
//   modifier  KIND  VALUE  COOLPERCENT  COOLVALUE  CASTPERCENT  CASTVALUE   (of the bonus above)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SuitTableWriter.h"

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
        std::fprintf(stderr, "usage: zevsuits INPUT.tsv OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "zevsuits: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<SuitFixture> suits;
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
            const bool inSuit = !suits.empty();
            const bool inBonus = inSuit && !suits.back().bonuses.empty();
            if (f[0] == "suit" && f.size() == 3)
                suits.push_back({static_cast<std::uint32_t>(std::stoul(f[1])), f[2], {}, {}});
            else if (f[0] == "member" && f.size() == 2 && inSuit)
                suits.back().members.push_back(f[1]);
            else if (f[0] == "bonus" && f.size() == 3 && inSuit)
            {
                SuitBonusFixture bonus;
                bonus.id = static_cast<std::uint32_t>(std::stoul(f[1]));
                bonus.name = f[2];
                suits.back().bonuses.push_back(bonus);
            }
            else if (f[0] == "modifier" && f.size() == 7 && inBonus)
            {
                SuitModifierFixture modifier;
                modifier.conditionKind = std::stoi(f[1]);
                modifier.conditionValue = std::stoi(f[2]);
                modifier.coolDown = {static_cast<std::uint8_t>(std::stoi(f[3])), std::stoi(f[4])};
                modifier.castTime = {static_cast<std::uint8_t>(std::stoi(f[5])), std::stoi(f[6])};
                suits.back().bonuses.back().modifiers.push_back(modifier);
            }
            else
            {
                std::fprintf(stderr, "zevsuits: %s:%d: bad line\n", argv[1], number);
                return 1;
            }
        }
    }
    catch (const std::exception&)
    {
        std::fprintf(stderr, "zevsuits: %s:%d: bad number\n", argv[1], number);
        return 1;
    }
    const std::vector<std::uint8_t> bytes = WriteSuitTable(suits);
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    if (!output || !output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        std::fprintf(stderr, "zevsuits: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
