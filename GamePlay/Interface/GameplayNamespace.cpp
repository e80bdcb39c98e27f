// The "Gameplay" script namespace: thin functions that find the local player, read their text
// arguments as numbers and call one player operation or send one request. Without a control
// player each answers its stated default and sends nothing.
#include "GamePlay/Interface/GameplayNamespace.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/AuctionFunctions.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemCode.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMainWnd.h"

using namespace GameplayNamespace;
using ScriptArguments::Int;

namespace
{
// Living skills: skill k has the five learned ids 10062 + 5k to 10066 + 5k.
constexpr RHXi32 kLivingSkillFirstId = 10062;
constexpr RHXi32 kLivingSkillIds = 5;
// State word bit 3: the player takes no team invitations.
constexpr RHXu16 kStateNoTeamInvite = 0x8;
// Option word bit 9: the role id switch.
constexpr RHXu32 kOptionRoleId = 0x200;
// A level-1 legion holds at most this many players.
constexpr RHXi32 kLevelOneLegionLimit = 19;
// The request 32 switches the namespace turns off.
constexpr RHXi32 kSwitchTeam = 1;
// The mute and ban lengths the game-master requests carry (the server reads them).
constexpr RHXi32 kMuteShort = 5, kMuteLong = 30, kBanWeek = 10000;
// System message 116: "Fail to find this item."
constexpr RHXi32 kNoItemMessage = 116;
constexpr RHXi32 kMiddleRed = 2;
constexpr RHXi32 kPickUpPageType = 0;
constexpr const char* kPickUpPageSound = "Item_0018";

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// A text answer kept until the next call of a text function.
const char* Answer(const std::string& text)
{
    static std::string buffer;
    buffer = text;
    return buffer.c_str();
}

// Sends one request on the server's game connection (nothing without one).
void SendRequest(RHXu32 code, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
                 const char* text = nullptr)
{
    auto* event = new CClientGamePlayEvent(code);
    event->SetShortArgArray(shorts.begin(), static_cast<RHXi32>(shorts.size()));
    event->SetIntArgArray(ints.begin(), static_cast<RHXi32>(ints.size()));
    if (text)
        event->SetStringArgs(1, text);
    PostClientGamePlayEvent(event);
}

void CallPushHotKeyMap()
{
    Con::callFunction(1, "PushHotKeyMap");
}

// The member entry of a script index, null outside the list (a negative index never reaches it).
const Player::LegionMember* Member(const Player& player, const char* indexText)
{
    const RHXi32 index = Int(indexText);
    if (index < 0 || index >= static_cast<RHXi32>(player.m_legionMembers.size()))
        return nullptr;
    return &player.m_legionMembers[static_cast<std::size_t>(index)];
}

// ---- Player values ----

RHXi32 GetPKValue(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_pkValue : 0;
}

RHXi32 GetMilitaryRank(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetMilitaryRank() + 1 : 0;
}

RHXi32 GetMoney(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetMoney() : 0;
}

RHXi32 GetLevel(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_level : 1;
}

RHXi32 GetItemCount(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? player->CountInventoryItems(argv[1], false) : 0;
}

bool HasItem(CObjectBase*, RHXi32 argc, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXi32 count = argc > 2 ? Int(argv[2]) : 1;
    if (!player || count < 1 || std::strlen(argv[1]) != ItemCode::kLength)
        return false;
    return player->HasItemCount(argv[1], count, false);
}

bool HasEquipItem(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player && player->HasEquippedItem(argv[1]);
}

RHXi32 GetLivingSkillLevel(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player || player->m_livingSkillKind == Player::kNoLivingSkill)
        return -1;
    return player->m_livingSkillLevel;
}

bool HaveLivingSkill(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    const RHXi64 first = kLivingSkillFirstId + static_cast<RHXi64>(kLivingSkillIds) * Int(argv[1]);
    for (RHXi32 k = 0; k < kLivingSkillIds; ++k)
    {
        const RHXi64 id = first + k;
        if (id >= INT32_MIN && id <= INT32_MAX && player->HasSkill(static_cast<RHXi32>(id)))
            return true;
    }
    return false;
}

bool HasSkill(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player && player->HasSkill(Int(argv[1]));
}

bool HadCompleteMission(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return !player || player->IsMissionCompleted(Int(argv[1]));
}

bool GetCompleteMissionCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return true;
    for (RHXu32 word = 0; word < PlayerQuests::kCompletedWordCount; ++word)
        if (player->GetQuests().GetCompletedWord(word) != 0)
            return true;
    return false;
}

bool CheckTimeMission(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXi32 id = Int(argv[1]);
    return player && PlayerQuests::IsQuestId(id) &&
           player->GetQuests().IsMissionTimeRunning(id, GameplayClock::CalendarSeconds());
}

bool CheckEspecialMissionTime(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXi32 id = Int(argv[1]);
    return player && PlayerQuests::IsQuestId(id) &&
           player->GetQuests().CheckMissionTime(id, GameplayClock::CalendarSeconds());
}

const char* GetQuestVariable(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? Answer(player->GetQuestVariable(Int(argv[1]), argv[2])) : "";
}

RHXi32 GetCurrentMailListSize(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetMailCount() : 0;
}

bool IsNeedRepair(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->NeedsRepair();
}

RHXi32 GetRepairMoney(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetRepairCost() : 0;
}

bool IsThisGM(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->IsGameMaster();
}

bool IsThisMod(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->IsModerator();
}

// The chat's level-and-body mark: "T&", three character codes, "C@".
const char* GetPlayerTranInfo(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return "";
    char text[16];
    std::snprintf(text, sizeof text, "T&%c%c%cC@", static_cast<char>(player->m_level / 10 + 1),
                  static_cast<char>(player->m_level % 10 + 1), static_cast<char>(player->m_bodyType + 1));
    return Answer(text);
}

// ---- Switches and flags ----

template <bool (Player::*Switch)() const> bool GetSwitch(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && (player->*Switch)();
}

bool GetRoleIDSwitch(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->HasOption(kOptionRoleId);
}

void SetTradeSwitch(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->SetForbidTrade(0);
}

void SetTeamSwitch(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        SendRequest(Player::kRequestSwitch, {kSwitchTeam, 0}, {});
}

void SetChatProcessing(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->m_chatProcessing = ScriptArguments::Bool(argv[1]);
}

bool IsChatProcessing(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_chatProcessing;
}

void SetCurrentTitleID(CObjectBase*, RHXi32, const char** argv)
{
    if (LocalPlayer())
        SendRequest(kRequestSetTitle, {}, {ScriptArguments::Id(argv[1])});
}

// ---- Team ----

bool IsInTeam(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->IsInTeam();
}

RHXi32 GetTeamRule(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_teamList ? player->m_teamList->GetDistributionMode() : 0;
}

bool CanInviteOtherToTeam(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player || (player->m_stateFlags & kStateNoTeamInvite) != 0)
        return false;
    return !player->IsInTeam() || player->IsTeamLeader();
}

// ---- Legion ----

bool IsInFaction(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_inLegion;
}

const char* GetFactionName(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_inLegion ? player->m_legionName : "";
}

RHXi32 GetFactionLevel(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionLevel : 0;
}

const char* GetFactionNote(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionNote : "";
}

const char* GetFactionDeclaration(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionDeclaration : "";
}

RHXi32 GetFactionLogoId(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionLogo : 0;
}

RHXi32 GetFactionJob(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionJob : -1;
}

RHXi32 GetFactionExp(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? static_cast<RHXi32>(player->m_legionExperience) : 0;
}

RHXi32 GetFactionPlayerNums(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionMemberCount : 0;
}

bool GetFactionMemberIsFull(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_legionLevel == 1 && player->m_legionMemberCount > kLevelOneLegionLimit;
}

RHXi32 GetFactionResource(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXi32 index = Int(argv[1]);
    if (!player || index < 0 || index >= Player::kLegionResourceCount)
        return 0;
    return player->m_legionResources[index];
}

RHXi32 GetFactionMembers(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? static_cast<RHXi32>(player->m_legionMembers.size()) : 0;
}

const char* GetFactionMemberName(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const Player::LegionMember* member = player ? Member(*player, argv[1]) : nullptr;
    return member ? Answer(member->name) : "";
}

const char* GetFactionMemberLevel(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const Player::LegionMember* member = player ? Member(*player, argv[1]) : nullptr;
    if (!member || member->level < 1)
        return "";
    return Answer(std::to_string(member->level));
}

RHXi32 GetMemberFactionJob(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return -1;
    const Player::LegionMember* member = Member(*player, argv[1]);
    return member ? member->job : 0;
}

RHXi32 GetFactionMemberExp(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const Player::LegionMember* member = player ? Member(*player, argv[1]) : nullptr;
    return member ? static_cast<RHXi32>(member->experience) : 0;
}

bool IsFactionMemberOnline(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const Player::LegionMember* member = player ? Member(*player, argv[1]) : nullptr;
    return member && member->online;
}

// ---- Skills ----

bool LearnSkill(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    return player && player->LearnSkill(Int(argv[1]));
}

bool CanLearnSkillId(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player && player->CanLearnSkill(Int(argv[1]));
}

void SetCurSelectLearnSkillId(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetSelectedLearnSkill(Int(argv[1]));
}

RHXi32 GetCurSelectLearnSkillId(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_learningSkill : -1;
}

// The script passes (index, tab).
RHXi32 CreateSkillId(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? player->GetTabSkillId(Int(argv[2]), Int(argv[1])) : 0;
}

// The tab and page arguments are accepted but not used: the shown point count is refreshed.
void UpdateSkillLearnPage(CObjectBase*, RHXi32, const char**)
{
    if (const Player* player = LocalPlayer())
        player->RefreshSkillPoints();
}

void UpdateSkillBaseItem(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->OpenSkillBasePage(Int(argv[1]));
}

// The server answers with every skill's experience; asking more often than every 90 s only
// loads it, so later calls inside that time send nothing.
void GetQueryAllSkillExp(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    const RHXu32 now = GameplayClock::Milliseconds();
    if (player->m_skillExpQueried && now - player->m_skillExpQueryMs < kSkillExpQueryIntervalMs)
        return;
    player->m_skillExpQueried = true;
    player->m_skillExpQueryMs = now;
    SendRequest(kRequestQuerySkillExp, {}, {});
}

// ---- Windows, relive and messages ----

void CloseNpcShop(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->CloseShop();
}

void UpdateNpcShopItem(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->OpenShopPage();
}

void CloseBank(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->CloseBank();
}

void UpdateMailItem(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->RefreshMailPage();
}

void CancelPickUpItem(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->CancelPickup();
}

void UpdatePickUpItem(CObjectBase*, RHXi32, const char**)
{
    if (!LocalPlayer())
        return;
    const ClientGameplayState& state = GetClientGameplayState();
    const std::string page = std::to_string(state.GetCurrentSelectPage(kPickUpPageType));
    const std::string pages = std::to_string(state.GetMaxPages(kPickUpPageType));
    Con::callFunction(3, "PickUpItemPage", page.c_str(), pages.c_str());
    UIControlHooks::PlayInterfaceSound(kPickUpPageSound, 1);
}

void CloseGarageRoom(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    if (CGameConn* own = player->m_ownConnection.Get())
        PostClientGamePlayEvent(own, new CClientGamePlayEvent(kRequestCloseGarage));
    player->SetInteractObject(nullptr);
}

// The player keeps no relive question of its own (the question lives in the dialog), so closing
// the dialog is all there is to discard.
void CloseReliveMessageBox(CObjectBase*, RHXi32, const char**)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->CloseYesNoDialog();
}

void RequestRelive(CObjectBase*, RHXi32, const char** argv)
{
    if (LocalPlayer())
        SendRequest(kRequestRelive, {Int(argv[1])}, {});
    if (GetServerGameConn())
        CallPushHotKeyMap();
}

void NoitemMessage(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(gSystemMessages.GetText(kNoItemMessage), kMiddleRed, 0);
    CallPushHotKeyMap();
}

bool SendShoutMessage(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    if (!player)
        return false;
    player->SendShoutRequest(argv[1], "");
    return true;
}

// ---- Game-master requests ----

// The interface offers these only to moderators and game masters; the server decides in the end.
bool MayModerate(const char* function)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    if (player->IsModerator() || player->IsGameMaster())
        return true;
    Con::warn("Gameplay::%s: only a moderator or a game master may do that.", function);
    return false;
}

void GMKick(CObjectBase*, RHXi32, const char** argv)
{
    if (MayModerate("GMKick"))
        SendRequest(kRequestKick, {}, {}, argv[1]);
}

template <RHXu32 Code, RHXi32 Length> void GMSilence(CObjectBase*, RHXi32, const char** argv)
{
    if (MayModerate(argv[0]))
        SendRequest(Code, {Length}, {}, argv[1]);
}

// Registered statically beside the namespace: the expression is accepted and nothing happens.
void SendActExpression(CObjectBase*, RHXi32, const char**) {}
CConsoleFunctionDecl gSendActExpressionDecl(nullptr, "SendActExpression", SendActExpression,
                                            "SendActExpression(%index)", 2, 2);

void AddInt(const char* name, IntCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    Con::addIntMethod(kName, name, cb, usage, minArgs, maxArgs);
}
void AddBool(const char* name, BoolCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    Con::addBoolMethod(kName, name, cb, usage, minArgs, maxArgs);
}
void AddText(const char* name, StringCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    Con::addStringMethod(kName, name, cb, usage, minArgs, maxArgs);
}
void AddVoid(const char* name, VoidCallback cb, const char* usage, RHXi32 minArgs, RHXi32 maxArgs)
{
    Con::addVoidMethod(kName, name, cb, usage, minArgs, maxArgs);
}
} // namespace

void RegisterGameplayNamespace()
{
    // Player values.
    AddInt("GetPKValue", GetPKValue, "Gameplay::GetPKValue()", 1, 1);
    AddInt("GetMilitaryRank", GetMilitaryRank, "Gameplay::GetMilitaryRank()", 1, 1);
    AddInt("GetMoney", GetMoney, "Gameplay::GetMoney()", 1, 1);
    AddInt("GetLevel", GetLevel, "Gameplay::GetLevel()", 1, 1);
    AddInt("GetItemCount", GetItemCount, "Gameplay::GetItemCount(%szItemName)", 2, 2);
    AddBool("HasItem", HasItem, "Gameplay::HasItem(%szItemName,%uItemCount)", 2, 3);
    AddBool("HasEquipItem", HasEquipItem, "Gameplay::HasEquipItem(%szItemName)", 2, 2);
    AddInt("GetLivingSkillLevel", GetLivingSkillLevel, "Gameplay::GetLivingSkillLevel()", 1, 1);
    AddBool("HaveLivingSkill", HaveLivingSkill, "Gameplay::HaveLivingSkill(%skillId)", 2, 2);
    AddBool("HasSkill", HasSkill, "Gameplay::HasSkill(%iSkillId)", 2, 2);
    AddBool("HadCompleteMission", HadCompleteMission, "Gameplay::HadCompleteMission(%index)", 2, 2);
    AddBool("GetCompleteMissionCount", GetCompleteMissionCount, "Gameplay::GetCompleteMissionCount()", 1, 1);
    AddBool("CheckTimeMission", CheckTimeMission, "Gameplay::CheckTimeMission(%missionID)", 2, 2);
    AddBool("CheckEspecialMissionTime", CheckEspecialMissionTime, "Gameplay::CheckEspecialMissionTime(%missionID)", 2,
            2);
    AddText("GetQuestVariable", GetQuestVariable, "Gameplay::GetQuestVariable(%index,%flag)", 3, 3);
    AddInt("GetCurrentMailListSize", GetCurrentMailListSize, "Gameplay::GetCurrentMailListSize()", 1, 1);
    AddBool("IsNeedRepair", IsNeedRepair, "Gameplay::IsNeedRepair()", 1, 1);
    AddInt("GetRepairMoney", GetRepairMoney, "Gameplay::GetRepairMoney()", 1, 1);
    AddBool("IsThisGM", IsThisGM, "Gameplay::IsThisGM()", 1, 1);
    AddBool("IsThisMod", IsThisMod, "Gameplay::IsThisMod()", 1, 1);
    AddText("GetPlayerTranInfo", GetPlayerTranInfo, "Gameplay::GetPlayerTranInfo()", 1, 1);

    // Switches and flags.
    AddBool("GetTeamSwitch", GetSwitch<&Player::GetTeamSwitch>, "Gameplay::GetTeamSwitch()", 1, 1);
    AddBool("GetTradeSwitch", GetSwitch<&Player::GetTradeSwitch>, "Gameplay::GetTradeSwitch()", 1, 1);
    AddBool("GetChatSwitch", GetSwitch<&Player::GetChatSwitch>, "Gameplay::GetChatSwitch()", 1, 1);
    AddBool("GetWhisperSwitch", GetSwitch<&Player::GetWhisperSwitch>, "Gameplay::GetWhisperSwitch()", 1, 1);
    AddBool("GetFriendSwitch", GetSwitch<&Player::GetFriendSwitch>, "Gameplay::GetFriendSwitch()", 1, 1);
    AddBool("GetTitleSwitch", GetSwitch<&Player::GetTitleSwitch>, "Gameplay::GetTitleSwitch()", 1, 1);
    AddBool("GetGameTipSwitch", GetSwitch<&Player::GetGameTipSwitch>, "Gameplay::GetGameTipSwitch()", 1, 1);
    AddBool("GetRoleIDSwitch", GetRoleIDSwitch, "Gameplay::GetRoleIDSwitch()", 1, 1);
    AddVoid("SetTradeSwitch", SetTradeSwitch, "GamePlay::SetTradeSwitch()", 1, 1);
    AddVoid("SetTeamSwitch", SetTeamSwitch, "GamePlay::SetTeamSwitch()", 1, 1);
    AddVoid("SetChatProcessing", SetChatProcessing, "Gameplay::SetChatProcessing(%IsChat)", 2, 2);
    AddBool("IsChatProcessing", IsChatProcessing, "Gameplay::IsChatProcessing()", 1, 1);
    AddVoid("SetCurrentTitleID", SetCurrentTitleID, "Gameplay::SetCurrentTitleID(%titleID)", 2, 2);

    // Team.
    AddBool("IsInTeam", IsInTeam, "Gameplay::IsInTeam()", 1, 1);
    AddInt("GetTeamRule", GetTeamRule, "Gameplay::GetTeamRule()", 1, 1);
    AddBool("CanInviteOtherToTeam", CanInviteOtherToTeam, "Gameplay::CanInviteOtherToTeam()", 1, 1);

    // Legion.
    AddBool("IsInFaction", IsInFaction, "Gameplay::IsInFaction()", 1, 1);
    AddText("GetFactionName", GetFactionName, "Gameplay::GetFactionName()", 1, 1);
    AddInt("GetFactionLevel", GetFactionLevel, "Gameplay::GetFactionLevel()", 1, 1);
    AddText("GetFactionNote", GetFactionNote, "Gameplay::GetFactionNote()", 1, 1);
    AddText("GetFactionDeclaration", GetFactionDeclaration, "Gameplay::GetFactionDeclaration()", 1, 1);
    AddInt("GetFactionLogoId", GetFactionLogoId, "Gameplay::GetFactionLogoID()", 1, 1);
    AddInt("GetFactionJob", GetFactionJob, "Gameplay::GetFactionJob()", 1, 1);
    AddInt("GetFactionExp", GetFactionExp, "Gameplay::GetFactionExp()", 1, 1);
    AddInt("GetFactionPlayerNums", GetFactionPlayerNums, "Gameplay::GetFactionPlayerNums()", 1, 1);
    AddBool("GetFactionMemberIsFull", GetFactionMemberIsFull, "Gameplay::GetFactionMemberIsFull()", 1, 1);
    AddInt("GetFactionResource", GetFactionResource, "Gameplay::GetFactionResource(%index)", 2, 2);
    AddInt("GetFactionMembers", GetFactionMembers, "Gameplay::GetFactionMembers()", 1, 1);
    AddText("GetFactionMemberName", GetFactionMemberName, "Gameplay::GetFactionMemberName(%index)", 2, 2);
    AddText("GetFactionMemberLevel", GetFactionMemberLevel, "Gameplay::GetFactionMemberLevel(%index)", 2, 2);
    AddInt("GetMemberFactionJob", GetMemberFactionJob, "Gameplay::GetMemberFactionJob(%index)", 2, 2);
    AddInt("GetFactionMemberExp", GetFactionMemberExp, "Gameplay::GetFactionMemberExp(%index)", 2, 2);
    AddBool("IsFactionMemberOnline", IsFactionMemberOnline, "Gameplay::IsFactionMemberOnline(%index)", 2, 2);

    // Skills.
    AddBool("LearnSkill", LearnSkill, "GamePlay::LearnSkill(%iSkillId)", 2, 2);
    AddBool("CanLearnSkillId", CanLearnSkillId, "Gameplay::CanLearnSkillId(%iSkillId)", 2, 2);
    AddVoid("SetCurSelectLearnSkillId", SetCurSelectLearnSkillId, "Gameplay::SetCurSelectLearnSkillId(%iSkillId)", 2,
            2);
    AddInt("GetCurSelectLearnSkillId", GetCurSelectLearnSkillId, "Gameplay::GetCurSelectLearnSkillId()", 1, 1);
    AddInt("CreateSkillId", CreateSkillId, "Gameplay::CreateSkillId(%nIdx, %nTab)", 3, 3);
    AddVoid("UpdateSkillLearnPage", UpdateSkillLearnPage, "Gameplay::UpdateSkillLearnPage(%nTab, %nPage)", 3, 3);
    AddVoid("UpdateSkillBaseItem", UpdateSkillBaseItem, "Gameplay::UpdateSkillBaseItem(nTab)", 2, 2);
    AddVoid("GetQueryAllSkillExp", GetQueryAllSkillExp, "GamePlay::GetQueryAllSkillExp()", 1, 1);

    // Windows, relive and messages.
    AddVoid("CloseNpcShop", CloseNpcShop, "Gameplay::CloseNpcShop()", 1, 1);
    AddVoid("UpdateNpcShopItem", UpdateNpcShopItem, "Gameplay::UpdateNpcShopItem()", 1, 1);
    AddVoid("CloseBank", CloseBank, "GamePlay::CloseBank()", 1, 1);
    AddVoid("UpdateMailItem", UpdateMailItem, "Gameplay::UpdateMailItem()", 1, 1);
    AddVoid("CancelPickUpItem", CancelPickUpItem, "Gameplay::CancelPickUpItem()", 1, 1);
    AddVoid("UpdatePickUpItem", UpdatePickUpItem, "Gameplay::UpdatePickUpItem()", 1, 1);
    AddVoid("CloseGarageRoom", CloseGarageRoom, "Gameplay::CloseGarageRoom()", 1, 1);
    AddVoid("CloseReliveMessageBox", CloseReliveMessageBox, "Gameplay::CloseReliveMessageBox()", 1, 1);
    AddVoid("RequestRelive", RequestRelive, "Gameplay::RequestRelive(%relivetype)", 2, 2);
    AddVoid("NoitemMessage", NoitemMessage, "Gameplay::NoitemMessage()", 1, 1);
    AddBool("SendShoutMessage", SendShoutMessage, "Gameplay::SendShoutMessage(%msg)", 2, 2);

    // The auction (sale room) and the point market keep their functions beside their windows.
    RegisterSaleRoomAndMarketFunctions();

    // Game-master requests.
    AddVoid("GMKick", GMKick, "Gameplay::GMKick(%playername)", 2, 2);
    AddVoid("GMMute5m", GMSilence<kRequestMute, kMuteShort>, "Gameplay::GMMute5m(%playername)", 2, 2);
    AddVoid("GMMute30m", GMSilence<kRequestMute, kMuteLong>, "Gameplay::GMMute30m(%playername)", 2, 2);
    AddVoid("GMBan7d", GMSilence<kRequestBan, kBanWeek>, "Gameplay::GMBan7d(%playername)", 2, 2);
}
