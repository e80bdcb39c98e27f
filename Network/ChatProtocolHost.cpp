// The registered gameplay host and chat sink of the account and chat protocol.
#include "Network/ChatProtocolHost.h"

namespace
{
// The gameplay layers are not built yet: this host answers "not available" to everything.
CChatGameplayHost gUnavailableHost;
CChatGameplayHost* gHost = &gUnavailableHost;
CChatNoticeSink* gSink = nullptr;
} // namespace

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
