// CTcpObject: connects, the socket table, the outgoing queue, the frame cutter, the connection
// callbacks and the script methods of class "CTcpObject".
#include "Network/TcpObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/Memory.h"
#include "Network/NetAddress.h"
#include "Network/SocketLayer.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

CClass<CTcpObject> CTcpObject::sClassRecord("CTcpObject");

namespace
{
// Chains by the socket value's low 8 bits; an object is here while it owns a socket.
CTcpObject* gSocketTable[CTcpObject::kSocketTableSize] = {};
// Objects with bytes their socket has not taken yet.
RHXu32 gObjectsWithQueue = 0;

RHXu32 Bucket(RHXi32 socket)
{
    return static_cast<RHXu32>(socket) & (CTcpObject::kSocketTableSize - 1);
}

// Tells whether a registered object is still alive after running code that may delete it (an
// object that is not registered cannot be deleted by a script).
class DeleteWatch
{
  public:
    explicit DeleteWatch(CObjectBase* object) : m_object(object), m_watched(object->IsAdded())
    {
        if (m_watched)
            m_object->AddPointerWatch(&m_object);
    }
    ~DeleteWatch()
    {
        if (m_watched && m_object)
            m_object->RemovePointerWatch(&m_object);
    }
    DeleteWatch(const DeleteWatch&) = delete;
    DeleteWatch& operator=(const DeleteWatch&) = delete;
    bool Alive() const { return m_object != nullptr; }

  private:
    CObjectBase* m_object;
    bool m_watched;
};
} // namespace

// The HTTP object's file has no other reference: calling its (empty) link function here keeps
// its class record in every program that has this file.
void LinkHttpObject();

CClassBase* CTcpObject::GetClassRecord() const
{
    return &sClassRecord;
}

CTcpObject::CTcpObject()
{
    m_receiveBuffer = static_cast<RHXu8*>(MEM_ALLOC(kTcpFrameBufferSize));
    m_protocol.m_owner = this;
    SocketSetPollHook(&FlushAllTcpSendQueues);
    LinkHttpObject();
}

CTcpObject::~CTcpObject()
{
    CloseConnection();
    MemFree(m_receiveBuffer);
    m_receiveBuffer = nullptr;
}

bool CTcpObject::OnAdd()
{
    if (!CObjectBase::OnAdd())
        return false;
    if (const char* name = GetName(); name && *name)
    {
        Con::setParentNamespaceByName(GetClassRecord()->m_className, name);
        if (CNamespace* own = Con::findNamespace(name))
            SetNamespace(own);
    }
    if (CSetBase* group = GetRootSet(RootSet::TCPGroup))
        group->AddObject(this);
    return true;
}

void CTcpObject::AttachSocket(RHXi32 socket)
{
    m_socket = socket;
    CTcpObject*& head = gSocketTable[Bucket(socket)];
    m_next = head;
    head = this;
}

void CTcpObject::DetachSocket()
{
    for (CTcpObject** link = &gSocketTable[Bucket(m_socket)]; *link; link = &(*link)->m_next)
    {
        if (*link == this)
        {
            *link = m_next;
            break;
        }
    }
    m_next = nullptr;
    m_socket = -1;
}

CTcpObject* FindTcpObjectBySocket(RHXi32 socket)
{
    for (CTcpObject* object = gSocketTable[Bucket(socket)]; object; object = object->m_next)
        if (object->m_socket == socket)
            return object;
    return nullptr;
}

bool CTcpObject::ConnectTo(const char* addressText)
{
    if (m_state != TcpStateIdle)
        return true;
    m_state = TcpStateConnecting;
    ResetFrame();
    if (!addressText)
        return false;
    const RHXi32 socket = SocketConnectTo(addressText);
    if (socket == -1)
        return false;
    m_protocol.m_owner = this;
    AttachSocket(socket);
    std::snprintf(m_addressText, sizeof(m_addressText), "%s", addressText);
    return true;
}

bool CTcpObject::Listen(RHXu16 port)
{
    if (m_socket != -1)
        return false;
    const RHXi32 socket = SocketOpenListenPort(port);
    if (socket == -1)
        return false;
    AttachSocket(socket);
    m_state = TcpStateListening;
    return true;
}

void CTcpObject::ResetFrame()
{
    m_frameInProgress = 0;
    m_collected = 0;
}

void CTcpObject::CloseConnection()
{
    m_state = TcpStateIdle;
    ResetFrame();
    if (QueuedBytes() != 0)
        --gObjectsWithQueue;
    m_sendQueue.clear();
    m_sendQueueStart = 0;
    if (m_socket != -1)
    {
        SocketCloseConnect(m_socket);
        DetachSocket();
    }
}

void CTcpObject::Send(const RHXu8* bytes, RHXi32 length)
{
    if (m_socket == -1 || !bytes || length <= 0)
        return;
    if (QueuedBytes() == 0)
    {
        RHXi32 sent = 0;
        const NetError result = SocketSendSome(m_socket, bytes, length, sent);
        if (result == NetErrorOther)
        {
            CloseConnection();
            return;
        }
        if (sent == length)
            return;
        bytes += sent;
        length -= sent;
    }
    if (QueuedBytes() + static_cast<std::size_t>(length) > kMaxQueuedBytes)
    {
        Con::error("CTcpObject::Send: the peer at %s takes no data; connection closed.", m_addressText);
        CloseConnection();
        return;
    }
    if (QueuedBytes() == 0)
    {
        m_sendQueue.clear();
        m_sendQueueStart = 0;
        ++gObjectsWithQueue;
    }
    m_sendQueue.insert(m_sendQueue.end(), bytes, bytes + length);
}

bool CTcpObject::FlushSendQueue()
{
    if (QueuedBytes() == 0)
        return m_socket != -1;
    while (QueuedBytes() != 0)
    {
        RHXi32 sent = 0;
        const NetError result = SocketSendSome(m_socket, m_sendQueue.data() + m_sendQueueStart,
                                               static_cast<RHXi32>(QueuedBytes()), sent);
        if (result == NetErrorOther)
        {
            CloseConnection();
            return false;
        }
        m_sendQueueStart += static_cast<std::size_t>(sent > 0 ? sent : 0);
        if (sent <= 0 || QueuedBytes() != 0)
        {
            // What went out is dropped from the front once it outweighs what is left.
            if (m_sendQueueStart > QueuedBytes())
            {
                m_sendQueue.erase(m_sendQueue.begin(), m_sendQueue.begin() + static_cast<std::ptrdiff_t>(m_sendQueueStart));
                m_sendQueueStart = 0;
            }
            return true;
        }
    }
    m_sendQueue.clear();
    m_sendQueueStart = 0;
    --gObjectsWithQueue;
    return true;
}

void FlushAllTcpSendQueues()
{
    if (gObjectsWithQueue == 0)
        return;
    for (CTcpObject* head : gSocketTable)
    {
        for (CTcpObject* object = head; object;)
        {
            // A flush that fails closes the object's socket and unlinks it: step on first.
            CTcpObject* next = object->m_next;
            if (object->QueuedBytes() != 0)
                object->FlushSendQueue();
            object = next;
        }
    }
}

void CTcpObject::DispatchFrame()
{
    m_protocol.Dispatch(m_receiveBuffer);
}

RHXi32 CTcpObject::OnReceive(const RHXu8* bytes, RHXi32 length)
{
    if (!bytes || length <= 0)
    {
        Con::error(" CTcpObject::OnReceive error\n");
        return 0;
    }
    // A frame handler may run a script that deletes this object: cutting ends with it.
    DeleteWatch self(this);
    const RHXu8* at = bytes;
    RHXu32 left = static_cast<RHXu32>(length);
    while (left > 0 && self.Alive())
    {
        if (!m_frameInProgress)
        {
            const RHXu8* mark = static_cast<const RHXu8*>(std::memchr(at, kTcpFrameMark, left));
            if (!mark)
            {
                Con::error(" can not find STX head");
                return 0;
            }
            left -= static_cast<RHXu32>(mark - at);
            at = mark;
            if (left < kTcpFrameHeaderSize)
            {
                std::memmove(m_receiveBuffer, at, left);
                m_collected = left;
                m_frameInProgress = 1;
                return 1;
            }
            const RHXu32 bodyLength = TcpFrameHeader::ReadLength(at);
            if (bodyLength > kTcpMaxBodyLength)
            {
                // Too large to be a frame: the mark was a stray byte.
                ++at;
                --left;
                continue;
            }
            const RHXu32 frameSize = bodyLength + kTcpFrameHeaderSize;
            const RHXu32 take = left < frameSize ? left : frameSize;
            std::memmove(m_receiveBuffer, at, take);
            at += take;
            left -= take;
            if (take < frameSize)
            {
                m_collected = take;
                m_frameInProgress = 1;
                return take == kTcpFrameHeaderSize ? 0 : 1;
            }
            m_collected = 0;
            DispatchFrame();
            continue;
        }

        if (m_collected < kTcpFrameHeaderSize)
        {
            const RHXu32 need = kTcpFrameHeaderSize - m_collected;
            const RHXu32 take = left < need ? left : need;
            std::memcpy(m_receiveBuffer + m_collected, at, take);
            m_collected += take;
            at += take;
            left -= take;
            if (m_collected < kTcpFrameHeaderSize)
                return 1;
            if (TcpFrameHeader::ReadLength(m_receiveBuffer) > kTcpMaxBodyLength)
            {
                // The collected mark was a stray byte: search the header bytes after it again, then
                // go on with the rest of the block. The 8 bytes hold no complete header, so this
                // nests once at most.
                RHXu8 tail[kTcpFrameHeaderSize - 1];
                std::memcpy(tail, m_receiveBuffer + 1, sizeof(tail));
                m_frameInProgress = 0;
                m_collected = 0;
                if (std::memchr(tail, kTcpFrameMark, sizeof(tail)))
                    OnReceive(tail, sizeof(tail));
                continue;
            }
        }
        const RHXu32 frameSize = TcpFrameHeader::ReadLength(m_receiveBuffer) + kTcpFrameHeaderSize;
        const RHXu32 need = frameSize - m_collected;
        const RHXu32 take = left < need ? left : need;
        std::memcpy(m_receiveBuffer + m_collected, at, take);
        m_collected += take;
        at += take;
        left -= take;
        if (m_collected < frameSize)
            return 1;
        m_frameInProgress = 0;
        m_collected = 0;
        DispatchFrame();
    }
    return 1;
}

bool CTcpObject::HandleHeaderLine(const char*)
{
    return false;
}

void CTcpObject::OnDNSResolved()
{
    m_state = TcpStateNameResolved;
    Con::callMethod(this, 1, "OnDNSResolved");
}

void CTcpObject::OnDNSFailed()
{
    m_state = TcpStateIdle;
    Con::callMethod(this, 1, "OnDNSFailed");
}

void CTcpObject::OnConnected()
{
    m_state = TcpStateConnected;
    m_protocol.SendConnectedNotice();
}

void CTcpObject::OnConnectFailed()
{
    CloseConnection();
    Con::callMethod(this, 1, "OnConnectFailed");
}

void CTcpObject::onConnectRequest(const NetAddress& peer, RHXi32 socket)
{
    char peerText[kAddressTextSize];
    NetAddressToText(peer, peerText);
    char socketText[16];
    std::snprintf(socketText, sizeof(socketText), "%d", socket);
    Con::callMethod(this, 3, "onConnectRequest", peerText, socketText);
}

void CTcpObject::OnDisconnect()
{
    m_textLength = 0;
    CloseConnection();
    m_protocol.m_connected = false;
    Con::callMethod(this, 1, "OnDisconnect");
}

bool DeliverTcpData(RHXi32 socket, const RHXu8* bytes, RHXi32 count)
{
    CTcpObject* object = FindTcpObjectBySocket(socket);
    if (!object)
        return false;
    object->OnReceive(bytes, count);
    return true;
}

void DeliverTcpState(RHXi32 socket, RHXu32 state)
{
    CTcpObject* object = FindTcpObjectBySocket(socket);
    if (!object)
        return;
    switch (state)
    {
    case TcpConnected:
        object->OnConnected();
        break;
    case TcpConnectFailed:
        object->OnConnectFailed();
        break;
    case TcpDisconnected:
        object->OnDisconnect();
        break;
    default:
        break;
    }
}

void RouteTcpReceiveEvent(const TcpReceiveEvent& event)
{
    const RHXi32 socket = static_cast<RHXi32>(event.tcpSocket);
    const RHXi32 count = static_cast<RHXi32>(event.header.size) - kTcpReceiveHeaderSize;
    if (!DeliverTcpData(socket, event.data, count))
        Con::error("ClientApp::ProcessTCPReceiveEvent: TCP data Socket error [%d].", socket);
}

void RouteTcpStateEvent(const TcpStateEvent& event)
{
    DeliverTcpState(static_cast<RHXi32>(event.tcpSocket), event.state);
}

namespace
{
CTcpObject* AsTcp(CObjectBase* object)
{
    return dynamic_cast<CTcpObject*>(object);
}

bool ConnectMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CTcpObject* tcp = AsTcp(object);
    return tcp && tcp->ConnectTo(argv[2]);
}

void DisconnectMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->CloseConnection();
}

void LoginRequestMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->Protocol().SendLogin();
}

void QueryPlayerRequestMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->Protocol().SendQueryCharacters();
}

void CreatePlayerRequestMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->Protocol().SendCreateCharacter();
}

void DeletePlayerRequestMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->Protocol().SendDeleteCharacter();
}

void ZoneIPRequestMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->Protocol().SendMapServerRequest();
}

void FixNameRequestMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CTcpObject* tcp = AsTcp(object))
        tcp->Protocol().SendRename(std::atoi(argv[2]), argv[3]);
}

CConsoleFunctionDecl gConnectDecl("CTcpObject", "Connect", ConnectMethod, "CTcpObject::Connect(%address)", 3, 3);
CConsoleFunctionDecl gDisconnectDecl("CTcpObject", "Disconnect", DisconnectMethod, "CTcpObject::Disconnect()", 2, 2);
CConsoleFunctionDecl gLoginRequestDecl("CTcpObject", "OnLoginRequest", LoginRequestMethod,
                                       "CTcpObject::OnLoginRequest()\n", 2, 2);
CConsoleFunctionDecl gQueryPlayerRequestDecl("CTcpObject", "OnQueryPlayerRequest", QueryPlayerRequestMethod,
                                             "CTcpObject::OnQueryPlayerRequest()\n", 2, 2);
CConsoleFunctionDecl gCreatePlayerRequestDecl("CTcpObject", "OnCreatePlayerRequest", CreatePlayerRequestMethod,
                                              "CTcpObject::OnCreatePlayerRequest()\n", 2, 2);
CConsoleFunctionDecl gDeletePlayerRequestDecl("CTcpObject", "OnDeletePlayerRequest", DeletePlayerRequestMethod,
                                              "CTcpObject::OnDeletePlayerRequest()\n", 2, 2);
CConsoleFunctionDecl gZoneIPRequestDecl("CTcpObject", "OnZoneIPRequest", ZoneIPRequestMethod,
                                        "CTcpObject::OnZoneIPRequest()\n", 2, 2);
CConsoleFunctionDecl gFixNameRequestDecl("CTcpObject", "OnFixNameRequest", FixNameRequestMethod,
                                         "CTcpObject::OnFixNameRequest(%fixflag, %fixname)\n", 4, 4);
} // namespace
