// The quest event and the quest events' hooks.
#include "GamePlay/Events/MissionEvent.h"

#include <cstdio>
#include <ctime>
#include <map>

#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/ScriptCalls.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/ChatProtocolHost.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Menus/HelpButtonBar.h"

IMPLEMENT_NET_EVENT(MissionEvent, kEventDirectionServerToClient);

namespace
{
QuestEventHooks::NameLookup sNameLookup = nullptr;
QuestEventHooks::NpcRefresher sNpcRefresher = nullptr;

// Green in the middle band: red 0, green 255, blue 0, alpha 180, packed as 0xAABBGGRR.
constexpr RHXi32 kGreen = static_cast<RHXi32>(0xB400FF00u);
constexpr RHXi32 kRed = 2;
constexpr RHXi32 kVariableCountBits = 4;

struct QuestRecord
{
    RHXu16 id = 0;
    MissionEvent::Variables variables;
};

void ReadVariables(CPacketStream& stream, RHXu32 count, MissionEvent::Variables& variables)
{
    char name[CPacketStream::kStringBufferBytes];
    char value[CPacketStream::kStringBufferBytes];
    for (RHXu32 i = 0; i < count && !stream.GetError(); ++i)
    {
        name[0] = value[0] = '\0';
        stream.ReadString(name);
        stream.ReadString(value);
        variables.emplace_back(name, value);
    }
}

void Middle(const char* format, const std::string& name, RHXi32 colour)
{
    char text[256];
    std::snprintf(text, sizeof text, format, name.c_str());
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text, colour, 0);
}

void AddQuest(Player& player, RHXu16 id, const MissionEvent::Variables& variables)
{
    MissionState& state = player.GetMissionStateMap().Insert(id);
    for (const auto& [name, value] : variables)
        state.SetVariable(name.c_str(), value.c_str());
}

void AnnounceAccepted(Player& player, bool quiet, bool& track)
{
    if (quiet)
        return;
    player.AttachAddon(MissionEvent::kAcceptAddon, 0, 0.0f, MissionEvent::kAddonSeconds, false, false);
    UIControlHooks::PlayInterfaceSound(MissionEvent::kAcceptSound, 1);
    track = true;
}

void RefreshLog(RHXi32 id, bool track)
{
    if (CUIMissionView* view = CUIMissionView::Instance())
    {
        view->RefreshMissionLog(id, 0);
        if (track)
            view->AutoTraceMission(id);
    }
}

RHXi64 Now()
{
    return GameplayClock::CalendarSeconds();
}
} // namespace

namespace QuestEventHooks
{
void SetNameLookup(NameLookup lookup)
{
    sNameLookup = lookup;
}

std::string GetMissionName(RHXi32 questId)
{
    return sNameLookup ? sNameLookup(questId) : std::string();
}

void SetNpcRefresher(NpcRefresher refresher)
{
    sNpcRefresher = refresher;
}

void RefreshNpcs()
{
    if (sNpcRefresher)
        sNpcRefresher();
    else if (CUIMissionView* view = CUIMissionView::Instance())
        view->CollectMissionNpcs();
}
} // namespace QuestEventHooks

void MissionEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    const RHXi32 kind = static_cast<RHXi32>(stream->ReadInt(kKindBits));
    // Everything the kind carries is read first; a cut event applies nothing.
    std::vector<QuestRecord> quests;
    bool present = false;
    bool inner = false;
    bool quiet = false;
    bool track = false;
    RHXu32 questId = 0;
    std::string name;
    std::string value;
    struct Triple
    {
        RHXu32 a, b, c;
    };
    std::vector<Triple> entries;
    char scratch[CPacketStream::kStringBufferBytes];
    switch (kind)
    {
    case 0:
    {
        const RHXu32 count = stream->ReadInt(16);
        for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
        {
            QuestRecord record;
            record.id = static_cast<RHXu16>(stream->ReadInt(16));
            ReadVariables(*stream, stream->ReadInt(kVariableCountBits), record.variables);
            quests.push_back(std::move(record));
        }
        break;
    }
    case 1:
        present = stream->ReadFlag();
        if (present)
        {
            questId = stream->ReadInt(16);
            quiet = stream->ReadFlag();
            track = stream->ReadFlag();
            QuestRecord record;
            ReadVariables(*stream, stream->ReadInt(kVariableCountBits), record.variables);
            quests.push_back(std::move(record));
        }
        break;
    case 2:
        present = stream->ReadFlag();
        if (present)
        {
            questId = stream->ReadInt(16);
            inner = stream->ReadFlag();
            if (inner)
            {
                scratch[0] = '\0';
                stream->ReadString(scratch);
                name = scratch;
                scratch[0] = '\0';
                stream->ReadString(scratch);
                value = scratch;
            }
        }
        break;
    case 4:
        questId = stream->ReadInt(16);
        quiet = stream->ReadFlag();
        break;
    case 5:
        questId = stream->ReadInt(16);
        scratch[0] = '\0';
        stream->ReadString(scratch);
        name = scratch;
        break;
    case 6:
        present = stream->ReadFlag();
        if (present)
            entries.push_back({stream->ReadInt(16), stream->ReadInt(16), 0});
        break;
    case 7:
    {
        const RHXu32 count = stream->ReadInt(6);
        for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
        {
            const RHXu32 key = stream->ReadInt(16);
            const RHXu32 length = stream->ReadInt(16);
            entries.push_back({key, length, stream->ReadInt(16)});
        }
        break;
    }
    case 8:
        present = stream->ReadFlag();
        if (present)
        {
            const RHXu32 first = stream->ReadInt(16);
            const RHXu32 second = stream->ReadInt(16);
            entries.push_back({first, second, stream->ReadInt(32)});
        }
        break;
    case 9:
    {
        const RHXu32 count = stream->ReadInt(8);
        for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
        {
            const RHXu32 first = stream->ReadInt(16);
            const RHXu32 second = stream->ReadInt(16);
            entries.push_back({first, second, stream->ReadInt(32)});
        }
        break;
    }
    case 10:
        questId = stream->ReadInt(16);
        break;
    default:
        break;
    }
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in MissionEvent::Unpack()");
        return;
    }
    m_kind = kind;
    m_quiet = quiet;
    const auto id = static_cast<RHXu16>(questId);
    MissionStateMap& missions = player->GetMissionStateMap();
    PlayerQuests& questState = player->GetQuests();
    switch (kind)
    {
    case 0:
        missions.Clear();
        for (const QuestRecord& record : quests)
            AddQuest(*player, record.id, record.variables);
        if (CUIMissionView* view = CUIMissionView::Instance())
            view->RefreshMissionLog(-1, 0);
        break;
    case 1:
        if (!present)
            break;
        if (!missions.Find(id))
        {
            AnnounceAccepted(*player, quiet, track);
            const std::string questName = QuestEventHooks::GetMissionName(id);
            if (!questName.empty() && player->GetGameTipSwitch())
            {
                Middle("You accepted the quest [%s].", questName, kGreen);
                if (id == kHelpQuest)
                    HelpButtonBar::Instance().ShowHelpButton(4, "quest menu");
                EventScripts::Call(kFlashScript);
            }
        }
        else
            missions.Erase(id);
        if (!quests.front().variables.empty())
        {
            AddQuest(*player, id, quests.front().variables);
            EventScripts::Call(kFlashScript);
        }
        RefreshLog(id, track);
        break;
    case 2:
        if (!present)
            break;
        if (inner)
        {
            if (MissionState* state = missions.Find(id))
                state->SetVariable(name.c_str(), value.c_str());
            else
            {
                AddQuest(*player, id, {{name, value}});
                AnnounceAccepted(*player, false, track);
                const std::string questName = QuestEventHooks::GetMissionName(id);
                if (!questName.empty())
                {
                    Middle("You accepted the quest [%s].", questName, kRed);
                    EventScripts::Call(kFlashScript);
                }
            }
        }
        RefreshLog(id, track);
        break;
    case 3:
        missions.Clear();
        if (CUIMissionView* view = CUIMissionView::Instance())
            view->ClearMissionLists(true);
        break;
    case 4:
        if (missions.Find(id))
        {
            missions.Erase(id);
            questState.RemoveMissionTime(id);
            if (CUIMissionView* view = CUIMissionView::Instance())
                view->DeleteMissionFromLog(id);
            if (player->IsMissionCompleted(id))
            {
                if (id == kHelpQuest && player->GetGameTipSwitch())
                    HelpButtonBar::Instance().ShowHelpButton(5, "equipments");
            }
            else if (id != kSilentQuest && !quiet)
            {
                const std::string questName = QuestEventHooks::GetMissionName(id);
                if (!questName.empty())
                {
                    Middle("The quest [%s] has been deleted.", questName, kRed);
                    EventScripts::Call(kFlashScript);
                }
            }
        }
        break;
    case 5:
        if (MissionState* state = missions.Find(id))
            state->RemoveVariable(name.c_str());
        break;
    case 6:
        if (present)
            questState.SetMissionTime(static_cast<RHXi32>(entries[0].a), Now(), static_cast<RHXi64>(entries[0].b));
        break;
    case 7:
        if (!entries.empty())
        {
            questState.ClearMissionTimes();
            for (const Triple& timer : entries)
                questState.SetMissionTime(static_cast<RHXi32>(timer.a), Now() - static_cast<RHXi64>(timer.c),
                                          static_cast<RHXi64>(timer.b));
        }
        break;
    case 8:
        if (present)
            questState.QuestValues()[{static_cast<RHXu16>(entries[0].a), static_cast<RHXu16>(entries[0].b)}] =
                static_cast<RHXi32>(entries[0].c);
        break;
    case 9:
        if (!entries.empty())
        {
            questState.QuestValues().clear();
            for (const Triple& entry : entries)
                questState.QuestValues()[{static_cast<RHXu16>(entry.a), static_cast<RHXu16>(entry.b)}] =
                    static_cast<RHXi32>(entry.c);
        }
        break;
    case 10:
        if (questId > 1000 && questId < 6000)
            EventScripts::Call("OpenGUIWindow63");
        break;
    default:
        break;
    }
    QuestEventHooks::RefreshNpcs();
}
