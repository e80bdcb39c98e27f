// The gameplay state during play: the action slots, the object references and the selection ring,
// the cursor, the dragged shortcut, pages, the timed operation, the conversation, the recipe
// selection and the shutdown countdown.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/Scene/ObjectDB.h"
#include "UI/Core/UIPlayControl.h"
#include "Script/Objects/SetBase.h"
#include "Network/GameConn.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "Input/InputState.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIMainWnd.h"

namespace
{
// The type-mask bits that choose the selection ring.
constexpr RHXu32 kLivingMonsterType = 0x20000;
constexpr RHXu32 kNpcType = 0x40000;
// The conversation replies: to a conversation the server started, and to the talk NPC.
constexpr RHXu32 kConversationReplyRequest = 9;
constexpr RHXu32 kTalkNpcRequest = 8;
// The request that closes the view of another player's equipment.
constexpr RHXu32 kRequestCloseWatchEquipment = 71;
// The first program cursor: mode i shows cursor 103 + i.
constexpr RHXi32 kFirstCursorNumber = 103;
// Drag kinds that keep the cursor as it is.
constexpr RHXi32 kDragKindNoIcon1 = 4;
constexpr RHXi32 kDragKindNoIcon2 = 9;
// Red 200, green 40, blue 30, opaque.
constexpr RHXu32 kShutdownColour = 0xFFC8281E;

CObjectRef<CGameObject> gSelectedMirror;
IGameplayCursorCanvas* gCursorCanvas = nullptr;
DragShortcutLookup gDragLookup;

// The canvas as the cursor's default target.
class CanvasCursor : public IGameplayCursorCanvas
{
  public:
    void SetCursorImage(const char* name) override
    {
        if (CUIMainWnd* canvas = CUIMainWnd::Instance())
            canvas->SetCursorImage(name, true);
    }
    void SetSystemCursorHidden(bool hidden) override
    {
        if (CUIMainWnd* canvas = CUIMainWnd::Instance())
            canvas->m_systemCursorHidden = hidden;
    }
};

IGameplayCursorCanvas& Canvas()
{
    static CanvasCursor canvas;
    return gCursorCanvas ? *gCursorCanvas : canvas;
}

bool ValidPageType(RHXi32 type)
{
    return type >= 0 && type < ClientGameplayState::kPageTypeCount;
}
} // namespace

CGameObject* GetGlobalSelectedObject()
{
    return gSelectedMirror.Get();
}

// ---- Actions ----

void ClientGameplayState::ExecuteAndEnd()
{
    // Out of the slot first: an Execute that sets a new action never meets this one again.
    std::unique_ptr<ClientGameplayAction> running = std::move(m_action);
    running->Execute();
    running->End();
}

RHXi32 ClientGameplayState::SetAction(std::unique_ptr<ClientGameplayAction> action)
{
    if (m_action)
    {
        std::unique_ptr<ClientGameplayAction> old = std::move(m_action);
        old->Cancel();
    }
    if (!action)
        return 0;
    m_action = std::move(action);
    ClientGameplayAction* begun = m_action.get();
    begun->Begin();
    if (m_action.get() != begun)
        return 0;
    const RHXi32 needed = begun->GetNeededCount();
    if (needed != 0)
        return needed;
    ExecuteAndEnd();
    return 0;
}

bool ClientGameplayState::AddParam(ClientGameplayParamPtr&& param)
{
    if (!m_action || !param)
        return false;
    if (!m_action->AddParam(std::move(param)))
        return false;
    if (m_action && m_action->GetParamCount() >= m_action->GetNeededCount())
        ExecuteAndEnd();
    return true;
}

void ClientGameplayState::CancelAction()
{
    if (!m_action)
        return;
    std::unique_ptr<ClientGameplayAction> old = std::move(m_action);
    old->Cancel();
}

void ClientGameplayState::SetPrepareAction(std::unique_ptr<ClientGameplayAction> action)
{
    m_prepareAction = std::move(action);
}

bool ClientGameplayState::AddPrepareParam(ClientGameplayParamPtr&& param)
{
    if (!m_prepareAction || !param)
        return false;
    return m_prepareAction->AddParam(std::move(param));
}

void ClientGameplayState::CommitPrepareAction()
{
    if (!m_prepareAction)
        return;
    ClientGameplayAction* committed = m_prepareAction.get();
    SetAction(std::move(m_prepareAction));
    if (m_action.get() == committed && m_action->GetParamCount() >= m_action->GetNeededCount())
        ExecuteAndEnd();
}

// ---- Object references ----

void ClientGameplayState::SetSelectObject(CGameObject* object)
{
    Player* player = GetControlPlayer();
    if (!player)
        return;
    CGameObject* previous = m_selectObject.Get();
    if (object)
    {
        if (object != previous && (object->GetTypeMask() & Player::kPlayerObjectType) &&
            player->HasOption(Player::OptionShowSelectedName))
        {
            if (const Player* selected = dynamic_cast<const Player*>(object))
            {
                char notice[kSelectNoticeSize];
                std::snprintf(
                    notice, sizeof(notice), "The character name of the player selected is %s, character number: %s%d.",
                    selected->GetName(), selected->m_sex ? "F" : "M", static_cast<RHXi32>(selected->m_characterNumber));
                if (CChatNoticeSink* sink = GetChatNoticeSink())
                    sink->AddNoticeToChat(notice);
            }
        }
        if ((player->m_operationFlags & Player::OperationInspectEquipment) && object != player->GetInteractObject())
            RunInterfaceScript("CloseGUIWindow53");
    }
    if (object != previous)
        m_selectObject = object;
    gSelectedMirror = m_selectObject.Get();
    MoveSelectionRing(previous, m_selectObject.Get());
}

void ClientGameplayState::MoveSelectionRing(CGameObject* previous, CGameObject* selected)
{
    if (previous)
    {
        previous->DetachAddon(kNpcRing);
        previous->DetachAddon(kMonsterRing);
        previous->DetachAddon(kObjectRing);
    }
    if (!selected)
        return;
    const RHXu32 mask = selected->GetTypeMask();
    const RHXu32 ring = (mask & kNpcType) ? kNpcRing : (mask & kLivingMonsterType) ? kMonsterRing : kObjectRing;
    selected->AttachAddon(ring, 0, 0.0f, 0.0f, true, true);
}

void ClientGameplayState::SetTargetObject(CGameObject* object)
{
    if (m_targetObject.Get() != object)
        m_targetObject = object;
    m_followObject = nullptr;
}

void ClientGameplayState::SetFollowObject(CGameObject* object)
{
    m_targetObject = nullptr;
    if (m_followObject.Get() != object)
        m_followObject = object;
}

void ClientGameplayState::ClearDeadSelection()
{
    CGameObject* selected = m_selectObject.Get();
    if (!selected || selected->GetLifeState() != CGameObject::kDead || !GetControlPlayer())
        return;
    m_selectObject = nullptr;
    gSelectedMirror = nullptr;
    MoveSelectionRing(selected, nullptr);
}

void ClientGameplayState::AddWatchedObject(CGameObject* object)
{
    if (!object)
        return;
    // An object drawn in several views of a frame (a mirror, the water's reflection) is listed once.
    for (const CObjectRef<CGameObject>& listed : m_watchedObjects)
        if (listed.Get() == object)
            return;
    m_watchedObjects.emplace_back(object);
}

// ---- Cursor ----

void ClientGameplayState::SetCursorCanvas(IGameplayCursorCanvas* canvas)
{
    gCursorCanvas = canvas;
}

void ClientGameplayState::LoadCursorNames()
{
    for (RHXi32 mode = 0; mode < kCursorModeCount; ++mode)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "%d", kFirstCursorNumber + mode);
        m_cursorNames[static_cast<std::size_t>(mode)] = name;
    }
}

const char* ClientGameplayState::GetCursorName(RHXi32 mode) const
{
    if (mode < 0 || mode >= kCursorModeCount)
        return "";
    return m_cursorNames[static_cast<std::size_t>(mode)].c_str();
}

void ClientGameplayState::ShowCursorName(RHXi32 mode)
{
    Canvas().SetCursorImage(GetCursorName(mode));
}

void ClientGameplayState::SetCursorMode(RHXi32 mode)
{
    if (!m_cursorModesEnabled)
        return;
    const Player* player = GetControlPlayer();
    const char* animation = mode == 1 ? "1" : mode == 8 ? "2" : mode == 2 ? "3" : nullptr;
    if (animation && player && player->HasOption(Player::OptionFirstPerson) && m_postAnimation)
        RunInterfaceScript("ShowBGPostAni", animation);
    else
        RunInterfaceScript("HideBGPostAni");

    if (mode == kCursorNormal)
    {
        if (m_defaultCursorShown || *GetCursorName(0) == '\0')
            return;
        ShowCursorName(0);
        m_defaultCursorShown = true;
        m_cursorMode = 0;
        return;
    }
    if (mode < 1 || mode >= kCursorModeCount || *GetCursorName(mode) == '\0')
        return;
    ShowCursorName(mode);
    m_defaultCursorShown = false;
    m_cursorMode = mode;
}

void ClientGameplayState::ResetCursor(RHXi32 value)
{
    m_resetCursorValue = value;
    if (!m_cursorModesEnabled)
        return;
    RunInterfaceScript("HideBGPostAni");
    ShowCursorName(kCursorItemTarget);
    m_defaultCursorShown = false;
    m_cursorMode = kCursorItemTarget;
}

void ClientGameplayState::SetDragIconCursor(const char* iconPath)
{
    if (!m_cursorModesEnabled || !iconPath)
        return;
    // Data names files with either separator.
    const char* name = iconPath;
    for (const char* at = iconPath; *at; ++at)
        if (*at == '/' || *at == '\\')
            name = at + 1;
    std::string cursor(name, std::strcspn(name, "."));
    cursor += ".bmp";
    Canvas().SetCursorImage(cursor.c_str());
    m_dragIcon = iconPath;
    m_defaultCursorShown = false;
    m_cursorMode = kCursorNormal;
}

void ClientGameplayState::HideSystemCursor(bool hide)
{
    // The shown state first: locking applies the cursor state through the window layer.
    SetCursorVisible(!hide);
    Canvas().SetSystemCursorHidden(hide);
    SetMouseLocked(hide);
    m_systemCursorHidden = hide;
}

// The type bit of bodies that hold loot.
constexpr RHXu32 kBodyTypeBit = 0x20000000;

bool ClientGameplayState::PickUpNearest()
{
    CGameConn* connection = GetServerGameConn();
    Player* player = GetControlPlayer();
    if (!connection || !player || player->GetLifeState() != CControlObject::kAlive)
        return false;
    const char* message = nullptr;
    bool tooFar = false;
    if (player->GetRunningOperations() != 0)
        message = gSystemMessages.Fixed(4);
    else
    {
        CSetTreeIterator walk(connection);
        for (CObjectBase* object = walk.Next(); object; object = walk.Next())
        {
            auto* monster = dynamic_cast<CMonsterObject*>(object);
            if (!monster || (monster->GetTypeMask() & TypeMasks::MonsterObject) == 0)
                continue;
            const CMonsterObjectData* data = monster->GetMonsterData();
            const bool body = (monster->GetTypeMask() & kBodyTypeBit) != 0;
            const bool deadCarrier = data && data->IsLootCarrier() && monster->GetMonsterState() == 1 &&
                                     monster->IsLootOwner();
            if (!body && !deadCarrier)
                continue;
            if (player->IsWithinRange(monster, 0.0f))
                return player->OpenLootObject(monster);
            tooFar = true;
        }
        message = tooFar ? "Too far!" : "No item to pick up!";
    }
    if (IPlayControl* play = IPlayControl::Instance())
        play->PostMiddleScreenMessage(message, 2, 0);
    return false;
}

void ClientGameplayState::CloseWatchedEquipment()
{
    Player* player = GetControlPlayer();
    if (!GetServerGameConn() || !player || (player->m_operationFlags & Player::OperationInspectEquipment) == 0)
        return;
    PostGameplayRequest(kRequestCloseWatchEquipment, {0}, {}, {});
    player->SetInteractObject(nullptr);
    player->SetWatchingOtherEquipment(false);
    player->ClearOtherEquipment();
}

bool ClientGameplayState::IsMouseLookActive() const
{
    const Player* player = GetControlPlayer();
    return m_mouseLook && player && player->GetFirstPersonOption();
}

void ClientGameplayState::LoadSelectionDecal()
{
    // The decal datablocks come with the effects; any object of that name is kept until then.
    m_selectionDecal = LookupObject("decal_001");
}

// ---- Drag source ----

void ClientGameplayState::SetDragShortcutLookup(const DragShortcutLookup& lookup)
{
    gDragLookup = lookup;
}

void ClientGameplayState::ShowShortcutOnCursor(ShortcutObject* shortcut)
{
    if (!shortcut)
        return;
    SetDragIconCursor(gDragLookup.iconPath ? gDragLookup.iconPath(shortcut) : nullptr);
    m_cursorModesEnabled = false;
}

ShortcutObject* ClientGameplayState::BeginDragShortcut(RHXi32 slotType, RHXi32 slotIndex, RHXi32 subIndex, RHXi32 kind,
                                                       RHXi32 value, RHXi32 value2)
{
    m_drag = {slotType, slotIndex, subIndex};
    m_dragKind = kind;
    m_dragValue = value;
    m_dragValue2 = value2;
    // Slot type 3 with sub-index 1 names its places differently from the slots that hold them.
    if (slotType == 3 && subIndex == 1)
    {
        static constexpr RHXi32 kLowSubIndex[4] = {8, 9, 10, 7};
        if (slotIndex > 3)
        {
            slotIndex -= 8;
            subIndex = 1;
        }
        else if (slotIndex >= 0)
        {
            subIndex = kLowSubIndex[slotIndex];
            slotIndex = 0;
        }
    }
    Player* player = GetControlPlayer();
    if (!player || !gDragLookup.find)
        return nullptr;
    ShortcutObject* shortcut = gDragLookup.find(*player, slotType, slotIndex, subIndex);
    if (shortcut && kind != kDragKindNoIcon1 && kind != kDragKindNoIcon2)
    {
        SetDragIconCursor(gDragLookup.iconPath ? gDragLookup.iconPath(shortcut) : nullptr);
        m_cursorModesEnabled = false;
    }
    return shortcut;
}

void ClientGameplayState::ClearDragShortcut()
{
    m_drag = {};
    m_dragKind = 0;
    if (!GetControlPlayer())
        return;
    EnableCursorModes();
    SetCursorMode(kCursorNormal);
}

// ---- Pages ----

RHXi32 ClientGameplayState::GetCurrentSelectPage(RHXi32 type) const
{
    return ValidPageType(type) ? m_currentPage[static_cast<std::size_t>(type)] : -1;
}

RHXi32 ClientGameplayState::GetPageItemNums(RHXi32 type) const
{
    return ValidPageType(type) ? m_pageItems[static_cast<std::size_t>(type)] : -1;
}

RHXi32 ClientGameplayState::GetMaxPages(RHXi32 type) const
{
    return ValidPageType(type) ? m_maxPages[static_cast<std::size_t>(type)] : -1;
}

void ClientGameplayState::SetCurrentSelectPage(RHXi32 type, RHXi32 value)
{
    if (ValidPageType(type))
        m_currentPage[static_cast<std::size_t>(type)] = value;
}

void ClientGameplayState::SetPageItemNums(RHXi32 type, RHXi32 value)
{
    if (ValidPageType(type))
        m_pageItems[static_cast<std::size_t>(type)] = value;
}

void ClientGameplayState::SetMaxPages(RHXi32 type, RHXi32 value)
{
    if (ValidPageType(type))
        m_maxPages[static_cast<std::size_t>(type)] = value;
}

// ---- Timed operation, stamps ----

bool ClientGameplayState::TryBeginOperation(RHXi32 kind, RHXi32 value)
{
    if (m_operationKind != 0 || m_operationValue != 0)
        return false;
    m_operationKind = kind;
    m_operationValue = value;
    return true;
}

void ClientGameplayState::SetQuickCastStamp(RHXu32 time)
{
    if (time == 0 || time - m_quickCastStamp > kQuickCastInterval)
        m_quickCastStamp = time;
}

// ---- Conversation ----

void ClientGameplayState::SetConversation(Conversation* conversation)
{
    Conversation* previous = m_conversation.Get();
    if (conversation == previous)
        return;
    m_conversation = conversation;
    if (previous)
        previous->DeleteObject();
}

void ClientGameplayState::SetSelectConversationOption(RHXi32 index)
{
    const Conversation* conversation = m_conversation.Get();
    if (!conversation || !Conversation::KindHasOptions(conversation->type))
        return;
    if (index < 0 || index >= conversation->GetOptionCount())
        return;
    m_selectedReply = conversation->options[static_cast<std::size_t>(index)].value;
}

bool ClientGameplayState::SendConversationReply()
{
    CGameConn* connection = GetServerGameConn();
    if (!connection || m_selectedReply == -1)
        return false;
    if (m_conversationMode != 0)
        return PostGameplayRequest(kConversationReplyRequest, {}, {m_conversationId, m_selectedReply}, {});
    CGameObject* npc = m_talkNpc.Get();
    if (!npc || !(npc->GetTypeMask() & kNpcType))
        return false;
    return PostGameplayRequest(kTalkNpcRequest, {}, {connection->GetGhostIndex(npc), m_selectedReply}, {});
}

// ---- Recipe selection ----

bool ClientGameplayState::SetPrescriptionProduct(OwnedItemShortcut product)
{
    if (!product)
        return false;
    m_recipeProduct = std::move(product);
    return true;
}

bool ClientGameplayState::AddPrescriptionMaterial(OwnedItemShortcut material)
{
    if (!material)
        return false;
    m_recipeMaterials.push_back(std::move(material));
    return true;
}

bool ClientGameplayState::SetLivingSkillProduct(OwnedItemShortcut product)
{
    if (!product)
        return false;
    m_livingProduct = std::move(product);
    return true;
}

bool ClientGameplayState::AddLivingSkillMaterial(OwnedItemShortcut material)
{
    if (!material)
        return false;
    m_livingMaterials.push_back(std::move(material));
    return true;
}

void ClientGameplayState::ClearLivingSkillMaterials()
{
    m_livingMaterials.clear();
    m_livingProduct.reset();
}

// ---- Other ----

void ClientGameplayState::SetCameraNearFlag(RHXf32 distance)
{
    if (Player* player = GetControlPlayer())
        player->m_cameraNear = distance >= kCameraNearDistance ? 1 : 0;
}

// ---- The shutdown countdown ----

void ClientGameplayState::SetShutdownNotice(RHXi64 start, RHXu32 length)
{
    m_shutdownStart = start;
    m_shutdownLength = length;
    m_shutdownShown = 0;
}

void ClientGameplayState::ServerShutdownNotice()
{
    GetClientGameplayState().RunShutdownNotice();
}

void ClientGameplayState::RunShutdownNotice()
{
    if (m_shutdownStart == 0)
        return;
    RHXi64 elapsed = GameplayClock::CalendarSeconds() - m_shutdownStart;
    // A start ahead of the clock counts as just begun.
    if (elapsed < 0)
        elapsed = 0;
    if (elapsed >= static_cast<RHXi64>(m_shutdownLength))
    {
        m_shutdownStart = 0;
        m_shutdownShown = 0;
        RunInterfaceScript("BackToLogin02");
        return;
    }
    const RHXi64 remaining = static_cast<RHXi64>(m_shutdownLength) - elapsed;
    if (remaining == m_shutdownShown || (remaining % 10 != 0 && remaining > 15))
        return;
    CChatNoticeSink* sink = GetChatNoticeSink();
    if (!sink)
        return;
    m_shutdownShown = remaining;
    char text[kShutdownTextSize];
    const RHXi32 minutes = static_cast<RHXi32>(remaining / 60);
    const RHXi32 seconds = static_cast<RHXi32>(remaining % 60);
    if (minutes != 0)
        std::snprintf(text, sizeof(text), "Server will be shut down in %d min %d s, please quit timely.", minutes,
                      seconds);
    else
        std::snprintf(text, sizeof(text), "Server will be shut down in %d s, please quit timely.", seconds);
    sink->AddSystemChatMessage(text, kShutdownColour);
}
