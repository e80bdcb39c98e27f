// The registration point of the socket services used by the telnet console and debugger.
#include "Script/TelnetConsoleSockets.h"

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
