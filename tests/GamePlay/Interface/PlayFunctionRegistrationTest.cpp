// The registration of the movement, combat, window, utility, selection, housekeeping and suit panel
// functions: every name with its usage text (some differ from the name), its argument counts and
// its result kind.
#include "GamePlay/Interface/GameplayFunctions.h"

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "GameplayDoubles.h"
#include "GameplayScriptFixture.h"
#include "RegistrationTable.h"
#include "Script/Runtime/Namespace.h"

TEST(PlayFunctionRegistration, everyFunctionHasItsUsageCountsAndResultKind)
{
    GameplayDoubles::StartScriptWorld();
    RegisterGameplayFunctions();
    const FunctionRegistration rows[] = {
        {"ForceForward", "ForceForward()", 1, 1, EntryVoidCallback},
        {"ForceBack", "ForceBack()", 1, 1, EntryVoidCallback},
        {"ForceLeft", "ForceLeft()", 1, 1, EntryVoidCallback},
        {"ForceRight", "ForceRight()", 1, 1, EntryVoidCallback},
        {"SetAutoRunState", "SetAutoRunState()", 1, 1, EntryVoidCallback},
        {"CastSkill", "CastSkill()", 1, 1, EntryVoidCallback},
        {"IsCurrentSkillActive", "IsCurrentSkillActive();", 1, 1, EntryBoolCallback},
        {"CancelCurrentSkill", "CancelCurrentSkill();", 1, 1, EntryVoidCallback},
        {"CancelVocalEvent", "CancelVocalEvent();", 1, 1, EntryVoidCallback},
        {"CancelAllState", "CancelAllState();", 1, 1, EntryVoidCallback},
        {"SetCurrentGameObjectNull", "SetCurrentGameObjectNull();", 1, 1, EntryVoidCallback},
        {"CancelNeedTargetAction", "CancelNeedTargetAction();", 1, 1, EntryVoidCallback},
        {"GetNeedTargetAction", "GetNeedTargetAction();", 1, 1, EntryBoolCallback},
        {"OpenAmmo", "OpenAmmo()", 1, 1, EntryVoidCallback},
        {"CloseWatchEquipment", "CloseWatchEquipment()", 1, 1, EntryVoidCallback},
        {"OpenGUIWindow", "OpenGUIWindow(%idx);", 2, 2, EntryVoidCallback},
        {"CloseGUIWindow", "CloseGUIWindow(%idx);", 2, 2, EntryVoidCallback},
        {"GetWindowSize", "GetWindowSize()", 1, 1, EntryStringCallback},
        {"Shellopen", "ShellOpen(Name)", 2, 2, EntryVoidCallback},
        {"GetSimTime", "GetSimTime()", 1, 1, EntryIntCallback},
        {"GetRealTime", "GetRealTime()", 1, 1, EntryIntCallback},
        {"ToInt", "ToInt(f);", 2, 2, EntryIntCallback},
        {"AddChatWarningMessage", "AddChatWarningMessage(RHXstring);", 2, 2, EntryVoidCallback},
        {"SetWindowWhisperBuddy", "SetWindowWhisperBuddy(RHXstring);", 2, 2, EntryVoidCallback},
        {"GetInventoryCount", "GetInventoryCount();", 1, 1, EntryIntCallback},
        {"GetGameFunctionSubX", "GetGameFunctionSubX(index);", 2, 2, EntryIntCallback},
        {"AvoidMapLock", "AvoidMapLock();", 1, 1, EntryVoidCallback},
        {"GameInit", "GameInit();", 1, 1, EntryVoidCallback},
        {"DisplayCredit", "DisplayCredit();", 1, 1, EntryVoidCallback},
        {"DisplayWisdom", "DisplayWisdom();", 1, 1, EntryVoidCallback},
        {"RepairSingleEquip", "RepairSingleEquip();", 1, 1, EntryVoidCallback},
        {"ShowGameTips", "ShowGameTips()", 1, 1, EntryVoidCallback},
        {"GetBigMapIDParseID", "GetBigMapIDParseID(%name)", 2, 2, EntryIntCallback},
        {"isCanRoate", "isCanRote()", 1, 1, EntryBoolCallback},

        {"ClearSelectObject", "ClearSelectObject()", 1, 1, EntryVoidCallback},
        {"FollowSelectObject", "FollowSelectObject()", 1, 1, EntryVoidCallback},
        {"SetBackSelectedState", "SetBackSelectedState()", 2, 2, EntryVoidCallback},
        {"IsValideDistance", "IsValideDistance()", 1, 1, EntryBoolCallback},
        {"ChangViewObject", "ChangViewObject(%bFarToNear)", 2, 2, EntryVoidCallback},
        {"LockCamera", "LockCamera()", 1, 1, EntryVoidCallback},
        {"BuyItemsYes", "BuyItemsYes()", 1, 1, EntryVoidCallback},
        {"SaleItemsYes", "SaleItemsYes()", 1, 1, EntryVoidCallback},
        {"SplitItemYes", "SplitItemYes(Nums)", 2, 2, EntryVoidCallback},
        {"PrepareBuyItmesYes", "PrepareBuyItmesYes(nums)", 2, 2, EntryVoidCallback},
        {"GetMarketTradeState", "GetMarketTradeState();", 1, 1, EntryBoolCallback},
        {"ClearCurrentOperator", "ClearCurrentOperator();", 1, 1, EntryVoidCallback},
        {"RepairAllEquip", "RepairAllEquip();", 1, 1, EntryVoidCallback},
        {"ClearRepairState", "ClearRepairState();", 1, 1, EntryVoidCallback},
        {"CloseSkillLearnPage", "CloseSkillLearnPage();", 1, 1, EntryVoidCallback},
        {"UpdateSkillLearnPage", "UpdateSkillLearnPage(%nTab);", 1, 1, EntryVoidCallback},
        {"CloseAllTips", "CloseAllTips()", 1, 1, EntryIntCallback},
        {"PlayActExpression", "PlayActExpression(%num)", 2, 2, EntryVoidCallback},
        {"TransportMap", "TransportMap(%ToMapID,%ToMapIP);", 3, 3, EntryVoidCallback},
        {"MissionView", "MissionView(%id);", 2, 2, EntryVoidCallback},
        {"MissionItemDelete", "MissionItemDelete();", 1, 1, EntryVoidCallback},
        {"DeleteMission", "DeleteMission(%MissionID)", 2, 2, EntryVoidCallback},
        {"canJoinTaskLevel", "canJoinTaskLevel(%minLevel,%maxLevel)", 3, 3, EntryBoolCallback},
        {"ReadText", "ReadText(filename)", 2, 2, EntryStringCallback},
        {"AddScreenMessage", "AddScreenMessage(RHXstring);", 2, 3, EntryVoidCallback},
        {"SetTexFogValScale", "SetTexFogValScale(%scale)", 2, 2, EntryVoidCallback},

        {"GetSuiEquipment", "GetSuiEquipment(%ischeck)", 2, 2, EntryVoidCallback},
    };
    ExpectRegistered(CNamespace::FindOrCreate(nullptr, nullptr), rows);
    GameplayDoubles::StopScriptWorld();
}

namespace
{
class WithoutAPlayer : public GameplayScriptTest::Fixture
{
};
} // namespace

TEST_F(WithoutAPlayer, theFunctionsAnswerNothingAndPostNothing)
{
    m_connection->SetControlObject(nullptr);
    const std::pair<const char*, const char*> calls[] = {
        {"IsCurrentSkillActive()", "0"}, {"GetInventoryCount()", "0"},    {"GetGameFunctionSubX(1)", "0"},
        {"IsValideDistance()", "0"},     {"canJoinTaskLevel(1, 9)", "0"}, {"CloseAllTips()", "0"},
        {"GetMarketTradeState()", "0"},  {"GetNeedTargetAction()", "0"},  {"ReadText(\"Data/x.txt\")", ""},
        {"CancelCurrentSkill()", ""},    {"SetAutoRunState()", ""},       {"RepairAllEquip()", ""},
        {"CloseSkillLearnPage()", ""},   {"SplitItemYes(3)", ""},         {"PrepareBuyItmesYes(3)", ""},
        {"ClearCurrentOperator()", ""},  {"MissionItemDelete()", ""},     {"GetSuiEquipment(1)", ""},
        {"CloseWatchEquipment()", ""},   {"CancelVocalEvent()", ""},
    };
    for (const auto& [call, answer] : calls)
    {
        EXPECT_EQ(RequestOf(call), "none") << call;
        EXPECT_EQ(Eval(call), answer) << call;
    }
    EXPECT_TRUE(m_chat.middleLines.empty());
}
