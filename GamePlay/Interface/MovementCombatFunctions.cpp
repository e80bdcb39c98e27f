// The script functions of movement and combat, of the script windows and of small utilities: each
// hands its work to the gameplay state, the local player or the auto-control bot, and does nothing
// (0, false, "") without a local player unless its rule says otherwise.
#include "GamePlay/Interface/MovementCombatFunctions.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Network/GameConn.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Display.h"
#include "Platform/WebBrowser.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "Script/Library/StringFunctions.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
constexpr RHXu32 kRequestCastSkill = 17;
constexpr RHXu32 kRequestOpenAmmo = 4;
// The stance's action whose row lets a key steer even while a skill is being cast.
constexpr RHXi32 kSteerableAction = 2;
// Window function names are formed in a buffer of this size: at most 255 characters.
constexpr std::size_t kWindowFunctionNameSize = 256;
// The function flags GetGameFunctionSubX reads: bits 0 to 7 as indexes 1 to 8.
constexpr RHXi32 kFunctionFlagCount = 8;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// ---- Movement and combat ----

// Steering by key ends the follow and the bot's goal; the player plays the direction's action
// unless a cast holds it in place.
template <void (Player::*Refresh)()> void SteerByKey(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
    {
        ClientGameplayState& state = GetClientGameplayState();
        if (state.GetFollowObject())
            state.SetFollowObject(nullptr);
        if (player->m_actionRow == GetActionSequenceIndex(player->m_stance, kSteerableAction) ||
            player->m_castState != Player::kCastStateCasting)
            (player->*Refresh)();
        player->m_autoForward = 0;
    }
    ControllingBot& bot = GetControllingBot();
    bot.ClearGoal(true);
    bot.ClearAction();
}

void SetAutoRunState(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->m_autoForward = player->m_autoForward ? 0 : 1;
}

void CastSkill(CObjectBase*, RHXi32, const char**)
{
    PostGameplayRequest(kRequestCastSkill, {}, {-1, 1, 0, 0, 0}, {});
}

bool IsCurrentSkillActive(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_castState != 0;
}

void CancelCurrentSkill(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (player && player->m_castState != 0)
        GetClientGameplayState().SetAction(std::make_unique<ClientGameplayAction_SkillCancel>());
}

void CancelVocalEvent(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->BreakFetch();
}

void CancelAllState(CObjectBase*, RHXi32, const char**)
{
    if (IPlayControl* play = IPlayControl::Instance())
        play->ClearSelectedObject();
    ClientGameplayState& state = GetClientGameplayState();
    state.SetSelectObject(nullptr);
    state.SetTargetObject(nullptr);
    state.ClearDragShortcut();
    ControllingBot& bot = GetControllingBot();
    bot.ClearGoal(true);
    bot.ClearAction();
}

void SetCurrentGameObjectNull(CObjectBase*, RHXi32, const char**)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetSelectObject(nullptr);
    state.SetTargetObject(nullptr);
}

void CancelNeedTargetAction(CObjectBase*, RHXi32, const char**)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.ClearPrepareAction();
    state.CancelAction();
    state.ResetCursor(0);
    state.SetCursorMode(ClientGameplayState::kCursorNormal);
}

bool GetNeedTargetAction(CObjectBase*, RHXi32, const char**)
{
    const ClientGameplayState& state = GetClientGameplayState();
    return state.GetPrepareAction() && state.GetResetCursorValue() != 0;
}

void OpenAmmo(CObjectBase*, RHXi32, const char**)
{
    PostGameplayRequest(kRequestOpenAmmo, {}, {}, {});
}

void CloseWatchEquipment(CObjectBase*, RHXi32, const char**)
{
    GetClientGameplayState().CloseWatchedEquipment();
}

// ---- Windows and utilities ----

// Calls the script function named by the prefix and the argument, without arguments.
void CallWindowFunction(const char* prefix, const char* argument)
{
    char name[kWindowFunctionNameSize];
    std::snprintf(name, sizeof name, "%s%s", prefix, argument ? argument : "");
    Con::callFunction(1, name);
}

void OpenGUIWindow(CObjectBase*, RHXi32, const char** argv)
{
    CallWindowFunction("OpenGUIWindow", argv[1]);
}

void CloseGUIWindow(CObjectBase*, RHXi32, const char** argv)
{
    CallWindowFunction("CloseGUIWindow", argv[1]);
}

const char* GetWindowSize(CObjectBase*, RHXi32, const char**)
{
    RHXi32 width = 0;
    RHXi32 height = 0;
    Platform::GetWindowClientSize(width, height);
    char text[32];
    std::snprintf(text, sizeof text, "%d %d", width, height);
    return ScriptText::ReturnText(text);
}

// Script texts may come from the server, so only web pages are opened: a local document or program
// named by a script is refused here, and the web-page launch refuses every other malformed address.
void Shellopen(CObjectBase*, RHXi32, const char** argv)
{
    const char* name = argv[1] ? argv[1] : "";
    if (strncasecmp(name, "http://", 7) != 0 && strncasecmp(name, "https://", 8) != 0)
    {
        Con::warn("ShellOpen: only web addresses are opened, not \"%.64s\".", name);
        return;
    }
    OpenWebPage(name);
}

RHXi32 GetSimTime(CObjectBase*, RHXi32, const char**)
{
    return static_cast<RHXi32>(GetEventClock());
}

RHXi32 GetRealTime(CObjectBase*, RHXi32, const char**)
{
    return static_cast<RHXi32>(GetRealTimeMs());
}

RHXi32 ToInt(CObjectBase*, RHXi32, const char** argv)
{
    return ScriptArguments::Int(argv[1]);
}

void AddChatWarningMessage(CObjectBase*, RHXi32, const char** argv)
{
    CChatNoticeSink* sink = GetChatNoticeSink();
    if (sink && IPlayControl::Instance() && argv[1])
        sink->AddNoticeToChat(argv[1]);
}

// The protocol stores the empty text for the client's own name in any letter case.
void SetWindowWhisperBuddy(CObjectBase*, RHXi32, const char** argv)
{
    ChatSocketInstance.Protocol().SetWindowPartner(argv[1]);
}

RHXi32 GetInventoryCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetInventoryItemCount() : 0;
}

RHXi32 GetGameFunctionSubX(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXi32 index = ScriptArguments::Int(argv[1]);
    if (!player || index < 1 || index > kFunctionFlagCount)
        return 0;
    return static_cast<RHXi32>((player->m_functionFlags >> (index - 1)) & 1u);
}

// Before a new log-in: no team, not in the world, no log-in ticket.
void GameInit(CObjectBase*, RHXi32, const char**)
{
    g_TeamList.Reset(CTeamList::kNoTeam);
    ClientGameplayState& state = GetClientGameplayState();
    state.SetMapEntered(false);
    state.SetLoginValues(0, 0);
}

// The functions the scripts call whose work the client never does.
void DoNothing(CObjectBase*, RHXi32, const char**) {}
RHXi32 AnswerZero(CObjectBase*, RHXi32, const char**)
{
    return 0;
}
bool AnswerTrue(CObjectBase*, RHXi32, const char**)
{
    return true;
}
} // namespace

void RegisterMovementCombatFunctions()
{
    Con::addVoidFunction("ForceForward", SteerByKey<&Player::RefreshStandAction>, "ForceForward()", 1, 1);
    Con::addVoidFunction("ForceBack", SteerByKey<&Player::RefreshBackAction>, "ForceBack()", 1, 1);
    Con::addVoidFunction("ForceLeft", SteerByKey<&Player::RefreshLeftAction>, "ForceLeft()", 1, 1);
    Con::addVoidFunction("ForceRight", SteerByKey<&Player::RefreshRightAction>, "ForceRight()", 1, 1);
    Con::addVoidFunction("SetAutoRunState", SetAutoRunState, "SetAutoRunState()", 1, 1);
    Con::addVoidFunction("CastSkill", CastSkill, "CastSkill()", 1, 1);
    Con::addBoolFunction("IsCurrentSkillActive", IsCurrentSkillActive, "IsCurrentSkillActive();", 1, 1);
    Con::addVoidFunction("CancelCurrentSkill", CancelCurrentSkill, "CancelCurrentSkill();", 1, 1);
    Con::addVoidFunction("CancelVocalEvent", CancelVocalEvent, "CancelVocalEvent();", 1, 1);
    Con::addVoidFunction("CancelAllState", CancelAllState, "CancelAllState();", 1, 1);
    Con::addVoidFunction("SetCurrentGameObjectNull", SetCurrentGameObjectNull, "SetCurrentGameObjectNull();", 1, 1);
    Con::addVoidFunction("CancelNeedTargetAction", CancelNeedTargetAction, "CancelNeedTargetAction();", 1, 1);
    Con::addBoolFunction("GetNeedTargetAction", GetNeedTargetAction, "GetNeedTargetAction();", 1, 1);
    Con::addVoidFunction("OpenAmmo", OpenAmmo, "OpenAmmo()", 1, 1);
    Con::addVoidFunction("CloseWatchEquipment", CloseWatchEquipment, "CloseWatchEquipment()", 1, 1);

    Con::addVoidFunction("OpenGUIWindow", OpenGUIWindow, "OpenGUIWindow(%idx);", 2, 2);
    Con::addVoidFunction("CloseGUIWindow", CloseGUIWindow, "CloseGUIWindow(%idx);", 2, 2);
    Con::addStringFunction("GetWindowSize", GetWindowSize, "GetWindowSize()", 1, 1);
    Con::addVoidFunction("Shellopen", Shellopen, "ShellOpen(Name)", 2, 2);
    Con::addIntFunction("GetSimTime", GetSimTime, "GetSimTime()", 1, 1);
    Con::addIntFunction("GetRealTime", GetRealTime, "GetRealTime()", 1, 1);
    Con::addIntFunction("ToInt", ToInt, "ToInt(f);", 2, 2);
    Con::addVoidFunction("AddChatWarningMessage", AddChatWarningMessage, "AddChatWarningMessage(RHXstring);", 2, 2);
    Con::addVoidFunction("SetWindowWhisperBuddy", SetWindowWhisperBuddy, "SetWindowWhisperBuddy(RHXstring);", 2, 2);
    Con::addIntFunction("GetInventoryCount", GetInventoryCount, "GetInventoryCount();", 1, 1);
    Con::addIntFunction("GetGameFunctionSubX", GetGameFunctionSubX, "GetGameFunctionSubX(index);", 2, 2);
    // AvoidMapLock is declared with the map-server handshake that sends its datagram.
    Con::addVoidFunction("GameInit", GameInit, "GameInit();", 1, 1);

    Con::addVoidFunction("DisplayCredit", DoNothing, "DisplayCredit();", 1, 1);
    Con::addVoidFunction("DisplayWisdom", DoNothing, "DisplayWisdom();", 1, 1);
    Con::addVoidFunction("RepairSingleEquip", DoNothing, "RepairSingleEquip();", 1, 1);
    Con::addVoidFunction("ShowGameTips", DoNothing, "ShowGameTips()", 1, 1);
    Con::addIntFunction("GetBigMapIDParseID", AnswerZero, "GetBigMapIDParseID(%name)", 2, 2);
    Con::addBoolFunction("isCanRoate", AnswerTrue, "isCanRote()", 1, 1);
}
