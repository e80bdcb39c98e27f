// Player: the player character and, as the game connection's control object, the local player:
// its identity, values, flag words, option word, requests and attack checks.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/CombatResult.h"
#include "GamePlay/Common/PlayerSkillList.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/SuitBonusState.h"
#include "GamePlay/GameObjects/AuctionEntry.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/LegionInfo.h"
#include "GamePlay/GameObjects/MailEntry.h"
#include "GamePlay/GameObjects/MarketEntry.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/PlayerItemSlots.h"
#include "GamePlay/GameObjects/PlayerQuests.h"
#include "Math/Point.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Objects/ObjectRef.h"

class CActorHandler;
class CItem;
class ShortcutObject;
class CGameConn;
class CMonsterObject;
class CPacketStream;
class CTeamList;

// Main thread only. Every player ghost is a Player; the one the game connection controls is the
// local player, whose state the gameplay events write and the interface reads. Operations that
// need a gameplay subsystem above this library go through CPlayerGameplayHost (PlayerHooks.h).
//
// The header is kept in sections (construction, identity, values, flag words, option word, combat,
// team and legion, trade and crafting, requests and operations, attack checks); later parts of the
// player (quests, containers, control state, ghost update) get sections of their own.
class Player : public CGameObject
{
  public:
    // ==== Class, construction and the shape's links ====
    static constexpr RHXu32 kPlayerObjectType = 0x8000;
    // The launch nodes are the game object's (kLaunchNodeNames); each carries one addon id (0: none).
    static constexpr RHXi32 kMountNodeCount = 4;
    static constexpr RHXi32 kMountedImageCount = 4;

    Player();
    ~Player() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Player> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    // The game object's fields again; then the "Gameplay" script namespace is registered
    // (RegisterGameplayNamespace).
    static void InitPersistFields();

    // The clock (milliseconds) of the cool-downs and the experience-bonus periods; tests put a
    // fake one in. Null restores the real-time clock.
    using TickSource = RHXu32 (*)();
    static void SetTickSource(TickSource source);
    static RHXu32 Now();

    // One item image mounted on the player: its shape instance (not owned here) and mount node.
    struct MountedImage
    {
        CActorHandler* shapeInstance = nullptr;
        RHXi32 mountNode = -1;
    };

    // Files the unmounted shape among the translucent render images (set by construction).
    bool m_translucentShape = true;
    bool FilesShapeTranslucent() const override { return m_translucentShape; }
    // Players are drawn in the world.
    bool JoinsSceneOnAdd() const override { return true; }
    // Where the player appears after a map load; (0, 0, 0): none stored.
    CPoint3F SpawnPosition{0.0f, 0.0f, 0.0f};
    RHXu32 m_launchNodeAddon[kLaunchNodeCount] = {};
    MountedImage m_mountedImages[kMountedImageCount];
    RHXi32 m_mountNodes[kMountNodeCount] = {-1, -1, -1, -1};

    // The four move trigger counters the moves send: the move-input block's ("$mvTriggerCount0" to
    // "$mvTriggerCount3"; one local player, so shared by the class). 0 for an index out of range.
    static constexpr RHXi32 kMoveTriggerCount = 4;
    static RHXi32 GetMoveTriggerCount(RHXi32 index);

    // ==== Identity and look ====
    static constexpr RHXi32 kNameSize = 32;
    // Privilege byte bits.
    static constexpr RHXu8 kPrivilegeModerator = 0x1;
    static constexpr RHXu8 kPrivilegeGameMaster = 0x2;

    // The name (cut at kNameSize bytes, at a character boundary); also the object name.
    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    const char* GetPlayerName() const override { return m_name; }
    void SetDisplayName(const char* name);
    const char* GetDisplayName() const { return m_displayName; }
    bool IsModerator() const { return (m_privilege & kPrivilegeModerator) != 0; }
    bool IsGameMaster() const { return (m_privilege & kPrivilegeGameMaster) != 0; }

    RHXu32 m_objectId = 0;
    RHXu32 m_playerId = 0;
    RHXu32 m_characterNumber = 0;
    RHXu8 m_sex = 0; // 0 male, 1 female
    RHXu8 m_bodyType = 0;
    RHXi32 m_ghostIndex = -1;
    // The player's own game connection (a reference that clears when the connection goes).
    CObjectRef<CGameConn> m_ownConnection;
    RHXu8 m_privilege = 0;
    RHXu8 m_hair = 0;
    RHXu8 m_hairSkin = 0;
    RHXu8 m_face = 0;
    RHXu8 m_faceSkin = 0;
    RHXu8 m_mechModel = 0;
    RHXu8 m_mechSkin = 0;
    bool m_appearanceChanged = false;
    RHXi32 m_stance = 0;
    RHXi32 m_actionRow = -1;
    CPoint3F m_angles{0.0f, 0.0f, 0.0f};
    RHXf32 m_yaw = 0.0f;

    // ==== Values ====
    static constexpr RHXi32 kTitleSlotCount = 19;
    static constexpr RHXu8 kMaxMilitaryRank = 17;
    static constexpr RHXi32 kRecipeCount = 512;
    static constexpr RHXi16 kNoLivingSkill = 5;

    // Money and point currency: a negative value is refused (false, the value stays); values
    // below 1 become 0.
    bool SetMoney(RHXi32 money);
    RHXi32 GetMoney() const { return m_money; }
    bool SetPointCurrency(RHXi32 points);
    RHXi32 GetPointCurrency() const { return m_pointCurrency; }
    void SetExperience(RHXi64 experience) { m_experience = experience; }
    RHXi64 GetExperience() const { return m_experience; }
    // Ranks above 17 are refused (false).
    bool SetMilitaryRank(RHXu8 rank);
    RHXu8 GetMilitaryRank() const { return m_militaryRank; }
    // (base + added) x (100 + percent + percent bonus) as a 32-bit product, x 0.01 in single
    // precision, truncated; a negative result gives 0. A: spirit, B: physical, C: operation.
    RHXi32 GetScaledStatA() const;
    RHXi32 GetScaledStatB() const;
    RHXi32 GetScaledStatC() const;
    // The learned-recipe set; recipes outside 0-511 are never learned.
    bool HasLearnedRecipe(RHXi32 recipe) const;
    void SetLearnedRecipe(RHXi32 recipe, bool learned);

    // One attribute of the scaled stats.
    struct ScaledStat
    {
        RHXi32 base = 0;
        RHXi32 added = 0;
        RHXi32 percent = 0;
        RHXi32 percentBonus = 0;
    };

    RHXi32 m_honour = 0;
    RHXi32 m_reputation = 0;
    RHXu32 m_prestigePoints = 0;
    RHXu8 m_prestigeGrade = 0;
    RHXi32 m_pkValue = 0;
    RHXu32 m_meritPoints = 0;
    RHXu16 m_spirit = 0;
    RHXu16 m_physical = 0;
    RHXu16 m_operation = 0;
    ScaledStat m_statA;
    ScaledStat m_statB;
    ScaledStat m_statC;
    RHXu16 m_mentality = 0;
    RHXu16 m_stamina = 0;
    RHXu16 m_handling = 0;
    RHXu16 m_freePotential = 0;
    RHXi32 m_criticalBase = 0;
    RHXi32 m_criticalBonus = 0;
    RHXu32 m_killCount = 0;
    RHXu32 m_pkKillCount = 0;
    RHXi32 m_titles[kTitleSlotCount] = {};
    RHXi32 m_currentTitle = 0;
    RHXi16 m_livingSkillKind = kNoLivingSkill;
    RHXi16 m_livingSkillLevel = 0;
    std::bitset<kRecipeCount> m_learnedRecipes;
    RHXi32 m_learningSkill = 0;
    // When the skill experiences were last asked for (Gameplay::GetQueryAllSkillExp), on the
    // gameplay millisecond clock; the first ask is never held back.
    bool m_skillExpQueried = false;
    RHXu32 m_skillExpQueryMs = 0;

    // ==== Flag words ====
    // Operation flags: one bit per running operation or open operation window.
    enum OperationFlag : RHXu32
    {
        OperationTrade = 0x1,
        OperationShopBuy = 0x2,
        OperationShopSell = 0x4,
        OperationBank = 0x10,
        OperationPickUp = 0x20,
        OperationMail = 0x40,
        OperationCompose = 0x80,
        OperationGathering = 0x100,
        OperationEnhancement = 0x200,
        OperationAuction = 0x400,
        OperationSkillLearning = 0x800,
        OperationInspectEquipment = 0x1000,
        OperationEquipWindow = 0x2000,
        OperationPointMarket = 0x4000,
        OperationLivingSplit = 0x8000,
        OperationPurity = 0x10000,
        OperationExtension = 0x20000,
        OperationControlState = 0x80000,
    };
    // State flags bit 10: the special view mode; status flags bit 3: actions banned.
    static constexpr RHXu16 kStateViewMode = 0x400;
    static constexpr RHXu32 kStatusActionBan = 0x8;
    // Object state flags bit 3: the player's actions are locked.
    static constexpr RHXu32 kObjectStateActionLocked = 0x8;
    // Area flags: bit 1 a peace (safe) area.
    static constexpr RHXu32 kAreaPeace = 0x2;
    static constexpr RHXi32 kAreaNameSize = 17;

    // Copies at most 17 bytes of the name (cut at a character boundary) and takes the area
    // record's map name, position and flags; then the area title and position are shown.
    void SetCurrentArea(const char* name);
    const char* GetCurrentArea() const { return m_areaName; }
    const char* GetAreaMapName() const { return m_areaMapName; }

    RHXu32 m_operationFlags = 0;
    RHXu32 m_pkFlags = 0;
    RHXu16 m_stateFlags = 0;
    RHXu32 m_statusFlags = 0;
    RHXu32 m_busyFlags = 0;
    RHXu32 m_functionFlags = 0;
    RHXu8 m_bagFlags = 0;
    RHXu32 m_channelFlags = 0;
    RHXu8 m_statusDisplayAll = 1;
    RHXu8 m_statusDisplayHelpful = 1;
    RHXu8 m_statusDisplayHarmful = 1;
    RHXu32 m_windowMode = 0;
    RHXu32 m_areaFlags = 0;
    CPoint3F m_areaPosition{0.0f, 0.0f, 0.0f};
    RHXu8 m_inBattleByte = 0;
    bool m_falling = false;
    RHXi32 m_itemUseBlock = 0;
    RHXu32 m_objectStateFlags = 0;
    bool m_chatProcessing = false;

    // ==== Option word ====
    // One 32-bit word of switches; the server sends it, the requests below ask to change it.
    enum OptionBit : RHXu32
    {
        OptionTeam = 0x1,
        OptionTrade = 0x4,
        OptionPvP = 0x8,
        OptionChat = 0x10,
        OptionWhisper = 0x20,
        OptionFriend = 0x40,
        OptionTitle = 0x80,
        OptionGameTip = 0x100,
        OptionShowSelectedName = 0x200,
        OptionFirstPerson = 0x400,
    };
    bool GetTeamSwitch() const { return HasOption(OptionTeam); }
    bool GetTradeSwitch() const { return HasOption(OptionTrade); }
    bool GetPvPFlag() const override { return HasOption(OptionPvP); }
    bool GetChatSwitch() const { return HasOption(OptionChat); }
    bool GetWhisperSwitch() const { return HasOption(OptionWhisper); }
    bool GetFriendSwitch() const { return HasOption(OptionFriend); }
    bool GetTitleSwitch() const { return HasOption(OptionTitle); }
    bool GetGameTipSwitch() const { return HasOption(OptionGameTip); }
    bool GetShowSelectedName() const { return HasOption(OptionShowSelectedName); }
    bool GetFirstPersonOption() const { return HasOption(OptionFirstPerson); }
    bool HasOption(RHXu32 bit) const { return (m_optionWord & bit) != 0; }
    // Stores the word the server sent; for the connection's control object the first-person bit
    // becomes the connection's first-person view.
    void SetOptionWord(RHXu32 word);

    RHXu32 m_optionWord = 0;

    // ==== Combat ====
    static constexpr RHXi32 kAmmoKindCount = 4;      // main hand, off hand, shoulder, back
    static constexpr RHXi32 kMaxAmmoCount = 32767;
    static constexpr RHXi32 kItemCoolDownGroups = 11; // groups 1-11
    static constexpr RHXi32 kSkillCoolDownGroups = 26;
    static constexpr RHXi32 kWeaponSkillCoolDownGroups = 16;
    static constexpr RHXi32 kWeaponCount = 4;
    static constexpr RHXi32 kItemEffectSlots = 4;
    static constexpr RHXi32 kMaxAttackMode = 3;      // 0 peaceful, 1 team, 2 legion, 3 free
    // The cast state while a skill is being cast.
    static constexpr RHXi32 kCastStateCasting = 2;
    // Status list bits that forbid starting a skill.
    static constexpr RHXu32 kStatusNoSkills = 0x2 | 0x400;

    // A cool-down group: its length and its start, in milliseconds of the player's clock.
    struct CoolDown
    {
        RHXu32 lengthMs = 0;
        RHXu32 startMs = 0;
    };
    struct ItemEffectSlot
    {
        RHXi32 key = 0;
        RHXi32 effectId = 0;
    };

    // Clamps the count to 0..min(capacity + bonus capacity, 32767), stores it and marks the player
    // changed when it differs. Kinds outside 0-3 are refused (false).
    bool SetAmmoCount(RHXi32 kind, RHXi32 count);
    RHXi32 GetAmmoCount(RHXi32 kind) const;
    RHXi32 GetAmmoCapacity(RHXi32 kind) const;
    // True for a group of 1-11 whose length has not passed since its start.
    bool IsCoolDownGroupRunning(RHXi32 group) const;
    // The item cool-down of a group (1-11); false for other groups.
    bool SetItemCoolDown(RHXi32 group, RHXu32 lengthMs, RHXu32 startMs);

    RHXi32 m_castState = 0;
    std::unique_ptr<SpellData> m_castRecord;
    RHXi32 m_mainActionThreadState = 0;
    RHXu8 m_attackState = 0;
    RHXi32 m_attackMode = 0;
    RHXu8 m_autoForward = 0;
    RHXu8 m_teamRequestAnswer = 0;
    RHXi32 m_ammoCount[kAmmoKindCount] = {};
    RHXi32 m_ammoCapacity[kAmmoKindCount] = {};
    RHXi32 m_ammoCapacityBonus[kAmmoKindCount] = {};
    // Set by the ammunition setters when a count changed (the interface refreshes and clears it).
    bool m_changed = false;
    RHXi32 m_heat[kWeaponCount] = {};
    RHXi32 m_maxHeat[kWeaponCount] = {};
    RHXi32 m_weaponCoolDown[kWeaponCount] = {};
    RHXu8 m_weaponBusy[kWeaponCount] = {};
    CoolDown m_itemCoolDowns[kItemCoolDownGroups];
    CoolDown m_skillCoolDowns[kSkillCoolDownGroups];
    CoolDown m_weaponSkillCoolDowns[kWeaponSkillCoolDownGroups];
    ItemEffectSlot m_itemEffects[kItemEffectSlots];
    RHXi32 m_weaponEnhanceEffect = 0;
    static constexpr RHXi32 kSoundNameSize = 32;
    // The sound profile the attack actions play (cut at kSoundNameSize bytes).
    void SetAttackSound(const char* name);
    const char* GetAttackSound() const { return m_attackSound; }

    // ==== Team and legion ====
    static constexpr RHXi32 kLegionResourceCount = 10;
    static constexpr RHXi32 kLegionTextSize = 256;
    static constexpr RHXi32 kLegionNameSize = 20;

    // One member of the legion list.
    struct LegionMember
    {
        char name[kNameSize + 1] = {};
        RHXu8 job = 0;
        RHXi16 level = 0;
        RHXu32 memberId = 0;
        RHXu32 experience = 0;
        bool online = false;
    };
    // One city the legion holds, with its level.
    struct LegionCity
    {
        RHXu8 record[28] = {};
        RHXi32 level = 0;
    };

    // The team role: 0 not in a team, 1 the leader, any other value a member.
    static constexpr RHXu8 kTeamRoleNone = 0;
    static constexpr RHXu8 kTeamRoleLeader = 1;
    // The member list's member count; -1 without a member list (0 is an empty one).
    RHXi32 GetTeamMemberCount() const;
    bool IsInTeam() const { return m_teamRole != kTeamRoleNone; }
    bool IsTeamLeader() const { return m_teamRole == kTeamRoleLeader; }
    // Whether the player of that id is in the player's team: false while the role is 0 or there is
    // no member list, even when a stale list still holds members.
    bool IsTeammate(RHXu32 playerId) const;
    // Empties the member list (team id -1) and sets the role to 0.
    void LeaveTeam();
    // Member-list lookups by the whole name (with case; the first entry that matches): the job and
    // the member id (0 when the name is not listed) and whether the member is online.
    RHXu8 GetLegionMemberJob(const char* name) const;
    RHXu32 GetLegionMemberId(const char* name) const;
    bool IsLegionMemberOnline(const char* name) const;
    void SetFactionBankMoney(RHXi32 money) { m_legionBankMoney = money; }
    RHXi32 GetFactionBankMoney() const { return m_legionBankMoney; }
    // The network mask bit of the legion fields.
    static constexpr RHXu32 kLegionMaskBit = 0x2000;
    // Out of the legion: legion id, job and experience 0, the legion name empty, the in-legion
    // flag and the member list cleared, the own record reset; marks the legion fields dirty.
    void ClearLegion();

    RHXu8 m_teamRole = 0;
    // The one team list (g_TeamList) from construction; null only where a caller clears it.
    CTeamList* m_teamList = nullptr;
    RHXi32 m_teamRecord = -1;
    // Set while no team request dialog is open: the request notices show one only then.
    bool m_teamRequestReady = true;
    bool m_inLegion = false;
    char m_legionName[kLegionNameSize + 1] = {};
    RHXi8 m_legionLevel = 0;
    RHXi32 m_legionLogo = 0;
    RHXu8 m_legionJob = 0;
    RHXu32 m_legionExperience = 0;
    RHXi32 m_legionMemberCount = 0;
    RHXi32 m_legionResources[kLegionResourceCount] = {};
    char m_legionNote[kLegionTextSize] = {};
    char m_legionDeclaration[kLegionTextSize] = {};
    std::vector<LegionMember> m_legionMembers;
    std::vector<LegionCity> m_legionCities;
    std::vector<std::string> m_enemyLegions;
    RHXi32 m_legionBankMoney = 0;
    // The own legion's record and the record of the legion the player views.
    LegionInfo m_ownLegion;
    LegionInfo m_viewedLegion;

    // ==== Trade and crafting ====
    static constexpr RHXi32 kMaxTradeMoney = 999999999;
    static constexpr RHXi32 kTradeLocked = 4;
    static constexpr RHXi32 kRecipeNameSize = 32;

    // A negative value is refused (false, the value stays); above 999,999,998 it becomes
    // 999,999,999, below 1 it becomes 0.
    bool SetTradeMoney(RHXi32 money);
    RHXi32 GetTradeMoney() const { return m_tradeMoney; }

    // ---- Trade slots (PlayerTrade.cpp) ----
    // The offer of this player, 0-15, copies the server sends. The setter frees the item it
    // replaces; outside 0-15 it prints " SetTradeSlot error!", frees the item handed in and changes
    // nothing. The clearer frees and ignores other indexes.
    static constexpr RHXu32 kRequestAddToTrade = 23;
    static constexpr RHXu32 kRequestRemoveFromTrade = 24;
    static constexpr RHXi32 kTradeFrozen = 5;
    // Shortcut states of inventory items taken up by an item window.
    static constexpr RHXi32 kReservedForTrade = 2;
    static constexpr RHXi32 kReservedForSale = 3;
    static constexpr RHXi32 kReservedForMail = 5;
    bool SetTradeSlot(RHXi32 index, OwnedItemShortcut item);
    void ClearTradeSlot(RHXi32 index);
    // Offers inventory item 0-119 (request 23) or withdraws own trade slot 0-15 (request 24): only
    // while alive, trading (operation flag 0x1) and not locked (trade state 4 or 5), for an item
    // with a template in shortcut state 0, not bound, without the raising entry 24 of Code 255,
    // whose cool-down group is not running, with a game connection. False when nothing was sent.
    bool AddToTrade(RHXi32 inventoryIndex);
    bool RemoveFromTrade(RHXi32 tradeIndex);
    // Ends this player's side: the interaction object dropped, trade money and state 0, the 16
    // trade slots emptied and their items freed (with keepItems the slots keep their items).
    void ClearTrade(bool keepItems);
    // Releases the items reserved for trade and clears this side, then the partner's when given.
    void EndTradeBoth(Player* partner);
    // Every inventory item (0-119) in that shortcut state goes back to state 0.
    void ReleaseReservedItems(RHXi32 state);
    // Request 32 with (4, value); nothing without a game connection.
    bool SetForbidTrade(RHXi32 value);

    RHXi32 m_tradeState = 0;
    RHXi32 m_splitRecipe = 0;
    RHXu8 m_repairMode = 0;
    RHXu8 m_bulkSellMode = 0;
    RHXi32 m_marketPage = 0;
    RHXi32 m_marketType = 0;
    RHXi32 m_marketPageCount = 0;
    RHXi32 m_purchasePageCount = 0;
    RHXi32 m_mailListSize = 0;
    // The number of entries of the point-market list; the list itself is not read from the
    // server's notices yet, so nothing but tests sets it.
    RHXi32 m_marketListSize = 0;
    RHXi32 m_selectedRecipe = -1;
    char m_purityRecipe[kRecipeNameSize + 1] = {};
    RHXi32 m_purityCount = 0;
    // The entry of the purity window's recipe list the script last asked about.
    RHXi32 m_purityIndex = -1;

    // ==== The pending friend request ====
    // Another player's friend request while the player is asked (the chat client fills it).
    PendingFriendRequest m_friendRequest;

    // ==== Requests and operations ====
    // Gameplay request codes the player sends.
    static constexpr RHXu32 kRequestSwitch = 32;
    static constexpr RHXu32 kRequestBreakFetch = 70;
    static constexpr RHXu32 kRequestShout = 72;
    static constexpr RHXu32 kRequestAttackMode = 85;
    // The answers of CheckActionState (system message numbers).
    static constexpr RHXi32 kActionBusy = 4;
    static constexpr RHXi32 kActionDead = 48;
    static constexpr RHXi32 kActionAllowed = 85;
    static constexpr RHXi32 kActionBanned = 100;

    // Only while the chat client is connected: the friend-switch notice to the chat server (2 when
    // the option word's friend bit is set, else 0), then request 32 with (64, value). The option
    // word itself changes when the server answers.
    void SetFriendSwitch(RHXi32 value);
    // Request 72 with the small number 0 and the two texts; nothing without a game connection.
    bool SendShoutRequest(const char* message, const char* text);
    // Request 72 with the small number 1 and the text; nothing without a game connection.
    bool SendShortcutMessage(const char* text);
    // Stores the mode (0-3; others are refused) and, with a game connection, sends request 85
    // with the mode as a large number.
    bool SetAttackMode(RHXi32 mode);
    // Ends a running gather or craft progress: request 70, the progress sound stopped, the script
    // function "BreakFetchTime", the progress state cleared.
    void BreakFetch();
    // The body becomes the loot object; one that belongs to the player opens, otherwise "This item
    // does not belong to you." appears in red in the middle band. False when nothing opened.
    // An owned body asks the server for its contents (from the auto-control: to take them all).
    bool OpenLoot(CGameObject* body, bool fromAutoControl = false);
    bool OpenLootObject(CGameObject* body, bool fromAutoControl = false) { return OpenLoot(body, fromAutoControl); }
    CGameObject* GetLootObject() const { return m_lootObject.Get(); }
    // The object the player trades with, talks to or inspects; clears when it is deleted.
    void SetInteractObject(CGameObject* object) { m_interactObject = object; }
    CGameObject* GetInteractObject() const { return m_interactObject.Get(); }
    CRenderableObject* GetInteractSceneObject() const { return m_interactObject.Get(); }
    // Alive and the equipment window open (operation flag 0x2000).
    bool IsOperatingEquipWnd() const;
    // Alive and the post office open (operation flag 0x40).
    bool IsOperatingWindow36() const { return m_lifeState == kAlive && (m_operationFlags & OperationMail) != 0; }
    // Not dead, the gameplay state not busy and, while alive, no shop sell window (flag 4).
    bool CanAct() const;
    // The message number that refuses a new action: 48 dead; with the operation flags equal to
    // the value 100 while actions are banned, else 85 (allowed); 4 (busy) when they differ.
    RHXi32 CheckActionState(RHXu32 value) const;
    RHXi32 CheckCanAct(RHXu32 value) const { return CheckActionState(value); }
    // The operation flags without the control-state mark (0x80000), which the control-state read
    // sets on every move packet and which names no running operation.
    RHXu32 GetRunningOperations() const { return m_operationFlags & ~static_cast<RHXu32>(OperationControlState); }
    // Split done (true) clears operation flag 0x8000; false sets it.
    void SetSplitState(bool done);
    // Seconds left of the first and second experience-bonus periods (0 when none is active).
    RHXu32 GetExpBonusTimeLeft() const;
    RHXu32 GetExpBonusTimeLeft2() const;
    // Two 32-bit durations in seconds, each starting now; false for a stream read past its end
    // (nothing changes).
    bool UnpackExpBonusTimes(CPacketStream* stream);
    void SetExpBonusTimes(RHXu32 firstSeconds, RHXu32 secondSeconds);
    // The name of the current title in the title table; "" when none.
    const char* GetTitleText() const;
    // Title index 0-18: the slot takes the value and "You got new title: %s ." goes to the chat
    // when the title has a name. Other indexes change nothing (false).
    bool GainTitle(RHXi32 index, RHXi32 value);
    // Title index 0-18: the current title is cleared when it equals the value, "You lost title:
    // %s ." goes to the chat when the title has a name, and the slot becomes 0. Other indexes
    // change nothing (false).
    bool LoseTitle(RHXi32 index, RHXi32 value);
    // While casting (cast state not 0) or while the status list forbids skills.
    bool IsInSpecialAction() const override;
    // The player cannot move: state bit 20, a movement value of 0, or a skill being cast (cast
    // state 2). The move collection asks it as IsImmobile through the control object.
    bool IsMovementLocked() const;
    bool IsImmobile() const override { return IsMovementLocked(); }
    // The current action sequence is the stance's attack or one of its walk or run "3" rows.
    bool IsInMoveOrAttackSequence() const;
    // The current action sequence is the stance's first stand row.
    bool IsInStandSequence() const;
    bool IsAutoForward() const override { return m_autoForward != 0; }
    // Plays row 7, 8 or 9 of the stance (normal; busy; the local player in the special view mode)
    // unless the player is dead or the row already plays; the others with rows 10-12, 16-18 and
    // 22-24. The row played is kept in m_actionRow.
    void RefreshStandAction();
    void RefreshBackAction();
    void RefreshLeftAction();
    void RefreshRightAction();
    // Sets or clears operation flag 0x800 and marks the network update.
    void SetSkillLearnState(bool learning);
    // ---- Skill learning (PlayerSkillLearning.cpp) ----
    // Whether the skill, or the next level of a learned one, may be learned now: skill points
    // left, the record known, the level and prerequisites (IsLearnable).
    bool CanLearnSkill(RHXi32 id) const;
    // Sends the learn request (request 19 with operation 1 and the id) through the gameplay
    // state's learn action; false when the table lacks the id or there is no game connection.
    bool LearnSkill(RHXi32 id);
    // The record exists, the level reaches its required level, it is not learned already and
    // both prerequisites are met.
    static bool IsLearnable(RHXi32 level, const PlayerSkillList& skills, const SpellRepository& table, RHXi32 id);
    // 0, a learned skill, or a skill of whose next-level chain one is learned.
    static bool IsPrerequisiteMet(const PlayerSkillList& skills, const SpellRepository& table, RHXi32 id);
    // Learned, a learned level further up its chain, or on the first- or second-prerequisite
    // chain of a learned skill.
    static bool FntAssertAlreadyLearn(const PlayerSkillList& skills, const SpellRepository& table, RHXi32 id);
    // Sets or clears kSkillLearnPageOpen (the learning window is open) and marks the update.
    void SetSkillLearnPageOpen(bool open);
    bool IsSkillLearnPageOpen() const { return (m_learnPageFlags & kSkillLearnPageOpen) != 0; }
    static constexpr RHXu8 kSkillLearnPageOpen = 0x08;
    static constexpr RHXu32 kSkillLearnPageMask = 0x80000;
    RHXu8 m_learnPageFlags = 0;
    static constexpr RHXu32 kSkillLearnMask = 0x8000;

    // ==== Attack checks ====
    // 0 for no object, 1 (friendly or neutral) for any other. No rule gives 3 (hostile) yet.
    // Virtual so that the rules that read it can be tried against each answer.
    virtual RHXi32 GetRelation(const CGameObject* other) const;
    // The city war decides first when it can; then dead monsters (states 6 and 7), resources and
    // a peace area are refused.
    bool CanAttackMonster(const CMonsterObject* monster) const;
    // The city war decides first when it can; then the player itself, a peace area and levels of
    // 19 or less on either side are refused; the relation rule gives no hostile answer yet, so
    // the rest is refused too.
    bool CanAttackPlayer(const Player* other) const;

  private:
    static RHXi32 Scale(const ScaledStat& stat);

    char m_name[kNameSize + 1] = {};
    char m_displayName[kNameSize + 1] = {};
    RHXi32 m_money = 0;
    RHXi32 m_pointCurrency = 0;
    RHXi64 m_experience = 0;
    RHXu8 m_militaryRank = 0;
    char m_areaName[kAreaNameSize + 1] = {};
    char m_areaMapName[kNameSize + 1] = {};
    RHXi32 m_tradeMoney = 0;
    char m_attackSound[kSoundNameSize + 1] = {};
    RHXu32 m_expBonusSeconds[2] = {};
    RHXu32 m_expBonusStartMs[2] = {};
    CObjectRef<CGameObject> m_interactObject;
    CObjectRef<CGameObject> m_lootObject;
    std::vector<std::unique_ptr<DropItemShortcut>> m_pickupList;

    // ======== Quests, NPC marks, containers, control state, ghost update, camera, movement ========
    // (PlayerNetwork.cpp)
  public:
    // ==== Quests ====
    bool HasMission(RHXi32 questId) const { return m_quests.HasMission(questId); }
    bool IsMissionCompleted(RHXi32 questId) const { return m_quests.IsMissionCompleted(questId); }
    bool SetMissionCompleted(RHXi32 questId) { return m_quests.SetMissionCompleted(questId); }
    MissionStateMap& GetMissionStateMap() { return m_quests.Missions(); }
    // The value of an accepted quest's variable, names compared without regard to case; "0"
    // when there is none or the id is not above 1000 and below 6000.
    std::string GetQuestVariable(RHXi32 questId, const char* name) const
    {
        return m_quests.GetQuestVariable(questId, name);
    }
    // The whole quest state: timed and special times, quest item lists, viewed quest, query list.
    PlayerQuests& GetQuests() { return m_quests; }
    const PlayerQuests& GetQuests() const { return m_quests; }
    // Frees the five mission item slots.
    void ClearMissionItemSlots() { m_itemSlots.ClearMissionItemSlots(); }
    // Index 0-4 replaces (and frees) the previous item; a null item and other indexes are ignored.
    void SetMissionItemSlot(RHXi32 index, OwnedItemShortcut item) { m_itemSlots.SetMissionItemSlot(index, std::move(item)); }

    // ==== NPC head marks ====
    // Chooses the NPC's head mark for this player: a quest to hand in, a quest offered, a quest in
    // progress (the NPC datablock's quest queries), otherwise the first role bit of the NPC's
    // location record (its NPC key is the datablock name) that has a mark; the mark's addon id
    // comes from NpcMarkAddonTable. The NPC's previous marks are detached first; the chosen one is
    // attached for good (no duration). The NPC joins the marked list (once).
    void RefreshNpcMark(CNpcObject* npc);
    // The NPC leaves the marked list.
    void RemoveMarkedNpc(CNetObject* npc);
    // The marked NPCs still alive (deleted ones have left).
    std::vector<CNpcObject*> GetMarkedNpcs() const;

    // ==== Containers (PlayerItems.cpp) ====
    // Getters give null outside their range. Setters free what the slot held and take the new
    // shortcut over (the shortcut already held is kept, nothing freed); out of range they print
    // their console error, change nothing and free the shortcut handed in. Clearers free and
    // empty the slot and ignore an index out of range.
    static constexpr RHXi32 kInventorySlots = 120; // 0-99 bag, 100-119 ammunition
    static constexpr RHXi32 kBagSlots = 100;
    static constexpr RHXi32 kAlwaysUsableBagSlots = 20;
    static constexpr RHXi32 kExtensionBagSlots = 20; // each of the four extension bags
    static constexpr RHXi32 kExtensionBags = 4;
    static constexpr RHXi32 kAmmoSlotFirst = 100;
    static constexpr RHXi32 kBankSlots = 150;
    static constexpr RHXi32 kEquipmentPositions = 26;
    static constexpr RHXi32 kShortcutPanelSlots = 24;
    static constexpr RHXi32 kComposeSlots = 3;
    static constexpr RHXi32 kSplitSlots = 3;
    static constexpr RHXi32 kPuritySlots = 3;
    static constexpr RHXi32 kFactionBankSlots = 200;
    static constexpr RHXi32 kTradeSlots = 16;
    // Operation flags the containers read and write.
    static constexpr RHXu32 kWatchEquipmentMask = 0x80000;

    PlayerItemSlots& GetItemSlots() { return m_itemSlots; }
    const PlayerItemSlots& GetItemSlots() const { return m_itemSlots; }

    // Inventory 0-119 (" SetInventorySlot error!").
    ItemShortcut* GetInventorySlot(RHXi32 index) const;
    bool SetInventorySlot(RHXi32 index, OwnedItemShortcut item);
    void ClearInventorySlot(RHXi32 index);
    // Frees bag slots 0-99.
    void ClearBagSlots();
    // Bank 0-149 ("SetBankItem error!").
    ItemShortcut* GetBankSlot(RHXi32 index) const;
    bool SetBankSlot(RHXi32 index, OwnedItemShortcut item);
    void ClearBankSlot(RHXi32 index);
    void ClearBank();
    // Equipment positions 0-25 (" SetEquipmentSlot error"); the setter also refuses (false) an
    // empty handle, the position unchanged.
    ItemShortcut* GetEquipmentSlot(RHXi32 position) const { return m_itemSlots.GetEquipmentSlot(position); }
    bool SetEquipmentItem(RHXi32 position, OwnedItemShortcut item)
    {
        return m_itemSlots.SetEquipmentItem(position, std::move(item));
    }
    void ClearEquipmentItem(RHXi32 position) { m_itemSlots.ClearEquipmentItem(position); }
    bool IsEquipmentSlotEnabled(RHXi32 position) const { return m_itemSlots.IsEquipmentSlotEnabled(position); }
    bool SetEquipmentSlotEnabled(RHXi32 position, bool enabled)
    {
        return m_itemSlots.SetEquipmentSlotEnabled(position, enabled);
    }
    // Frees the 26 worn items; the holders stay with the player.
    void DestroyEquipment() { m_itemSlots.DestroyEquipment(); }
    // The equipment of the player being inspected, 0-25 (as the equipment setter).
    ItemShortcut* GetOtherEquipmentSlot(RHXi32 position) const { return m_itemSlots.GetOtherEquipmentSlot(position); }
    bool SetOtherEquipmentSlot(RHXi32 position, OwnedItemShortcut item)
    {
        return m_itemSlots.SetOtherEquipmentSlot(position, std::move(item));
    }
    void ClearOtherEquipment() { m_itemSlots.ClearOtherEquipment(); }
    ItemShortcut* GetItemEmbedSlot(RHXi32 slot) const { return m_itemSlots.GetItemEmbedSlot(slot); }
    ItemShortcut* GetMissionItemSlot(RHXi32 slot) const { return m_itemSlots.GetMissionItemSlot(slot); }
    // Compose work slots 0-2. The compose window may lend its pointers there (LendItemShortcut):
    // releasing a slot empties it and frees only a shortcut the slot owns.
    ItemShortcut* GetComposeSlot(RHXi32 index) const;
    void ReleaseComposeSlot(RHXi32 index);
    // Mail attachment (index 0 only), split and purity work slots 0-2, the pending item, faction
    // bank 0-199.
    ItemShortcut* GetMailSlot(RHXi32 index) const;
    ItemShortcut* GetSplitSlot(RHXi32 index) const;
    ItemShortcut* GetPuritySlot(RHXi32 index) const;
    ItemShortcut* GetPendingItemSlot() const;
    ItemShortcut* GetFactionBankSlot(RHXi32 index) const;
    // The setter takes the item for slot 0-199 and frees the one it replaces; another index or an
    // empty handle changes nothing (false, the handle's item freed).
    bool SetFactionBankSlot(RHXi32 index, OwnedItemShortcut item);
    void ClearFactionBankSlot(RHXi32 index);
    // Own trade slots 0-15; " GetTradeSlot error!" outside them.
    ItemShortcut* GetTradeSlot(RHXi32 index) const;
    RHXu8 GetAmmoSlotCount() const { return m_itemSlots.GetAmmoSlotCount(); }
    RHXu8 GetRawAmmoSlotValue() const { return m_itemSlots.GetRawAmmoSlotValue(); }
    void SetRawAmmoSlotValue(RHXu8 value) { m_itemSlots.SetAmmoSlotCount(value); }
    ItemShortcut* GetInventoryExtensionItem() const { return m_itemSlots.GetExtensionBagItem(); }

    // ==== NPC shop lists (PlayerShop.cpp) ====
    static constexpr RHXi32 kMaxBuyEntries = 6;
    static constexpr RHXi32 kMaxSellEntries = 12;
    static constexpr RHXi32 kShopGoodsPerPage = 6;
    static constexpr RHXi32 kShopPageType = 1;
    // The shop modes of the shop request.
    static constexpr RHXi32 kShopBuy = 0, kShopSell = 1, kShopClose = 2;
    // Loads the goods of that shop from ShopGoodsList (all shop state cleared first) and answers
    // the number of codes the table lists (0 for a shop the table lacks: "No item in the shop for
    // trade." goes to the chat). Each code is looked up with its first four characters made
    // "ITEM"; one the repository lacks ends the load, keeping the goods made so far (and answers
    // 0); one that makes no item is skipped.
    RHXi32 LoadShopGoods(RHXi32 shopId, RHXu8& shopKind);
    // Appends one goods item (the load's step; an empty handle is ignored).
    void AddShopGoods(OwnedItemShortcut item);
    // "GUIWindow95OpenShoppage" (reputation shop) or "GUIWindow72OpenShoppage" with the current
    // page and the page count of page type 1.
    void OpenShopPage();
    // The goods item of that index (slot type 6), the goods item of buy entry n in key order (27),
    // the copy of sell entry n (24); null out of range.
    ItemShortcut* GetShopGoodsSlot(RHXi32 index) const;
    ItemShortcut* GetBuyListSlot(RHXi32 n) const;
    ItemShortcut* GetSellListSlot(RHXi32 n) const;
    // Buy entry n's count (0) and goods index (-1 out of range).
    RHXi32 GetBuyListCount(RHXi32 n) const;
    RHXi32 GetBuyListGoodsIndex(RHXi32 n) const;
    RHXi32 GetBuyListSize() const { return static_cast<RHXi32>(m_buyList.size()); }
    RHXi32 GetSellListSize() const { return static_cast<RHXi32>(m_sellList.size()); }
    RHXi32 GetShopGoodsCount() const { return static_cast<RHXi32>(m_shopGoods.size()); }
    RHXi32 GetShopSum() const { return m_shopSum; }
    RHXi32 GetShopId() const { return m_shopId; }
    RHXu8 GetShopKind() const { return m_shopKind; }
    bool IsReputationShop() const { return m_shopKind == 1; }
    // Places count of the goods in entries of at most one stack each (an item without a stack
    // limit, below 1, in one entry), at most 6 entries; true when the whole count was placed. The
    // part placed is added to the sum shown in the buy window.
    bool AddToBuyList(RHXi32 goodsIndex, RHXi32 count);
    // False only for a position out of range.
    bool RemoveFromBuyList(RHXi32 n);
    // ==== Crafting slots and busy flags (PlayerCrafting.cpp) ====
    // Compose 0-2 (2 the result), split 0-2, purity 0-2 and embed 0-4 (0 the gem, 2 the item being
    // enhanced) as the rule of the containers above; out of range the setters print "SetComposeSlot
    // error", " SetSplitSlot error", " SetPuritySlot error" and " SetItemEmbedSlot error".
    static constexpr RHXi32 kEmbedSlots = 5;
    static constexpr RHXi32 kComposeResultSlot = 2;
    static constexpr RHXi32 kEmbedGemSlot = 0, kEmbedItemSlot = 2;
    static constexpr RHXu32 kRequestCompose = 37, kRequestSplit = 38, kRequestEmbed = 43;
    bool SetComposeSlot(RHXi32 index, OwnedItemShortcut item);
    void ClearComposeSlot(RHXi32 index);
    bool SetSplitSlot(RHXi32 index, OwnedItemShortcut item);
    void ClearSplitSlot(RHXi32 index);
    // Empties split slot 0-2, freeing only a shortcut the slot owns (the split window may lend its
    // pointers there, as the compose window does).
    void ReleaseSplitSlot(RHXi32 index);
    bool SetPuritySlot(RHXi32 index, OwnedItemShortcut item);
    void ClearPuritySlot(RHXi32 index);
    bool SetItemEmbedSlot(RHXi32 index, OwnedItemShortcut item);
    void ClearItemEmbedSlot(RHXi32 index);
    // Replaces (and frees) the pending item.
    void SetPendingItemSlot(OwnedItemShortcut item);

    // The busy flags of the crafting windows; the sense of the argument differs by setter as the
    // window scripts pass it: the purity (0x10000) and extension (0x20000) flags clear on true, the
    // embed (0x200), gathering (0x100) and control-state (0x80000) flags set on true.
    void SetPurityState(bool done);
    void SetExtendState(bool done);
    void SetEmbedState(bool on);
    void SetGatherState(bool on);
    void SetOperationBit19(bool on);

    // The right-click requests between the inventory (0-119) and the crafting windows; each needs
    // its window's busy flag, an item with a template in the named slot and, to send, a game
    // connection. False when nothing was sent.
    // Request 37 with (6, inventory index, 0).
    bool PutToCompose(RHXi32 inventoryIndex);
    // Request 37 with (5, compose index, 0), never for the result slot; compose slots index and 2
    // are released afterwards, with or without a connection.
    bool TakeFromCompose(RHXi32 composeIndex);
    // Request 38 with (5, inventory index).
    bool PutToSplit(RHXi32 inventoryIndex);
    // Request 38 with (4, 0).
    bool TakeFromSplit(RHXi32 splitIndex);
    // Request 43 with inventory index + 1000.
    bool PutToEmbed(RHXi32 inventoryIndex);
    // Request 43 with embed index + 10000, never for the gem slot; the embed slot is cleared
    // afterwards, with or without a connection.
    bool TakeFromEmbed(RHXi32 embedIndex);
    // Whether the enhancement can start: the item in embed slot 2 (with a template) also stands in
    // the inventory, its enhancement level is at most 11, and the inventory holds as many of the
    // gem in embed slot 0 as its level needs (2 for levels 1, 4 and 7; 3 for 2, 5 and 8; 1 for the
    // others up to 11).
    bool HasEmbedMaterials() const;
    // The gems an enhancement level needs (0 from level 12 on).
    static RHXi32 GetEmbedGemsNeeded(RHXi32 level);

    // Puts inventory item 0-119 up for sale (reserved as state 3); false only when the 12 entries
    // are taken ("Selling list is full, please pay first!" in red). Empty slots, items without a
    // template, reserved items and mission items are passed over.
    bool AddToSellList(RHXi32 inventoryIndex);
    bool RemoveFromSellList(RHXi32 n);
    // Send the list in one shop request (mode 0 buy, 1 sell) and empty it.
    void CommitBuyList();
    void CommitSellList();
    // Clears the shop, sends the shop request of mode 2 and lets the interaction object go.
    void CloseShop();
    // Drops the goods, the buy list and the sell list (its reservations released); shop id -1.
    void ClearShopLists();

    // ==== Auction house (PlayerAuction.cpp) ====
    // The lists (and tabs) of the auction windows: search results, watched offers, own offers.
    static constexpr RHXi32 kAuctionLists = 3;
    static constexpr RHXi32 kAuctionSearch = 0, kAuctionAttention = 1, kAuctionOwn = 2;
    // The open auction window: 1 the item window "GUIWindow71", 2 the money window "GUIWindow31".
    static constexpr RHXu8 kItemAuctionWindow = 1, kMoneyAuctionWindow = 2;
    // The requests, sent straight on the game connection (values in the 32-bit list).
    static constexpr RHXu32 kRequestQueryAuction = 55, kRequestQueryAttention = 56, kRequestQueryOwnOffers = 57,
                           kRequestPutToAuction = 58, kRequestTakeBackAuction = 59, kRequestAddAuction = 60,
                           kRequestBidAuction = 61, kRequestBuyAuctionNow = 62, kRequestCancelOffer = 63,
                           kRequestCloseSaleRoom = 64;
    // The price kinds of an offer put up.
    static constexpr RHXi32 kBothPrices = 0, kStartPriceOnly = 1, kBuyNowOnly = 2;
    // Set by the server's notices: which auction window is open.
    RHXu8 m_auctionWindowKind = 0;
    void SetAuctionWindowKind(RHXu8 kind) { m_auctionWindowKind = kind; }
    RHXu8 GetAuctionWindowKind() const { return m_auctionWindowKind; }

    // Every request goes out only while alive with the auction window (operation flag 0x400) open
    // and a game connection; the answer is whether one was sent.
    // A search (55) with the filter and the search list's page, which a new filter keeps:
    // category at most 25, lowest level at least 1, highest not below it. The query button of the
    // window (31 for category 25, else 71) is disabled until the answer.
    bool QueryAuction(RHXu8 category, RHXu8 subCategory, RHXi32 lowestLevel, RHXi32 highestLevel);
    // The item window's filter: Sel1 1-5, Sel2 1-7, Sel3 1-7 give category base[Sel1] + Sel2 - 1
    // (bases 0, 1, 7, 14, 19) and sub-category Sel3 - 1.
    bool QueryItemAuction(RHXi32 sel1, RHXi32 sel2, RHXi32 sel3, RHXi32 lowestLevel, RHXi32 highestLevel);
    // The money window's filter: Sel1 1-2 gives sub-category Sel1 - 1 of category 25.
    bool QueryMoneyAuction(RHXi32 sel1, RHXi32 lowestLevel, RHXi32 highestLevel);
    // The watched offers from page 0 (category 25 or 0 by the flag), then QueryAttentionList(-1).
    bool ShowAttentionList(bool money);
    // Request 56 (category, page, the offer id to stop watching or -1); the window's refresh and
    // attention buttons are disabled until the answer.
    bool QueryAttentionList(RHXi32 dropOfferId);
    // The own offers from page 0 (request 57).
    bool ShowOwnOffers(bool money);
    // Stops watching the offer selected in the current tab (request 56 with its id).
    bool DropAttentionEntry(bool money);
    // Page number 1 to the current tab's page count (a count of 0 is one page): that tab's query
    // again on page number - 1.
    bool GoToAuctionPage(RHXi32 number, bool money);
    // The sale list's page information of a list. A watched list of more pages than it may hold (1
    // for points, 2 for items) is cut to that with "Your Attention item number is full.". Then the
    // window's "..._Set_MaxPage1/2/3" script shows page count, page number and entry count.
    void SetAuctionPageInfo(RHXi32 list, RHXi32 page, RHXi32 pageCount);
    // Selects an entry of a tab (any index; one outside the list selects nothing) and sets the
    // tab's buttons: bid and buy (tabs 0 and 1) by the entry's prices, attention (tab 1) and
    // cancel (tab 2) by whether an entry is selected; the money window shows the points left.
    void SelectAuctionEntry(bool money, RHXi32 tab, RHXi32 index);
    // The tab becomes current and its stored selection is applied again.
    void SetAuctionTab(bool money, RHXi32 tab);
    RHXi32 GetAuctionTab() const { return m_auctionTab; }
    RHXi32 GetAuctionSelection(RHXi32 tab) const;
    // The selected entry of the current tab; null without one.
    const AuctionEntry* GetSelectedAuctionEntry() const;
    // The least bid on the selected entry: 0 without a starting price, the starting price without
    // a bid, else ceil(bid x 1.05f) worked out in double (kept within int).
    RHXi32 GetMinimumBid() const;
    static RHXi32 MinimumBidOf(const AuctionEntry& entry);
    // The selected entry has a buy-now price and price reaches it.
    bool IsAtBuyNowPrice(RHXi32 price) const;
    // The selected entry has an offer id and the player is its seller.
    bool IsOwnAuctionOffer() const;
    // A bid (61) of value >= 1 on the selected entry, which must take bids; "Not enough
    // E-Currency." when the money does not cover it.
    bool BidAuction(bool money, RHXi32 value);
    // Buys the selected entry at its buy-now price (62); the same money check.
    bool BuyAuctionNow(bool money);
    // Withdraws the selected own offer (63).
    bool CancelOwnOffer(bool money);
    // Puts inventory item 0-119 into the auction slot (58): an item with a template in shortcut
    // state 0, not bound, not a mission item, without the raising entry of Code 255, not cooling
    // down.
    bool PutItemToAuction(RHXi32 inventoryIndex);
    // Takes the put-up item back (59).
    bool TakeBackAuctionItem();
    // The item in the auction slot (slot type 35), owned; none clears it. The item window shows
    // its name, its value, an empty buy-now text and the deposit for "$Auction_Time", and its sale
    // button is enabled exactly when an item is set.
    void SetAuctionItem(OwnedItemShortcut item);
    ItemShortcut* GetAuctionItem() const { return m_auctionItem.get(); }
    // The deposit of the put-up item into "GUIWindow71_Auction2_Txt_Cost" (empty without an item
    // or for hours 0 or less).
    void UpdateAuctionDeposit(RHXi32 flag, RHXi32 hours);
    // max(1, trunc(count x sell value x 0.083333336f)).
    static RHXi32 AuctionDeposit(RHXi32 count, RHXi32 sellValue);
    // Reads the window's price texts and puts the offer up (AddAuctionItem), or explains in a
    // message box why not.
    void SubmitAuctionItem(bool money, RHXi32 hours);
    // Request 60 when the prices fit the kind, the hours are 24, 48 or 72 and the deposit (item)
    // or amount (points) is above 0 ("Add auction item failed" otherwise), and the player's money
    // covers the deposit ("Not enough E-Currency.") or the points the amount ("Not enough
    // V-Point."). An item with less than its maximum durability cannot be put up.
    bool AddAuctionItem(bool money, RHXi32 startPrice, RHXi32 buyNowPrice, RHXi32 kind, RHXi32 depositOrAmount,
                        RHXi32 hours);
    // Fills the rows of the item window (or the money window) from the search and watched lists:
    // white rows, green where the player is the highest bidder, red where another player outbids.
    void ShowAuctionPage();
    void ShowMoneyAuctionPage();
    // The sale list's entries: appended to list 1 or 2 by the value, to the search list otherwise.
    void AddAuctionEntry(RHXi32 list, AuctionEntry entry);
    void ClearAuctionList(RHXi32 list);
    RHXi32 GetAuctionListSize(RHXi32 list) const;
    const AuctionEntry* GetAuctionEntry(RHXi32 list, RHXi32 index) const;
    const AuctionQuery& GetAuctionQuery(RHXi32 list) const;
    // Empties the three lists, tells the server (64), clears the auction slot and lets the
    // interaction object go.
    void CloseSaleRoom();

    // ==== Point market (PlayerMarket.cpp) ====
    static constexpr RHXi32 kMarketPageEntries = 12;
    static constexpr RHXu32 kRequestQueryMarket = 75, kRequestBuyPurchaseList = 76, kRequestSendGift = 78,
                           kRequestRemovePurchase = 79, kRequestAmendPurchase = 80, kRequestPurchaseCount = 81,
                           kRequestQueryPurchaseList = 82, kRequestCloseMarket = 83;
    // A market query within 100 ms of the last one is refused.
    static constexpr RHXu32 kMarketQueryIntervalMs = 100;
    // Request 75 (16-bit: sale type, page). Within 100 ms of the last query "System is busy,
    // please try later!" goes up in red; false then and without a game connection.
    bool QueryPointMarket(RHXi32 saleType, RHXi32 page);
    // Request 76 and the gameplay state's purchase-pending mark; with an empty purchase page
    // "Please choose the item to buy!" in red.
    bool BuyPurchaseList();
    // Request 78 (32-bit: market index, count; texts: recipient, message) for market entry 0-11
    // holding an item: 1 when sent, else -1. An empty recipient gives "Please choose a friend to
    // deliver!" in red.
    RHXi32 SendGift(RHXi32 marketIndex, const char* recipient, const char* message, RHXi32 count);
    // Purchase entry at position 1..n of the page holding an item: request 79 (16-bit: position +
    // page x 6 - 1).
    bool RemovePurchaseEntry(RHXi32 position);
    // As removal, with new texts: request 80 (32-bit: position + page x 4 - 1; texts) unless both
    // texts equal the entry's.
    bool AmendPurchaseEntry(RHXi32 position, const char* recipient, const char* message);
    // Request 81 (32-bit: index, count).
    bool SetPurchaseCount(RHXi32 index, RHXi32 count);
    // Request 82 (16-bit: page).
    bool QueryPurchaseList(RHXi32 page);
    // Clears the market mark, forgets the last query, tells the server (83) and lets the
    // interaction object go.
    void CloseMarket();
    // Sets or clears operation flag 0x4000 and marks the control state for the network.
    void SetMarketState(bool on);
    // Position 1-4 of the purchase page holds an item meant for somebody else.
    bool CanAmendPurchaseEntry(RHXi32 position) const;
    // "GUIWindow64_DonateItemModifyText" with the texts of the entry at position 1..n; false for
    // an empty page or a position outside it.
    bool ShowGiftTexts(RHXi32 position) const;
    // The items of the purchase page (0-based) and of the market page (0-11); null outside.
    ItemShortcut* GetMarketListItem(RHXi32 index) const;
    ItemShortcut* GetMarketPageItem(RHXi32 index) const;
    MarketEntry& GetMarketEntry(RHXi32 index) { return m_marketEntries[static_cast<std::size_t>(index)]; }
    const MarketEntry* FindMarketEntry(RHXi32 index) const;
    // Frees the items of the 12 market entries and empties them.
    void ClearMarketPage();
    void ClearPurchaseList() { m_purchaseList.clear(); }
    void AddPurchaseEntry(MarketEntry entry) { m_purchaseList.push_back(std::move(entry)); }
    RHXi32 GetPurchaseListSize() const { return static_cast<RHXi32>(m_purchaseList.size()); }
    const MarketEntry* GetPurchaseEntry(RHXi32 index) const;
    RHXi32 GetMarketQuerySaleType() const { return m_marketQuerySaleType; }
    RHXi32 GetMarketQueryPage() const { return m_marketQueryPage; }
    // The purchase page number the window shows (the scripts set it).
    RHXi32 m_purchasePage = 0;
    RHXi32 m_purchaseListPage = 0;
    RHXi32 m_purchaseTotal = 0;

    // ==== Mail list (PlayerMail.cpp) ====
    static constexpr RHXi32 kMaxMails = 24;
    static constexpr RHXi32 kMailsPerPage = 6;
    static constexpr RHXi32 kMailListPageType = 3;
    // List flags: idle, and the bit of an outstanding list query.
    static constexpr RHXu8 kMailListIdle = 1;
    static constexpr RHXu8 kMailListQuerying = 0x40;
    static constexpr RHXi32 kMailListQuery = 19;
    using MailMap = std::map<RHXu32, MailEntry>;
    // The outgoing attachment slot, index 0 only: the setter prints " SetMailSlot error!" for
    // another index and leaves the item with the caller (false).
    bool SetMailSlot(RHXi32 index, OwnedItemShortcut& item);
    bool SetMailSlot(RHXi32 index, OwnedItemShortcut&& item) { return SetMailSlot(index, item); }
    void ClearMailSlot(RHXi32 index);
    // Adds a mail unless the map is full (24) or holds the id; false when it was not added.
    bool AddMail(RHXu32 mailId, MailEntry entry);
    MailEntry* FindMail(RHXu32 mailId);
    bool RemoveMail(RHXu32 mailId);
    const MailMap& GetMails() const { return m_mails; }
    RHXi32 GetMailCount() const { return static_cast<RHXi32>(m_mails.size()); }
    // The mail at 1-based position in id order becomes current; 0 or beyond the count clears it.
    void SetMailIndex(RHXi32 position);
    RHXu32 GetCurrentMailId() const { return m_currentMailId; }
    MailEntry* GetCurrentMail();
    // 1-based position of the current mail in id order; 0 when none.
    RHXi32 GetCurrentMailPosition() const;
    // Field 1 the attachment kind is 2, 2 amount 1, 3 the remaining days, 4 amount 2, 5 the
    // attached record's first eight bytes are not zero; 0 otherwise.
    RHXi32 GetMailData(RHXu32 mailId, RHXi32 field) const;
    // The attachment item of the current mail, or of the mail at 0-based position n, built on
    // demand; its shortcut state is 1 with lock set and a stack, else 0.
    ItemShortcut* GetMailAttachment(bool lock);
    ItemShortcut* GetMailItemAt(RHXi32 n, bool lock);
    // Repaints the mail page ("OpenMailPage" or "UISeleMailPosEx") and asks for more mails.
    void RefreshMailPage();
    // Only with a game connection and idle list flags, while the map holds fewer mails than the
    // pages up to the current one: operation 19 with the highest id (the query bit set).
    void QueryMoreMails();
    void ResetMail();
    void ResetMailSend();
    void ClearMailbox();
    RHXu32 m_highestMailId = 0;
    RHXi32 m_newMailCount = 0;
    RHXu8 m_mailListFlags = kMailListIdle;

    // ==== Skills ====
    // The skills the server gave the player (PlayerSkillList); destroying an entry first empties
    // every shortcut-bar slot that shows it.
    // The active suit bonuses and their skill modifiers.
    SuitBonusState& GetSuitBonusState() { return m_suitBonus; }
    const SuitBonusState& GetSuitBonusState() const { return m_suitBonus; }
    PlayerSkillList& GetSkillList() { return m_skillList; }
    const PlayerSkillList& GetSkillList() const { return m_skillList; }
    SkillEntry* FindSkill(RHXi32 id) const { return m_skillList.FindSkill(id); }
    SkillShortcut* GetSkillShortcut(RHXi32 id) const;
    // The table record itself (null without the skill).
    PSpellData GetSkillSpellData(RHXi32 id) const;
    // The skills map holds the id with its spell.
    bool HasSkill(RHXi32 id) const { return GetSkillSpellData(id) != nullptr; }
    SkillEntry* FindSecondarySkill(RHXi32 id) const { return m_skillList.FindSecondarySkill(id); }
    // The skill at an entry of a tab list (tab 1: the learned ids), looked up in the skills map;
    // null for tabs outside 0-14, entries out of range and ids the map lacks.
    ShortcutObject* GetTabSkillShortcut(RHXi32 tab, RHXi32 entry) const;
    // The same looked up in the tabbed map, and that entry's skill id (0 when none).
    ShortcutObject* GetTabSecondaryShortcut(RHXi32 tab, RHXi32 entry) const;
    RHXi32 GetTabSkillId(RHXi32 tab, RHXi32 entry) const;
    RHXi32 GetTabCount(RHXi32 tab) const { return m_skillList.GetTabCount(tab); }
    void ClearSkills() { m_skillList.Clear(); }
    void SetSelectedLearnSkill(RHXi32 id) { m_learningSkill = id; }
    // (level - 10) / 2 + 1 - the points used, truncated; the display shows at least 0.
    RHXi32 GetAvailableSkillPoints() const;
    // Puts the available points into the text control "SkillBase_SkillPoint", when there is one.
    void RefreshSkillPoints() const;
    // The cool-down gate of a cast: not falling, the skill owned and cooled down (its own end
    // and the shared one), a skill without cool-down not within 1000 ms of the last quick cast,
    // and the cast state idle.
    bool CanCastNow(RHXi32 id) const;
    // The cast state is idle.
    bool IsCurrentSkillActive() const { return m_castState == 0; }
    // The copy of the spell record that a cast from a slot works on: the player keeps it for the
    // cast in progress, and the next cast's copy replaces it. Null before the first.
    void KeepCastRecord(std::unique_ptr<SpellData> record) { m_castRecord = std::move(record); }
    const SpellData* GetCastRecord() const { return m_castRecord.get(); }
    // The status bits a skill's usable-states mask speaks about.
    static constexpr RHXu32 kUsableStatesMask = 0x1e041e;
    // Whether the skill may be used now: the peace area, the statuses, HP and MP costs, the
    // weapon-firing weapons, the weapon slot's forced cool-down, weapon and ammunition, and the
    // usable states, in that order. With show the refusal's text goes to the middle of the screen
    // in red; without it (a slot only being drawn) nothing is shown or played and ammunition is
    // never taken, only tested. The forced cool-down's script animation runs either way.
    bool CanUseSkill(PSpellData spell, bool show);
    // Whether the main-hand weapon can fire: present, enabled and with ammunition loaded or to
    // reload; otherwise the reason goes to the middle band in red. False without a message while
    // state bit 2 is set.
    bool CheckWeaponReady();
    static constexpr RHXu32 kQuickCastWindowMs = 1000;

    // The lists the item windows keep (keyed lists, item query) through CPlayerItemListHost:
    // nothing (null) until their windows register it. The shop lists, the mail list and the
    // pick-up list are the player's own (PlayerShop.cpp, PlayerMail.cpp, PlayerPickup.cpp).
    ItemShortcut* GetKeyedItemSlot(RHXi32 index) const;
    // The listed item of the pick-up list (slot type 9); null outside the list.
    ItemShortcut* GetPickupListSlot(RHXi32 index) const;

    // ==== The pick-up list (PlayerPickup.cpp) ====
    // The items of the opened loot object, five a page in the pick-up window "GUIWindow28".
    RHXi32 GetPickupListCount() const { return static_cast<RHXi32>(m_pickupList.size()); }
    void AppendToPickupList(std::unique_ptr<DropItemShortcut> item);
    // Deletes every listed item.
    void ClearPickupList();
    // Id 0 clears the list; otherwise the first item of that drop id goes (an unlisted id changes
    // nothing). Then "pickup_ani_start" runs; with the list empty "CloseGUIWindow28" runs and the
    // gameplay state's target and selected object clear.
    void RemoveFromPickupList(RHXi32 dropId);
    // The loot object goes, the server is asked to hand over everything and "ITEM_0010" plays.
    // False (nothing sent or played) without a game connection.
    bool RequestPickupAll();
    // The loot object goes and the server is told the pick-up window closed; false without a game
    // connection.
    bool CancelPickup();
    // Whether the pick-up window is in use (the server's operation flag).
    bool GetOperationState() const { return (m_operationFlags & OperationPickUp) != 0; }
    ItemShortcut* GetItemQuerySlot(RHXi32 index) const;

    // What a slot control of that slot type and index shows (the types' table is in
    // PlayerItems.cpp); null for types and indexes that name nothing. Slot type 26 answers the
    // player's one blank placeholder item, lent to the caller, who must not free it.
    ShortcutObject* GetShortcutBySlotType(RHXi32 slotType, RHXi32 index, RHXi32 subIndex);

    // The shortcut bar 0-23 holds item shortcuts, which it owns, and skill shortcuts (shortcut
    // type 1), which it borrows: setting and clearing free the old one unless it is a skill. Out
    // of range the setter refuses (false) and frees the new one unless it is a skill.
    ShortcutObject* GetShortcutPanelSlot(RHXi32 index) const;
    bool SetShortcutPanelSlot(RHXi32 index, ShortcutObject* shortcut);
    void ClearShortcutPanelSlot(RHXi32 index);
    void ClearShortcutPanel();

    // Compose done (true) clears operation flag 0x80; false sets it.
    void SetComposeState(bool done);
    // Sets or clears operation flag 0x1000 and marks the network update (0x80000).
    void SetWatchingOtherEquipment(bool on);
    // Only while the operation flags are exactly 1 (trading and nothing else): ends the trade on
    // the partner when the interaction object is a player, then on this player.
    void EndTradeWithPartner();
    // False while dead or while a timed operation holds the gameplay state's slot, and for a
    // living player with the shop sell window (flag 0x4) open.
    bool CanOperateItems() const;

    // Bank requests, sent only when alive, with the bank window (flag 0x10) open, a slot holding
    // an item with a template in State 0 and a game connection. Deposit also needs the template's
    // use flag 0x1 (may be banked). False when nothing was sent.
    static constexpr RHXu32 kRequestBankClose = 27;
    static constexpr RHXu32 kRequestBankDeposit = 28;
    static constexpr RHXu32 kRequestBankWithdraw = 29;
    bool DepositToBank(RHXi32 inventoryIndex);
    bool WithdrawFromBank(RHXi32 bankIndex);
    // Closing the bank runs the bank action (request 27 with operation 1, value 0); once its
    // parameter is accepted the interaction object is let go.
    void CloseBank();

    // ==== Item counts and searches (PlayerItems.cpp) ====
    // Two item shortcuts holding items with templates that are the same item (CItem::IsSameItem).
    static bool IsSameItem(const ShortcutObject* a, const ShortcutObject* b, bool ignoreBind = false);
    // Empty slots among the usable ammunition slots.
    RHXi32 GetEmptyAmmoSlotCount() const;
    // Occupied usable bag slots (0-19 always, 20 more for each extension bag flag).
    RHXi32 GetInventoryItemCount() const;
    // Empty slots among all 100 bag slots less 20 for each missing extension bag, not below 0.
    RHXi32 GetEmptyInventoryCount() const;
    // The first of slots 0-119 whose template code equals code ignoring case; null when the
    // repository does not know code.
    ItemShortcut* FindInventoryItem(const char* code) const;
    // The Counts of slots 0-119 of that code (ignoring case), only State 0 ones when freeOnly; 0
    // when the repository does not know code.
    RHXi32 CountInventoryItems(const char* code, bool freeOnly) const;
    // ---- Quest items ----
    // The tag of an item code: "i" and the code's six digits ("ITEM01_2_003" gives "i012003");
    // empty for a code that is not 12 characters.
    static std::string ItemTagOf(const char* code);
    // -1 unless tag is 7 characters starting with "i" or "I"; otherwise the Counts of slots 0-119
    // (any state) holding "ITEM%02d_%01d_%03d" of the tag's digit groups.
    RHXi32 CountItemsByTag(const char* tag) const;
    // An accepted quest still asks for more of the item: the quests' 8-character "<tag>x" entries
    // give the required total (their values added), a 7-character "<tag>" entry the current
    // count. False for no item or no such entries.
    bool IsQuestItemNeeded(const CItem* item) const;
    // The progress line of a gained quest item: "Got %s: %d/%d. " below the total, "Got %s:
    // %d/%d (finished). " at it, empty above it, without an item, quests or a total. Every quest
    // that asks for the item has its quest log refreshed; with "$Config::ChatTaskProcess" off the
    // text is left as it was passed. At most 64 characters.
    void GetQuestItemProgress(const CItem* item, std::string& text) const;
    // An equipment position other than 11 holds an item of that code (trimmed of blanks, exact
    // case).
    bool HasEquippedItem(const char* code) const;
    // The Counts of slots 0-119 holding the same item as shortcut (BindState compared).
    RHXi32 CountSameItems(const ShortcutObject* shortcut) const;
    // At least (or, exact, exactly) count of the item of that 12-character code, counted as the
    // same item as a fresh one of the code.
    bool HasItemCount(const char* code, RHXi32 count, bool exact) const;
    // The first slot holding the same item: slot type 1 bag slots 0-99, 31 the usable ammunition
    // slots (index 0 is slot 100), 0 the shortcut bar. Both outputs -1 first; false when nothing
    // matches and for every other slot type.
    bool FindSameItemSlot(RHXi32 slotType, const ShortcutObject* shortcut, RHXi32& outIndex, RHXi32& outOther) const;

    // The skill-base page of a tab: page count P from the tab's entries and the items per page of
    // page type 5 (one page while that is below 1), the current page kept within 1..P, both stored
    // in page type 5 and the script "OpenSkillBasePage" called with page and P.
    void OpenSkillBasePage(RHXi32 tab);

    // ==== Equipment and item-use rules (PlayerItemRules.cpp) ====
    // The checks answer a system message number (CSystemMessageTable); 85 allows.
    static constexpr RHXi32 kItemAllowed = 85;
    RHXi32 CheckItemUse(const ShortcutObject* shortcut) const;
    // May the item be used now on target; items that take no target make the user the target.
    RHXi32 CheckItemUsable(const ShortcutObject* shortcut, CGameObject*& target);
    RHXi32 CheckUnequip(const ShortcutObject* shortcut) const;
    // The equipment position of the item's type code (0 for codes that have none).
    static RHXi32 GetEquipPositionForItem(const ShortcutObject* shortcut);
    // TypeValue for type code 52, TypeValue + 5 for 53, else 0.
    static RHXi32 GetTypeExtraValue(const ShortcutObject* shortcut);
    // 1 fits and the weapon position is enabled, 0 fits but not enabled, 2 does not fit, 26 the
    // weapon's data is wrong.
    RHXi32 AmmoFitsWeapon(RHXi32 ammoKind, const ShortcutObject* shortcut) const;
    // The first ammunition slot whose item fits, has charges and has that code: with testOnly
    // only found; otherwise the kind's counter takes its charges and the slot is cleared.
    bool UseAmmoSlotItem(RHXi32 ammoKind, const char* code, bool testOnly);
    // Item cool-down groups 1-11; every other group is never cooling down.
    bool IsItemCoolingDown(RHXi32 group) const { return IsCoolDownGroupRunning(group); }
    bool NeedsRepair() const;
    RHXi32 GetRepairCost() const;
    // The addons of an equipped item (only for templates with HasEffect 1).
    bool ApplyItemEffect(const ShortcutObject* shortcut);
    bool RemoveItemEffect(const ShortcutObject* shortcut);
    // The effect key Kind x 10^8 + SubKind x 10^7 + Number x 10^4 + EffectGrade x 100 +
    // StrengthenLevel, in 32 unsigned bits.
    static RHXu32 GetItemEffectKey(const CItem& item);
    // The player's model addons (the equipped items' models, by effect key).
    const GameObjectAddonList& GetModelAddons() const { return m_modelAddons; }

    // ==== Control state ====
    // The control state a move packet carries for the control object (the project's own layout):
    // the transform (ReadTransform: position and rotation), then the velocity as three raw floats.
    // Reading it sets operation flag 0x80000. A non-finite value or a stream read past its end
    // makes the packet bad ("Invalid player control state.") and changes nothing.
    void ReadControlState(CGameConn* connection, CPacketStream* stream) override;
    // The object this player rides, or null.
    CControlObject* GetMountedObject() override;
    // Mounts on the game object at the first mount node that is set (node 0 when none is); null
    // or another kind of control object unmounts.
    void MountOn(CControlObject* object) override;

    // ==== Ghost update ====
    // The player's part of its ghost update (the project's own layout), after the game object's
    // part, each group behind one flag bit, in this order:
    //   look:    player id (32 bits), character number, sex, body type, hair, hair skin, face,
    //            face skin, mech model, mech skin (8 bits each); sets the appearance-changed flag;
    //   options: option word (32), PK flags (8), privilege byte (8), team role byte (8), team id
    //            (32), current title (16), stance (3), action row (8), yaw (raw float);
    //   then four step flags: the combat result list (CombatResultList::Unpack) and the city-war
    //   state (CityWarState::Read), each followed by its body and taken once the whole update is
    //   read (the city-war state into g_CityWarState); the equipment re-check (CheckItemUse gives every position's
    //   Enabled; the addons of positions whose item changed since the last re-check come off and on) and the end of a
    //   trade (EndTradeWithPartner), both run after the whole update is taken.
    // A non-finite yaw, a stance above 4 or a stream read past its end makes
    // the whole update bad ("Invalid player update."); the player keeps its previous state. The
    // option word's first-person bit goes to the controlling connection's first-person view.
    // The name the game object part brings becomes the player's name.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // ==== Per-frame advance and the movement step ====
    // The base steps; for the local player (the control object of its controlling connection) the
    // camera effects follow: life state 1 clears them, then they advance, and in first-person view
    // the render transform is multiplied by their combined matrix.
    void AdvanceTime(RHXf32 seconds) override;
    // A hard landing's camera shake (1 s, frequency 10 10 10, amplitude 1 1 1, falloff 10).
    void StartLandingShake();
    // 1 while the third-person camera is at least half a unit from the eye point (the gameplay
    // state sets it from the camera's distance).
    RHXu8 m_cameraNear = 0;
    // The base tick, then the movement step: the query convex's working list over the player's
    // world box (PlayerMovement::StepWorkingList). No movement rule is predicted from the move:
    // the position comes from the control state and the ghost updates.
    void ProcessTick(const CMove* move) override;
    // The convexes that took part in collision at the last tick.
    const std::vector<CConvex*>& GetMovementColliders() const { return m_movementColliders; }

  protected:
    bool UnpackKindPart(CPacketStream* stream) override;
    // The combat results of the update being read, shown once it is read whole.
    std::vector<CombatResult> m_pendingCombatResults;
    // The city-war state of the update being read, taken once it is read whole.
    CityWarState::WarUpdate m_pendingCityWar;
    bool m_cityWarPending = false;
    // The cast state the skill checks and the movement read follows the player's cast.
    void OnCastStateChanged(RHXi32 state) override { m_castState = state; }

  private:
    // The equipment re-check of the ghost update: every position's Enabled from CheckItemUse,
    // and the addons of positions whose item changed since the last re-check.
    void RecheckEquipment();
    // Takes off the effect slot and the model addons of an effect key.
    void RemoveEffectKey(RHXu32 key);
    // What the last re-check found at a position: the shortcut and its effect key (0: none).
    struct EffectRecord
    {
        const ItemShortcut* item = nullptr;
        RHXu32 key = 0;
    };

    // One entry of the buy list as a reference to its multimap place (n-th in key order).
    std::multimap<RHXi32, RHXi32>::const_iterator BuyEntry(RHXi32 n) const;
    std::map<RHXi32, OwnedItemShortcut>::const_iterator SellEntry(RHXi32 n) const;
    RHXi32 BuyPrice(const ItemShortcut& goods) const;
    RHXi32 SellValue(const ItemShortcut& copy) const;
    void ShowShopSum(bool sellWindow) const;
    // Installs the shop request of that mode and runs it with the entries given; false (nothing
    // sent) when the request refused them.
    bool RunShopRequest(RHXi32 mode, const std::vector<std::pair<RHXi32, RHXi32>>& entries);
    ItemShortcut* BuildMailItem(MailEntry& mail, bool lock);

    std::vector<OwnedItemShortcut> m_shopGoods;
    std::multimap<RHXi32, RHXi32> m_buyList;
    std::map<RHXi32, OwnedItemShortcut> m_sellList;
    RHXi32 m_shopSum = 0;
    RHXi32 m_shopId = -1;
    RHXu8 m_shopKind = 0;
    MailMap m_mails;
    RHXu32 m_currentMailId = 0;
    OwnedItemShortcut m_auctionItem;
    std::array<std::vector<AuctionEntry>, kAuctionLists> m_auctionLists;
    std::array<AuctionQuery, kAuctionLists> m_auctionQueries{};
    std::array<RHXi32, kAuctionLists> m_auctionSelection{-1, -1, -1};
    RHXi32 m_auctionTab = 0;
    std::array<MarketEntry, kMarketPageEntries> m_marketEntries;
    std::vector<MarketEntry> m_purchaseList;
    RHXi32 m_marketQuerySaleType = -1;
    RHXi32 m_marketQueryPage = -1;
    RHXu32 m_marketQueryTime = 0;
    bool m_marketQueried = false;

    PlayerQuests m_quests;
    PlayerItemSlots m_itemSlots;
    std::array<ShortcutObject*, kShortcutPanelSlots> m_shortcutPanel{};
    PlayerSkillList m_skillList;
    SuitBonusState m_suitBonus;
    // The item slot type 26 shows, made on first use.
    OwnedItemShortcut m_placeholderItem;
    GameObjectAddonList m_modelAddons;
    // The items whose addons the last equipment re-check put on, by position.
    std::array<EffectRecord, kEquipmentPositions> m_effectItems{};
    // The ghost update's steps that run once the whole update is read.
    bool m_equipmentCheckPending = false;
    bool m_endTradePending = false;
    std::vector<CObjectRef<CNpcObject>> m_markedNpcs;
    std::unique_ptr<CConvex> m_queryConvex;
    std::vector<CConvex*> m_movementColliders;
};
