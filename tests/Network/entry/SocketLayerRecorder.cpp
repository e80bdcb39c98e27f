// A recording double of the socket layer: every call is logged by name and nothing touches a socket.
// It defines every operation of Network/SocketLayer.h, so the linker never takes the real layer's
// object from the library.
#include "SocketLayerRecorder.h"

#include "Network/SocketLayer.h"

namespace SocketLayerRecorder
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
} // namespace SocketLayerRecorder

namespace
{
void Record(const char* name)
{
    SocketLayerRecorder::Calls().emplace_back(name);
}
} // namespace

bool SocketStartup()
{
    Record("SocketStartup");
    return true;
}
void SocketShutdown()
{
    Record("SocketShutdown");
}
void SocketSetDispatching(bool)
{
    Record("SocketSetDispatching");
}
bool SocketOpenUdpPort(RHXu16)
{
    Record("SocketOpenUdpPort");
    return false;
}
void SocketCloseUdpPort()
{
    Record("SocketCloseUdpPort");
}
RHXi32 SocketGetUdpSocket()
{
    Record("SocketGetUdpSocket");
    return kInvalidSocket;
}
RHXu16 SocketGetUdpPort()
{
    Record("SocketGetUdpPort");
    return 0;
}
void SocketPoll()
{
    Record("SocketPoll");
}
NetError SocketSendTo(const NetAddress&, const void*, RHXi32)
{
    Record("SocketSendTo");
    return NetErrorInvalidSocket;
}
RHXi32 SocketConnectTo(const char*)
{
    Record("SocketConnectTo");
    return kInvalidSocket;
}
void SocketCloseConnect(RHXi32)
{
    Record("SocketCloseConnect");
}
RHXi32 SocketOpenListenPort(RHXu16)
{
    Record("SocketOpenListenPort");
    return kInvalidSocket;
}
RHXi32 SocketOpenTcp()
{
    Record("SocketOpenTcp");
    return kInvalidSocket;
}
NetError SocketBind(RHXi32, RHXu16)
{
    Record("SocketBind");
    return NetErrorInvalidSocket;
}
NetError SocketSetBufferSizes(RHXi32, RHXi32)
{
    Record("SocketSetBufferSizes");
    return NetErrorInvalidSocket;
}
NetError SocketSetBlocking(RHXi32, bool)
{
    Record("SocketSetBlocking");
    return NetErrorInvalidSocket;
}
NetError SocketListen(RHXi32, RHXi32)
{
    Record("SocketListen");
    return NetErrorInvalidSocket;
}
RHXi32 SocketAccept(RHXi32, NetAddress&)
{
    Record("SocketAccept");
    return kInvalidSocket;
}
NetError SocketConnect(RHXi32, const NetAddress&)
{
    Record("SocketConnect");
    return NetErrorInvalidSocket;
}
NetError SocketRecv(RHXi32, void*, RHXi32, RHXi32& count)
{
    Record("SocketRecv");
    count = -1;
    return NetErrorInvalidSocket;
}
NetError SocketSend(RHXi32, const void*, RHXi32)
{
    Record("SocketSend");
    return NetErrorInvalidSocket;
}
NetError SocketClose(RHXi32)
{
    Record("SocketClose");
    return NetErrorInvalidSocket;
}
NetError SocketLastError()
{
    Record("SocketLastError");
    return NetErrorOther;
}
bool SplitAddressText(const char*, char* host, RHXu16& port)
{
    Record("SplitAddressText");
    host[0] = '\0';
    port = 0;
    return false;
}
