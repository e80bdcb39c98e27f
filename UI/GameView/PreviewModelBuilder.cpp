// The player and mech models of the previews.
#include "UI/GameView/PreviewModelBuilder.h"

#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/Items/ItemRepository.h"
#include "UI/GameView/CharacterModelFiles.h"

namespace
{
// The idle of the player model is action 2 of stance 0; the mech plays action 0 of its stance.
constexpr RHXi32 kPlayerIdleAction = 2;
constexpr RHXi32 kMechStanceAction = 0;
constexpr std::size_t kRightHand = 9;
constexpr std::size_t kLeftHand = 10;

void StartAnimation(PreviewScene& scene, const char* name, std::vector<RHXi32> parts)
{
    scene.animationName = name ? name : "";
    scene.animatedParts = std::move(parts);
    for (RHXi32 id : scene.animatedParts)
        scene.PlayAnimation(id, scene.animationName.c_str(), 1.0f);
}

RHXi32 ItemCode(const CharacterLookData& look, std::size_t entry)
{
    const ItemTemplate* item = g_ItemRepository.FindById(look.Equipment(entry).ItemId);
    return item ? static_cast<RHXi32>(item->Kind * 10 + item->SubKind) : 0;
}
} // namespace

bool PreviewModelBuilder::BuildPlayer(PreviewScene& scene, const Appearance& look)
{
    using namespace CharacterModelFiles;
    scene.model = PreviewScene::Model::Player;
    if (scene.GetKind() != PreviewScene::Kind::Creation && scene.FindPart(0))
        return true;
    scene.AddPart(0, PlayerSkeleton(look.sex).c_str(), "", "", 0);
    const ShapeAndSkin hair = PlayerPart(look.sex, kHair, look.hair, look.hairSkin);
    const ShapeAndSkin face = PlayerPart(look.sex, kFace, look.face, look.faceSkin);
    const ShapeAndSkin body = PlayerPart(look.sex, kBody, look.body, look.bodySkin);
    scene.AddPart(3, hair.shape.c_str(), hair.skin.c_str(), "", 0);
    scene.AddPart(2, face.shape.c_str(), face.skin.c_str(), "", 0);
    scene.AddPart(1, body.shape.c_str(), body.skin.c_str(), "", 0);
    StartAnimation(scene, GetActionSequenceName(0, kPlayerIdleAction), {0, 3, 2, 1});
    return scene.FindPart(0) != nullptr;
}

bool PreviewModelBuilder::BuildMechModel(PreviewScene& scene, RHXi32 mechModel, RHXi32 mechSkin, RHXi32 stance)
{
    using namespace CharacterModelFiles;
    scene.model = PreviewScene::Model::Mech;
    bool justLoaded = false;
    if (!scene.baseLoaded)
    {
        scene.AddPart(0, MechSkeleton().c_str(), "", "", 0);
        scene.baseLoaded = true;
        justLoaded = true;
    }
    CharacterRecord& built = scene.built.Bytes();
    const bool changed = built[CharacterLookData::kMechModel] != mechModel ||
                         built[CharacterLookData::kMechSkin] != mechSkin;
    bool rebuilt = false;
    if (justLoaded || changed || !scene.FindPart(1))
    {
        scene.RemovePart(1);
        const ShapeAndSkin body = MechBody(mechModel, mechSkin);
        scene.AddPart(1, body.shape.c_str(), body.skin.c_str(), "", 0);
        built[CharacterLookData::kMechModel] = static_cast<RHXu8>(mechModel);
        built[CharacterLookData::kMechSkin] = static_cast<RHXu8>(mechSkin);
        rebuilt = true;
    }
    if (rebuilt || stance != scene.stance)
    {
        scene.stance = stance;
        StartAnimation(scene, GetActionSequenceName(stance, kMechStanceAction), {0, 1});
    }
    return scene.FindPart(0) != nullptr;
}

RHXi32 PreviewModelBuilder::StanceOf(const CharacterLookData& look)
{
    return CharacterModelFiles::MechStance(look.HasItem(kRightHand), ItemCode(look, kRightHand),
                                           ItemCode(look, kLeftHand));
}

bool PreviewModelBuilder::BuildCharacterBody(PreviewScene& scene, const CharacterRecord& record)
{
    const CharacterLookData look(record);
    Appearance a;
    a.sex = look.Sex();
    a.face = look.Face();
    a.faceSkin = look.FaceSkin();
    a.hair = look.Hair();
    a.hairSkin = look.HairSkin();
    a.body = look.Body();
    a.bodySkin = look.BodySkin();
    return BuildPlayer(scene, a);
}

bool PreviewModelBuilder::BuildMech(PreviewScene& scene, const CharacterRecord& record)
{
    const CharacterLookData look(record);
    return BuildMechModel(scene, look.MechModel(), look.MechSkin(), StanceOf(look));
}
