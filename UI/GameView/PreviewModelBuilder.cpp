// The player and mech models of the previews.
#include "UI/GameView/PreviewModelBuilder.h"

#include <cstdio>

#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/Items/ItemRepository.h"
#include "UI/GameView/CharacterModelFiles.h"

namespace
{
// The idle of the player model is action 2 of stance 0; the mech plays action 0 of its stance.
constexpr RHXi32 kPlayerIdleAction = 2;
constexpr RHXi32 kMechStanceAction = 0;
constexpr std::size_t kRightHand = 9;
constexpr std::size_t kLeftHand = 10;

// Part ids of the mech's attachments.
constexpr RHXi32 kFirstGearPart = 4;
constexpr RHXi32 kFirstEffectPart = 8;
constexpr RHXi32 kWeaponPart = 11;
// The gear that carries an effect (entries 9, 10 and 7) and the effect position of each.
constexpr std::size_t kGearWithEffect = 3;
constexpr RHXi32 kEffectPositionOf[kGearWithEffect] = {2, 1, 3};

std::string LinkPointName(RHXi32 number)
{
    char name[32];
    std::snprintf(name, sizeof name, "Link%02dPoint", number);
    return name;
}

// An information scene takes any item with preview data; a selection scene only one whose model
// flag is set.
const ItemPreviewModel* Shown(const std::optional<ItemPreviewModel>& model, const PreviewScene& scene)
{
    if (!model || (scene.GetKind() != PreviewScene::Kind::Information && !model->hasModel))
        return nullptr;
    return &*model;
}

// The addon's model as attachment id on the parent part, at nodeName or, without one, at the
// addon's own link point. Nothing for no addon or one the table does not hold.
void AttachAddon(PreviewScene& scene, RHXi32 id, RHXi32 parentId, RHXi32 addon, const char* nodeName)
{
    if (addon <= 0)
        return;
    const auto record = CObjectAddonRepository::Instance().Find(static_cast<RHXu32>(addon));
    if (!record || record->modelPath.empty())
        return;
    const std::string node = nodeName ? nodeName : record->GetLinkPointName();
    scene.AddAttachment(id, parentId, record->modelPath.c_str(), node.c_str(), 0);
}

void BuildWeapon(PreviewScene& scene, const ItemPreviewModel* weapon)
{
    scene.RemovePart(kWeaponPart);
    if (weapon)
        AttachAddon(scene, kWeaponPart, 0, weapon->weaponAddon, nullptr);
}

void BuildGear(PreviewScene& scene, std::size_t index, const ItemPreviewModel* model)
{
    const RHXi32 part = kFirstGearPart + static_cast<RHXi32>(index);
    const RHXi32 effect = kFirstEffectPart + static_cast<RHXi32>(index);
    if (index < kGearWithEffect)
        scene.RemovePart(effect);
    scene.RemovePart(part);
    // An item without a shape or a link point has nothing to hang on the mech: its position stays
    // empty.
    if (!model || model->shapePath.empty() || model->linkPoint <= 0 ||
        !scene.AddPart(part, model->shapePath.c_str(), "", LinkPointName(model->linkPoint).c_str(), 0))
        return;
    if (index < kGearWithEffect)
        AttachAddon(scene, effect, part, model->EffectAddon(kEffectPositionOf[index]), "EffectPoint");
}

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

bool PreviewModelBuilder::BuildMechModel(PreviewScene& scene, RHXi32 mechModel, RHXi32 mechSkin, RHXi32 stance,
                                         const MechEquipment& equipment)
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
    const bool changed =
        built[CharacterLookData::kMechModel] != mechModel || built[CharacterLookData::kMechSkin] != mechSkin;
    bool rebuilt = false;
    if (justLoaded || changed || !scene.FindPart(1))
    {
        scene.RemovePart(1);
        const ShapeAndSkin body = MechBody(mechModel, mechSkin);
        scene.AddPart(1, body.shape.c_str(), body.skin.c_str(), "", 0);
        built[CharacterLookData::kMechModel] = static_cast<RHXu8>(mechModel);
        built[CharacterLookData::kMechSkin] = static_cast<RHXu8>(mechSkin);
        BuildWeapon(scene, Shown(equipment.weapon, scene));
        rebuilt = true;
    }
    const bool information = scene.GetKind() == PreviewScene::Kind::Information;
    if (information || !scene.equipmentLoaded)
    {
        for (std::size_t i = 0; i < MechEquipment::kGearCount; ++i)
            BuildGear(scene, i, Shown(equipment.gear[i], scene));
        scene.equipmentLoaded = true;
        // The selection scene loads its gear once: that counts as a rebuild of the model.
        rebuilt = rebuilt || !information;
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

PreviewModelBuilder::MechEquipment PreviewModelBuilder::MechEquipment::Of(const CharacterLookData& look)
{
    MechEquipment out;
    ItemPreviewModel model;
    if (look.HasItem(kWeaponEntry) && FindItemPreviewModel(look.Equipment(kWeaponEntry), model))
        out.weapon = model;
    for (std::size_t i = 0; i < kGearCount; ++i)
    {
        ItemPreviewModel gear;
        if (look.HasItem(kGearEntries[i]) && FindItemPreviewModel(look.Equipment(kGearEntries[i]), gear))
            out.gear[i] = gear;
    }
    return out;
}

bool PreviewModelBuilder::BuildMech(PreviewScene& scene, const CharacterRecord& record)
{
    const CharacterLookData look(record);
    return BuildMechModel(scene, look.MechModel(), look.MechSkin(), StanceOf(look), MechEquipment::Of(look));
}
