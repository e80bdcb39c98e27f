// The preview models' file names, each formatted bounded into its fixed-size buffer.
#include "UI/GameView/CharacterModelFiles.h"

#include <cstdio>

namespace CharacterModelFiles
{
namespace
{
template <typename... Args> std::string Format(const char* format, Args... args)
{
    char name[kNameSize];
    std::snprintf(name, sizeof name, format, args...);
    return name;
}

// The file number of a sex value. Script setters take any integer, so the sum is formed wide and
// printed as such: the largest value must neither overflow nor leave its buffer.
long long FileNumber(RHXi32 sex)
{
    return static_cast<long long>(sex) + 1;
}
} // namespace

std::string PlayerSkeleton(RHXi32 sex)
{
    return Format("Data/Character/Player/Player_%02lld.dts", FileNumber(sex));
}

ShapeAndSkin PlayerPart(RHXi32 sex, RHXi32 category, RHXi32 value, RHXi32 skin)
{
    return {Format("Data/Character/Player/Player_%02lld_%01d%02d.dts", FileNumber(sex), category, value),
            Format("Data/Character/Player/Player_%02lld_%01d%02d%01d.png", FileNumber(sex), category, value, skin)};
}

std::string MechSkeleton()
{
    return "Data/Character/Machine/Machine_01.dts";
}

ShapeAndSkin MechBody(RHXi32 mechModel, RHXi32 mechSkin)
{
    const RHXi32 series = mechModel % 10;
    const RHXi32 type = mechModel / 10;
    ShapeAndSkin out;
    out.shape = Format("Data/Character/Machine/Machine_%02d_0%02dA1.dts", series, type);
    if (mechSkin % 10 == 1)
        out.skin = Format("Data/Character/Machine/Machine_%02d_0%02dA%c.png", series, type,
                          static_cast<char>('A' + mechSkin / 10));
    else
        out.skin = Format("Data/Character/Machine/Machine_%02d_0%02dT%02d.png", series, type, mechSkin / 10);
    return out;
}

RHXi32 MechStance(bool hasRight, RHXi32 rightCode, RHXi32 leftCode)
{
    if (!hasRight)
        return leftCode == 23 ? 1 : leftCode == 24 ? 4 : 0;
    if (rightCode == 22)
        return 3;
    if (rightCode == 21)
        return leftCode == 21 ? 2 : 1;
    return 0;
}
} // namespace CharacterModelFiles
