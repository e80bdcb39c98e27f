// CServerMessageEvent: a chat line from the client to the map server, and ChatToAll.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Client to server, guaranteed ordered. Wire: the type in 3 bits (0, Chat, is the only one),
// then the text (at most 255; a null text is the empty text).
class CServerMessageEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(CServerMessageEvent);

  public:
    static constexpr RHXi32 Chat = 0;
    static constexpr RHXi32 kTypeBits = 3;
    static constexpr RHXi32 kMaxText = 255;

    CServerMessageEvent() = default;
    // Every type number becomes Chat; the text is cut at 255 characters.
    CServerMessageEvent(RHXi32 type, const char* text);
    // By name ("Chat" is the only one).
    CServerMessageEvent(const char* typeName, const char* text);
    ~CServerMessageEvent() override;

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 GetType() const { return m_type; }
    const char* GetText() const { return m_text ? m_text : ""; }

  private:
    void SetText(const char* text);

    RHXi32 m_type = Chat;
    char* m_text = nullptr;
};
