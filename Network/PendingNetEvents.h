// The network event classes whose work is not built yet: messenger events.
#pragma once

#include "Network/NetworkEvent.h"

// Not built yet: messenger events (server to client, and client to server).
DECLARE_UNAVAILABLE_NET_EVENT(CClientMessageEvent);
DECLARE_UNAVAILABLE_NET_EVENT(CServerMessageEvent);
