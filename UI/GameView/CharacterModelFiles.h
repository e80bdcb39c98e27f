// CharacterModelFiles: the shape and skin file names of the preview models, chosen by appearance
// and mech bytes, and the mech stance of the two hand slots' item codes.
#pragma once

#include <string>

#include "Common/Types.h"

namespace CharacterModelFiles
{
// Names are formatted into buffers of this size (terminator included); any byte value fits.
constexpr std::size_t kNameSize = 64;
// The player model's part categories.
constexpr RHXi32 kBody = 0;
constexpr RHXi32 kFace = 1;
constexpr RHXi32 kHair = 2;

struct ShapeAndSkin
{
    std::string shape;
    std::string skin;
};

// "Data/Character/Player/Player_%02d.dts" with sex + 1.
std::string PlayerSkeleton(RHXi32 sex);
// The body, face or hair part: shape "Player_%02d_%01d%02d.dts" (sex + 1, category, value) with
// the skin "Player_%02d_%01d%02d%01d.png" (the same and the skin number).
ShapeAndSkin PlayerPart(RHXi32 sex, RHXi32 category, RHXi32 value, RHXi32 skin);
// "Data/Character/Machine/Machine_01.dts".
std::string MechSkeleton();
// The mech body of mech model m (series m mod 10, type m / 10) and mech skin k: shape
// "Machine_%02d_0%02dA1.dts", skin "…A%c.png" (letter 'A' + k / 10) when k mod 10 is 1, else
// "…T%02d.png" (k / 10).
ShapeAndSkin MechBody(RHXi32 mechModel, RHXi32 mechSkin);

// The stance of the selection scene's mech from the item codes (kind x 10 + sub-kind) of the
// right-hand and left-hand slots; hasRight false when the right hand holds nothing.
RHXi32 MechStance(bool hasRight, RHXi32 rightCode, RHXi32 leftCode);
} // namespace CharacterModelFiles
