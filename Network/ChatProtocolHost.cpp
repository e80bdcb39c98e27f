// The registered gameplay host and chat sink of the account and chat protocol.
#include "Network/ChatProtocolHost.h"

#include "Network/ClientPacketHandler.h"

namespace
{
// The gameplay layers are not built yet: this host answers "not available" to everything.
CChatGameplayHost gUnavailableHost;
CChatGameplayHost* gHost = &gUnavailableHost;
CChatNoticeSink* gSink = nullptr;
} // namespace

void CChatGameplayHost::ConnectToMapServer(const char* addressText)
{
    ClientPacketHandler::ConnectToMapServer(addressText);
}

void SetChatGameplayHost(CChatGameplayHost* host)
{
    gHost = host ? host : &gUnavailableHost;
}

CChatGameplayHost& GetChatGameplayHost()
{
    return *gHost;
}

void SetChatNoticeSink(CChatNoticeSink* sink)
{
    gSink = sink;
}

CChatNoticeSink* GetChatNoticeSink()
{
    return gSink;
}
