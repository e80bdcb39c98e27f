// CChatProtocol's channels: numbers and bits, availability, toggles, the channel cycle, the map
// channel, the renewal of every subscription and the team, legion and trade joins.
#include <cstdlib>
#include <cstring>

#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Platform/ConsoleOutput.h"

namespace
{
constexpr RHXu32 kBitAround = 1;
constexpr RHXu32 kBitMap = 2;
constexpr RHXu32 kBitTeam = 4;
constexpr RHXu32 kBitUnused = 8;
constexpr RHXu32 kBitWhisper = 16;
constexpr RHXu32 kBitTrade = 32;
constexpr RHXu32 kBitLegion = 64;
constexpr RHXu32 kBitWorld = 128;
constexpr RHXi32 kSubscribe = 1;
constexpr RHXi32 kUnsubscribe = 2;

CChatGameplayHost& Host()
{
    return GetChatGameplayHost();
}

bool InTeam()
{
    return Host().IsInTeam() && Host().GetTeamId() != -1;
}

bool HasLegion()
{
    return Host().GetPlayerLegionId() != 0;
}
} // namespace

RHXu32 CChatProtocol::ChannelBit(RHXi32 number)
{
    static constexpr RHXu32 kBits[10] = {0, kBitAround, kBitMap, kBitTeam, kBitUnused, kBitWhisper,
                                         kBitTrade, kBitLegion, kBitWorld, kBitWorld};
    return number >= 1 && number <= 9 ? kBits[number] : 0;
}

RHXu32 CChatProtocol::CurrentMapId()
{
    const char* mapName = Host().GetCurrentMapName();
    return mapName && std::strlen(mapName) > 3 ? static_cast<RHXu32>(std::strtoul(mapName + 3, nullptr, 10)) : 0;
}

void CChatProtocol::Subscribe(RHXu32 bit, RHXu32 scope, RHXi32 extra)
{
    if (!m_connected)
        return;
    PostGameplayRequest(kChannelRequest, {},
                        {kSubscribe, m_chatTicketNumber, static_cast<RHXi32>(bit), static_cast<RHXi32>(scope), extra},
                        {});
}

void CChatProtocol::Unsubscribe(RHXu32 bit, RHXu32 scope, RHXi32 extra)
{
    if (!m_connected)
        return;
    PostGameplayRequest(kChannelRequest, {},
                        {kUnsubscribe, m_chatTicketNumber, static_cast<RHXi32>(bit), static_cast<RHXi32>(scope), extra},
                        {});
}

void CChatProtocol::SetCurrentChannel(RHXi32 number)
{
    const RHXu32 bit = ChannelBit(number);
    if (bit == 0)
        return;
    m_currentChannel = bit;
    if (number == 8)
        m_worldSubMode = 0;
    else if (number == 9)
        m_worldSubMode = 1;
}

RHXi32 CChatProtocol::GetCurrentChannel() const
{
    for (RHXi32 number = 1; number <= 7; ++number)
        if (ChannelBit(number) == m_currentChannel)
            return number;
    if (m_currentChannel == kBitWorld)
        return m_worldSubMode == 1 ? 9 : 8;
    return 0;
}

bool CChatProtocol::IsChannelAvailable(RHXi32 number, bool notice)
{
    bool available = false;
    if (Host().HasLocalPlayer())
    {
        switch (number)
        {
        case 1:
        case 2:
        case 5:
        case 8:
            available = true;
            break;
        case 3:
            available = Host().IsInTeam();
            break;
        case 6:
            available = m_tradeShoutAllowed != 0;
            break;
        case 7:
            available = HasLegion();
            break;
        default:
            break;
        }
    }
    if (!available && notice)
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->AddNoticeToChat("This channel is not found.");
    return available;
}

bool CChatProtocol::IsChannelActive(RHXi32 number)
{
    if (!Host().HasLocalPlayer() || number == 4 || number == 9)
        return false;
    const RHXu32 bit = ChannelBit(number);
    return bit != 0 && (m_channelFlags & bit) != 0;
}

void CChatProtocol::ToggleChannel(RHXi32 number)
{
    if (!Host().HasLocalPlayer() || !IsChannelAvailable(number, false))
        return;
    const RHXu32 bit = ChannelBit(number);
    const bool on = (m_channelFlags & bit) != 0;
    RHXu32 scope = 1;
    RHXi32 extra = 0;
    bool send = true;
    switch (number)
    {
    case 2:
        scope = CurrentMapId();
        extra = m_mapChannelNumber;
        break;
    case 3:
        send = InTeam();
        scope = static_cast<RHXu32>(Host().GetTeamId());
        break;
    case 7:
        scope = Host().GetPlayerLegionId();
        break;
    default:
        break;
    }
    if (send)
    {
        if (on)
            Unsubscribe(bit, scope, extra);
        else
            Subscribe(bit, scope, extra);
    }
    m_channelFlags = on ? (m_channelFlags & ~bit) : (m_channelFlags | bit);
}

RHXi32 CChatProtocol::NextChannel()
{
    RHXi32 number = GetCurrentChannel();
    const bool player = Host().HasLocalPlayer();
    // At most one round: every number is looked at once.
    for (int step = 0; step < 10; ++step)
    {
        number = (number + 1) % 10;
        if (number == 5)
            number = 6;
        if (number == 9)
            return 9;
        if (!player)
            continue;
        if (number == 1 || number == 2 || number == 8)
            return number;
        if ((number == 3 && Host().IsInTeam()) || (number == 6 && m_tradeShoutAllowed) || (number == 7 && HasLegion()))
            return number;
    }
    return number;
}

void CChatProtocol::SetMapChannel(RHXi32 mapChannel)
{
    if (m_welcomeReceived)
    {
        const RHXu32 mapId = CurrentMapId();
        if (m_mapChannelNumber != -1 && m_mapChannelNumber != mapChannel)
            Unsubscribe(kBitMap, mapId, m_mapChannelNumber);
        if (m_channelFlags & kBitMap)
        {
            Subscribe(kBitMap, mapId, mapChannel);
            Con::printf("SubscribeChannel(CHANNEL_MAP),MapId=%d,AreaId=%d", static_cast<int>(mapId), mapChannel);
        }
    }
    m_mapChannelNumber = mapChannel;
}

void CChatProtocol::RenewSubscriptions()
{
    if (!Host().HasLocalPlayer())
        return;
    SetMapChannel(m_mapChannelNumber == -1 ? 0 : m_mapChannelNumber);
    if (m_channelFlags & kBitAround)
    {
        Subscribe(kBitAround, 1, 0);
        Con::printf("SubscribeChannel(CHANNEL_AROUND)");
    }
    if (m_channelFlags & kBitWorld)
    {
        Subscribe(kBitWorld, 1, 0);
        Con::printf("SubscribeChannel(CHANNEL_WORLD)");
    }
    if (m_channelFlags & kBitTrade)
    {
        Subscribe(kBitTrade, 1, 0);
        Con::printf("SubscribeChannel(CHANNEL_TRADE)");
    }
    if (m_channelFlags & kBitWhisper)
    {
        Subscribe(kBitWhisper, 1, 0);
        Con::printf("SubscribeChannel(CHANNEL_WHISPER)");
    }
    if ((m_channelFlags & kBitLegion) && HasLegion() && Host().HasLegionFlag())
    {
        const RHXu32 legion = Host().GetPlayerLegionId();
        Subscribe(kBitLegion, legion, 0);
        Con::printf("SubscribeChannel(CHANNEL_FACTION) FactionId=%d", static_cast<int>(legion));
    }
    if ((m_channelFlags & kBitTeam) && InTeam())
    {
        const RHXi32 team = Host().GetTeamId();
        Subscribe(kBitTeam, static_cast<RHXu32>(team), 0);
        Con::printf("SubscribeChannel(CHANNEL_TEAM) TeamId=%d", team);
    }
}

void CChatProtocol::JoinTeamChannel(RHXi32 teamId)
{
    if ((m_channelFlags & kBitTeam) || teamId == 0)
        return;
    Subscribe(kBitTeam, static_cast<RHXu32>(teamId), 0);
    m_channelFlags |= kBitTeam;
}

void CChatProtocol::LeaveTeamChannel(RHXi32 teamId)
{
    if (!(m_channelFlags & kBitTeam) || teamId == 0)
        return;
    Unsubscribe(kBitTeam, static_cast<RHXu32>(teamId), 0);
    m_channelFlags &= ~kBitTeam;
}

void CChatProtocol::JoinLegionChannel(RHXu32 legionId)
{
    if ((m_channelFlags & kBitLegion) || legionId == 0)
        return;
    Subscribe(kBitLegion, legionId, 0);
    m_channelFlags |= kBitLegion;
}

void CChatProtocol::LeaveLegionChannel(RHXu32 legionId)
{
    if (!(m_channelFlags & kBitLegion) || legionId == 0)
        return;
    Unsubscribe(kBitLegion, legionId, 0);
    m_channelFlags &= ~kBitLegion;
}

void CChatProtocol::JoinBit8Channel(RHXu32 id)
{
    if ((m_channelFlags & kBitUnused) || id == 0)
        return;
    Subscribe(kBitUnused, id, 0);
    m_channelFlags |= kBitUnused;
}

void CChatProtocol::LeaveBit8Channel(RHXu32 id)
{
    if (!(m_channelFlags & kBitUnused) || id == 0)
        return;
    Unsubscribe(kBitUnused, id, 0);
    m_channelFlags &= ~kBitUnused;
}

void CChatProtocol::JoinTradeChannel()
{
    if (m_channelFlags & kBitTrade)
        return;
    Subscribe(kBitTrade, 1, 0);
    m_channelFlags |= kBitTrade;
}

void CChatProtocol::LeaveTradeChannel()
{
    if (!(m_channelFlags & kBitTrade))
        return;
    Unsubscribe(kBitTrade, 1, 0);
    m_channelFlags &= ~kBitTrade;
}
