// The console window: the terminal the program was started from, showing console output in colour
// above a prompt line, with line editing and a ten-line history.
#include "Platform/ConsoleWindow.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ReportHandler.h"

namespace
{
// Warnings bright yellow, errors bright red; only when the output is a terminal.
constexpr const char* kWarningColour = "\x1b[93m";
constexpr const char* kErrorColour = "\x1b[91m";
constexpr const char* kResetColour = "\x1b[0m";
// Keys read per poll.
constexpr std::size_t kPollBytes = 256;
// The echo of one call; flushed early when a call produces more.
constexpr std::size_t kEchoSize = 8192;

enum class EscapeState
{
    None,
    Escape,   // ESC seen
    Sequence, // ESC [ or ESC O seen, waiting for the final byte
};

struct ConsoleWindow
{
    bool enabled = false;
    int input = 0;
    int output = 1;
    int error = 2;
    bool rawInput = false;
    termios savedTerminal{};
    char typed[kConsoleLineSize] = {};
    RHXu32 typedLength = 0;
    char history[kConsoleHistoryLines][kConsoleLineSize] = {};
    RHXi32 historyIndex = 0;
    EscapeState escape = EscapeState::None;
    bool lastWasCarriageReturn = false;
    char echo[kEchoSize];
    std::size_t echoLength = 0;
};

ConsoleWindow* gConsole = nullptr;
int gInput = 0;
int gOutput = 1;
int gError = 2;
ConsoleLineSink gLineSink = nullptr;

void WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t put = ::write(fd, bytes, count);
        if (put <= 0)
            return;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
}

void FlushEcho(ConsoleWindow& c)
{
    WriteAll(c.output, c.echo, c.echoLength);
    c.echoLength = 0;
}

void Echo(ConsoleWindow& c, const char* bytes, std::size_t count)
{
    if (c.echoLength + count > sizeof c.echo)
        FlushEcho(c);
    if (count > sizeof c.echo)
    {
        WriteAll(c.output, bytes, count);
        return;
    }
    std::memcpy(c.echo + c.echoLength, bytes, count);
    c.echoLength += count;
}

void Echo(ConsoleWindow& c, const char* text)
{
    Echo(c, text, std::strlen(text));
}

void EraseTyped(ConsoleWindow& c)
{
    for (RHXu32 i = 0; i < c.typedLength; ++i)
        Echo(c, "\b \b", 3);
}

void ReplaceTyped(ConsoleWindow& c, const char* text)
{
    EraseTyped(c);
    std::strncpy(c.typed, text, kConsoleLineSize - 1);
    c.typed[kConsoleLineSize - 1] = 0;
    c.typedLength = static_cast<RHXu32>(std::strlen(c.typed));
    Echo(c, c.typed, c.typedLength);
}

void HistoryUp(ConsoleWindow& c)
{
    RHXi32 index = c.historyIndex - 1;
    if (index < 0)
        index = kConsoleHistoryLines - 1;
    if (!c.history[index][0])
        return; // nothing stored there: the move is undone
    c.historyIndex = index;
    ReplaceTyped(c, c.history[index]);
}

void HistoryDown(ConsoleWindow& c)
{
    if (c.history[c.historyIndex][0])
        c.historyIndex = (c.historyIndex + 1) % kConsoleHistoryLines;
    ReplaceTyped(c, c.history[c.historyIndex]);
}

void Enter(ConsoleWindow& c)
{
    Echo(c, "\r\n");
    c.typed[c.typedLength] = 0;
    // The sink may print; what was echoed so far comes first.
    FlushEcho(c);
    if (gLineSink)
        gLineSink(c.typed, 4 + c.typedLength + 1);
    std::memcpy(c.history[c.historyIndex], c.typed, c.typedLength + 1);
    c.historyIndex = (c.historyIndex + 1) % kConsoleHistoryLines;
    Echo(c, Con::readVariable("Con::Prompt"));
    c.typedLength = 0;
    c.typed[0] = 0;
}

void Key(ConsoleWindow& c, unsigned char key)
{
    switch (c.escape)
    {
    case EscapeState::Escape:
        c.escape = (key == '[' || key == 'O') ? EscapeState::Sequence : EscapeState::None;
        return;
    case EscapeState::Sequence:
        if (key >= 0x40 && key <= 0x7E)
        {
            c.escape = EscapeState::None;
            if (key == 'A')
                HistoryUp(c);
            else if (key == 'B')
                HistoryDown(c);
        }
        return;
    case EscapeState::None:
        break;
    }
    const bool wasCarriageReturn = c.lastWasCarriageReturn;
    c.lastWasCarriageReturn = key == '\r';
    if (key == 0x1B)
        c.escape = EscapeState::Escape;
    else if (key == 0x7F || key == '\b')
    {
        if (c.typedLength > 0)
        {
            Echo(c, "\b \b", 3);
            c.typed[--c.typedLength] = 0;
        }
    }
    else if (key == '\r' || key == '\n')
    {
        if (key == '\n' && wasCarriageReturn)
            return; // the second half of one CR LF
        Enter(c);
    }
    else if (key < 0x20 && key != '\t')
    {
        // Other control keys edit nothing.
    }
    else if (c.typedLength < kConsoleLineSize - 1)
    {
        c.typed[c.typedLength++] = static_cast<char>(key);
        c.typed[c.typedLength] = 0;
        Echo(c, reinterpret_cast<const char*>(&key), 1);
    }
}

void RestoreTerminal(ConsoleWindow& c)
{
    if (c.rawInput)
        ::tcsetattr(c.input, TCSANOW, &c.savedTerminal);
    c.rawInput = false;
}

void KeyByKeyInput(ConsoleWindow& c)
{
    if (c.rawInput || !::isatty(c.input) || ::tcgetattr(c.input, &c.savedTerminal) != 0)
        return;
    termios raw = c.savedTerminal;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    c.rawInput = ::tcsetattr(c.input, TCSANOW, &raw) == 0;
}

void Consumer(RHXi32 level, const char* text)
{
    if (!gConsole || !gConsole->enabled)
        return;
    ConsoleWindow& c = *gConsole;
    c.typed[c.typedLength] = 0;
    const bool colour = ::isatty(c.output);
    const char* start = !colour ? "" : (level == Con::kLevelError ? kErrorColour : kWarningColour);
    ConsoleWindowPrint("\r%s%s%s\n%s%s", start, text, colour ? kResetColour : "", Con::readVariable("Con::Prompt"),
                       c.typed);
}
} // namespace

void SetConsoleLineSink(ConsoleLineSink sink)
{
    gLineSink = sink;
}

void CreateConsoleWindow()
{
    if (gConsole)
        return;
    gConsole = new ConsoleWindow;
    Con::addConsumer(Consumer);
}

void DestroyConsoleWindow()
{
    if (!gConsole)
        return;
    Con::removeConsumer(Consumer);
    RestoreTerminal(*gConsole);
    delete gConsole;
    gConsole = nullptr;
}

bool IsConsoleEnabled()
{
    return gConsole && gConsole->enabled;
}

void SetConsoleWindowHandles(int input, int output, int error)
{
    gInput = input;
    gOutput = output;
    gError = error;
}

bool EnableWinConsole(const char* argument)
{
    return EnableConsoleWindow(ConsoleTextIsTrue(argument));
}

bool EnableConsoleWindow(bool enable)
{
    if (!gConsole)
        return false;
    ConsoleWindow& c = *gConsole;
    if (enable)
    {
        if (!c.enabled)
        {
            c.input = gInput;
            c.output = gOutput;
            c.error = gError;
            KeyByKeyInput(c);
        }
        c.enabled = true;
    }
    else
    {
        RestoreTerminal(c);
        c.enabled = false;
    }
    return c.enabled;
}

void ConsoleWindowPrint(const char* format, ...)
{
    static char buffer[kConsolePrintSize];
    va_list args;
    va_start(args, format);
    const int length = FormatStringV(buffer, sizeof buffer, format, args);
    va_end(args);
    const int fd = gConsole ? gConsole->output : gOutput;
    const std::size_t size =
        length < static_cast<int>(sizeof buffer) ? static_cast<std::size_t>(length) : sizeof buffer - 1;
    WriteAll(fd, buffer, size);
    if (::isatty(fd))
        WriteAll(fd, kResetColour, std::strlen(kResetColour));
}

void ConsoleWindowPollInput()
{
    if (!IsConsoleEnabled())
        return;
    pollfd waiting{gConsole->input, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN))
        return;
    char keys[kPollBytes];
    const ssize_t got = ::read(gConsole->input, keys, sizeof keys);
    if (got > 0)
        ConsoleWindowFeedInput(keys, static_cast<std::size_t>(got));
}

void ConsoleWindowFeedInput(const char* bytes, std::size_t count)
{
    if (!IsConsoleEnabled())
        return;
    ConsoleWindow& c = *gConsole;
    for (std::size_t i = 0; i < count; ++i)
        Key(c, static_cast<unsigned char>(bytes[i]));
    FlushEcho(c);
}
