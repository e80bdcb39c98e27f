// The finished-quest event.
#include "GamePlay/Events/MissionCompleteFlagEvent.h"

#include <cstdio>
#include <string>
#include <vector>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/MissionEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/ChatProtocolHost.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "UI/Core/UIControlHooks.h"

IMPLEMENT_NET_EVENT(MissionCompleteFlagEvent, kEventDirectionServerToClient);

void MissionCompleteFlagEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    if (stream->ReadFlag())
    {
        const RHXi32 questId = static_cast<RHXi32>(stream->ReadInt(16));
        if (stream->GetError())
            return;
        player->SetMissionCompleted(questId);
        player->AttachAddon(MissionEvent::kFinishAddon, 0, 0.0f, MissionEvent::kAddonSeconds, false, false);
        UIControlHooks::PlayInterfaceSound(MissionEvent::kFinishSound, 1);
        char text[256];
        std::snprintf(text, sizeof text, "You finished the quest [%s].",
                      QuestEventHooks::GetMissionName(questId).c_str());
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->AddNoticeToChat(text);
        return;
    }
    const bool firstHalf = stream->ReadFlag();
    const RHXu32 first = firstHalf ? 0 : kFirstHalfWords;
    const RHXu32 count = firstHalf ? kFirstHalfWords : kSecondHalfWords;
    std::vector<RHXu32> words(count);
    for (RHXu32& word : words)
        word = stream->ReadInt(32);
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in MissionCompleteFlagEvent::Unpack()");
        return;
    }
    for (RHXu32 i = 0; i < count; ++i)
        player->GetQuests().SetCompletedWord(first + i, words[i]);
    if (!firstHalf)
        QuestEventHooks::RefreshNpcs();
}
