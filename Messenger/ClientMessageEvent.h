// CClientMessageEvent: a notice from the map server that calls a script function.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client, guaranteed ordered. Wire: the type in 3 bits, then the text (at most 255).
class CClientMessageEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(CClientMessageEvent);

  public:
    enum MessageType : RHXi32
    {
        Notification = 0,
        ClientJoin = 1,
        ClientLeave = 2,
        ConnectionError = 3,
        LoadScene = 4,
        LoadSceneDone = 5,
        GmMessage = 6,
    };
    static constexpr RHXi32 kTypeBits = 3;
    static constexpr RHXi32 kMaxText = 255;

    // An empty Notification (for reception).
    CClientMessageEvent() = default;
    // A type outside 0 to 6 becomes Notification; the text is cut at 255 characters (null: "").
    CClientMessageEvent(RHXi32 type, const char* text, RHXi32 value = 0);
    // By name, letter case ignored ("LoadScene"); an unknown name is Notification.
    CClientMessageEvent(const char* typeName, const char* text, RHXi32 value = 0);

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Notification: nothing; ClientJoin "OnClientJoin", ClientLeave "OnClientLeave",
    // ConnectionError "OnServerNotification", LoadSceneDone "OnLoadSceneDone", GmMessage
    // "OnGmMessage" (each with the text); LoadScene: "OnLoadScene" with the first number of
    // "MAP<n>_<m>" (letter case ignored), or "" for any other text, then the play control's
    // selection is dropped. Any other type is ignored.
    void Process(CNetConn* connection) override;

    RHXi32 GetType() const { return m_type; }
    const char* GetText() const { return m_text; }
    RHXi32 GetValue() const { return m_value; }
    // The type of a name, -1 when unknown.
    static RHXi32 TypeOfName(const char* name);

  private:
    void SetText(const char* text);

    RHXi32 m_value = 0;
    RHXi32 m_type = Notification;
    char m_text[kMaxText + 1] = {};
};
