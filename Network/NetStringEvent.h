// NetStringEvent: tells the peer the text of a local net string id, once per id and connection.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Both ways. Wire: the id in 12 bits, then the text (at most 255 characters). The receiver
// enters the text in its own table and maps the sender's id to its local one.
class NetStringEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(NetStringEvent);

  public:
    static constexpr RHXi32 kMaxText = 255;

    NetStringEvent() = default;
    explicit NetStringEvent(RHXu32 id) : m_id(id) {}
    ~NetStringEvent() override;

    // The id and the table's current text for it.
    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // The id and the event's own text (demo start blocks).
    void Write(CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // An empty text changes nothing; otherwise the text is entered and the id mapped.
    void Process(CNetConn* connection) override;

    RHXu32 GetStringId() const { return m_id; }
    const char* GetText() const { return m_text ? m_text : ""; }

  private:
    char* m_text = nullptr;
    RHXu32 m_id = 0;
};
