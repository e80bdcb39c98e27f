// Fuzz target: the account server's answers into the client's own gameplay state, through the
// hosts the program installs at start-up: the server list, the character records and their
// name-fix flags, creation, deletion, renames and the redirect. The input is a run of deciphered
// messages, each the main number, the sub number, a 16-bit little-endian body length and the
// body, so that a list can arrive before the answers that work on it.
#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "FuzzChatFrame.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "Network/ClientPacketHandler.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
bool Start()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    InstallGameplayHosts();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = Start();
    (void)started;
    ClientGameplayState& state = GetClientGameplayState();
    state.ResetLoginData();
    state.SetLoginInfo("tester", "pw", false);
    CTcpObject* account = new CTcpObject;
    if (!account->RegisterWithName("AccountFuzz"))
    {
        delete account;
        return 0;
    }
    account->Protocol().m_connected = true;
    for (std::size_t at = 0; at + 4 <= size;)
    {
        const std::size_t length = data[at + 2] | static_cast<std::size_t>(data[at + 3]) << 8;
        const std::size_t available = size - at - 4 < length ? size - at - 4 : length;
        static std::uint8_t message[2 + 0x10000];
        message[0] = data[at];
        message[1] = data[at + 1];
        for (std::size_t i = 0; i < available; ++i)
            message[2 + i] = data[at + 4 + i];
        DispatchDecipheredMessage(account->Protocol(), message, 2 + available);
        at += 4 + available;
    }
    account->DeleteObject();
    ResetConnectState();
    state.ResetLoginData();
    return 0;
}
