// The city-war state.
#include "GamePlay/Common/CityWarState.h"

#include <cstdio>

#include "Common/StringUtil.h"
#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Network/PacketStream.h"
#include "UI/Core/UIPlayControl.h"

CityWarState g_CityWarState;
RHXi32 CityWarSecondsCounter = 0;

namespace
{
constexpr const char* kCollapseText = "基地的防御系统已经崩溃，进入占领阶段！";
constexpr const char* kOccupationCountdownText = "进入占领倒计时！";
constexpr const char* kWarEndText = "军团战结束！";
constexpr const char* kOccupationLeftText = "占领倒计时：%d 秒";
constexpr const char* kBattleLeftText = "军团战剩余时间：%d 秒";
constexpr const char* kBattleBeginsText = "Battle will begin %d s later.";
constexpr const char* kWithdrawText = "The action has failed. Assistant legion will withdraw %d s later.";
constexpr const char* kEngineersText = "工程师开始抢占基地控制系统，请保证工程师安全！";

RHXi32 Now()
{
    return static_cast<RHXi32>(GameplayClock::CalendarSeconds());
}

void ReadName(CPacketStream& stream, char* field, std::size_t size)
{
    char text[256] = {};
    stream.ReadString(text);
    GbkCopy(field, size, text);
}

void PostMiddle(IPlayControl& control, const char* text, RHXi32 times = 1)
{
    for (RHXi32 i = 0; i < times; ++i)
        control.PostMiddleScreenMessage(text, CityWarState::kRed, 0);
}

// Seconds left until time; a passed time gives 0 and stops the countdown.
RHXi32 CountDown(RHXi32 time, RHXi32 now, RHXu8& on)
{
    RHXi32 left = static_cast<RHXi32>(static_cast<RHXi64>(time) - now);
    if (left < 0)
    {
        left = 0;
        on = 0;
    }
    return left;
}
} // namespace

bool CityWarState::Read(CPacketStream& stream, WarUpdate& update)
{
    update.phase = static_cast<RHXi32>(stream.ReadInt(kPhaseBits));
    update.remainingSeconds = static_cast<RHXi32>(stream.ReadInt(kSecondsBits));
    if (update.phase == NoWar)
        update.phaseZeroValue = static_cast<RHXi32>(stream.ReadInt(32));
    update.names = stream.ReadFlag();
    if (update.names)
    {
        ReadName(stream, update.sides.cityName, sizeof update.sides.cityName);
        update.sides.ownerLegionId = static_cast<RHXi32>(stream.ReadInt(32));
        ReadName(stream, update.sides.ownerLegionName, sizeof update.sides.ownerLegionName);
        for (RHXi32 i = 0; i < kAllies; ++i)
        {
            update.sides.allyLegionId[i] = static_cast<RHXi32>(stream.ReadInt(32));
            ReadName(stream, update.sides.allyLegionName[i], sizeof update.sides.allyLegionName[i]);
        }
        for (RHXi32 i = 0; i < kChallengers; ++i)
        {
            update.sides.challengerLegionId[i] = static_cast<RHXi32>(stream.ReadInt(32));
            ReadName(stream, update.sides.challengerLegionName[i], sizeof update.sides.challengerLegionName[i]);
        }
    }
    update.withdraw = stream.ReadFlag();
    return !stream.GetError();
}

void CityWarState::Apply(const WarUpdate& update)
{
    remainingSeconds = update.remainingSeconds;
    if (update.phase == NoWar)
        phaseZeroValue = update.phaseZeroValue;
    if (update.names)
        sides = update.sides;
    if (update.withdraw)
    {
        withdrawTime = Now() + static_cast<RHXi32>(kWithdrawDelay);
        withdrawCountdownOn = 1;
    }
    SetPhase(update.phase);
}

bool CityWarState::Unpack(CPacketStream* stream)
{
    WarUpdate update;
    if (!stream || !Read(*stream, update))
        return false;
    Apply(update);
    return true;
}

void CityWarState::SetPhase(RHXi32 p)
{
    if (p == phase)
        return;
    phase = p;
    const RHXi32 now = Now();
    if (p == BattleCountdown)
    {
        battleStartTime = now + static_cast<RHXi32>(kBattleDelay);
        battleCountdownOn = 1;
        return;
    }
    if (p == Battle)
    {
        battleCountdownOn = 0;
        return;
    }
    withdrawCountdownOn = 0;
    battleCountdownOn = 0;
    const char* text = kWarEndText;
    occupationPending = 0;
    if (p == OccupationStarted)
    {
        occupationPending = 1;
        occupationTime = now + static_cast<RHXi32>(kOccupationDelay);
        text = kCollapseText;
    }
    else if (p == OccupationCountdown)
        text = kOccupationCountdownText;
    if (IPlayControl* control = IPlayControl::Instance())
        PostMiddle(*control, text, kAnnounceRepeats);
}

void CityWarState::Advance()
{
    IPlayControl* control = IPlayControl::Instance();
    if (!control)
        return;
    const RHXi32 now = Now();
    if (phase == Battle || phase == OccupationStarted || phase == OccupationCountdown)
    {
        CityWarSecondsCounter = remainingSeconds;
        std::snprintf(messageText, sizeof messageText,
                      phase == OccupationCountdown ? kOccupationLeftText : kBattleLeftText, remainingSeconds);
        control->PostUpperScreenMessage(messageText, kRed, 0);
    }
    if (battleCountdownOn)
    {
        std::snprintf(messageText, sizeof messageText, kBattleBeginsText,
                      CountDown(battleStartTime, now, battleCountdownOn));
        PostMiddle(*control, messageText);
    }
    if (withdrawCountdownOn)
    {
        std::snprintf(messageText, sizeof messageText, kWithdrawText,
                      CountDown(withdrawTime, now, withdrawCountdownOn));
        PostMiddle(*control, messageText);
    }
    if (occupationPending && static_cast<RHXu32>(now) >= static_cast<RHXu32>(occupationTime))
    {
        occupationPending = 0;
        PostMiddle(*control, kEngineersText, kAnnounceRepeats);
    }
}

bool CityWarState::IsOwnerSide(RHXi32 legion) const
{
    return legion == sides.ownerLegionId || legion == sides.allyLegionId[0] || legion == sides.allyLegionId[1];
}

bool CityWarState::IsChallenger(RHXi32 legion) const
{
    for (const RHXi32 id : sides.challengerLegionId)
        if (legion == id)
            return true;
    return false;
}

RHXi32 CityWarState::GetSide(const CGameObject* object) const
{
    if (!object)
        return 0;
    const RHXi32 legion = static_cast<RHXi32>(object->m_legionId);
    if (sides.ownerLegionId != 0)
    {
        if (legion == 0)
            return 0;
        if (IsOwnerSide(legion))
            return -1;
        return IsChallenger(legion) ? 1 : 0;
    }
    if (object->GetTypeMask() & kDefenderType)
        return -1;
    if (legion == 0)
        return 0;
    return IsChallenger(legion) ? 1 : 0;
}

bool CityWarState::Decide(const CGameObject* a, const CGameObject* b, bool& hostile) const
{
    hostile = false;
    if (!a || !b)
        return false;
    if (phase == Battle)
    {
        const RHXi32 side = GetSide(a);
        if (side == 0)
            return false;
        hostile = side != GetSide(b);
        return true;
    }
    if (phase == OccupationStarted || phase == OccupationCountdown)
    {
        const RHXi32 legion = static_cast<RHXi32>(a->m_legionId);
        if (legion == 0 || (legion != sides.ownerLegionId && !IsChallenger(legion)))
            return false;
        hostile = legion != static_cast<RHXi32>(b->m_legionId);
        return true;
    }
    return false;
}

void CityWarState::Tick()
{
    g_CityWarState.Advance();
}

bool CityWarState::CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile)
{
    return g_CityWarState.Decide(attacker, target, hostile);
}
