// ConversationEvent: an NPC conversation arrives and the dialog window is opened for it.
#pragma once

#include "GamePlay/Common/Conversation.h"
#include "Network/NetworkEvent.h"
#include "Script/Objects/ObjectRef.h"

// Server to client. Wire form: the conversation itself (Conversation::Unpack), no leading flag.
class ConversationEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(ConversationEvent);

  public:
    static constexpr const char* kProblemScript = "OnConversationProblemReceived";
    static constexpr const char* kEventScript = "OnConversationEventReceived";
    // The face image path is formatted into this many bytes.
    static constexpr unsigned kFacePathBytes = 64;

    // A conversation that Unpack made and Process never handed on is deleted here.
    ~ConversationEvent() override;

    // Watches the conversation (a script's own: the event never deletes it).
    void SetConversation(Conversation* conversation);
    Conversation* GetConversation() const { return m_conversation.Get(); }

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // A new conversation reads itself; on a bad read it is dropped.
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Hands the conversation to the gameplay state, then calls "OnConversationProblemReceived"
    // (kind 3) or "OnConversationEventReceived" with the talk NPC's display name and face path.
    // Kind 4 resets the chosen reply first; in item-quest mode the script gets "Item Quest" and
    // the empty text instead.
    void Process(CNetConn* connection) override;

  private:
    CObjectRef<Conversation> m_conversation;
    bool m_owned = false;
};
