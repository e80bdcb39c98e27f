// Feeds arbitrary bytes to the console window as keys typed on the terminal (escape sequences,
// backspaces, very long lines, history moves), with its echo going nowhere.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "Platform/ConsoleOutput.h"
#include "Platform/ConsoleWindow.h"

namespace
{
void Sink(const char* line, RHXu32 size)
{
    // Touch the whole line: its size must match what was delivered.
    if (std::strlen(line) + 5 != size)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        const int null = ::open("/dev/null", O_RDWR);
        SetConsoleWindowHandles(null, null, null);
        SetConsoleLineSink(Sink);
        CreateConsoleWindow();
        return EnableWinConsole("1");
    }();
    if (!ready)
        return 0;
    ConsoleWindowFeedInput(reinterpret_cast<const char*>(data), size);
    Con::dispatchOutput(1, "%s", "line above the prompt");
    return 0;
}
