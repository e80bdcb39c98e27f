// Fuzz target: a typed chat line through the command parser, the whisper split, the emote forms and
// the item-tag reader, and then the whole send path of a chat line on every channel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Network/ChatEmoteTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
// A game master with a team and a legion, whose every item id is known.
class FuzzHost : public CChatGameplayHost
{
  public:
    bool HasLocalPlayer() override { return true; }
    const char* GetPlayerName() override { return "Hero"; }
    bool IsInTeam() override { return true; }
    RHXi32 GetTeamId() override { return 3; }
    RHXu32 GetPlayerLegionId() override { return 9; }
    bool HasLegionFlag() override { return true; }
    RHXu32 GetRights() override { return 3; }
    bool IsKnownItem(RHXu32) override { return true; }
};

// Builds every request it is given and drops it.
class NullPoster : public CGameplayRequestPoster
{
  public:
    bool Post(RHXu32, std::initializer_list<RHXi32>, std::initializer_list<RHXi32>,
              std::initializer_list<const char*> strings) override
    {
        std::size_t total = 0;
        for (const char* text : strings)
            total += std::string(text).size();
        return total != 0;
    }
};

FuzzHost gHost;
NullPoster gPoster;

bool Start()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    SetChatGameplayHost(&gHost);
    SetGameplayRequestPoster(&gPoster);
    BuildChatEmoteTable();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = Start();
    (void)started;
    if (size == 0)
        return 0;
    // The first byte picks the channel; the rest is the line (cut at its first zero byte).
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* text = line.c_str();
    std::vector<RHXi32> starts, lengths;
    CChatProtocol::MarkItemTags(text, starts, lengths);
    std::string name, rest, output;
    CChatProtocol::SplitWhisperLine(text, name, rest);
    CChatProtocol::ApplyEmote("Hero", "Ann", text, output);
    CChatProtocol::ApplyEmote("Hero", "", text, output);

    CTcpObject object;
    CChatProtocol& protocol = object.Protocol();
    protocol.m_connected = true;
    protocol.m_welcomeReceived = true;
    protocol.m_tradeShoutAllowed = 1;
    protocol.SetCurrentChannel(1 + data[0] % 9);
    protocol.ParseChatCommand(text);
    protocol.SendChatLine(text, data[0] % 4);
    protocol.SendActionLine(text, 0);
    protocol.SendWhisperLine(text);
    return 0;
}
