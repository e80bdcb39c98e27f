// The registration of the sorting, mail, auction entry, rank and crafting functions: every name in
// its namespace with its usage text (some differ from the name), its argument counts and its
// result kind.
#include "GamePlay/Interface/GameplayFunctions.h"

#include <gtest/gtest.h>

#include <span>

#include "Common/StringTable.h"
#include "GameplayDoubles.h"
#include "RegistrationTable.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"

namespace
{
struct Registration
{
    const char* space; // null: the global namespace
    FunctionRegistration function;
};

constexpr const char* kGamePlay = "GamePlay";

const Registration kRows[] = {
    {nullptr, "NeatenInventory", "NeatenInventory();", 1, 1, EntryVoidCallback},
    {nullptr, "NeatenBank", "NeatenBank();", 1, 1, EntryVoidCallback},
    {kGamePlay, "SetMailIndexX", "GamePlay::SetMailIndexX(%index)", 2, 2, EntryVoidCallback},
    {kGamePlay, "GetCurMailID", "GamePlay::GetCurMailID()", 1, 1, EntryIntCallback},
    {nullptr, "GetMailData", "GetMailData(mailid, type);", 3, 3, EntryIntCallback},
    {nullptr, "QueryMailList", "QueryMailList(BeginMailId);", 2, 2, EntryVoidCallback},
    {nullptr, "LeaveSendOffice", "LeaveSendOffice();", 1, 1, EntryVoidCallback},
    {kGamePlay, "GetSalesroomItemCompetePrice", "GamePlay::GetSalesroomItemCompetePrice()", 1, 1, EntryIntCallback},
    {kGamePlay, "SalesroomOverPrice", "GamePlay::SalesroomOverPrice(%price)", 2, 2, EntryIntCallback},
    {kGamePlay, "SalesroomItemOwner", "GamePlay::SalesroomItemOwner()", 1, 1, EntryIntCallback},
    {nullptr, "GetRank", "GetRank(%Type,%Page)", 3, 3, EntryVoidCallback},
    {nullptr, "GetRankPlayerName", "GetRankPlayerName(%Type,%iRank)", 3, 3, EntryStringCallback},
    {nullptr, "GetRankPlayerFaction", "GetRankPlayerFaction(%Type,%iRank)", 3, 3, EntryStringCallback},
    {nullptr, "GetRankPlayerValue", "GetRankPlayerValue(%Type,%iRank)", 3, 3, EntryIntCallback},
    {nullptr, "GetPrescriptionDesc", "GetPrescriptionNeedNumText()", 1, 1, EntryStringCallback},
    {nullptr, "GetPrescriptionSucPrecent", "GetPrescriptionSucPrecent()", 1, 1, EntryStringCallback},
    {nullptr, "CancelCompose", "CancelCompose();", 1, 1, EntryVoidCallback},
    {nullptr, "ReNewCompose", "ReNewCompose();", 1, 1, EntryVoidCallback},
    {nullptr, "ReNewEmbed", "ReNewEmbed();", 1, 1, EntryVoidCallback},
    {nullptr, "CancelExtend", "CancelExtend();", 1, 1, EntryVoidCallback},
    {nullptr, "CancelSplit", "CancelSplit();", 1, 1, EntryVoidCallback},
    {nullptr, "OnYesToSummon", "OnYesToSummon();", 1, 1, EntryVoidCallback},
    {nullptr, "CanPurity", "CanPurity(%index);", 2, 2, EntryBoolCallback},
    {nullptr, "GetStarNum", "GetStarNum(%StarType);", 2, 2, EntryBoolCallback},
    {nullptr, "HaveEmptyInvSlot", "HaveEmptyInvSlot();", 1, 1, EntryBoolCallback},
    {nullptr, "HaveEmptyAmmoSlot", "HaveEmptyAmmoSlot();", 1, 1, EntryBoolCallback},
    {nullptr, "SplitItemNo", "SplitItemNo()", 1, 1, EntryVoidCallback},
    {nullptr, "OnLuckyStarEnd", "OnLuckyStarEnd();", 1, 1, EntryVoidCallback},
    {nullptr, "TestLuckyStarMsg", "TestLuckyStarMsg();", 1, 1, EntryVoidCallback},
    {nullptr, "TestLuckyStarData", "TestLuckyStarData();", 1, 1, EntryVoidCallback},
    {nullptr, "GetLuckyStarfinalSlotNum", "GetLuckyStarfinalSlotNum();", 1, 1, EntryIntCallback},
    {nullptr, "SendMail", "SendMail(name,title,content,money,flag);", 6, 6, EntryVoidCallback},
    {nullptr, "ReceiveMail", "ReceiveMail(MailId,type);", 3, 3, EntryVoidCallback},
    {kGamePlay, "SetCurMailIndexX", "GamePlay::SetCurMailIndexX(%index)", 2, 2, EntryVoidCallback},
    {nullptr, "LeavePostoffice", "LeavePostoffice();", 1, 1, EntryIntCallback},
    {nullptr, "OnClkSplit", "OnClkSplit();", 1, 1, EntryVoidCallback},
    {nullptr, "OnClkPurity", "OnClkPurity();", 1, 1, EntryVoidCallback},
    {nullptr, "OnClkEmbed", "OnClkEmbed();", 1, 1, EntryVoidCallback},
    {nullptr, "OnClkCompose", "OnClkCompose();", 1, 1, EntryVoidCallback},
    {nullptr, "OnClikLuckyStarGo", "OnClikLuckyStarGo(%StarType);", 2, 2, EntryVoidCallback},
    {nullptr, "CancelPurity", "CancelPurity();", 1, 1, EntryVoidCallback},
    {nullptr, "CloseEmbed", "CloseEmbed();", 1, 1, EntryVoidCallback},
    {nullptr, "CancelGather", "CancelGather();", 1, 1, EntryVoidCallback},
    {nullptr, "ClearVocalStatus", "ClearVocalStatus();", 1, 1, EntryVoidCallback},
    {nullptr, "OnSelSplitPrescriptionList", "OnSelSplitPrescriptionList(%index);", 2, 2, EntryVoidCallback},
    {nullptr, "OnSelLivingSkillList", "OnSelLivingSkillList(%index);", 2, 2, EntryVoidCallback},
    {nullptr, "OnSelPurityPrescription", "OnSelPurityPrescription(%name);", 2, 2, EntryVoidCallback},
    {nullptr, "GetPrescriptionNeedNumText", "GetPrescriptionNeedNumText(%index)", 2, 2, EntryStringCallback},
    {nullptr, "GetPrescriptionName", "GetPrescriptionName(%index)", 2, 2, EntryStringCallback},
    {nullptr, "GetLearnedLivingSkill", "GetLearnedLivingSkill()", 1, 1, EntryVoidCallback},
    {nullptr, "CertainEmbLvItemExists", "CertainEmbLvItemExists(%ItemID,%level)", 3, 3, EntryBoolCallback},
    {nullptr, "CertainComposeLvItemExists", "CertainComposeLvItemExists(%ItemID,%level)", 3, 3, EntryBoolCallback},
};
} // namespace

TEST(CraftingMailRegistration, everyFunctionHasItsNamespaceUsageCountsAndResultKind)
{
    GameplayDoubles::StartScriptWorld();
    RegisterGameplayFunctions();
    for (const Registration& row : kRows)
        ExpectRegistered(Con::findNamespace(row.space ? gStringTable->Intern(row.space) : nullptr),
                         std::span(&row.function, 1));
    GameplayDoubles::StopScriptWorld();
}
