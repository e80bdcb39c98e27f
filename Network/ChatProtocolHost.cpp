// The registered gameplay host and chat sink of the account and chat protocol.
#include "Network/ChatProtocolHost.h"

#include "Network/ClientPacketHandler.h"

namespace
{
// The gameplay layers are not built yet: this host answers "not available" to everything.
CChatGameplayHost gUnavailableHost;
CChatGameplayHost* gHost = &gUnavailableHost;
CChatNoticeSink* gSink = nullptr;
CGameplayRequestPoster* gPoster = nullptr;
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

void SetGameplayRequestPoster(CGameplayRequestPoster* poster)
{
    gPoster = poster;
}

CGameplayRequestPoster* GetGameplayRequestPoster()
{
    return gPoster;
}

bool PostGameplayRequest(RHXu32 requestCode, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
                         std::initializer_list<const char*> strings)
{
    return gPoster && gPoster->Post(requestCode, shorts, ints, strings);
}
