// CTcpObject: a script object owning one TCP client connection, the socket table that finds an
// object by its socket, and the cutter that turns received bytes into whole protocol frames.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Network/ChatProtocol.h"
#include "Network/TcpFrameHeader.h"
#include "Platform/GameEvent.h"
#include "Script/Objects/ObjectBase.h"

// Connection states.
enum TcpObjectState : RHXi32
{
    TcpStateIdle = 0,
    TcpStateNameResolved = 1,
    TcpStateConnected = 2,
    TcpStateListening = 3,
    TcpStateConnecting = 4,
};

// Main thread only. The application shell hands it the socket layer's TCP data and state records
// (through FindTcpObjectBySocket); script callbacks run in the object's own namespace: when the
// object has a name, that name is a namespace whose parent is the class's.
class CTcpObject : public CObjectBase
{
  public:
    static constexpr RHXi32 kAddressTextSize = 256;
    static constexpr RHXu32 kSocketTableSize = 256;
    // Bytes a socket would not take are kept for later, up to this much; a peer that lets more
    // pile up is given up (the connection is closed with a console error).
    static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;

    CTcpObject();
    // Closes the socket and leaves the socket table.
    ~CTcpObject() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CTcpObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }

    // The object's name becomes a namespace under the class's; the object joins TCPGroup.
    bool OnAdd() override;

    // "host" or "host:port". Not idle: true at once, nothing else. Otherwise the state becomes
    // connecting and the connect starts; false when it cannot (the state stays connecting).
    virtual bool ConnectTo(const char* addressText);
    // State idle; an open socket is closed and leaves the socket table. Queued bytes and a
    // half-received frame are dropped.
    virtual void CloseConnection();
    // Sends the bytes in order after anything still queued. What the socket does not take now is
    // kept and sent when the socket layer's poll finds it writable; a hard error closes the
    // connection (no callback). Nothing happens without a socket.
    virtual void Send(const RHXu8* bytes, RHXi32 length);
    // The frame cutter: collects frames across blocks and hands each whole one to the protocol.
    // 0 for an empty block, a block without a start mark, or a block that ended just after a
    // header whose body is still to come; otherwise 1.
    virtual RHXi32 OnReceive(const RHXu8* bytes, RHXi32 length);
    // A response line of the HTTP object; false here.
    virtual bool HandleHeaderLine(const char* text);
    virtual void OnDNSResolved();
    virtual void OnDNSFailed();
    // State connected and the connected notice (15/3).
    virtual void OnConnected();
    virtual void OnConnectFailed();
    virtual void onConnectRequest(const NetAddress& peer, RHXi32 socket);
    virtual void OnDisconnect();

    // Opens a listening socket on the port and enters it in the socket table (state listening).
    bool Listen(RHXu16 port);
    // Sends what is queued as far as the socket takes it; false when the connection was closed.
    bool FlushSendQueue();

    RHXi32 GetState() const { return m_state; }
    RHXi32 GetSocket() const { return m_socket; }
    const char* GetAddressText() const { return m_addressText; }
    std::size_t QueuedBytes() const { return m_sendQueue.size() - m_sendQueueStart; }
    CChatProtocol& Protocol() { return m_protocol; }

  protected:
    void SetState(RHXi32 state) { m_state = state; }
    // Enters the socket in the table (closing nothing) and takes it as the object's socket.
    void AttachSocket(RHXi32 socket);
    // Hands the whole frame collected in the receive buffer to the protocol's dispatch.
    virtual void DispatchFrame();

    RHXu8 m_frameInProgress = 0;
    RHXu32 m_collected = 0;
    RHXu8* m_receiveBuffer = nullptr;
    // Bytes of a text being collected by a derived class; cleared at a disconnect.
    RHXu32 m_textLength = 0;

  private:
    void DetachSocket();
    // Forgets a half-received frame: the bytes of the next connection start a frame of their own.
    void ResetFrame();
    RHXi32 CutFrames(const RHXu8* bytes, RHXu32 length);

    RHXi32 m_state = TcpStateIdle;
    RHXi32 m_socket = -1;
    char m_addressText[kAddressTextSize] = {};
    CTcpObject* m_next = nullptr;
    CChatProtocol m_protocol;
    std::vector<RHXu8> m_sendQueue;
    std::size_t m_sendQueueStart = 0;

    friend CTcpObject* FindTcpObjectBySocket(RHXi32 socket);
    friend void FlushAllTcpSendQueues();
};

// The object that owns the socket, or null.
CTcpObject* FindTcpObjectBySocket(RHXi32 socket);
// Sends the queued bytes of every object (the socket layer's poll runs it).
void FlushAllTcpSendQueues();
// Received bytes go to the OnReceive of the object that owns the socket; false when none does.
bool DeliverTcpData(RHXi32 socket, const RHXu8* bytes, RHXi32 count);
// A state change goes to the matching callback of the object that owns the socket; with no
// object, or a state without a callback, nothing happens.
void DeliverTcpState(RHXi32 socket, RHXu32 state);
// The shell's routing of the socket layer's TCP records through the two above: data for a socket
// no object owns gives a console error.
void RouteTcpReceiveEvent(const TcpReceiveEvent& event);
void RouteTcpStateEvent(const TcpStateEvent& event);
