// Fuzz target: byte blocks from the account and chat server through the frame cutter and the
// dispatch of every message. The first byte chooses the block size (0: one block).
#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
// A host that has a player and accepts every character, so that every answer is built.
class FuzzHost : public CChatGameplayHost
{
  public:
    const char* GetAccountName() override { return "tester"; }
    bool SelectCharacterForMap(RHXu32) override { return true; }
    bool HasLocalPlayer() override { return true; }
    const char* GetPlayerName() override { return "Hero"; }
    // Every received line is shown and every item id is known, so the item-tag reader sees it all.
    bool GetChatSwitch() override { return true; }
    bool GetWhisperSwitch() override { return true; }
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
    if (size == 0)
        return 0;
    const std::size_t block = data[0] == 0 ? size : data[0];
    CTcpObject object;
    object.Protocol().m_connected = true;
    for (std::size_t at = 1; at < size; at += block)
    {
        const std::size_t count = size - at < block ? size - at : block;
        object.OnReceive(data + at, static_cast<RHXi32>(count));
    }
    return 0;
}
