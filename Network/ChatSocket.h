// CChatSocket: the chat server connection, its one static instance "ChatClientObj", the automatic
// reconnection while the world is entered, and the chat start after the server's welcome.
#pragma once

#include "Network/TcpObject.h"

// Main thread only. The address is set by the script function SetChatAddress; while auto-reconnect
// is on and the game connection is healthy, CheckConnection reconnects an idle socket at most every
// kReconnectIntervalMs.
class CChatSocket : public CTcpObject
{
  public:
    static constexpr RHXu32 kAddressSize = 22;
    static constexpr RHXu32 kReconnectIntervalMs = 3000;
    // The registered name of ChatSocketInstance (and the namespace of its script methods).
    static constexpr const char* kObjectName = "ChatClientObj";

    CChatSocket();

    CClassBase* GetClassRecord() const override;
    static CClass<CChatSocket> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTcpObject::sClassRecord; }
    // Registers ChatClientObj::OnConnected.
    static void InitPersistFields();

    // Closes the socket; state idle.
    void CloseConnection() override;
    // Sends only while connected; the bytes are dropped otherwise.
    void Send(const RHXu8* bytes, RHXi32 length) override;
    // Only while connecting with auto-reconnect on: connected, and the hello frame 15/3.
    void OnConnected() override;
    // The base handling, then idle, not connected, and the loss time as the last attempt time.
    void OnDisconnect() override;

    // "a.b.c.d:port" or "host:port" of at most 21 characters; a longer text is refused with a
    // console error and the address stays. False when refused.
    bool SetAddress(const char* address);
    const char* GetAddress() const { return m_address; }
    // False without an address. When idle, wanted, and more than kReconnectIntervalMs past the last
    // attempt (or never tried), starts a connect and stores the time. True otherwise.
    bool CheckConnection();
    // The script's ChatDisconnect: auto-reconnect off, socket closed, idle.
    void ChatDisconnect();
    void SetAutoReconnect(bool on) { m_autoReconnect = on ? 1 : 0; }
    bool GetAutoReconnect() const { return m_autoReconnect != 0; }
    // The world was entered (the first control object): a connected socket renews the channel
    // subscriptions; otherwise auto-reconnect is turned on, a connect is tried at once and the
    // script function "ResetChatInfoX" runs.
    void OnWorldEntered();

    // The clock of the reconnect interval (milliseconds); tests put a fake one in. Null restores
    // the real-time clock.
    using TickSource = RHXu32 (*)();
    static void SetTickSource(TickSource source);

  private:
    char m_address[kAddressSize] = {};
    RHXu8 m_autoReconnect = 0;
    RHXu32 m_lastAttemptTime = 0;
    bool m_attempted = false;
};

// The one chat connection, built before main runs.
extern CChatSocket ChatSocketInstance;
// Load: registers ChatSocketInstance as "ChatClientObj". Shutdown: closes and unregisters it
// (before anything else is torn down).
bool RegisterChatSocketInstance();
void UnregisterChatSocketInstance();
