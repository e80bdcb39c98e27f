// Fuzz target: a character record of the account's list (zero-padded or cut to its 2128 bytes)
// read through every field of the previews, and the model and skin names and the stance its
// appearance, mech and hand-slot bytes choose.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "UI/GameView/CharacterLookData.h"
#include "UI/GameView/CharacterModelFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CharacterRecord record{};
    if (size > 0)
        std::memcpy(record.data(), data, std::min(size, record.size()));
    const CharacterLookData look(record);
    std::size_t total = look.AccountName().size() + look.CharacterName().size() + look.MapId().size() +
                        look.MapName().size() + look.CharacterId() + look.Level() + static_cast<std::size_t>(look.Tail());
    for (std::size_t i = 0; i <= CharacterLookData::kEquipmentCount; ++i)
        total += look.HasItem(i) + look.Equipment(i).ItemId;
    using namespace CharacterModelFiles;
    total += PlayerSkeleton(look.Sex()).size();
    total += PlayerPart(look.Sex(), kHair, look.Hair(), look.HairSkin()).skin.size();
    total += PlayerPart(look.Sex(), kFace, look.Face(), look.FaceSkin()).skin.size();
    total += PlayerPart(look.Sex(), kBody, look.Body(), look.BodySkin()).skin.size();
    const ShapeAndSkin mech = MechBody(look.MechModel(), look.MechSkin());
    if (mech.shape.size() >= kNameSize || mech.skin.size() >= kNameSize)
        __builtin_trap();
    total += static_cast<std::size_t>(
        MechStance(look.HasItem(9), look.Equipment(9).Attributes[0], look.Equipment(10).Attributes[0]));
    // Kept, so that the reads are not optimised away.
    volatile std::size_t sink = total;
    (void)sink;
    return 0;
}
