// zevsuits: writes "Data/SuitRepository.dat" from a tab-separated description. Each line is one
// of (blank lines and lines starting with # are skipped):
//   suit      ID  NAME
//   member    ITEMCODE                       (of the suit above)
//   bonus     ID  NAME                       (of the suit above)
//   modifier  KIND  VALUE  COOLPERCENT  COOLVALUE  CASTPERCENT  CASTVALUE   (of the bonus above)
#include <cstdint>
#include <string>
#include <vector>

#include "SuitTableWriter.h"
#include "TsvTool.h"

int main(int argc, char** argv)
{
    std::vector<SuitFixture> suits;
    const auto readLine = [&suits](const std::vector<std::string>& f)
    {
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
            return false;
        return true;
    };
    return TsvTool::Run(argc, argv, "zevsuits", readLine, [&suits] { return WriteSuitTable(suits); });
}
