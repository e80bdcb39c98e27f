// The class records of the network event classes whose work is not built yet.
#include "Network/PendingNetEvents.h"

IMPLEMENT_NET_EVENT(CClientMessageEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(CServerMessageEvent, kEventDirectionClientToServer);
