// Crafting, item operation and lucky star functions: each does nothing (0, the empty text) without
// a local player. Controls are found by their full names and skipped when missing or of another
// class; a cancel that needs its window's operation bit does nothing while the bit is clear.
#include "GamePlay/Interface/CraftingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Interface/ActionRequest.h"
#include "GamePlay/Interface/CraftingOperation.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Library/StringFunctions.h"

namespace
{
using CraftingOperation::EndRunning;
using CraftingOperation::kCraftProgress;
using ScriptArguments::Int;

// The recipe texts are formed in the script's 256-byte return buffer.
constexpr std::size_t kRecipeTextSize = 256;
constexpr const char* kSuccessRateFormat = "%s\n success rate: %d<spop>.\n";
// The compose, embed, split and extension requests' operations.
constexpr RHXu8 kCancel = 1;
constexpr RHXu8 kRestart = 3;
constexpr RHXu8 kRestartEmbed = 2;
constexpr RHXi32 kNoSlot = -1;
// The answer to a summons.
constexpr RHXu32 kSummonAnswerRequest = 50;
// The lucky star requests: the draw's message and its end, and the draw's data.
constexpr RHXi32 kLuckyStarMessage = 1;
constexpr RHXi32 kLuckyStarEnd = 3;
// The star items of star types 0-4.
constexpr const char* kStarItems[] = {"ITEM05_1_020", "ITEM05_1_021", "ITEM05_1_022", "ITEM05_1_023", "ITEM05_1_024"};

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

bool HasOperation(const Player& player, RHXu32 bit)
{
    return (player.m_operationFlags & bit) != 0;
}

const PrescriptionData* SelectedRecipe(const Player& player)
{
    return g_PrescriptionTable.GetRecord(player.m_selectedRecipe);
}

// The text, cut on a whole character to what the return buffer holds.
const char* ReturnRecipeText(const std::string& text)
{
    return ScriptText::ReturnText(
        std::string_view(text.data(), GbkCutLength(text.data(), std::min(text.size(), kRecipeTextSize - 1))));
}

std::string SuccessRateText(const PrescriptionData& recipe)
{
    char text[kRecipeTextSize];
    std::snprintf(text, sizeof text, kSuccessRateFormat, "", static_cast<int>(recipe.SuccessRate()));
    return text;
}

void InstallCompose(RHXu8 operation)
{
    auto param = std::make_unique<ClientGameplayParam_ComposeInfo>();
    param->operation = operation;
    ActionRequest::Install<ClientGameplayAction_Compose>(std::move(param));
}

void InstallLuckyStar(RHXi32 operation, RHXi32 value)
{
    auto param = std::make_unique<ClientGameplayParam_LuckyStarInfo>();
    param->operation = operation;
    param->value = value;
    ActionRequest::Install<ClientGameplayAction_LuckyStar>(std::move(param));
}

// ---- Recipe texts ----

const char* GetPrescriptionDesc(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    const PrescriptionData* recipe = player ? SelectedRecipe(*player) : nullptr;
    if (!recipe || recipe->GetMaterialCount() == 0)
        return "";
    return ReturnRecipeText(SuccessRateText(*recipe) + recipe->Description());
}

const char* GetPrescriptionSucPrecent(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    const PrescriptionData* recipe = player ? SelectedRecipe(*player) : nullptr;
    return recipe ? ReturnRecipeText(SuccessRateText(*recipe)) : "";
}

// ---- Cancel and restart ----

void CancelCompose(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || !HasOperation(*player, Player::OperationCompose))
        return;
    CraftingWindows::DisableButton("GUIWindow74_OK");
    CraftingWindows::SetControlText("GUIWindow74_EC");
    CraftingWindows::ClearLabel("GUIWindow74_Attribute_Append_0");
    InstallCompose(kCancel);
    player->SetComposeState(true);
    EndRunning(*player, kCraftProgress);
    CraftingWindows::StopProgressSound(CraftingWindows::kComposeSound);
}

void ReNewCompose(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    player->BreakFetch();
    CraftingWindows::ClearLabel("GUIWindow74_Attribute_Append_0");
    CraftingWindows::SetControlText("GUIWindow74_EC");
    InstallCompose(kRestart);
    player->SetComposeState(false);
    EndRunning(*player, kCraftProgress);
}

void ReNewEmbed(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    player->BreakFetch();
    CraftingWindows::HideControl("GUIComposeRate");
    CraftingWindows::DisableButton("GUIWindow78_Strengthen");
    CraftingWindows::SetControlText("GUIWindow78_succeful_proportion");
    CraftingWindows::SetControlText("GUIWindow78_NeedNum");
    auto param = std::make_unique<ClientGameplayParam_EmbedInfo>();
    param->operation = kRestartEmbed;
    ActionRequest::Install<ClientGameplayAction_Embed>(std::move(param));
    EndRunning(*player, kCraftProgress);
}

void CancelExtend(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || !HasOperation(*player, Player::OperationExtension))
        return;
    auto param = std::make_unique<ClientGameplayParam_ExtendInfo>();
    param->mode = 0;
    param->value1 = param->value2 = param->value3 = kNoSlot;
    ActionRequest::Install<ClientGameplayAction_Extend>(std::move(param));
    player->SetExtendState(true);
    EndRunning(*player, kCraftProgress);
}

void CancelSplit(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    auto param = std::make_unique<ClientGameplayParam_LivingSplitInfo>();
    param->operation = kCancel;
    param->value = 0;
    ActionRequest::Install<ClientGameplayAction_LivingSplit>(std::move(param));
    player->SetSplitState(true);
    EndRunning(*player, kCraftProgress);
}

// ---- Other functions ----

void OnYesToSummon(CObjectBase*, RHXi32, const char**)
{
    if (GetServerGameConn() && LocalPlayer())
        PostGameplayRequest(kSummonAnswerRequest, {}, {}, {});
}

bool CanPurity(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    if (!GetServerGameConn() || !player)
        return false;
    player->m_purityIndex = Int(argv[1]);
    const PrescriptionData* recipe = g_PrescriptionTable.FindPurityRecipe(player->m_purityRecipe);
    return recipe && recipe->CanPurity();
}

bool GetStarNum(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXi32 type = Int(argv[1]);
    if (!player || type < 0 || type >= static_cast<RHXi32>(std::size(kStarItems)))
        return false;
    return player->CountInventoryItems(kStarItems[type], false) >= 1;
}

// Slots 0-19 always; each further 20 with its bag's bit.
bool HaveEmptyInvSlot(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    for (RHXi32 i = 0; i < Player::kBagSlots; ++i)
    {
        const RHXi32 bag = i / Player::kExtensionBagSlots; // 0 the fixed slots, 1-4 the extension bags
        const bool usable = bag == 0 || (player->m_bagFlags & (1u << (bag - 1))) != 0;
        if (usable && !player->GetInventorySlot(i))
            return true;
    }
    return false;
}

bool HaveEmptyAmmoSlot(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->GetEmptyAmmoSlotCount() > 0;
}

// The answer No of the stack-split prompt.
void SplitItemNo(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        GetClientGameplayState().ClearDragShortcut();
}

void OnLuckyStarEnd(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        InstallLuckyStar(kLuckyStarEnd, -1);
}

void TestLuckyStarMsg(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        InstallLuckyStar(kLuckyStarMessage, -1);
}

void TestLuckyStarData(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        ActionRequest::Install<ClientGameplayAction_LuckyStarData>(
            std::make_unique<ClientGameplayParam_LuckyStarDataInfo>());
}

RHXi32 GetLuckyStarfinalSlotNum(CObjectBase*, RHXi32, const char**)
{
    return LocalPlayer() && g_LuckyStarData ? g_LuckyStarData->GetFinalSlotNum() : 0;
}
} // namespace

void RegisterCraftingFunctions()
{
    Con::addStringFunction("GetPrescriptionDesc", GetPrescriptionDesc, "GetPrescriptionNeedNumText()", 1, 1);
    Con::addStringFunction("GetPrescriptionSucPrecent", GetPrescriptionSucPrecent, "GetPrescriptionSucPrecent()", 1, 1);
    Con::addVoidFunction("CancelCompose", CancelCompose, "CancelCompose();", 1, 1);
    Con::addVoidFunction("ReNewCompose", ReNewCompose, "ReNewCompose();", 1, 1);
    Con::addVoidFunction("ReNewEmbed", ReNewEmbed, "ReNewEmbed();", 1, 1);
    Con::addVoidFunction("CancelExtend", CancelExtend, "CancelExtend();", 1, 1);
    Con::addVoidFunction("CancelSplit", CancelSplit, "CancelSplit();", 1, 1);
    Con::addVoidFunction("OnYesToSummon", OnYesToSummon, "OnYesToSummon();", 1, 1);
    Con::addBoolFunction("CanPurity", CanPurity, "CanPurity(%index);", 2, 2);
    Con::addBoolFunction("GetStarNum", GetStarNum, "GetStarNum(%StarType);", 2, 2);
    Con::addBoolFunction("HaveEmptyInvSlot", HaveEmptyInvSlot, "HaveEmptyInvSlot();", 1, 1);
    Con::addBoolFunction("HaveEmptyAmmoSlot", HaveEmptyAmmoSlot, "HaveEmptyAmmoSlot();", 1, 1);
    Con::addVoidFunction("SplitItemNo", SplitItemNo, "SplitItemNo()", 1, 1);
    Con::addVoidFunction("OnLuckyStarEnd", OnLuckyStarEnd, "OnLuckyStarEnd();", 1, 1);
    Con::addVoidFunction("TestLuckyStarMsg", TestLuckyStarMsg, "TestLuckyStarMsg();", 1, 1);
    Con::addVoidFunction("TestLuckyStarData", TestLuckyStarData, "TestLuckyStarData();", 1, 1);
    Con::addIntFunction("GetLuckyStarfinalSlotNum", GetLuckyStarfinalSlotNum, "GetLuckyStarfinalSlotNum();", 1, 1);
}
