// The preview data of items: model flag, shape, link point and addons from the templates of a
// loaded repository, for character-record entries and for live items.
#include <string>

#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemDataRecord.h"
#include "GamePlay/Items/ItemPreviewModel.h"
#include "ItemTestSupport.h"

namespace
{
// A type code's template (item id kind x 10000 + sub-kind x 1000 + 1, code to match) and what
// its preview shows at the enhancement levels 3 (tier 0) and 12 (tier 4); levels 0 and 13 have no
// tier and no addon.
struct PreviewCase
{
    RHXu32 kind;
    RHXu32 subKind;
    RHXi32 linkPoint;
    RHXi32 weaponAt3, weaponAt12;
    RHXi32 effectAt3, effectAt12; // at the position equal to the link point
};
const PreviewCase kCases[] = {
    {1, 1, 0, 160000, 160004, 0, 0},      // the mech body: its enhancement is the weapon addon
    {2, 1, 2, 0, 0, 100000, 100004},      // e 0, d 0
    {2, 2, 2, 0, 0, 101000, 101004},      // e 1
    {2, 3, 1, 0, 0, 102300, 102304},      // e 2, d 3 whatever the class group
    {2, 4, 2, 0, 0, 102300, 102304},
    {2, 5, 3, 0, 0, 103000, 103004},      // e 3
    {2, 6, 4, 0, 0, 0, 0},                // slot 4: no effect position
    {2, 7, 1, 0, 0, 102000, 102004},      // e 2, d 0
    {5, 1, 0, 0, 0, 0, 0},                // a potion: nothing
};
constexpr RHXu8 kLevels[] = {0, 3, 12, 13};

RHXu32 IdOf(RHXu32 kind, RHXu32 subKind)
{
    return kind * 10000 + subKind * 1000 + 1;
}

class ItemPreviewModelTest : public ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        std::vector<ItemRecordFixture> records;
        for (const PreviewCase& c : kCases)
        {
            const RHXu32 id = IdOf(c.kind, c.subKind);
            ItemRecordFixture r = Record(id, ItemIdToCode(id), c.kind);
            r.subKind = c.subKind;
            r.models[0] = "  Model" + std::to_string(id) + ".dts ";
            r.hasEffect = 1;
            records.push_back(r);
        }
        ItemRecordFixture plain = Record(IdOf(2, 8), ItemIdToCode(IdOf(2, 8)), 2);
        plain.subKind = 1;
        plain.models[0] = "Plain.dts";
        records.push_back(plain); // HasEffect 0
        ItemRecordFixture bare = Record(IdOf(2, 9), ItemIdToCode(IdOf(2, 9)), 2);
        bare.subKind = 1;
        bare.hasEffect = 1; // no model text
        records.push_back(bare);
        LoadRecords(records);
    }
    static ItemDataRecord Entry(RHXu32 itemId, RHXu8 level)
    {
        ItemDataRecord entry = ItemDataRecord::Blank();
        entry.ItemId = itemId;
        entry.StrengthenLevel = level;
        return entry;
    }
};

TEST_F(ItemPreviewModelTest, anEntrysTemplateAndLevelGiveTheModelItsLinkPointAndItsAddons)
{
    for (const PreviewCase& c : kCases)
        for (RHXu8 level : kLevels)
        {
            const RHXu32 id = IdOf(c.kind, c.subKind);
            SCOPED_TRACE("item " + std::to_string(id) + " level " + std::to_string(level));
            ItemPreviewModel model;
            ASSERT_TRUE(FindItemPreviewModel(Entry(id, level), model));
            EXPECT_TRUE(model.hasModel);
            EXPECT_EQ(model.shapePath, "Data/Item/Weapon/Model" + std::to_string(id) + ".dts");
            EXPECT_EQ(model.linkPoint, c.linkPoint);
            EXPECT_EQ(model.weaponAddon, level == 3 ? c.weaponAt3 : level == 12 ? c.weaponAt12 : 0);
            const RHXi32 effect = level == 3 ? c.effectAt3 : level == 12 ? c.effectAt12 : 0;
            for (RHXi32 position = 1; position <= ItemPreviewModel::kEffectPositions; ++position)
                EXPECT_EQ(model.EffectAddon(position), position == c.linkPoint ? effect : 0) << position;

            // The live item with the same template and level shows the same.
            CItem item;
            item.SetTemplate(g_ItemRepository.FindById(id));
            item.StrengthenLevel = level;
            ItemPreviewModel live;
            ASSERT_TRUE(FindItemPreviewModel(item, live));
            EXPECT_EQ(live.shapePath, model.shapePath);
            EXPECT_EQ(live.linkPoint, model.linkPoint);
            EXPECT_EQ(live.weaponAddon, model.weaponAddon);
            EXPECT_EQ(live.effectAddon, model.effectAddon);
        }
}

TEST_F(ItemPreviewModelTest, anEntryWithoutTemplateOrModelFlagHasNoPreviewButALiveItemNeedsOnlyItsTemplate)
{
    ItemPreviewModel untouched;
    untouched.shapePath = "kept";
    untouched.linkPoint = 7;
    for (RHXu32 id : {IdOf(3, 9), IdOf(2, 8), 0u})
    {
        ItemPreviewModel out = untouched;
        EXPECT_FALSE(FindItemPreviewModel(Entry(id, 3), out)) << id;
        EXPECT_EQ(out.shapePath, "kept");
        EXPECT_EQ(out.linkPoint, 7);
    }

    // The information view's items need no model flag: the template's data is shown, flagged as
    // having no model.
    CItem plain;
    plain.SetTemplate(g_ItemRepository.FindById(IdOf(2, 8)));
    ItemPreviewModel model;
    ASSERT_TRUE(FindItemPreviewModel(plain, model));
    EXPECT_FALSE(model.hasModel);
    EXPECT_EQ(model.shapePath, "Data/Item/Weapon/Plain.dts");
    EXPECT_EQ(model.linkPoint, 2);
    CItem none;
    ItemPreviewModel out = untouched;
    EXPECT_FALSE(FindItemPreviewModel(none, out));
    EXPECT_EQ(out.shapePath, "kept");

    // A model text that is empty names no shape.
    ItemPreviewModel bare;
    ASSERT_TRUE(FindItemPreviewModel(Entry(IdOf(2, 9), 0), bare));
    EXPECT_TRUE(bare.hasModel);
    EXPECT_EQ(bare.shapePath, "");
    EXPECT_EQ(bare.linkPoint, 2);
}
} // namespace
