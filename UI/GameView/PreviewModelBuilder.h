// PreviewModelBuilder: the preview scenes' player and mech models, built from appearance values,
// mech bytes and the equipment of a character.
#pragma once

#include <array>
#include <optional>

#include "GamePlay/Items/ItemPreviewModel.h"
#include "UI/GameView/PreviewScene.h"

// The builder the client registers (IPreviewSceneBuilder::Set) at start-up; the creation and
// information views call its static builds directly. Main thread only.
class PreviewModelBuilder : public IPreviewSceneBuilder
{
  public:
    struct Appearance
    {
        RHXi32 sex = 1;
        RHXi32 face = 1;
        RHXi32 faceSkin = 1;
        RHXi32 hair = 1;
        RHXi32 hairSkin = 1;
        RHXi32 body = 1;
        RHXi32 bodySkin = 1;
    };

    // What a mech carries: the weapon (equipment entry 13) and the models of entries 9, 10, 7 and
    // 8 (parts 4 to 7; the first three carry their effects as parts 8 to 10).
    struct MechEquipment
    {
        static constexpr std::size_t kGearCount = 4;
        std::optional<ItemPreviewModel> weapon;
        std::array<std::optional<ItemPreviewModel>, kGearCount> gear;

        // The items of the record's entries that have preview data.
        static MechEquipment Of(const CharacterLookData& look);
    };
    // The equipment entries (or a player's equipment positions) of the weapon and the gear.
    static constexpr std::size_t kWeaponEntry = 13;
    static constexpr std::array<std::size_t, MechEquipment::kGearCount> kGearEntries = {9, 10, 7, 8};

    // The player model of the record's appearance (a scene that has its skeleton keeps it).
    bool BuildCharacterBody(PreviewScene& scene, const CharacterRecord& record) override;
    // The mech model of the record's mech bytes, with the stance of its hand slots.
    bool BuildMech(PreviewScene& scene, const CharacterRecord& record) override;

    // Skeleton, hair, face and body with their skins, then the idle animation on the four parts.
    // A scene outside creation that already has its skeleton is left as it is. True when the
    // skeleton is in the scene.
    static bool BuildPlayer(PreviewScene& scene, const Appearance& look);
    // Skeleton once; the mech body and the weapon when the skeleton was just loaded or the mech
    // values changed; the gear once per selection scene, and anew on every build of an
    // information scene; the stance animation when the body (or, in a selection scene, the gear)
    // was rebuilt or the stance changed. A selection scene shows only items whose model flag is
    // set. True when the skeleton is in the scene.
    static bool BuildMechModel(PreviewScene& scene, RHXi32 mechModel, RHXi32 mechSkin, RHXi32 stance,
                               const MechEquipment& equipment = {});
    // The selection scene's stance from the record's right-hand (9) and left-hand (10) entries.
    static RHXi32 StanceOf(const CharacterLookData& look);
};
