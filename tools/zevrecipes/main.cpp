// zevrecipes: writes "Data/Prescripiton.dat" from a tab-separated description. Each line is one
// recipe (blank lines and lines starting with # are skipped):
//   ID  NAME  PRODUCT  MAKEVALUE  GRADE  SUCCESSRATE  COST  DESCRIPTION  [MATERIAL  AMOUNT]...
// with at most six material pairs.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrescriptionTableWriter.h"
#include "TsvTool.h"

namespace
{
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
    std::vector<PrescriptionFixture> recipes;
    const auto readLine = [&recipes](const std::vector<std::string>& f)
    {
        if (f.size() < 8 || (f.size() - 8) % 2 != 0 || f.size() > 8 + 12)
            return false;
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
        return true;
    };
    return TsvTool::Run(argc, argv, "zevrecipes", readLine,
                        [&recipes] { return PrescriptionTableWriter::WriteTable(recipes); });
}
