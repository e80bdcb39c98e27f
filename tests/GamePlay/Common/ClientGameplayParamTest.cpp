// The parameter classes: each class's validity rule at its edge values, and the constructor values
// that requests send when a creator leaves a field alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GamePlay/Common/ClientGameplayParam.h"

namespace
{
struct ValidityCase
{
    const char* name;
    std::function<ClientGameplayParamPtr()> make;
    bool valid;
};

template <class T> ClientGameplayParamPtr Make(std::function<void(T&)> fill = {})
{
    auto param = std::make_unique<T>();
    if (fill)
        fill(*param);
    return param;
}

TEST(ClientGameplayParam, eachClassAppliesItsValidityRuleAtTheEdges)
{
    using Shortcut = ClientGameplayParam_ShortcutInfo;
    using Binding = ClientGameplayParam_BindingItemInfo;
    const ValidityCase cases[] = {
        {"fresh position", [] { return Make<ClientGameplayParam_Position>(); }, true},
        {"fresh object", [] { return Make<ClientGameplayParam_ObjectInfo>(); }, true},
        {"fresh object ex", [] { return Make<ClientGameplayParam_ObjectInfoEx>(); }, true},
        {"fresh shortcut", [] { return Make<Shortcut>(); }, false},
        {"shortcut with sub-index -1", [] { return Make<Shortcut>(
                                                [](Shortcut& p) {
                                                    p.slot = {0, 0, -1};
                                                }); }, false},
        {"shortcut all 0", [] { return Make<Shortcut>(
                                    [](Shortcut& p) {
                                        p.slot = {0, 0, 0};
                                    }); }, true},
        {"binding with only the source", [] { return Make<Binding>(
                                                  [](Binding& p) {
                                                      p.source = {1, 2, 3};
                                                  }); }, false},
        {"binding with the target index -1",
         [] { return Make<Binding>(
                  [](Binding& p) {
                      p.source = {1, 2, 3}, p.target = {1, -1, 0};
                  }); }, false},
        {"binding complete",
         [] { return Make<Binding>(
                  [](Binding& p) {
                      p.source = {1, 2, 3}, p.target = {0, 0, 0};
                  }); }, true},
        {"erase-ext fresh", [] { return Make<ClientGameplayParam_EraseExtInfo>(); }, false},
        {"change picture fresh", [] { return Make<ClientGameplayParam_ChangePictureInfo>(); }, false},
        {"add bag set",
         [] {
             return Make<ClientGameplayParam_AddBagInfo>([](ClientGameplayParam_AddBagInfo& p) { p.slot = {1, 0, 0}; });
         },
         true},
        {"reset pro point fresh", [] { return Make<ClientGameplayParam_ResetProPointInfo>(); }, false},
        {"reset skill point fresh", [] { return Make<ClientGameplayParam_ResetSkillPointInfo>(); }, false},
        {"clear PK point fresh (any place)", [] { return Make<ClientGameplayParam_ClearPKPointInfo>(); }, true},
        {"double exp fresh (any place)", [] { return Make<ClientGameplayParam_DoubleExpInfo>(); }, true},
        {"extend fresh", [] { return Make<ClientGameplayParam_ExtendInfo>(); }, true},
        {"shop entry fresh", [] { return Make<ClientGameplayParam_NpcShopShortInfo>(); }, false},
        {"shop entry count 0",
         []
         {
             return Make<ClientGameplayParam_NpcShopShortInfo>([](ClientGameplayParam_NpcShopShortInfo& p)
                                                               { p.itemIndex = 0, p.count = 0; });
         },
         false},
        {"shop entry index 0 count 1",
         []
         {
             return Make<ClientGameplayParam_NpcShopShortInfo>([](ClientGameplayParam_NpcShopShortInfo& p)
                                                               { p.itemIndex = 0, p.count = 1; });
         },
         true},
        {"team operation 0", [] { return std::make_unique<ClientGameplayParam_TeamHandleInfo>(); }, false},
        {"team operation -1", [] { return std::make_unique<ClientGameplayParam_TeamHandleInfo>(-1); }, true},
        {"rank operation 0", [] { return std::make_unique<ClientGameplayParam_RankHandleInfo>(); }, false},
        {"rank operation 2", [] { return std::make_unique<ClientGameplayParam_RankHandleInfo>(2); }, true},
        {"mail operation 0", [] { return std::make_unique<ClientGameplayParam_MailHandleInfo>(); }, false},
        {"mail operation 1", [] { return std::make_unique<ClientGameplayParam_MailHandleInfo>(1); }, true},
        {"trade operation 0", [] { return Make<ClientGameplayParam_TradeHandleInfo>(); }, false},
        {"trade operation 3",
         [] {
             return Make<ClientGameplayParam_TradeHandleInfo>([](ClientGameplayParam_TradeHandleInfo& p)
                                                              { p.operation = 3; });
         },
         true},
        {"faction operation 0", [] { return std::make_unique<ClientGameplayParam_FactionHandleInfo>(); }, false},
        {"faction operation 43", [] { return std::make_unique<ClientGameplayParam_FactionHandleInfo>(43); }, true},
        {"compose item -1", [] { return std::make_unique<ClientGameplayParam_ComposeItemHandleInfo>(); }, false},
        {"compose item 0", [] { return std::make_unique<ClientGameplayParam_ComposeItemHandleInfo>(0); }, true},
        {"move item with the fourth value -1",
         []
         {
             return Make<ClientGameplayParam_MoveItemObjectInfo>([](ClientGameplayParam_MoveItemObjectInfo& p)
                                                                 { p.slot[0] = p.slot[1] = p.slot[2] = 0; });
         },
         false},
        {"move item all four 0",
         []
         {
             return Make<ClientGameplayParam_MoveItemObjectInfo>(
                 [](ClientGameplayParam_MoveItemObjectInfo& p) { p.slot[0] = p.slot[1] = p.slot[2] = p.slot[3] = 0; });
         },
         true},
        {"bank -1", [] { return std::make_unique<ClientGameplayParam_BankInfo>(); }, false},
        {"bank 0", [] { return std::make_unique<ClientGameplayParam_BankInfo>(0); }, true},
        {"expression -1", [] { return Make<ClientGameplayParam_ExpressionInfo>(); }, false},
        {"expression 2",
         [] {
             return Make<ClientGameplayParam_ExpressionInfo>([](ClientGameplayParam_ExpressionInfo& p)
                                                             { p.expression = 2; });
         },
         true},
        {"expression 3",
         [] {
             return Make<ClientGameplayParam_ExpressionInfo>([](ClientGameplayParam_ExpressionInfo& p)
                                                             { p.expression = 3; });
         },
         false},
        {"gather fresh", [] { return Make<ClientGameplayParam_GatherInfo>(); }, true},
        {"compose fresh", [] { return Make<ClientGameplayParam_ComposeInfo>(); }, true},
        {"living split fresh", [] { return Make<ClientGameplayParam_LivingSplitInfo>(); }, true},
        {"living purity fresh", [] { return Make<ClientGameplayParam_LivingPurityInfo>(); }, true},
        {"embed fresh", [] { return Make<ClientGameplayParam_EmbedInfo>(); }, true},
        {"fate fresh", [] { return Make<ClientGameplayParam_QuilosFateInfo>(); }, true},
        {"lucky star fresh", [] { return Make<ClientGameplayParam_LuckyStarInfo>(); }, true},
        {"neaten fresh", [] { return Make<ClientGameplayParam_NeatenInfo>(); }, true},
        {"lucky star data fresh", [] { return Make<ClientGameplayParam_LuckyStarDataInfo>(); }, true},
        {"learn skill fresh", [] { return Make<ClientGameplayParam_LearnSkillInfo>(); }, true},
        {"repair fresh", [] { return Make<ClientGameplayParam_Repair>(); }, true},
        {"embed type fresh", [] { return std::make_unique<ClientGameplayParam_Embedtype>(); }, true},
        {"split count 0", [] { return Make<ClientGameplayParam_Num_Info>(); }, false},
        {"split count 1",
         [] { return Make<ClientGameplayParam_Num_Info>([](ClientGameplayParam_Num_Info& p) { p.count = 1; }); }, true},
        {"split count 254",
         [] { return Make<ClientGameplayParam_Num_Info>([](ClientGameplayParam_Num_Info& p) { p.count = 254; }); },
         true},
        {"split count 255",
         [] { return Make<ClientGameplayParam_Num_Info>([](ClientGameplayParam_Num_Info& p) { p.count = 255; }); },
         false},
        {"stall -1", [] { return std::make_unique<ClientGameplayAction_StallHandleInfo>(); }, false},
        {"stall 0", [] { return std::make_unique<ClientGameplayAction_StallHandleInfo>(0); }, true},
        {"add item fresh", [] { return Make<ClientGameplayParam_AddItemInfo>(); }, true},
        {"living skill fresh", [] { return Make<ClientGameplayParam_LivingSkillInfo>(); }, true},
    };
    for (const ValidityCase& c : cases)
        EXPECT_EQ(c.make()->IsValid(), c.valid) << c.name;
}

TEST(ClientGameplayParam, untouchedFieldsCarryTheValuesTheRequestsSend)
{
    const ClientGameplayParam_TradeHandleInfo trade;
    EXPECT_EQ(trade.amount, 0) << "an operation without an amount sends [operation, 0]";
    const ClientGameplayParam_ComposeInfo compose;
    EXPECT_EQ(compose.value2, 0);
    const ClientGameplayParam_NeatenInfo neaten;
    for (RHXu8 byte : neaten.order)
        ASSERT_EQ(byte, 0xFF) << "a fresh order list ends at once";
    EXPECT_EQ(neaten.container, 0);
    const ClientGameplayParam_QuilosFateInfo fate;
    EXPECT_EQ(fate.values[2], 255);
    const ClientGameplayParam_ObjectInfoEx target;
    EXPECT_EQ(target.flag, 1);
    const ClientGameplayParam_Repair repair;
    EXPECT_EQ(repair.slot.slotType, 0) << "slot type 0 repairs every equipped item";
    const ClientGameplayAction_StallHandleInfo stall;
    EXPECT_STREQ(stall.text, "Set Stall");
    const ClientGameplayParam_MoveItemObjectInfo move;
    EXPECT_EQ(move.value5, 0);
    EXPECT_EQ(move.value6, -1);
}
} // namespace
