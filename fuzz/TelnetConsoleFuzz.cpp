// Fuzz target: bytes typed into the telnet console, before and after a login.
#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Telnet/TelnetConsole.h"
#include "TelnetFuzzSockets.h"

namespace
{
bool StartConsole()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = StartConsole();
    (void)started;
    TelnetFuzzSockets sockets(data, size);
    SetTelnetSockets(&sockets);
    TelnetConsole::Create();
    TelnetConsole::Get()->SetParameters(23, "pw", "lp");
    // Each pass reads one chunk; once the input is used up the client reads as closed.
    for (int pass = 0; pass < 10000 && !sockets.Exhausted(); ++pass)
        TelnetConsole::Get()->Process();
    TelnetConsole::Get()->Process();
    TelnetConsole::Destroy();
    SetTelnetSockets(nullptr);
    return 0;
}
