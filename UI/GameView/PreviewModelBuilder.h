// PreviewModelBuilder: the preview scenes' player and mech models, built from appearance values,
// mech bytes and the equipment of a character.
#pragma once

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

    // The player model of the record's appearance (a scene that has its skeleton keeps it).
    bool BuildCharacterBody(PreviewScene& scene, const CharacterRecord& record) override;
    // The mech model of the record's mech bytes, with the stance of its hand slots.
    bool BuildMech(PreviewScene& scene, const CharacterRecord& record) override;

    // Skeleton, hair, face and body with their skins, then the idle animation on the four parts.
    // A scene outside creation that already has its skeleton is left as it is. True when the
    // skeleton is in the scene.
    static bool BuildPlayer(PreviewScene& scene, const Appearance& look);
    // Skeleton once, the mech body when it was just loaded or the mech values changed, and the
    // stance animation when anything was rebuilt or the stance changed. True when the skeleton is
    // in the scene.
    static bool BuildMechModel(PreviewScene& scene, RHXi32 mechModel, RHXi32 mechSkin, RHXi32 stance);
    // The selection scene's stance from the record's right-hand (9) and left-hand (10) entries.
    static RHXi32 StanceOf(const CharacterLookData& look);
};
