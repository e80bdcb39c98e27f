// Player: construction, the value setters, the option word, the requests and the attack checks.
#include "GamePlay/GameObjects/Player.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Common/StringUtil.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "GamePlay/Interface/GameplayNamespace.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

CClass<Player> Player::sClassRecord("Player", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

namespace
{
Player::TickSource gTickSource = nullptr;

// The answer of the chat texts of the titles.
constexpr const char* kGotTitle = "You got new title: %s .";
constexpr const char* kLostTitle = "You lost title: %s .";
constexpr const char* kNotYourLoot = "This item does not belong to you.";
// The middle band's colour code for red.
constexpr RHXi32 kMiddleRed = 2;
// The friend-switch notice to the chat server.
constexpr RHXu8 kFriendSwitchOn = 2;
constexpr RHXu8 kFriendSwitchOff = 0;
// The first row of each refresh action (normal; the next row busy; the one after the special
// view mode of the local player).
constexpr RHXi32 kStandRow = 7;
constexpr RHXi32 kBackRow = 10;
constexpr RHXi32 kLeftRow = 16;
constexpr RHXi32 kRightRow = 22;
// Above this level both sides of a fight between players must be.
constexpr RHXu16 kPkMinimumLevel = 19;

bool HasGameConnection()
{
    return GetServerGameConn() != nullptr;
}

void AddChatNotice(const char* format, const char* name)
{
    CChatNoticeSink* sink = GetChatNoticeSink();
    if (!sink)
        return;
    char text[128];
    std::snprintf(text, sizeof text, format, name);
    sink->AddNoticeToChat(text);
}
} // namespace

// ---- Class, construction ----

Player::Player() : m_teamList(&g_TeamList)
{
    SetTypeMaskBits(kPlayerObjectType);
    // A bar slot never outlives the skill it shows: it empties until the server fills it again.
    m_skillList.SetReleaseHook([this](const SkillShortcut* shortcut) {
        for (ShortcutObject*& slot : m_shortcutPanel)
            if (slot == shortcut)
                slot = nullptr;
    });
}

Player::~Player()
{
    ClearShortcutPanel();
    m_skillList.SetReleaseHook({});
}

void Player::InitPersistFields()
{
    CGameObject::InitPersistFields();
    RegisterGameplayNamespace();
}

RHXi32 Player::GetMoveTriggerCount(RHXi32 index)
{
    return index >= 0 && index < kMoveTriggerCount ? gMoveInputs.triggerCount[index] : 0;
}

void Player::SetTickSource(TickSource source)
{
    gTickSource = source;
}

RHXu32 Player::Now()
{
    return gTickSource ? gTickSource() : GetRealTimeMs();
}

// ---- Identity ----

void Player::SetName(const char* name)
{
    GbkCopy(m_name, sizeof m_name, name ? name : "");
    SetObjectName(m_name);
}

void Player::SetDisplayName(const char* name)
{
    GbkCopy(m_displayName, sizeof m_displayName, name ? name : "");
}

// ---- Values ----

bool Player::SetMoney(RHXi32 money)
{
    if (money < 0)
        return false;
    m_money = money < 1 ? 0 : money;
    return true;
}

bool Player::SetPointCurrency(RHXi32 points)
{
    if (points < 0)
        return false;
    m_pointCurrency = points < 1 ? 0 : points;
    return true;
}

bool Player::SetMilitaryRank(RHXu8 rank)
{
    if (rank > kMaxMilitaryRank)
        return false;
    m_militaryRank = rank;
    return true;
}

RHXi32 Player::Scale(const ScaledStat& stat)
{
    // The product is taken as 32-bit integers (wrapping as the original arithmetic does), then
    // scaled in single precision: (int)(product * 0.01f).
    const RHXu32 factor = static_cast<RHXu32>(stat.percent) + static_cast<RHXu32>(stat.percentBonus) + 100u;
    const RHXu32 value = static_cast<RHXu32>(stat.base) + static_cast<RHXu32>(stat.added);
    const RHXi32 product = static_cast<RHXi32>(factor * value);
    const RHXf32 scaled = static_cast<RHXf32>(product) * 0.01f;
    const RHXi32 result = static_cast<RHXi32>(scaled);
    return result < 0 ? 0 : result;
}

RHXi32 Player::GetScaledStatA() const
{
    return Scale(m_statA);
}

RHXi32 Player::GetScaledStatB() const
{
    return Scale(m_statB);
}

RHXi32 Player::GetScaledStatC() const
{
    return Scale(m_statC);
}

bool Player::HasLearnedRecipe(RHXi32 recipe) const
{
    return recipe >= 0 && recipe < kRecipeCount && m_learnedRecipes.test(static_cast<std::size_t>(recipe));
}

void Player::SetLearnedRecipe(RHXi32 recipe, bool learned)
{
    if (recipe >= 0 && recipe < kRecipeCount)
        m_learnedRecipes.set(static_cast<std::size_t>(recipe), learned);
}

// ---- Flag words ----

void Player::SetCurrentArea(const char* name)
{
    GbkCopy(m_areaName, sizeof m_areaName, name ? name : "");
    CPlayerGameplayHost& host = GetPlayerGameplayHost();
    PlayerAreaRecord record;
    if (host.FindArea(m_areaName, record))
    {
        const char* mapName = record.mapName ? record.mapName : "";
        if (mapName[0] != '\0' && strcasecmp(mapName, "Illegal map name.") != 0)
        {
            GbkCopy(m_areaMapName, sizeof m_areaMapName, mapName);
            m_areaPosition = record.position;
        }
        m_areaFlags = record.areaFlags;
    }
    host.OnAreaChanged(*this);
}

// ---- Option word ----

void Player::SetOptionWord(RHXu32 word)
{
    m_optionWord = word;
    CGameConn* connection = GetControllingConnection();
    if (connection && connection->GetControlObject() == this)
        connection->SetFirstPerson((word & OptionFirstPerson) != 0);
}

// ---- Combat ----

RHXi32 Player::GetAmmoCapacity(RHXi32 kind) const
{
    if (kind < 0 || kind >= kAmmoKindCount)
        return 0;
    const RHXi64 capacity = static_cast<RHXi64>(m_ammoCapacity[kind]) + m_ammoCapacityBonus[kind];
    if (capacity < 0)
        return 0;
    return capacity > kMaxAmmoCount ? kMaxAmmoCount : static_cast<RHXi32>(capacity);
}

bool Player::SetAmmoCount(RHXi32 kind, RHXi32 count)
{
    if (kind < 0 || kind >= kAmmoKindCount)
        return false;
    const RHXi32 capacity = GetAmmoCapacity(kind);
    const RHXi32 clamped = count < 0 ? 0 : (count > capacity ? capacity : count);
    if (m_ammoCount[kind] != clamped)
    {
        m_ammoCount[kind] = clamped;
        m_changed = true;
    }
    return true;
}

RHXi32 Player::GetAmmoCount(RHXi32 kind) const
{
    return kind >= 0 && kind < kAmmoKindCount ? m_ammoCount[kind] : 0;
}

void Player::SetAttackSound(const char* name)
{
    GbkCopy(m_attackSound, sizeof m_attackSound, name ? name : "");
}

bool Player::SetItemCoolDown(RHXi32 group, RHXu32 lengthMs, RHXu32 startMs)
{
    if (group < 1 || group > kItemCoolDownGroups)
        return false;
    m_itemCoolDowns[group - 1] = {lengthMs, startMs};
    return true;
}

bool Player::IsCoolDownGroupRunning(RHXi32 group) const
{
    if (group < 1 || group > kItemCoolDownGroups)
        return false;
    const CoolDown& coolDown = m_itemCoolDowns[group - 1];
    // Unsigned: the millisecond clock wraps.
    return Now() - coolDown.startMs < coolDown.lengthMs;
}

// ---- Team and legion ----

RHXi32 Player::GetTeamMemberCount() const
{
    return m_teamList ? m_teamList->GetMemberCount() : -1;
}

bool Player::IsTeammate(RHXu32 playerId) const
{
    return m_teamRole != kTeamRoleNone && m_teamList && m_teamList->HasMember(playerId);
}

void Player::LeaveTeam()
{
    if (m_teamList)
        m_teamList->Reset(CTeamList::kNoTeam);
    m_teamRole = kTeamRoleNone;
}

void Player::ClearLegion()
{
    m_legionId = 0;
    m_legionRank = 0;
    m_legionJob = 0;
    m_legionExperience = 0;
    m_legionName[0] = '\0';
    m_inLegion = false;
    m_legionMembers.clear();
    m_ownLegion.Reset();
    SetMaskBits(kLegionMaskBit);
}

// ---- Trade ----

bool Player::SetTradeMoney(RHXi32 money)
{
    if (money < 0)
        return false;
    m_tradeMoney = money < 1 ? 0 : (money > kMaxTradeMoney ? kMaxTradeMoney : money);
    return true;
}

// ---- Requests and operations ----

void Player::SetFriendSwitch(RHXi32 value)
{
    if (ChatSocketInstance.GetState() != TcpStateConnected)
        return;
    ChatSocketInstance.Protocol().SendFriendSwitch(GetFriendSwitch() ? kFriendSwitchOn : kFriendSwitchOff);
    PostGameplayRequest(kRequestSwitch, {static_cast<RHXi32>(OptionFriend), value}, {}, {});
}

bool Player::SendShoutRequest(const char* message, const char* text)
{
    if (!HasGameConnection())
        return false;
    return PostGameplayRequest(kRequestShout, {0}, {}, {message ? message : "", text ? text : ""});
}

bool Player::SendShortcutMessage(const char* text)
{
    if (!HasGameConnection())
        return false;
    return PostGameplayRequest(kRequestShout, {1}, {}, {text ? text : ""});
}

bool Player::SetAttackMode(RHXi32 mode)
{
    if (mode < 0 || mode > kMaxAttackMode)
        return false;
    m_attackMode = mode;
    if (HasGameConnection())
        PostGameplayRequest(kRequestAttackMode, {}, {mode}, {});
    return true;
}

void Player::BreakFetch()
{
    if (HasGameConnection())
        PostGameplayRequest(kRequestBreakFetch, {}, {}, {});
    CPlayerGameplayHost& host = GetPlayerGameplayHost();
    host.EndFetchProgress();
    if (Con::isFunction("BreakFetchTime"))
        Con::callFunction(1, "BreakFetchTime");
}

bool Player::OpenLoot(CGameObject* body, bool fromAutoControl)
{
    m_lootObject = body;
    if (!body)
        return false;
    RHXu32 owner = 0;
    bool isBody = false;
    if (const auto* playerBody = dynamic_cast<const CPlayerBody*>(body))
    {
        owner = playerBody->GetOwnerPlayerId();
        isBody = true;
    }
    else if (const auto* monsterBody = dynamic_cast<const CMonsterBody*>(body))
    {
        owner = monsterBody->GetOwnerPlayerId();
        isBody = true;
    }
    if (isBody && owner == m_playerId)
        return GetPlayerGameplayHost().OpenLootWindow(*this, body, fromAutoControl);
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(kNotYourLoot, kMiddleRed, 0);
    return false;
}

bool Player::IsOperatingEquipWnd() const
{
    return m_lifeState == kAlive && (m_operationFlags & OperationEquipWindow) != 0;
}

bool Player::CanAct() const
{
    if (m_lifeState == kDead)
        return false;
    if (GetPlayerGameplayHost().IsGameplayBusy())
        return false;
    return m_lifeState != kAlive || (m_operationFlags & OperationShopSell) == 0;
}

RHXi32 Player::CheckActionState(RHXu32 value) const
{
    if (m_lifeState == kDead)
        return kActionDead;
    if (GetRunningOperations() != value)
        return kActionBusy;
    return (m_statusFlags & kStatusActionBan) != 0 ? kActionBanned : kActionAllowed;
}

RHXu32 Player::GetExpBonusTimeLeft() const
{
    const RHXu32 elapsedSeconds = (Now() - m_expBonusStartMs[0]) / 1000u;
    return elapsedSeconds < m_expBonusSeconds[0] ? m_expBonusSeconds[0] - elapsedSeconds : 0;
}

RHXu32 Player::GetExpBonusTimeLeft2() const
{
    const RHXu32 elapsedSeconds = (Now() - m_expBonusStartMs[1]) / 1000u;
    return elapsedSeconds < m_expBonusSeconds[1] ? m_expBonusSeconds[1] - elapsedSeconds : 0;
}

void Player::SetExpBonusTimes(RHXu32 firstSeconds, RHXu32 secondSeconds)
{
    const RHXu32 now = Now();
    m_expBonusSeconds[0] = firstSeconds;
    m_expBonusSeconds[1] = secondSeconds;
    m_expBonusStartMs[0] = now;
    m_expBonusStartMs[1] = now;
}

bool Player::UnpackExpBonusTimes(CPacketStream* stream)
{
    if (!stream)
        return false;
    const RHXu32 first = stream->ReadInt(32);
    const RHXu32 second = stream->ReadInt(32);
    if (stream->GetError())
        return false;
    SetExpBonusTimes(first, second);
    return true;
}

const char* Player::GetTitleText() const
{
    if (m_currentTitle == 0)
        return "";
    return CTitleTable::Instance().GetName(static_cast<RHXu32>(m_currentTitle));
}

bool Player::GainTitle(RHXi32 index, RHXi32 value)
{
    if (index < 0 || index >= kTitleSlotCount)
        return false;
    m_titles[index] = value;
    const char* name = CTitleTable::Instance().GetName(static_cast<RHXu32>(value));
    if (name[0] != '\0')
        AddChatNotice(kGotTitle, name);
    return true;
}

bool Player::LoseTitle(RHXi32 index, RHXi32 value)
{
    if (index < 0 || index >= kTitleSlotCount)
        return false;
    if (value == m_currentTitle)
    {
        m_currentTitle = 0;
        GetPlayerGameplayHost().RefreshTitleDisplay(*this);
    }
    const char* name = CTitleTable::Instance().GetName(static_cast<RHXu32>(value));
    if (name[0] != '\0')
        AddChatNotice(kLostTitle, name);
    m_titles[index] = 0;
    return true;
}

bool Player::IsInSpecialAction() const
{
    return m_castState != 0 || (GetStatusList().m_flags & kStatusNoSkills) != 0;
}

namespace
{
// The row of a refresh action: first, first + 1 while busy, first + 2 for the local player in the
// special view mode.
void RefreshAction(Player& player, RHXi32 firstRow)
{
    if (player.m_lifeState == CControlObject::kDead)
        return;
    RHXi32 action = firstRow;
    if (GetPlayerGameplayHost().IsGameplayBusy())
        action = firstRow + 1;
    else if ((player.m_stateFlags & Player::kStateViewMode) != 0)
    {
        CGameConn* connection = player.GetControllingConnection();
        if (connection && connection->GetControlObject() == &player)
            action = firstRow + 2;
    }
    const RHXi32 row = GetActionSequenceIndex(player.m_stance, action);
    if (row < 0 || row == player.m_actionRow)
        return;
    player.m_actionRow = row;
}
} // namespace

bool Player::IsMovementLocked() const
{
    return CGameObject::IsImmobile() || m_castState == kCastStateCasting;
}

bool Player::IsInMoveOrAttackSequence() const
{
    // ATTACK, then WALK_FORWARD3, RUN_FORWARD3, BACKWARD3, WALK_LEFT3, RUN_LEFT3, WALK_RIGHT3,
    // RUN_RIGHT3.
    static constexpr RHXi32 kActions[] = {26, 6, 9, 12, 15, 18, 21, 24};
    for (RHXi32 action : kActions)
        if (m_actionRow == GetActionSequenceIndex(m_stance, action))
            return true;
    return false;
}

bool Player::IsInStandSequence() const
{
    return m_actionRow == GetActionSequenceIndex(m_stance, 2);
}

void Player::RefreshStandAction()
{
    RefreshAction(*this, kStandRow);
}

void Player::RefreshBackAction()
{
    RefreshAction(*this, kBackRow);
}

void Player::RefreshLeftAction()
{
    RefreshAction(*this, kLeftRow);
}

void Player::RefreshRightAction()
{
    RefreshAction(*this, kRightRow);
}

void Player::SetSkillLearnState(bool learning)
{
    if (learning)
        m_operationFlags |= OperationSkillLearning;
    else
        m_operationFlags &= ~static_cast<RHXu32>(OperationSkillLearning);
    SetMaskBits(kSkillLearnMask);
}

// ---- Attack checks ----

RHXi32 Player::GetRelation(const CGameObject* other) const
{
    return other ? 1 : 0;
}

bool Player::CanAttackMonster(const CMonsterObject* monster) const
{
    if (!monster)
        return false;
    bool hostile = false;
    if (GetPlayerGameplayHost().CheckHostile(this, monster, hostile))
        return hostile;
    if (monster->IsDead())
        return false;
    const CMonsterObjectData* data = monster->GetMonsterData();
    if (data && data->IsResource())
        return false;
    if ((m_areaFlags & kAreaPeace) != 0)
        return false;
    return true;
}

bool Player::CanAttackPlayer(const Player* other) const
{
    if (!other || other == this)
        return false;
    bool hostile = false;
    if (GetPlayerGameplayHost().CheckHostile(this, other, hostile))
        return hostile;
    if ((m_areaFlags & kAreaPeace) != 0)
        return false;
    if (m_level <= kPkMinimumLevel || other->m_level <= kPkMinimumLevel)
        return false;
    // The relation rule (3, hostile) is not known: no other player counts as an enemy yet.
    return GetRelation(other) == 3;
}
