// The remaining script functions of the play screen: the selection, the shop and stack prompts,
// closing the window of the player's current operation, the repair and skill-learning modes, the
// map transfer, the quest window's buttons, window texts, screen messages and emotes. Each does
// nothing (0, false, "") without a local player unless its rule says otherwise.
#include "GamePlay/Interface/SelectionFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/SpellCastHost.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Library/StringFunctions.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButton.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
constexpr RHXi32 kRed = 2;
constexpr RHXi32 kPlacement = 0;
// System messages of the stack prompt.
constexpr RHXi32 kMessageNotEnoughToSplit = 41;
constexpr RHXi32 kMessageBuyListFull = 60;
// The shop goods slots; a split of them adds to the buy list instead.
constexpr RHXi32 kShopGoodsSlot = 6;
// Drag kinds: a split stack, an item bought from the shop.
constexpr RHXi32 kDragSplitStack = 5;
constexpr RHXi32 kDragPreparedBuy = 9;
// A stack is split into at most this many items.
constexpr RHXi32 kMaxSplitCount = 255;
// Requests the functions post themselves.
constexpr RHXu32 kRequestDeleteMission = 66;
constexpr RHXu32 kRequestExpression = 68;
constexpr const char* kDeleteMissionSound = "PLAYER_0012";
// The skill-learning request that closes the page.
constexpr RHXi32 kLearnSkillClose = 2;
// The eight skill slots of the equipment window, whose tips CloseAllTips empties.
constexpr RHXi32 kEquipSkillSlots = 8;
constexpr const char* kShortcutSlotClass = "UIShortcutSlot";
// Texts are formed in buffers of this size.
constexpr std::size_t kTextSize = 1024;
// A window text is read into the script result whole: at most this many bytes, then the end.
constexpr RHXu32 kReadTextLimit = 10239;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

bool IsAlive(const Player& player)
{
    return player.m_lifeState == CGameObject::kAlive;
}

void MiddleBand(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink(); sink && text)
        sink->PostMiddleScreenMessage(text, kRed, kPlacement);
}

void CallScript(const char* name)
{
    Con::callFunction(1, name);
}

void CloseWindow(const char* number)
{
    Con::callFunction(2, "CloseWindow", number);
}

// ---- Selection and distance ----

void ClearSelectObject(CObjectBase*, RHXi32, const char**)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetSelectObject(nullptr);
    state.SetTargetObject(nullptr);
    state.SetSelectionValue(0);
}

void FollowSelectObject(CObjectBase*, RHXi32, const char**)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetFollowObject(state.GetSelectObject());
    if (Player* player = LocalPlayer())
        player->m_autoForward = 0;
}

void SetBackSelectedState(CObjectBase*, RHXi32, const char** argv)
{
    GetClientGameplayState().SetBackSelectState(ScriptArguments::Int(argv[1]) != 0);
}

bool IsValideDistance(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    const CGameObject* selected = GetClientGameplayState().GetSelectObject();
    return player && selected && player->IsWithinRange(selected, 0.0f);
}

void DoNothing(CObjectBase*, RHXi32, const char**) {}

// ---- Shop and stack prompts ----

// The item shortcut at the drag source, or null when there is none (no drag, no player, no item).
ItemShortcut* DraggedItem(Player*& player)
{
    const ClientGameplayState& state = GetClientGameplayState();
    player = LocalPlayer();
    if (!state.HasDragShortcut() || !player)
        return nullptr;
    return dynamic_cast<ItemShortcut*>(
        player->GetShortcutBySlotType(state.GetDragSlotType(), state.GetDragSlotIndex(), state.GetDragSubIndex()));
}

void SplitItemYes(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = nullptr;
    ItemShortcut* item = DraggedItem(player);
    if (!item)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    const RHXi32 count = ScriptArguments::Int(argv[1]);
    if (state.GetDragSlotType() == kShopGoodsSlot)
    {
        if (!player->AddToBuyList(state.GetDragSlotIndex(), count))
            MiddleBand(gSystemMessages.GetText(kMessageBuyListFull));
        state.CancelAction();
        state.ClearDragShortcut();
        return;
    }
    if (count >= 1 && count <= kMaxSplitCount && item->Count >= count)
    {
        state.CancelAction();
        state.BeginDragShortcut(state.GetDragSlotType(), state.GetDragSlotIndex(), state.GetDragSubIndex(),
                                kDragSplitStack, count, 0);
        return;
    }
    MiddleBand(gSystemMessages.GetText(kMessageNotEnoughToSplit));
    state.ClearDragShortcut();
}

void PrepareBuyItmesYes(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = nullptr;
    if (!DraggedItem(player))
        return;
    ClientGameplayState& state = GetClientGameplayState();
    state.CancelAction();
    if (!player->AddToBuyList(state.GetDragSlotIndex(), ScriptArguments::Int(argv[1])))
        MiddleBand(gSystemMessages.GetText(kMessageBuyListFull));
    state.BeginDragShortcut(state.GetDragSlotType(), state.GetDragSlotIndex(), state.GetDragSubIndex(),
                            kDragPreparedBuy, 0, 0);
}

bool GetMarketTradeState(CObjectBase*, RHXi32, const char**)
{
    if (!GetClientGameplayState().IsPurchasePending())
        return false;
    MiddleBand("System is busy, can not close the mall window!");
    return true;
}

// ---- Operations and modes ----

// The window of a living player's trade, bank or trade-window operation; true when one matched.
bool CloseLivingOperation(RHXu32 flags)
{
    if (flags & (Player::OperationShopBuy | Player::OperationShopSell))
    {
        CallScript("CloseGUIWindow70");
        CloseWindow("72");
        CallScript("CloseGUIWindow95");
        CloseWindow("95");
        return true;
    }
    if (flags & Player::OperationBank)
    {
        CloseWindow("19");
        return true;
    }
    if (flags & Player::OperationTrade)
    {
        CallScript("CloseGUIWindow20");
        return true;
    }
    return false;
}

void CloseOtherOperation(RHXu32 flags, bool alive)
{
    if (flags & Player::OperationPickUp)
        CloseWindow("28");
    else if (alive && (flags & Player::OperationMail))
    {
        CallScript("CloseGUIWindow36");
        CloseWindow("37");
    }
    else if (alive && (flags & Player::OperationAuction))
        CallScript("CloseGUIWindow71");
    else if (alive && (flags & Player::OperationEquipWindow))
        CallScript("CloseEquipWnd");
    else if (flags & Player::OperationEnhancement)
        CloseWindow("78");
    else if (flags & Player::OperationCompose)
        CloseWindow("74");
    else if (flags & Player::OperationSkillLearning)
        CloseWindow("18");
}

// Closes the one window of the player's current operation (the first rule that matches), lets
// the operated object go, and closes the NPC dialog while the player talks to one.
void ClearCurrentOperator(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    if (const RHXu32 flags = player->m_operationFlags; flags != 0)
    {
        const bool alive = IsAlive(*player);
        if (!(alive && CloseLivingOperation(flags)))
            CloseOtherOperation(flags, alive);
        // The window scripts may have deleted the player; look it up again.
        if ((player = LocalPlayer()) != nullptr)
            player->SetInteractObject(nullptr);
    }
    if (LocalPlayer() && GetClientGameplayState().GetTalkNpc())
        CallScript("Close_WND104_NpcDialog");
}

void RepairAllEquip(CObjectBase*, RHXi32, const char**)
{
    if (!GetServerGameConn() || !LocalPlayer())
        return;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_Repair>());
    // Slot type 0 repairs every equipped item.
    ClientGameplayParamPtr param = std::make_unique<ClientGameplayParam_Repair>();
    if (!state.AddParam(std::move(param)))
        state.CancelAction();
}

void ClearRepairState(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || player->m_repairMode != 1)
        return;
    player->m_repairMode = 0;
    GetClientGameplayState().SetCursorMode(ClientGameplayState::kCursorNormal);
}

void CloseSkillLearnPage(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || !(player->m_operationFlags & Player::OperationSkillLearning))
        return;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_LearnSkill>());
    auto param = std::make_unique<ClientGameplayParam_LearnSkillInfo>();
    param->skillId = 0;
    param->operation = kLearnSkillClose;
    ClientGameplayParamPtr offered = std::move(param);
    if (!state.AddParam(std::move(offered)))
        state.CancelAction();
    player->SetSkillLearnState(false);
}

// The control of that name when it is of the script class (or one made from it).
CUIControlBase* ControlOfClass(const char* name, const char* className)
{
    auto* control = dynamic_cast<CUIControlBase*>(LookupObject(name));
    const CClassBase* wanted = CClassBase::FindByName(className);
    if (!control || !wanted || !control->GetClassRecord()->DerivesFrom(*wanted))
        return nullptr;
    return control;
}

RHXi32 CloseAllTips(CObjectBase*, RHXi32, const char**)
{
    for (RHXi32 i = 1; i <= kEquipSkillSlots; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof name, "GUIWindow_EquipSkill%d", i);
        CUIControlBase* slot = ControlOfClass(name, kShortcutSlotClass);
        if (!slot)
            return 0;
        slot->AssignHelpText("");
    }
    const Player* player = LocalPlayer();
    if (!GetServerGameConn() || !player)
        return 0;
    auto* button = dynamic_cast<UIButton*>(LookupObject("GUIWindowChangeMode"));
    if (!button)
        return 0;
    button->AssignHelpText(player->HasOption(Player::OptionFirstPerson) ? "Switch to FPS [TAB]" : "");
    return 1;
}

void PlayActExpression(CObjectBase*, RHXi32, const char** argv)
{
    const RHXi32 expression = ScriptArguments::Int(argv[1]);
    if (expression >= 0)
        PostGameplayRequest(kRequestExpression, {expression}, {}, {});
}

// The move to another map server: the old connection goes, the city war and the spell effects of
// the old map end, and the handshake starts with the new server.
void TransportMap(CObjectBase*, RHXi32, const char** argv)
{
    CallScript("disconnect");
    g_CityWarState.SetPhase(CityWarState::NoWar);
    GetSpellCastHost().ClearBeamsAndMissiles();
    ClientGameplayState& state = GetClientGameplayState();
    state.SetTransportMapId(argv[1]);
    // Only "a.b.c.d:port" is connected to: the address may come from a server text.
    if (!state.ConnectToMapServer(argv[2]))
        Con::warn("TransportMap: no connection to the map server at \"%.64s\".", argv[2] ? argv[2] : "");
}

// ---- Quests and texts ----

void MissionView(CObjectBase*, RHXi32, const char** argv)
{
    CUIMissionView* view = CUIMissionView::Instance();
    if (view && GetServerGameConn() && LocalPlayer())
        view->ShowMissionOffer(ScriptArguments::Int(argv[1]));
}

void MissionItemDelete(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->ClearMissionItemSlots();
}

void DeleteMission(CObjectBase*, RHXi32, const char** argv)
{
    if (!GetServerGameConn())
        return;
    const RHXi32 id = ScriptArguments::Int(argv[1]);
    if (!PlayerQuests::IsQuestId(id))
    {
        MiddleBand("Wrong quest data, deletion failed.");
        return;
    }
    UIControlHooks::PlayInterfaceSound(kDeleteMissionSound, 1);
    PostGameplayRequest(kRequestDeleteMission, {id}, {}, {});
}

bool canJoinTaskLevel(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    const RHXi32 lowest = ScriptArguments::Int(argv[1]);
    const RHXi32 highest = ScriptArguments::Int(argv[2]);
    const RHXi32 level = player->m_level;
    if (level >= lowest && level <= highest)
        return true;
    char text[kTextSize];
    std::snprintf(text, sizeof text, "Beyond level limiting! (level of this dungeon: %d - %d)", lowest, highest);
    MiddleBand(text);
    return false;
}

// A window text names a file inside the resource folders: a relative path without a drive, a
// climb ("..") in either separator, or control characters. Scripts may pass texts the server sent.
bool IsResourceRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\')
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i)
    {
        if (i < path.size())
        {
            const auto c = static_cast<unsigned char>(path[i]);
            if (c < 0x20 || c == 0x7F || c == ':')
                return false;
            if (c != '/' && c != '\\')
                continue;
        }
        if (path.substr(start, i - start) == "..")
            return false;
        start = i + 1;
    }
    return true;
}

const char* ReadText(CObjectBase*, RHXi32, const char** argv)
{
    const char* path = argv[1] ? argv[1] : "";
    if (!*path || !gResourceManager)
        return "";
    if (!IsResourceRelativePath(path))
    {
        Con::warn("ReadText: \"%.64s\" is not a file of the resource folders.", path);
        return "";
    }
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
        return "";
    CStreamGuard guard(stream);
    const RHXu32 size = stream->GetStreamSize();
    const RHXu32 wanted = size < kReadTextLimit ? size : kReadTextLimit;
    std::string text(wanted, '\0');
    if (wanted && !stream->ReadExact(wanted, text.data()))
        return "";
    return ScriptText::ReturnText(std::string_view(text.c_str(), std::strlen(text.c_str())));
}

void AddScreenMessage(CObjectBase*, RHXi32 argc, const char** argv)
{
    IPlayControl* play = IPlayControl::Instance();
    if (!play || !argv[1])
        return;
    const RHXi32 colour = argc > 2 ? ScriptArguments::Int(argv[2]) : kRed;
    play->PostLowerScreenMessage(argv[1], colour, kPlacement);
}

void SetTexFogValScale(CObjectBase*, RHXi32, const char** argv)
{
    if (gClientSceneGraph)
        gClientSceneGraph->SetFogTextureValueScale(static_cast<RHXf32>(std::atof(argv[1] ? argv[1] : "")));
}
} // namespace

void RegisterSelectionFunctions()
{
    Con::addVoidFunction("ClearSelectObject", ClearSelectObject, "ClearSelectObject()", 1, 1);
    Con::addVoidFunction("FollowSelectObject", FollowSelectObject, "FollowSelectObject()", 1, 1);
    Con::addVoidFunction("SetBackSelectedState", SetBackSelectedState, "SetBackSelectedState()", 2, 2);
    Con::addBoolFunction("IsValideDistance", IsValideDistance, "IsValideDistance()", 1, 1);
    Con::addVoidFunction("ChangViewObject", DoNothing, "ChangViewObject(%bFarToNear)", 2, 2);
    Con::addVoidFunction("LockCamera", DoNothing, "LockCamera()", 1, 1);

    // BuyItemsYes and SaleItemsYes are registered with the shop window's functions.
    Con::addVoidFunction("SplitItemYes", SplitItemYes, "SplitItemYes(Nums)", 2, 2);
    Con::addVoidFunction("PrepareBuyItmesYes", PrepareBuyItmesYes, "PrepareBuyItmesYes(nums)", 2, 2);
    Con::addBoolFunction("GetMarketTradeState", GetMarketTradeState, "GetMarketTradeState();", 1, 1);

    Con::addVoidFunction("ClearCurrentOperator", ClearCurrentOperator, "ClearCurrentOperator();", 1, 1);
    Con::addVoidFunction("RepairAllEquip", RepairAllEquip, "RepairAllEquip();", 1, 1);
    Con::addVoidFunction("ClearRepairState", ClearRepairState, "ClearRepairState();", 1, 1);
    Con::addVoidFunction("CloseSkillLearnPage", CloseSkillLearnPage, "CloseSkillLearnPage();", 1, 1);
    // The usage names a tab, but the registered counts take none.
    Con::addVoidFunction("UpdateSkillLearnPage", DoNothing, "UpdateSkillLearnPage(%nTab);", 1, 1);
    Con::addIntFunction("CloseAllTips", CloseAllTips, "CloseAllTips()", 1, 1);
    Con::addVoidFunction("PlayActExpression", PlayActExpression, "PlayActExpression(%num)", 2, 2);
    Con::addVoidFunction("TransportMap", TransportMap, "TransportMap(%ToMapID,%ToMapIP);", 3, 3);

    Con::addVoidFunction("MissionView", MissionView, "MissionView(%id);", 2, 2);
    Con::addVoidFunction("MissionItemDelete", MissionItemDelete, "MissionItemDelete();", 1, 1);
    Con::addVoidFunction("DeleteMission", DeleteMission, "DeleteMission(%MissionID)", 2, 2);
    Con::addBoolFunction("canJoinTaskLevel", canJoinTaskLevel, "canJoinTaskLevel(%minLevel,%maxLevel)", 3, 3);
    Con::addStringFunction("ReadText", ReadText, "ReadText(filename)", 2, 2);
    Con::addVoidFunction("AddScreenMessage", AddScreenMessage, "AddScreenMessage(RHXstring);", 2, 3);
    Con::addVoidFunction("SetTexFogValScale", SetTexFogValScale, "SetTexFogValScale(%scale)", 2, 2);
}
