// CChatSocket: the chat connection's overrides, its reconnect watch, ChatClientObj::OnConnected and
// the registration of the static instance.
#include "Network/ChatSocket.h"

#include <cstring>

#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

CClass<CChatSocket> CChatSocket::sClassRecord("CChatSocket");
CChatSocket ChatSocketInstance;

namespace
{
CChatSocket::TickSource gTickSource = &GetRealTimeMs;

RHXu32 Now()
{
    return gTickSource();
}

// ChatClientObj::OnConnected: the server welcomed the connection (15/6); the chat state starts
// afresh and the chat start (12/0) goes out.
void OnConnectedMethod(CObjectBase* object, RHXi32, const char**)
{
    auto* socket = dynamic_cast<CChatSocket*>(object);
    if (!socket)
        return;
    socket->Protocol().Reset();
    socket->Protocol().SendChatStart();
}
} // namespace

CClassBase* CChatSocket::GetClassRecord() const
{
    return &sClassRecord;
}

CChatSocket::CChatSocket() = default;

void CChatSocket::InitPersistFields()
{
    CTcpObject::InitPersistFields();
    Con::addVoidMethod(kObjectName, "OnConnected", OnConnectedMethod, "CChatSocket::OnConnected(%this)", 2, 2);
}

void CChatSocket::SetTickSource(TickSource source)
{
    gTickSource = source ? source : &GetRealTimeMs;
}

void CChatSocket::CloseConnection()
{
    CTcpObject::CloseConnection();
}

void CChatSocket::Send(const RHXu8* bytes, RHXi32 length)
{
    if (GetState() == TcpStateConnected)
        CTcpObject::Send(bytes, length);
}

void CChatSocket::OnConnected()
{
    if (GetState() != TcpStateConnecting || !m_autoReconnect)
        return;
    SetState(TcpStateConnected);
    Protocol().SendConnectedNotice();
}

void CChatSocket::OnDisconnect()
{
    CTcpObject::OnDisconnect();
    SetState(TcpStateIdle);
    Protocol().m_connected = false;
    m_lastAttemptTime = Now();
    m_attempted = true;
}

bool CChatSocket::SetAddress(const char* address)
{
    if (!address)
        address = "";
    if (std::strlen(address) >= kAddressSize)
    {
        Con::error("SetChatAddress: the address \"%.32s...\" is longer than %u characters; it is not taken.", address,
                   kAddressSize - 1);
        return false;
    }
    std::strcpy(m_address, address);
    return true;
}

bool CChatSocket::CheckConnection()
{
    if (!m_address[0])
        return false;
    const RHXu32 now = Now();
    if (GetState() == TcpStateIdle && m_autoReconnect && (!m_attempted || now - m_lastAttemptTime > kReconnectIntervalMs))
    {
        // A connect that cannot even start leaves the socket idle, so the next check retries.
        if (!ConnectTo(m_address))
            CTcpObject::CloseConnection();
        m_lastAttemptTime = now;
        m_attempted = true;
    }
    return true;
}

void CChatSocket::ChatDisconnect()
{
    m_autoReconnect = 0;
    CloseConnection();
    Protocol().m_connected = false;
}

void CChatSocket::OnWorldEntered()
{
    if (GetState() == TcpStateConnected && Protocol().m_connected)
    {
        Protocol().RenewSubscriptions();
        return;
    }
    m_autoReconnect = 1;
    CheckConnection();
    Con::callFunction(1, "ResetChatInfoX");
}

bool RegisterChatSocketInstance()
{
    if (ChatSocketInstance.IsAdded())
        return true;
    return ChatSocketInstance.RegisterWithName(CChatSocket::kObjectName);
}

void UnregisterChatSocketInstance()
{
    ChatSocketInstance.ChatDisconnect();
    if (ChatSocketInstance.IsAdded())
        ChatSocketInstance.Unregister();
}
