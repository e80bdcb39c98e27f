// The character models of the previews: the character record, the model file names, the stance of
// the hand slots, the scene's parts and animations over shapes written by the shape writer, and the
// player and mech builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Platform/Clock.h"
#include "PreviewFixture.h"
#include "UI/GameView/CharacterLookData.h"
#include "UI/GameView/CharacterModelFiles.h"
#include "UI/GameView/PreviewModelBuilder.h"
#include "UI/GameView/PreviewScene.h"

using namespace PreviewTest;

namespace
{
void Put16(CharacterRecord& r, std::size_t at, RHXu16 v)
{
    r[at] = static_cast<RHXu8>(v);
    r[at + 1] = static_cast<RHXu8>(v >> 8);
}
void Put32(CharacterRecord& r, std::size_t at, RHXu32 v)
{
    for (int i = 0; i < 4; ++i)
        r[at + static_cast<std::size_t>(i)] = static_cast<RHXu8>(v >> (8 * i));
}
} // namespace

TEST(CharacterModelFiles, namesOfTheAppearanceAndMechValues)
{
    using namespace CharacterModelFiles;
    struct Case
    {
        RHXi32 sex, category, value, skin;
        const char* shape;
        const char* skinName;
    };
    const Case cases[] = {
        {0, kHair, 1, 1, "Data/Character/Player/Player_01_201.dts", "Data/Character/Player/Player_01_2011.png"},
        {0, kFace, 1, 1, "Data/Character/Player/Player_01_101.dts", "Data/Character/Player/Player_01_1011.png"},
        {0, kBody, 1, 1, "Data/Character/Player/Player_01_001.dts", "Data/Character/Player/Player_01_0011.png"},
        {1, kHair, 3, 2, "Data/Character/Player/Player_02_203.dts", "Data/Character/Player/Player_02_2032.png"},
        // The largest byte values still fit the 64-byte names.
        {254, kHair, 255, 255, "Data/Character/Player/Player_255_2255.dts",
         "Data/Character/Player/Player_255_2255255.png"},
        // The creation script may set any integer: the largest sex neither wraps nor overruns.
        {INT32_MAX, kHair, 1, 1, "Data/Character/Player/Player_2147483648_201.dts",
         "Data/Character/Player/Player_2147483648_2011.png"},
        {-1, kFace, 1, 1, "Data/Character/Player/Player_00_101.dts", "Data/Character/Player/Player_00_1011.png"},
    };
    for (const Case& c : cases)
    {
        const ShapeAndSkin names = PlayerPart(c.sex, c.category, c.value, c.skin);
        EXPECT_EQ(names.shape, c.shape);
        EXPECT_EQ(names.skin, c.skinName);
    }
    // Names longer than their buffer are cut, never written past it.
    const ShapeAndSkin longest = PlayerPart(INT32_MIN, kHair, INT32_MIN, INT32_MIN);
    EXPECT_EQ(longest.skin.size(), kNameSize - 1);
    EXPECT_EQ(longest.skin.rfind("Data/Character/Player/Player_-2147483647_2-2147483648", 0), 0u);
    EXPECT_EQ(PlayerSkeleton(INT32_MAX), "Data/Character/Player/Player_2147483648.dts");
    EXPECT_EQ(PlayerSkeleton(0), "Data/Character/Player/Player_01.dts");
    EXPECT_EQ(PlayerSkeleton(1), "Data/Character/Player/Player_02.dts");
    EXPECT_EQ(MechSkeleton(), "Data/Character/Machine/Machine_01.dts");

    struct MechCase
    {
        RHXi32 model, skin;
        const char* shape;
        const char* skinName;
    };
    const MechCase mechs[] = {
        {11, 1, "Data/Character/Machine/Machine_01_001A1.dts", "Data/Character/Machine/Machine_01_001AA.png"},
        {23, 20, "Data/Character/Machine/Machine_03_002A1.dts", "Data/Character/Machine/Machine_03_002T02.png"},
        {11, 21, "Data/Character/Machine/Machine_01_001A1.dts", "Data/Character/Machine/Machine_01_001AC.png"},
        {255, 251, "Data/Character/Machine/Machine_05_025A1.dts", "Data/Character/Machine/Machine_05_025AZ.png"},
        {255, 250, "Data/Character/Machine/Machine_05_025A1.dts", "Data/Character/Machine/Machine_05_025T25.png"},
    };
    for (const MechCase& m : mechs)
    {
        const ShapeAndSkin names = MechBody(m.model, m.skin);
        EXPECT_EQ(names.shape, m.shape) << m.model;
        EXPECT_EQ(names.skin, m.skinName) << m.skin;
        EXPECT_LT(names.skin.size(), kNameSize);
    }
}

TEST(CharacterModelFiles, stanceFromTheHandSlotCodes)
{
    struct Case
    {
        bool hasRight;
        RHXi32 right, left, stance;
    };
    const Case cases[] = {
        {false, 0, 23, 1}, {false, 0, 24, 4}, {false, 0, 21, 0}, {false, 0, 0, 0}, {true, 22, 0, 3},
        {true, 22, 21, 3}, {true, 21, 21, 2}, {true, 21, 23, 1}, {true, 21, 0, 1}, {true, 24, 24, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterModelFiles::MechStance(c.hasRight, c.right, c.left), c.stance)
            << c.hasRight << " " << c.right << " " << c.left;
}

TEST(CharacterLookData, resetGivesTheGoldenBytes)
{
    CharacterRecord golden{};
    golden[0x2C] = 1;
    for (std::size_t at = 0x30; at <= 0x35; ++at)
        golden[at] = 1;
    golden[0x36] = 11;
    golden[0x37] = 1;
    for (std::size_t entry = 0; entry < 26; ++entry)
        for (std::size_t pair = 5; pair <= 22; ++pair)
            golden[0x60 + 78 * entry + 0x1C + 2 * pair] = pair <= 14 ? 0xFE : 0xFF;
    golden[0x84C] = golden[0x84D] = golden[0x84E] = golden[0x84F] = 0xFF;

    CharacterLookData look;
    look.Bytes().fill(0x5A);
    look.Reset();
    EXPECT_EQ(look.Bytes(), golden);
    EXPECT_EQ(look.Tail(), -1);
    EXPECT_EQ(look.Level(), 1);
    EXPECT_EQ(look.MechModel(), 11);
    EXPECT_FALSE(look.HasItem(0));
    // A blank entry reads as the blank item record.
    const ItemDataRecord blank = ItemDataRecord::Blank();
    EXPECT_EQ(look.Equipment(25).Attributes, blank.Attributes);
}

TEST(CharacterLookData, aRecordBuiltFieldByFieldReadsBack)
{
    CharacterRecord r{};
    std::memcpy(r.data() + 0x00, "account-name-twenty!", 20); // fills the field, no terminator
    std::memcpy(r.data() + 0x14, "Aster", 5);
    Put32(r, 0x28, 0x01020304u);
    Put16(r, 0x2C, 513);
    const RHXu8 looks[] = {1, 7, 3, 2, 4, 5, 6, 7, 23, 20};
    std::memcpy(r.data() + 0x2E, looks, sizeof looks);
    std::memcpy(r.data() + 0x38, "map_07", 6);
    std::memcpy(r.data() + 0x4C, "Sample Plain", 12);
    Put32(r, 0x60 + 78 * 9 + 4, 9); // only the second word: still an item
    Put32(r, 0x60 + 78 * 10 + 8, 1234);
    Put32(r, 0x84C, 0xFFFFFFFEu);

    const CharacterLookData look(r);
    EXPECT_EQ(look.AccountName(), "account-name-twenty!");
    EXPECT_EQ(look.CharacterName(), "Aster");
    EXPECT_EQ(look.CharacterId(), 0x01020304u);
    EXPECT_EQ(look.Level(), 513);
    EXPECT_EQ(look.Sex(), 1);
    EXPECT_EQ(look.Hair(), 3);
    EXPECT_EQ(look.HairSkin(), 2);
    EXPECT_EQ(look.Face(), 4);
    EXPECT_EQ(look.FaceSkin(), 5);
    EXPECT_EQ(look.Body(), 6);
    EXPECT_EQ(look.BodySkin(), 7);
    EXPECT_EQ(look.MechModel(), 23);
    EXPECT_EQ(look.MechSkin(), 20);
    EXPECT_EQ(look.MapId(), "map_07");
    EXPECT_EQ(look.MapName(), "Sample Plain");
    EXPECT_TRUE(look.HasItem(9));
    EXPECT_FALSE(look.HasItem(10)); // an item id alone is not an item
    EXPECT_EQ(look.Equipment(10).ItemId, 1234u);
    EXPECT_FALSE(look.HasItem(26));
    EXPECT_EQ(look.Tail(), -2);
}

class PreviewSceneTest : public PreviewFixture
{
};

TEST_F(PreviewSceneTest, partsLoadOnceAndMissingFilesAreLeftOutWithTheirText)
{
    PreviewScene scene(PreviewScene::Kind::Selection);
    ConsoleCapture console;
    // An attachment before the main part is there.
    EXPECT_FALSE(scene.AddPart(4, "Data/Scene/Still.dts", "", "Link09Point", 0));
    EXPECT_TRUE(console.Contains("Error! Main actor not found."));

    ASSERT_TRUE(scene.AddPart(0, "Data/Character/Player/Player_01.dts", "", "", 0));
    EXPECT_TRUE(Printed("Loading object Data/Character/Player/Player_01.dts"));
    EXPECT_FALSE(scene.AddPart(1, "Data/Character/Player/Missing.dts", "", "", 0));
    EXPECT_TRUE(Printed("Error: Unable to load: Data/Character/Player/Missing.dts"));
    EXPECT_FALSE(scene.AddPart(2, "Data/Character/Player/Player_01_101.dts", "Data/Character/Player/None.png", "", 0));
    EXPECT_TRUE(Printed("Error: Unable to load: Data/Character/Player/None.png"));
    EXPECT_EQ(scene.PartCount(), 1u);

    // An unknown node loads nothing; a known one hangs the part there with its own link point.
    EXPECT_FALSE(scene.AddPart(4, "Data/Scene/Still.dts", "", "NoSuchPoint", 0));
    ASSERT_TRUE(scene.AddPart(4, "Data/Character/Player/Player_01_201.dts", "Data/Character/Player/Player_01_2011.png",
                              "Link09Point", 0));
    const PreviewPart* hung = scene.FindPart(4);
    ASSERT_NE(hung, nullptr);
    EXPECT_GE(hung->parentNode, 0);
    EXPECT_EQ(hung->linkNode, 1);
    EXPECT_TRUE(hung->instance->OwnsMaterialList());
    EXPECT_EQ(scene.FindPartAtNode("Link09Point"), 4);
    EXPECT_EQ(scene.FindPartAtNode("EffectPoint"), -1);

    // A second part under an id keeps the first.
    const CActorHandler* first = scene.FindPart(0)->instance.get();
    EXPECT_TRUE(scene.AddPart(0, "Data/Scene/Still.dts", "", "", 0));
    EXPECT_EQ(scene.FindPart(0)->instance.get(), first);

    // Attachments hang at a node of their parent part and effects animate at once.
    EXPECT_TRUE(scene.AddAttachment(8, 0, "Data/Character/Player/Player_01_101.dts", "EffectPoint", 0));
    EXPECT_TRUE(scene.FindPart(8)->animated);
    EXPECT_FALSE(scene.AddAttachment(9, 5, "Data/Character/Player/Player_01_101.dts", "EffectPoint", 0));

    scene.RemovePart(4);
    EXPECT_EQ(scene.FindPart(4), nullptr);
    scene.Clear();
    EXPECT_TRUE(scene.IsEmpty());
}

TEST_F(PreviewSceneTest, animationsAndTheirErrors)
{
    struct Case
    {
        PreviewScene::Kind kind;
        const char* text;
    };
    const Case cases[] = {{PreviewScene::Kind::Creation, "Error! Counldn't find object 3"},
                          {PreviewScene::Kind::Selection, "Error! Counldn't SelectPlayer find object 3"},
                          {PreviewScene::Kind::Information, "Error! Counldn't InfoView find object 3"}};
    for (const Case& c : cases)
    {
        PreviewScene scene(c.kind);
        ConsoleCapture console;
        EXPECT_FALSE(scene.PlayAnimation(3, "Stance0_Action02", 1.0f));
        EXPECT_TRUE(console.Contains(c.text)) << c.text;
    }
    PreviewScene scene;
    ASSERT_TRUE(scene.AddPart(0, "Data/Character/Player/Player_01.dts", "", "", 0));
    ASSERT_TRUE(scene.AddPart(5, "Data/Scene/Still.dts", "", "", 0));
    EXPECT_FALSE(scene.PlayAnimation(0, "NoSuchSequence", 1.0f));
    EXPECT_TRUE(Printed("Error: Could not locate sequence"));
    EXPECT_FALSE(scene.FindPart(0)->animated);
    ASSERT_TRUE(scene.PlayAnimation(0, "Stance0_Action02", 1.0f));
    const PreviewPart& part = *scene.FindPart(0);
    EXPECT_TRUE(part.animated);
    ASSERT_NE(part.thread, nullptr);
    EXPECT_EQ(part.thread->GetSequence(),
              part.instance->GetShape()->FindSequence(part.instance->GetShape()->FindName("Stance0_Action02")));
    EXPECT_TRUE(part.thread->InTransition());
    // The still shape has no sequence of that name.
    EXPECT_FALSE(scene.PlayAnimation(5, "Stance0_Action02", 1.0f));
}

TEST_F(PreviewSceneTest, thePlayerModelOfTheAppearanceAndItsIdleRestartedAtItsEnd)
{
    PreviewScene scene(PreviewScene::Kind::Creation);
    PreviewModelBuilder::Appearance look;
    look.sex = 0;
    ASSERT_TRUE(PreviewModelBuilder::BuildPlayer(scene, look));
    EXPECT_EQ(scene.PartCount(), 4u);
    for (const char* path : {"Player_01.dts", "Player_01_201.dts", "Player_01_101.dts", "Player_01_001.dts"})
        EXPECT_TRUE(Printed(std::string("Loading object Data/Character/Player/") + path)) << path;
    EXPECT_STREQ(scene.FindPart(3)->shapePath, "Data/Character/Player/Player_01_201.dts");
    EXPECT_EQ(scene.animationName, "Stance0_Action02");
    for (RHXi32 id : {0, 1, 2, 3})
        EXPECT_TRUE(scene.FindPart(id)->animated) << id;

    // Past the idle's one second the main part's thread stands at its end; the next frame starts
    // it again on every part.
    UITest::SetGameTime(GetGameTimeMs() + 1500);
    scene.Draw(PreviewPose::Creation(0));
    const PreviewPart& main = *scene.FindPart(0);
    EXPECT_GE(main.instance->GetThreadPos(main.thread), 1.0f);
    UITest::SetGameTime(GetGameTimeMs() + 100);
    scene.Draw(PreviewPose::Creation(0));
    EXPECT_LT(main.instance->GetThreadPos(main.thread), 0.5f);
    EXPECT_TRUE(main.thread->InTransition());

    // A creation build loads every part anew.
    const CActorHandler* before = scene.FindPart(1)->instance.get();
    ASSERT_TRUE(PreviewModelBuilder::BuildPlayer(scene, look));
    EXPECT_NE(scene.FindPart(1)->instance.get(), before);
    // A selection scene keeps the parts of its first build.
    PreviewScene kept(PreviewScene::Kind::Selection);
    ASSERT_TRUE(PreviewModelBuilder::BuildPlayer(kept, look));
    const CActorHandler* keptBody = kept.FindPart(1)->instance.get();
    look.hair = 3;
    ASSERT_TRUE(PreviewModelBuilder::BuildPlayer(kept, look));
    EXPECT_EQ(kept.FindPart(1)->instance.get(), keptBody);
}

TEST_F(PreviewSceneTest, theMechBodyIsReloadedOnlyWhenTheMechValuesChange)
{
    PreviewScene scene(PreviewScene::Kind::Selection);
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(scene, 11, 1, 0));
    ASSERT_NE(scene.FindPart(1), nullptr);
    EXPECT_TRUE(Printed("Loading object Data/Character/Machine/Machine_01_001A1.dts"));
    EXPECT_EQ(scene.animationName, "Stance0_Action00");
    const CActorHandler* skeleton = scene.FindPart(0)->instance.get();
    const CActorHandler* body = scene.FindPart(1)->instance.get();

    // The same values rebuild nothing.
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(scene, 11, 1, 0));
    EXPECT_EQ(scene.FindPart(1)->instance.get(), body);
    // Only the skin changed: the body again, the skeleton kept.
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(scene, 11, 21, 0));
    EXPECT_NE(scene.FindPart(1), nullptr);
    EXPECT_EQ(scene.FindPart(0)->instance.get(), skeleton);
    // A mech whose body has no file: the body is left out, the skeleton stays.
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(scene, 23, 20, 0));
    EXPECT_EQ(scene.FindPart(1), nullptr);
    EXPECT_TRUE(Printed("Error: Unable to load: Data/Character/Machine/Machine_03_002A1.dts"));
    EXPECT_EQ(scene.FindPart(0)->instance.get(), skeleton);
}

TEST_F(PreviewSceneTest, theMechGearHangsAtItsLinkPointsWithItsEffectsAndTheWeapon)
{
    CObjectAddonRepository& addons = CObjectAddonRepository::Instance();
    struct ClearAddons
    {
        ~ClearAddons() { CObjectAddonRepository::Instance().Clear(); }
    } clearAddons;
    GameObjectAddonData weaponAddon;
    weaponAddon.id = 7;
    weaponAddon.modelPath = "Data/Character/Player/Player_01_101.dts";
    weaponAddon.linkPoint = 9;
    GameObjectAddonData effectAddon;
    effectAddon.id = 5;
    effectAddon.modelPath = "Data/Character/Player/Player_01_001.dts";
    ASSERT_TRUE(addons.Register(weaponAddon));
    ASSERT_TRUE(addons.Register(effectAddon));

    // The skeleton shape has the link and effect points a gear model needs.
    ItemPreviewModel gear;
    gear.hasModel = true;
    gear.linkPoint = 9;
    gear.shapePath = "Data/Character/Machine/Machine_01.dts";
    gear.effectAddon = {0, 5, 0}; // entry 9 takes the effect of position 2
    ItemPreviewModel weapon;
    weapon.hasModel = true;
    weapon.weaponAddon = 7;
    ItemPreviewModel unflagged = gear;
    unflagged.hasModel = false;
    ItemPreviewModel unknownNode = gear;
    unknownNode.linkPoint = 3;
    PreviewModelBuilder::MechEquipment equipment;
    equipment.weapon = weapon;
    equipment.gear = {gear, unflagged, std::nullopt, unknownNode};

    PreviewScene selection(PreviewScene::Kind::Selection);
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(selection, 11, 1, 0, equipment));
    const RHXi32 link09 = selection.FindPart(0)->instance->GetShape()->FindNode(
        selection.FindPart(0)->instance->GetShape()->FindName("Link09Point"));
    ASSERT_GE(link09, 0);
    ASSERT_NE(selection.FindPart(11), nullptr);
    EXPECT_EQ(selection.FindPart(11)->parentNode, link09);
    EXPECT_EQ(selection.FindPart(11)->parentPart, 0);
    EXPECT_TRUE(selection.FindPart(11)->animated);
    ASSERT_NE(selection.FindPart(4), nullptr);
    EXPECT_EQ(selection.FindPart(4)->parentNode, link09);
    ASSERT_NE(selection.FindPart(8), nullptr);
    EXPECT_EQ(selection.FindPart(8)->parentPart, 4);
    EXPECT_TRUE(selection.FindPart(8)->animated);
    // Without the model flag a selection shows nothing; an unknown link point hangs nothing.
    EXPECT_EQ(selection.FindPart(5), nullptr);
    EXPECT_EQ(selection.FindPart(7), nullptr);
    EXPECT_EQ(selection.FindPart(9), nullptr);
    // Attachments of attachments are drawn under their parents.
    selection.Draw(PreviewPose::SelectionMech());

    // Only the skin changed: the body and the weapon again, the gear of the first build kept.
    const CActorHandler* gearModel = selection.FindPart(4)->instance.get();
    const CActorHandler* gearEffect = selection.FindPart(8)->instance.get();
    PreviewModelBuilder::MechEquipment none;
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(selection, 11, 21, 0, none));
    EXPECT_EQ(selection.FindPart(11), nullptr);
    EXPECT_EQ(selection.FindPart(4)->instance.get(), gearModel);
    EXPECT_EQ(selection.FindPart(8)->instance.get(), gearEffect);

    // The information scene takes its items without the model flag and builds the gear anew
    // every time: a changed entry 9 replaces parts 4 and 8.
    PreviewScene information(PreviewScene::Kind::Information);
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(information, 11, 1, 0, equipment));
    EXPECT_NE(information.FindPart(5), nullptr);
    ASSERT_NE(information.FindPart(8), nullptr);
    PreviewModelBuilder::MechEquipment changed = equipment;
    changed.gear[0]->effectAddon = {};
    changed.gear[0]->shapePath = "Data/Character/Player/Player_02.dts";
    ASSERT_TRUE(PreviewModelBuilder::BuildMechModel(information, 11, 1, 0, changed));
    ASSERT_NE(information.FindPart(4), nullptr);
    EXPECT_STREQ(information.FindPart(4)->shapePath, "Data/Character/Player/Player_02.dts");
    EXPECT_EQ(information.FindPart(8), nullptr);
    // The mech values did not change: the weapon stays.
    EXPECT_NE(information.FindPart(11), nullptr);

    // The record's entries without preview data give no equipment.
    const PreviewModelBuilder::MechEquipment fromRecord = PreviewModelBuilder::MechEquipment::Of(CharacterLookData());
    EXPECT_FALSE(fromRecord.weapon.has_value());
}

// The record's entries through the item templates: a flagged blade in the right hand hangs its
// model at the link point of its effect slot with the effect of its level, the mech body's
// enhancement gives the weapon, an unflagged item in the left hand shows nothing in a selection.
TEST_F(PreviewSceneTest, aRecordsEquippedItemsHangTheirTemplatesModelsAtTheirEffectSlotsLinkPoints)
{
    CObjectAddonRepository& addons = CObjectAddonRepository::Instance();
    struct ClearAddons
    {
        ~ClearAddons() { CObjectAddonRepository::Instance().Clear(); }
    } clearAddons;
    GameObjectAddonData bladeEffect; // a type 21 of class group 0 at level 3
    bladeEffect.id = 100000;
    bladeEffect.modelPath = "Data/Character/Player/Player_01_001.dts";
    GameObjectAddonData bodyEffect; // the mech body at level 12
    bodyEffect.id = 160004;
    bodyEffect.modelPath = "Data/Character/Player/Player_01_101.dts";
    bodyEffect.linkPoint = 9;
    ASSERT_TRUE(addons.Register(bladeEffect));
    ASSERT_TRUE(addons.Register(bodyEffect));
    LoadItems({ModelItem(21001, "ITEM02_1_001", 2, 1, "Blade.dts", 1), ModelItem(11001, "ITEM01_1_001", 1, 1, "", 1),
               ModelItem(22001, "ITEM02_2_001", 2, 2, "Blade.dts", 0)});
    WriteShape("Data/Item/Weapon/Blade.dts", "node Root - 0 0 0\n"
                                             "node LinkPoint Root 0 0 0.2\n"
                                             "node EffectPoint Root 0 0 1\n"
                                             "material skin bone\n"
                                             "box Edge Root skin 0 0 0.5 0.05 0.05 0.5\n"
                                             "detail High 32 Edge\n");
    RescanData();

    CharacterRecord r{};
    const auto equip = [&r](std::size_t entry, RHXu32 itemId, RHXu8 level)
    {
        const std::size_t at = CharacterLookData::kEquipment + entry * ItemDataRecord::kSize;
        Put32(r, at, 1);
        Put32(r, at + 8, itemId);
        r[at + 21] = level;
    };
    equip(9, 21001, 3);
    equip(10, 22001, 0);
    equip(13, 11001, 12);
    r[CharacterLookData::kMechModel] = 11;
    r[CharacterLookData::kMechSkin] = 1;

    PreviewScene scene(PreviewScene::Kind::Selection);
    PreviewModelBuilder builder;
    ASSERT_TRUE(builder.BuildMech(scene, r));
    const CActorGeometry* skeleton = scene.FindPart(0)->instance->GetShape();
    const PreviewPart* blade = scene.FindPart(4);
    ASSERT_NE(blade, nullptr);
    EXPECT_STREQ(blade->shapePath, "Data/Item/Weapon/Blade.dts");
    EXPECT_EQ(blade->parentNode, skeleton->FindNode(skeleton->FindName("Link02Point")));
    ASSERT_NE(scene.FindPart(8), nullptr);
    EXPECT_STREQ(scene.FindPart(8)->shapePath, "Data/Character/Player/Player_01_001.dts");
    EXPECT_EQ(scene.FindPart(8)->parentPart, 4);
    ASSERT_NE(scene.FindPart(11), nullptr);
    EXPECT_STREQ(scene.FindPart(11)->shapePath, "Data/Character/Player/Player_01_101.dts");
    EXPECT_EQ(scene.FindPart(11)->parentNode, skeleton->FindNode(skeleton->FindName("Link09Point")));
    EXPECT_EQ(scene.FindPart(5), nullptr);
    // The right hand holds a 21 and the left a 22: stance 1.
    EXPECT_EQ(scene.stance, 1);

    // The same record without its levels: the blade alone, no effect and no weapon.
    equip(9, 21001, 0);
    equip(13, 11001, 0);
    PreviewScene plain(PreviewScene::Kind::Selection);
    ASSERT_TRUE(builder.BuildMech(plain, r));
    EXPECT_NE(plain.FindPart(4), nullptr);
    EXPECT_EQ(plain.FindPart(8), nullptr);
    EXPECT_EQ(plain.FindPart(11), nullptr);
}
