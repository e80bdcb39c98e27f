// The console window: the terminal the program was started from, showing console output in colour
// above a prompt line, with line editing and a ten-line history. Main thread only.
#pragma once

#include <cstddef>

#include "Common/Types.h"

// A typed line holds at most kConsoleLineSize - 1 characters; further keys are dropped.
constexpr RHXu32 kConsoleLineSize = 512;
constexpr RHXu32 kConsoleHistoryLines = 10;
// ConsoleWindowPrint and every output line are formatted into this many bytes and cut.
constexpr std::size_t kConsolePrintSize = 1024;

// Receives each entered line with the size its console-line event carries (4 + length + 1); the
// application shell registers it and dispatches the line as its console event. Until then lines
// are dropped.
using ConsoleLineSink = void (*)(const char* line, RHXu32 eventSize);
void SetConsoleLineSink(ConsoleLineSink sink);

// Creates the window object (disabled) and registers its output consumer; a second call does
// nothing. Destroying unregisters it and gives the terminal its settings back.
void CreateConsoleWindow();
void DestroyConsoleWindow();
bool IsConsoleEnabled();

// The descriptors the console uses: input, output and error; standard input, output and error
// unless set. Takes effect on the next enable.
void SetConsoleWindowHandles(int input, int output, int error);

// The body of the script function enableWinConsole(bool): the argument is true when it is "true"
// (any letter case) or a non-zero number. True takes the console's descriptors and enables it (a
// terminal input is switched to key-by-key reading without echo); false disables it. Returns
// the new state; false without a window object.
bool EnableWinConsole(const char* argument);
// The same for native callers, with the state as a bool. Nothing in the system calls it yet.
bool EnableConsoleWindow(bool enable);

// Writes formatted text to the console's output (cut to kConsolePrintSize - 1 characters) and
// resets the terminal colour.
void ConsoleWindowPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Processes the keys waiting on the console's input, when enabled; returns at once when none wait.
void ConsoleWindowPollInput();
// Processes key bytes as the terminal delivers them (arrows as escape sequences); the echo of one
// call is written in one output.
void ConsoleWindowFeedInput(const char* bytes, std::size_t count);
