// Fuzz target: deciphered messages of the chat server (the main and sub number, then the body)
// straight to the dispatch, reaching the chat-line, stored-message, friend, online, login and
// notice handlers that enciphered frames hide from mutation.
#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "FuzzChatFrame.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
// A player in a team and a legion with every chat switch on and every item id known, so that
// every received line is shown and each handler runs to its end.
class FuzzHost : public CChatGameplayHost
{
  public:
    const char* GetAccountName() override { return "tester"; }
    bool HasLocalPlayer() override { return true; }
    const char* GetPlayerName() override { return "Hero"; }
    bool IsInTeam() override { return true; }
    RHXi32 GetTeamId() override { return 3; }
    RHXu32 GetPlayerLegionId() override { return 9; }
    bool GetChatSwitch() override { return true; }
    bool GetWhisperSwitch() override { return true; }
    bool GetFriendSwitch() override { return true; }
    bool IsKnownItem(RHXu32) override { return true; }
};

class NullSink : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char*) override {}
    void AddSystemChatMessage(const char*, RHXu32) override {}
    void ShowSlipMessage(const char*) override {}
    void AddChatLine(const char*) override {}
};

FuzzHost gHost;
NullSink gSink;

bool Start()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    SetChatGameplayHost(&gHost);
    SetChatNoticeSink(&gSink);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = Start();
    (void)started;
    CTcpObject object;
    object.Protocol().m_connected = true;
    DispatchDecipheredMessage(object.Protocol(), data, size);
    return 0;
}
