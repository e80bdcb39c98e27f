// The client's gameplay state: the pending and prepared gameplay actions, the selected, target,
// follow and talk objects, the cursor, the dragged shortcut, list pages, the timed-operation slot,
// the conversation, the recipe selection, the server list file, the login data, the account's
// map-server and character lists, the character-creation record and the start of the map-server
// connection; and the server-shutdown notice of the main loop.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/MD5.h"
#include "Common/Types.h"
#include "GamePlay/Common/ClientGameplayAction.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/Conversation.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"
#include "Script/Objects/ObjectRef.h"

class CUIControlBase;
class Player;
class ShortcutObject;

// The canvas calls of the gameplay cursor: the canvas (CUIMainWnd) unless a test installed another.
class IGameplayCursorCanvas
{
  public:
    virtual ~IGameplayCursorCanvas() = default;
    // The cursor image by name (a cursor number of the program, or a ".bmp" under Data/Cursor).
    virtual void SetCursorImage(const char* name) = 0;
    // The canvas's system-cursor-hidden flag (the locked mouse is held at the background's centre).
    virtual void SetSystemCursorHidden(bool hidden) = 0;
};

// Where a dragged shortcut is found and which icon it shows: the player's slots by slot type
// (Player::GetShortcutBySlotType) and the shortcut's icon path, registered at start-up
// (InstallGameplayHosts). Without a lookup no shortcut is found, so a drag shows no icon.
struct DragShortcutLookup
{
    ShortcutObject* (*find)(Player& player, RHXi32 slotType, RHXi32 slotIndex, RHXi32 subIndex) = nullptr;
    const char* (*iconPath)(ShortcutObject* shortcut) = nullptr;
};

// The allied legion's record, filled by the legion notices.
struct FriendLegionRecord
{
    RHXi32 values[3] = {0, 0, 0};
    std::string texts[3];
};

// The file that names the account server; the client refuses to start without it.
constexpr const char* kServerListPath = "Config/ServerList.ini";

// One map server of the account (92 bytes in the design's record).
struct ServerListEntry
{
    char areaName[20] = {};
    char serverName[20] = {};
    char address[22] = {};
    char chatAddress[22] = {};
    RHXi16 load = 0;
    RHXi32 ping = 0;
};

// The 56-byte character-creation record, sent whole by the create request.
struct CharacterCreationRecord
{
    static constexpr RHXu32 kSize = 56;
    static constexpr RHXu32 kAccountName = 0;
    static constexpr RHXu32 kCharacterName = 20;
    static constexpr RHXu32 kTextSize = 20;
    static constexpr RHXu32 kReserved = 40;
    static constexpr RHXu32 kCreationFlag = 44;
    // Attribute i lies at kAttributes + i, for i from 0 to 9.
    static constexpr RHXu32 kAttributes = 46;

    CharacterCreationRecord() { Reset(); }
    // Empty texts, reserved 0, flag 1, attributes 0 and 1 zero, 2 to 7 one, 8 eleven, 9 one.
    void Reset();
    RHXu16 CreationFlag() const { return static_cast<RHXu16>(bytes[kCreationFlag] | (bytes[kCreationFlag + 1] << 8)); }
    RHXu8& Attribute(RHXu32 index) { return bytes[kAttributes + index]; }
    const char* CharacterName() const { return reinterpret_cast<const char*>(bytes.data() + kCharacterName); }

    std::array<RHXu8, kSize> bytes{};
};

// One character of the account's list, received whole (kCharacterRecordSize bytes).
using CharacterRecord = std::array<RHXu8, 2128>;

// The one gameplay state, built before main runs (g_ClientGameplayState points at it). Main thread
// only. The static server-list operations are those of the program start.
class ClientGameplayState
{
  public:
    static constexpr RHXu32 kAddressSize = 32;
    static constexpr RHXu32 kLoginTextSize = 20;
    static constexpr RHXu32 kTransportMapIdSize = 42;
    static constexpr RHXi32 kCursorModeCount = 13;
    static constexpr RHXi32 kPageTypeCount = 7;
    // The cursor modes the gameplay framework sets: normal, skill targeting, item targeting (also
    // the reset cursor).
    static constexpr RHXi32 kCursorNormal = 0;
    static constexpr RHXi32 kCursorSkillTarget = 8;
    static constexpr RHXi32 kCursorItemTarget = 10;
    // The selection ring effects: NPC, living monster, any other object.
    static constexpr RHXu32 kNpcRing = 300008;
    static constexpr RHXu32 kMonsterRing = 210004;
    static constexpr RHXu32 kObjectRing = 110009;
    // The notice on selecting a player holds its fixed text, a 19-character name and an 11-digit
    // number: 128 bytes (with the terminator) hold them all.
    static constexpr RHXu32 kSelectNoticeSize = 128;
    static constexpr RHXu32 kShutdownTextSize = 128;
    static constexpr RHXu32 kDefaultShutdownLength = 120000;
    // A skill whose cool-down is under this many ms stamps its cast at most once per this time.
    static constexpr RHXu32 kQuickCastInterval = 999;
    static constexpr RHXf32 kCameraNearDistance = 0.5f;

    ClientGameplayState();
    ~ClientGameplayState();
    ClientGameplayState(const ClientGameplayState&) = delete;
    ClientGameplayState& operator=(const ClientGameplayState&) = delete;

    // Reads kServerListPath: false when it cannot be read; otherwise copies the account server
    // address ("Current Server", "Current Account Server") and the error-report FTP server and
    // mail address ("Error Report", "FTP Server" / "EMAIL Address") and returns true.
    static bool LoadServerList();
    // The shutdown countdown the map server announces, run once per pass of the main loop on the
    // one state: a red system line at every 10 s and each of the last 15 s, and "BackToLogin02" when
    // the notice has run out.
    static void ServerShutdownNotice();
    void RunShutdownNotice();
    // Seconds since 1970 when the notice began (0: none) and its length in seconds.
    void SetShutdownNotice(RHXi64 start, RHXu32 length);
    RHXi64 GetShutdownStart() const { return m_shutdownStart; }
    RHXu32 GetShutdownLength() const { return m_shutdownLength; }

    // ---- Actions ----
    // Cancels and deletes the pending action, makes the new one pending and begins it. An action
    // that needs parameters waits (the result is its needed count); one that needs none executes,
    // ends and is deleted at once (the result is 0).
    RHXi32 SetAction(std::unique_ptr<ClientGameplayAction> action);
    // Offers the parameter to the pending action: false (param untouched) with no pending action or
    // when it refuses; once it holds its needed count it executes, ends and is deleted.
    bool AddParam(ClientGameplayParamPtr&& param);
    void CancelAction();
    ClientGameplayAction* GetAction() const { return m_action.get(); }
    // Hands the pending action to the caller (the shop windows run their own commit); the slot is
    // empty afterwards.
    std::unique_ptr<ClientGameplayAction> TakePendingAction() { return std::move(m_action); }
    // Deletes the prepared action (without its Cancel) and keeps the new one.
    void SetPrepareAction(std::unique_ptr<ClientGameplayAction> action);
    ClientGameplayAction* GetPrepareAction() const { return m_prepareAction.get(); }
    // The prepared action's AddParam (it never executes here); false when nothing is prepared.
    bool AddPrepareParam(ClientGameplayParamPtr&& param);
    // The prepared action becomes pending (SetAction) and executes when it holds its parameters.
    void CommitPrepareAction();
    void ClearPrepareAction() { m_prepareAction.reset(); }

    // ---- Object references (each reads null once its object is deleted) ----
    // Without a local player nothing happens. A newly selected player is named in a chat notice
    // when option 0x200 is on; the equipment inspection closes when another object is selected;
    // the selection ring moves to the new selection.
    void SetSelectObject(CGameObject* object);
    CGameObject* GetSelectObject() const { return m_selectObject.Get(); }
    // Clears the follow object in every case.
    void SetTargetObject(CGameObject* object);
    CGameObject* GetTargetObject() const { return m_targetObject.Get(); }
    // Clears the target object in every case.
    void SetFollowObject(CGameObject* object);
    CGameObject* GetFollowObject() const { return m_followObject.Get(); }
    void SetTalkNpc(CGameObject* object) { m_talkNpc = object; }
    CGameObject* GetTalkNpc() const { return m_talkNpc.Get(); }
    // A dead selection (with a local player) is cleared and loses its ring.
    void ClearDeadSelection();
    // The drawn-object list: the game objects drawn since the play view's frame began (each once,
    // null once deleted); the name plates go over them.
    void AddWatchedObject(CGameObject* object);
    void ClearWatchedObjects() { m_watchedObjects.clear(); }
    const std::vector<CObjectRef<CGameObject>>& GetWatchedObjects() const { return m_watchedObjects; }

    // ---- Cursor ----
    // Cursor mode i shows the program cursor 103 + i.
    void LoadCursorNames();
    const char* GetCursorName(RHXi32 mode) const;
    // Modes 0-12 (others change nothing); nothing while cursor modes are disabled. Modes 1, 8 and 2
    // show the background animation ("ShowBGPostAni" 1, 2, 3) when the local player has option
    // 0x400 and the post-animation option is set; any other call hides it.
    void SetCursorMode(RHXi32 mode);
    RHXi32 GetCursorMode() const { return m_cursorMode; }
    bool IsDefaultCursorShown() const { return m_defaultCursorShown; }
    // Stores the value; with cursor modes enabled hides the background animation and shows the
    // item-targeting cursor.
    void ResetCursor(RHXi32 value);
    RHXi32 GetResetCursorValue() const { return m_resetCursorValue; }
    void EnableCursorModes() { m_cursorModesEnabled = true; }
    bool AreCursorModesEnabled() const { return m_cursorModesEnabled; }
    void SetPostAnimationOption(bool on) { m_postAnimation = on; }
    bool IsPostAnimationOption() const { return m_postAnimation; }
    // The shortcut's icon as the cursor, cursor-mode changes disabled (a drag in progress).
    void ShowShortcutOnCursor(ShortcutObject* shortcut);
    // The icon's file name (after the last "/", cut at its first ".") with ".bmp" as the cursor;
    // nothing while cursor modes are disabled.
    void SetDragIconCursor(const char* iconPath);
    const std::string& GetDragIcon() const { return m_dragIcon; }
    // Hiding locks the mouse and hides the system cursor; showing unlocks and shows it.
    void HideSystemCursor(bool hide);
    bool IsSystemCursorHidden() const { return m_systemCursorHidden; }
    // Opens the first body or owned loot within reach among the connection's monsters for a living,
    // idle local player; otherwise tells the player in red in the middle band: busy (system
    // message 4), "Too far!" (all out of reach) or "No item to pick up!". False when nothing opened.
    bool PickUpNearest();
    // Ends the view of another player's equipment: with the game connection and a local player
    // that is watching (operation flag 0x1000), asks the server to close it (request 71 [0]), lets
    // the watched player go and clears the watching flag and the watched items. Otherwise nothing.
    void CloseWatchedEquipment();
    // The camera's mouse-look flag; mouse-look is in effect only while the local player's
    // first-person option is set too (IsMouseLookActive).
    void SetMouseLookFlag(bool on) { m_mouseLook = on; }
    bool GetMouseLookFlag() const { return m_mouseLook; }
    // Automatic attack: while on, the play view treats mouse moves as a held left button.
    void SetAutoAttack(bool on) { m_autoAttack = on; }
    bool IsAutoAttack() const { return m_autoAttack; }
    bool IsMouseLookActive() const;
    // The object named "decal_001", kept while it exists.
    void LoadSelectionDecal();
    CObjectBase* GetSelectionDecal() const { return m_selectionDecal.Get(); }
    // Null returns to the canvas; the canvas must outlive its registration.
    static void SetCursorCanvas(IGameplayCursorCanvas* canvas);

    // ---- Drag source ----
    // Stores the place (slot type 3 with sub-index 1 remapped first), finds the shortcut there and,
    // unless kind is 4 or 9, shows its icon on the cursor and disables cursor modes.
    ShortcutObject* BeginDragShortcut(RHXi32 slotType, RHXi32 slotIndex, RHXi32 subIndex, RHXi32 kind, RHXi32 value,
                                      RHXi32 value2);
    void ClearDragShortcut();
    bool HasDragShortcut() const { return m_drag.slotType != -1; }
    RHXi32 GetDragSlotType() const { return m_drag.slotType; }
    RHXi32 GetDragSlotIndex() const { return m_drag.slotIndex; }
    RHXi32 GetDragSubIndex() const { return m_drag.subIndex; }
    RHXi32 GetDragKind() const { return m_dragKind; }
    RHXi32 GetDragValue() const { return m_dragValue; }
    RHXi32 GetDragValue2() const { return m_dragValue2; }
    static void SetDragShortcutLookup(const DragShortcutLookup& lookup);

    // ---- Target slot (the item a dragged item is applied to) ----
    void SetTargetSlot(RHXi32 slotType, RHXi32 slotIndex, RHXi32 subIndex)
    {
        m_targetSlot = {slotType, slotIndex, subIndex};
    }
    RHXi32 GetTargetSlotType() const { return m_targetSlot.slotType; }
    RHXi32 GetTargetSlotIndex() const { return m_targetSlot.slotIndex; }
    RHXi32 GetTargetSubIndex() const { return m_targetSlot.subIndex; }

    // ---- Confirmations of a dragged item (the game view's dialog buttons; ClientGameplayStateConfirm.cpp) ----
    // Each needs the local player, turns the drag source (and, for binding and erasing, the
    // target slot) into its action and parameter, cancels the action when the parameter is
    // refused and clears the drag. The cancel buttons only clear the drag.
    void ConfirmBindingItem();
    void ConfirmEraseExt();
    void ConfirmChangePicture();
    void ConfirmAddBag();
    void ConfirmResetProPoint();
    void ConfirmResetSkillPoint();
    void ConfirmClearPKPoint();
    // The item used on the local player: the drag source, then the player's ghost index.
    void ConfirmUseOnSelf();
    // The pending item extends the item the extension window names (an inventory slot at mode 0,
    // the kept equipment position at mode 1): extend modes 3 and 4. Nothing without both items.
    void ConfirmExtend();
    // The same for one property position (extend modes 5 and 6) of an equipment item; positions
    // are filled in order ("Please extend in order" otherwise, in the middle band).
    void ConfirmAddProperty();
    // The dragged shortcut is dropped ("Invalid target." for drag kind 5), with "GUI_0014".
    void ConfirmDrop();
    // The extension window's mode (0: an inventory item, 1: an equipped one) and the equipment
    // position it keeps; the window sets them.
    void SetExtendWindow(RHXi32 mode, RHXi32 equipmentPosition)
    {
        m_extendMode = mode;
        m_extendEquipment = equipmentPosition;
    }

    // ---- Pages of the list windows (types 0-6; others: getters -1, setters ignored) ----
    RHXi32 GetCurrentSelectPage(RHXi32 type) const;
    RHXi32 GetPageItemNums(RHXi32 type) const;
    RHXi32 GetMaxPages(RHXi32 type) const;
    void SetCurrentSelectPage(RHXi32 type, RHXi32 value);
    void SetPageItemNums(RHXi32 type, RHXi32 value);
    void SetMaxPages(RHXi32 type, RHXi32 value);

    // ---- The timed operation (one at a time; kind and value 0 when free) ----
    // Claims the free slot (true); false while another operation holds it.
    bool TryBeginOperation(RHXi32 kind, RHXi32 value);
    void EndOperation() { m_operationKind = m_operationValue = 0; }
    RHXi32 GetOperationKind() const { return m_operationKind; }
    RHXu8 GetOperationValue() const { return static_cast<RHXu8>(m_operationValue); }
    // The busy flag the player's action checks read; the player clears it.
    void SetBusy(bool busy) { m_busy = busy; }
    bool IsBusy() const { return m_busy; }
    // Set while a point-market purchase waits for the server's answer (TradeStateEvent clears it).
    void SetPurchasePending(bool pending) { m_purchasePending = pending; }
    bool IsPurchasePending() const { return m_purchasePending; }
    // A further selection value beside the selected object: 0 from the start and after the script's
    // ClearSelectObject.
    void SetSelectionValue(RHXi32 value) { m_selectionValue = value; }
    RHXi32 GetSelectionValue() const { return m_selectionValue; }

    // ---- Time stamps (ms of the millisecond clock) ----
    // Stored when 0 or more than kQuickCastInterval ms after the stored one.
    void SetQuickCastStamp(RHXu32 time);
    RHXu32 GetQuickCastStamp() const { return m_quickCastStamp; }
    void SetLastItemUseTime(RHXu32 time) { m_lastItemUseTime = time; }
    RHXu32 GetLastItemUseTime() const { return m_lastItemUseTime; }

    // ---- Conversation ----
    // Deletes the previous conversation and keeps the new one (null: none). The state owns it; the
    // pointer is watched all the same, so a conversation deleted elsewhere is never deleted twice.
    void SetConversation(Conversation* conversation);
    Conversation* GetConversation() const { return m_conversation.Get(); }
    // For a conversation of kind 1, 3 or 5, the reply becomes the value of that option.
    void SetSelectConversationOption(RHXi32 index);
    void SetConversationMode(RHXi32 mode, RHXi32 id)
    {
        m_conversationMode = mode;
        m_conversationId = id;
    }
    RHXi32 GetConversationMode() const { return m_conversationMode; }
    RHXi32 GetConversationId() const { return m_conversationId; }
    RHXi32 GetSelectedReply() const { return m_selectedReply; }
    void SetSelectedReply(RHXi32 reply) { m_selectedReply = reply; }
    bool IsNoReplySelected() const { return m_selectedReply == -1; }
    // Answers the conversation with the selected reply: request 9 [conversation id, reply] for a
    // conversation the server started, else request 8 [ghost index of the talk NPC, reply]. Nothing
    // without a game connection, a selected reply or (for request 8) a talk NPC; true when posted.
    bool SendConversationReply();
    // While on, a conversation that arrives opens the dialog window in its item-quest form.
    void SetItemQuestMode(bool on) { m_itemQuestMode = on; }
    bool IsItemQuestMode() const { return m_itemQuestMode; }

    // ---- Recipe selection (null shortcuts are refused) ----
    bool SetPrescriptionProduct(OwnedItemShortcut product);
    bool AddPrescriptionMaterial(OwnedItemShortcut material);
    void ClearPrescriptionMaterials() { m_recipeMaterials.clear(); }
    ItemShortcut* GetPrescriptionProduct() const { return m_recipeProduct.get(); }
    const std::vector<OwnedItemShortcut>& GetPrescriptionMaterials() const { return m_recipeMaterials; }
    // The other recipe window (living skills); its clearing deletes the product too.
    bool SetLivingSkillProduct(OwnedItemShortcut product);
    bool AddLivingSkillMaterial(OwnedItemShortcut material);
    void ClearLivingSkillMaterials();
    ItemShortcut* GetLivingSkillProduct() const { return m_livingProduct.get(); }
    const std::vector<OwnedItemShortcut>& GetLivingSkillMaterials() const { return m_livingMaterials; }

    // ---- Other ----
    // The local player's camera-near flag: 1 at a camera distance of at least 0.5, else 0.
    void SetCameraNearFlag(RHXf32 distance);
    // The legion-defence record: its leading id (the defence value) and the legion ids of the
    // defence slots 1 and 2 (0 for another slot, which a set ignores).
    void SetDefenceValue(RHXi32 value) { m_defenceValue = value; }
    RHXi32 GetDefenceValue() const { return m_defenceValue; }
    void SetDefenceSlot(RHXi32 slot, RHXi32 legionId)
    {
        if (slot == 1 || slot == 2)
            m_defenceSlots[slot - 1] = legionId;
    }
    RHXi32 GetDefenceSlot(RHXi32 slot) const { return slot == 1 || slot == 2 ? m_defenceSlots[slot - 1] : 0; }
    FriendLegionRecord& GetFriendLegion() { return m_friendLegion; }

    static const std::string& GetAccountServer() { return sAccountServer; }
    static const std::string& GetErrorReportFtpServer() { return sFtpServer; }
    static const std::string& GetErrorReportEmail() { return sEmailAddress; }

    // ---- Service addresses (each at most 31 characters, cut at a character boundary) ----
    static void SetAccountServerAddress(const char* address);
    void SetActorServerAddress(const char* address);
    void SetChatServerAddress(const char* address);
    const char* GetActorServerAddress() const { return m_actorServerAddress; }
    const char* GetChatServerAddress() const { return m_chatServerAddress; }

    // ---- Login ----
    // The account name (also into the creation record), at most 19 bytes; of the password only the
    // digests the requests send are kept: MD5 of the password cut to 19 bytes (login, creation)
    // and of its upper-cased copy cut alike (chat login). The clear text and every copy of it are
    // wiped. Then the remembered-account variables ($Config::AccountName, ...AccountNameCheck,
    // ...AccountActorServerName, ...AccountActorID).
    void SetLoginInfo(const char* name, const char* password, bool remember);
    const char* GetAccountName() const { return m_accountName; }
    const RHXu8* GetPasswordDigest() const { return m_passwordDigest; }
    const RHXu8* GetUpperPasswordDigest() const { return m_upperPasswordDigest; }
    // Only the digest of the password cut to 19 bytes is kept.
    void SetDeletePassword(const char* password);
    const RHXu8* GetDeletePasswordDigest() const { return m_deletePasswordDigest; }
    void SetLoginValues(RHXu32 first, RHXu32 second);
    RHXu32 GetLoginFirst() const { return m_loginFirst; }
    RHXu32 GetLoginSecond() const { return m_loginSecond; }

    // ---- Character creation ----
    CharacterCreationRecord& GetCreationRecord() { return m_creation; }
    // The name is 1 to 16 characters of '-', digits and ASCII letters; attribute 0 is 0 or 1; the
    // creation flag is 1.
    bool CheckCreatePlayerData() const;
    // Script types: 0 the name (getter 0), 1 to 5 attributes 0, 2 to 5, 6 (getter attribute 6,
    // setter attribute 7), 7 (getter attribute 7, setter attribute 1), 8 and 9 getter only.
    RHXu32 GetCreationCharacter(RHXi32 type);
    void SetCreationCharacter(RHXi32 type, const char* value);

    // ---- Server list ----
    void ClearServerList() { m_servers.clear(); }
    void AddServerEntry(const ServerListEntry& entry) { m_servers.push_back(entry); }
    RHXu32 GetServerCount() const { return static_cast<RHXu32>(m_servers.size()); }
    // Trimmed of blanks, tabs and line ends and interned; "" outside the list.
    const char* GetServerName(RHXi32 index) const;
    const char* GetServerAddress(RHXi32 index) const;
    const char* GetServerChatAddress(RHXi32 index) const;
    RHXi32 GetServerPing(RHXi32 index) const;
    // By load: below 600 gives 0, below 1000 1, below 1300 2, else 3; outside the list 2.
    RHXi32 GetServerStatus(RHXi32 index) const;

    // ---- Character list ----
    void ClearCharacterList();
    void AddCharacter(const RHXu8* record);
    RHXu32 GetCharacterCount() const { return static_cast<RHXu32>(m_characters.size()); }
    // The record at the index, null outside the list.
    const CharacterRecord* GetCharacter(RHXu32 index) const
    {
        return index < m_characters.size() ? &m_characters[index] : nullptr;
    }
    // The selected record; an out-of-range index is reset to 0; null for an empty list.
    CharacterRecord* GetSelectedCharacter();
    // Stored only when the list is not empty.
    void SetSelectedCharacterIndex(RHXi32 index);
    RHXi32 GetSelectedCharacterIndex() const { return m_selectedCharacter; }
    RHXi32 FindCharacterIndex(RHXu32 characterId) const;
    bool RenameCharacter(RHXu32 characterId, const char* name);
    // Later records move up; the selection becomes 0.
    bool RemoveCharacter(RHXu32 characterId);
    static RHXu32 CharacterId(const CharacterRecord& record);
    // The value kept per character with the list; a missing id reads (and inserts) 0.
    RHXu32& NameFix(RHXu32 characterId) { return m_nameFix[characterId]; }
    void ClearNameFix() { m_nameFix.clear(); }
    void SetBackSelectState(bool on) { m_backSelectState = on; }
    bool IsBackSelectState() const { return m_backSelectState; }

    // ---- Map server ----
    void SetTransportMapId(const char* mapId);
    const char* GetTransportMapId() const { return m_transportMapId; }
    // Nothing with an empty character list or an address that is not "a.b.c.d:port"; otherwise the
    // handshake starts (the ping thread measures the host). True when it started.
    bool ConnectToMapServer(const char* address);
    bool IsMapEntered() const { return m_mapEntered; }
    void SetMapEntered(bool entered) { m_mapEntered = entered; }
    // The map the world was entered on, as the map server named it ("MAP1001"); "" before.
    void SetCurrentMapName(const char* name) { m_currentMapName = name ? name : ""; }
    const char* GetCurrentMapName() const { return m_currentMapName.c_str(); }

    // ---- Operation windows (once per move) ----
    // Ends at most one running operation whose reason has gone (the player walked away from the
    // object it operates, closed the window, or died), then closes the NPC dialog when the player
    // left the talk NPC or died. The windows are found by name and looked up again whenever the
    // scripts have deleted them.
    void CheckOperationWindows();
    static constexpr RHXu32 kOperationWindowCount = 19;
    static const char* const kOperationWindowNames[kOperationWindowCount];
    // The margins of the range tests: the operated object, the inspected player.
    static constexpr RHXf32 kOperationRange = 1.0f;
    static constexpr RHXf32 kInspectRange = 10.0f;
    // One reach rule for walking up to an object and for staying at it. The controlling bot stops
    // (and talks to an NPC) once the player is within reach (Arrive, no margin); an NPC dialog and
    // an operation last while she stays within reach widened by the operation margin (Stay). The
    // place she stopped at is the client's own; the map server's answer can put her a little
    // behind it, just outside the bare reach, and that must not close the dialog it has opened.
    enum class Reach
    {
        Arrive,
        Stay
    };
    static bool IsWithinReach(const Player& player, const CRenderableObject* object, Reach use);

    // Empties the login road (for tests and a fresh login): texts, lists, creation record.
    void ResetLoginData();

    // ---- The local player and the ghosted players ----
    // The control player of the server game connection (CGameConn::GetControlPlayer) as a Player;
    // null without a server game connection or when its control object is no Player.
    static Player* GetControlPlayer();
    // The players by player id, filled as players are ghosted and emptied as their ghosts go
    // (a deleted player leaves by itself). A second player of the same id replaces the first.
    void AddGhostPlayer(Player* player);
    void RemoveGhostPlayer(const Player* player);
    Player* FindPlayer(RHXu32 playerId) const;
    RHXu32 GetGhostPlayerCount() const;
    // Forgets every player (the game connection closed).
    void ClearGhostPlayers() { m_playersById.clear(); }

  private:
    static std::string sAccountServer;
    static std::string sFtpServer;
    static std::string sEmailAddress;

    char m_actorServerAddress[kAddressSize] = {};
    char m_chatServerAddress[kAddressSize] = {};
    char m_accountName[kLoginTextSize] = {};
    RHXu8 m_passwordDigest[MD5::kDigestSize] = {};
    RHXu8 m_upperPasswordDigest[MD5::kDigestSize] = {};
    RHXu8 m_deletePasswordDigest[MD5::kDigestSize] = {};
    RHXu32 m_loginFirst = 0;
    RHXu32 m_loginSecond = 0;
    CharacterCreationRecord m_creation;
    std::vector<ServerListEntry> m_servers;
    std::vector<CharacterRecord> m_characters;
    RHXi32 m_selectedCharacter = 0;
    std::unordered_map<RHXu32, RHXu32> m_nameFix{9};
    char m_transportMapId[kTransportMapIdSize] = {};
    bool m_backSelectState = false;
    bool m_mapEntered = false;
    std::string m_currentMapName;
    std::unordered_map<RHXu32, CObjectRef<CObjectBase>> m_playersById;

    void ExecuteAndEnd();
    void MoveSelectionRing(CGameObject* previous, CGameObject* selected);
    void ShowCursorName(RHXi32 mode);

    std::unique_ptr<ClientGameplayAction> m_action;
    std::unique_ptr<ClientGameplayAction> m_prepareAction;
    CObjectRef<CGameObject> m_selectObject;
    CObjectRef<CGameObject> m_targetObject;
    CObjectRef<CGameObject> m_followObject;
    CObjectRef<CGameObject> m_talkNpc;
    std::vector<CObjectRef<CGameObject>> m_watchedObjects;
    CObjectRef<Conversation> m_conversation;
    RHXi32 m_selectedReply = -1;
    bool m_itemQuestMode = false;
    RHXi32 m_conversationMode = 0;
    bool m_autoAttack = false;
    RHXi32 m_conversationId = 0;
    std::array<std::string, kCursorModeCount> m_cursorNames;
    CObjectRef<CObjectBase> m_selectionDecal;
    RHXi32 m_cursorMode = 0;
    RHXi32 m_resetCursorValue = 0;
    bool m_cursorModesEnabled = true;
    bool m_defaultCursorShown = false;
    bool m_postAnimation = false;
    bool m_systemCursorHidden = false;
    bool m_mouseLook = false;
    bool m_busy = false;
    bool m_purchasePending = false;
    RHXi32 m_selectionValue = 0;
    std::string m_dragIcon;
    GameplaySlotTriple m_drag;
    RHXi32 m_dragKind = 0;
    RHXi32 m_dragValue = 0;
    RHXi32 m_dragValue2 = 0;
    GameplaySlotTriple m_targetSlot;
    RHXi32 m_extendMode = 0;
    RHXi32 m_extendEquipment = -1;
    std::array<RHXi32, kPageTypeCount> m_currentPage;
    std::array<RHXi32, kPageTypeCount> m_pageItems;
    std::array<RHXi32, kPageTypeCount> m_maxPages;
    RHXi32 m_operationKind = 0;
    RHXi32 m_operationValue = 0;
    RHXu32 m_quickCastStamp = 0;
    RHXu32 m_lastItemUseTime = 0;
    RHXi64 m_shutdownStart = 0;
    RHXu32 m_shutdownLength = kDefaultShutdownLength;
    RHXi64 m_shutdownShown = 0;
    OwnedItemShortcut m_recipeProduct;
    std::vector<OwnedItemShortcut> m_recipeMaterials;
    OwnedItemShortcut m_livingProduct;
    std::vector<OwnedItemShortcut> m_livingMaterials;
    RHXi32 m_defenceValue = 0;
    RHXi32 m_defenceSlots[2] = {0, 0};
    FriendLegionRecord m_friendLegion;
    std::array<CObjectRef<CUIControlBase>, kOperationWindowCount> m_operationWindows;
};

// The selected object as the rest of the client reads it (the mirror of the state's selection);
// null once the object is deleted.
CGameObject* GetGlobalSelectedObject();

// Dotted IPv4, a colon and a decimal port from 1 to 65535, nothing else.
bool IsStrictMapServerAddress(const char* text);

extern ClientGameplayState* g_ClientGameplayState;
// The one state (never null after static initialisation).
ClientGameplayState& GetClientGameplayState();
