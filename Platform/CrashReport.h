// Crash report: on a fatal signal, appends the exception, registers and call stack to the report
// beside the program, naming functions from the symbol list generated at build time.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Types.h"

// The name the stack shows for an address no symbol covers.
constexpr const char* kUnknownFunctionName = "UnknowFunction";

// The companion file of a program: the three characters after the program name's last "." and
// the end of the name become extension ("zev.exe" gives "zev.RPT"); a name whose extension is
// shorter (or missing) gets "." and extension appended, so the program file is never the result.
std::string CrashCompanionPath(const std::string& programPath, const char* extension);

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack of
// the calling thread, sets the report path ("<program>.RPT") and loads the symbol list
// ("<program>.MAP"): everything the handler needs is ready before a crash, because the handler
// itself may not allocate. Program entry calls it first; a second call does nothing. False when
// the handlers could not be installed.
bool InstallCrashHandler();
// Gives the calling thread an alternate stack of its own for the handler (the installing thread
// has one already), so that a stack overflow on it is reported too. Threads call it when they
// start; the stack stays until the process ends. False when it cannot be set up.
bool InstallCrashStackForThread();
// Puts the previous handlers back.
void RemoveCrashHandler();

// Replaces the report path (cut to the path buffer).
void SetCrashReportPath(const char* path);
const char* GetCrashReportPath();

// Reads a symbol list ("address size name" lines, hexadecimal, addresses relative to the
// program's load address, names mangled) into memory, names demangled; replaces the list loaded
// before. A missing file gives an empty list. Returns the number of symbols.
RHXu32 LoadCrashSymbolList(const char* path);
RHXu32 GetCrashSymbolCount();
// The function holding a code address of the program, or kUnknownFunctionName.
const char* FindCrashFunctionName(std::uintptr_t address);
