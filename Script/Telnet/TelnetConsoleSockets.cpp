// The registration point of the socket services used by the telnet console and debugger.
#include "Script/Telnet/TelnetConsoleSockets.h"

namespace
{
ITelnetSockets* gSockets = nullptr;
}

void SetTelnetSockets(ITelnetSockets* sockets)
{
    gSockets = sockets;
}

ITelnetSockets* GetTelnetSockets()
{
    return gSockets;
}

RHXi32 ReopenTelnetListener(RHXi32 listener, RHXi32& port, RHXi32 newPort, bool havePassword)
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (listener != -1 && sockets != nullptr)
        sockets->Close(listener);
    port = newPort;
    if (newPort == -1 || newPort == 0)
        return -1;
    if (!havePassword || sockets == nullptr)
    {
        port = -1;
        return -1;
    }
    return sockets->OpenListener(newPort);
}
