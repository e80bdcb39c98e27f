// The conversation event.
#include "GamePlay/Events/ConversationEvent.h"

#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/Conversation.h"
#include "GamePlay/Events/ScriptCalls.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ConversationEvent, kEventDirectionServerToClient);

ConversationEvent::~ConversationEvent()
{
    if (m_owned)
        if (Conversation* conversation = m_conversation.Get())
            conversation->DeleteObject();
}

void ConversationEvent::SetConversation(Conversation* conversation)
{
    if (m_owned && m_conversation.Get() && m_conversation.Get() != conversation)
        m_conversation.Get()->DeleteObject();
    m_conversation = conversation;
    m_owned = false;
}

void ConversationEvent::Pack(CNetConn* connection, CPacketStream* stream)
{
    if (Conversation* conversation = m_conversation.Get())
        conversation->Pack(connection, stream);
}

void ConversationEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    auto* conversation = new Conversation;
    SetConversation(conversation);
    m_owned = true;
    conversation->Unpack(connection, stream);
    if (stream->GetError())
        SetConversation(nullptr); // deletes the conversation it owned
}

void ConversationEvent::Process(CNetConn*)
{
    Conversation* conversation = m_conversation.Get();
    if (!conversation)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetConversation(conversation);
    m_owned = false;
    const char* script = kEventScript;
    if (conversation->type == 3)
        script = kProblemScript;
    else
    {
        if (conversation->type == 4)
            state.SetSelectedReply(-1);
        if (state.IsItemQuestMode())
        {
            EventScripts::Call(kEventScript, "Item Quest", "");
            return;
        }
    }
    auto* npc = dynamic_cast<CNpcObject*>(state.GetTalkNpc());
    const CNpcObjectData* data = npc ? npc->GetNpcData() : nullptr;
    if (!data)
        return;
    const std::string face = data->GetFacePath();
    char path[kFacePathBytes];
    GbkCopy(path, sizeof path, face.c_str());
    EventScripts::Call(script, data->m_displayName.c_str(), path);
}
