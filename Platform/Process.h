// Process-level services: the orderly quit request, the immediate exit, processor pinning and
// ending other programs by name.
#pragma once

#include "Common/Types.h"

// The program that must not run beside the client, ended at start-up; a setting.
constexpr const char* kDefaultSiblingProcessName = "vexrun.exe";

// Posts the quit request: the main loop takes it (TakeQuitRequest) and turns it into its quit
// event. A later post replaces the exit code of one not yet taken.
void PostQuit(RHXi32 exitCode);
// True once when a quit was posted, with its exit code (exitCode may be null).
bool TakeQuitRequest(RHXi32* exitCode);

// Ends the process at once with the code: output buffers are flushed, no destructors run.
[[noreturn]] void ExitProcessNow(RHXi32 exitCode);

// Restricts the process to the first processor it may run on. Call before threads start (Linux
// applies it to the calling thread and the threads created after it). True on success.
bool PinProcessToFirstProcessor();
// Lets the calling thread run on the processors the process was allowed before it was pinned,
// except the one it was pinned to, so that a thread that keeps a processor busy (the clock
// measurement's busy wait) does not take its time from the pinned ones. False, and nothing
// changes, when the process was not pinned or had no other processor.
bool MoveThreadOffPinnedProcessor();

// The executable name of the sibling program; kDefaultSiblingProcessName until set.
const char* GetSiblingProcessName();
void SetSiblingProcessName(const char* name);

// Kills (as Windows' terminate does: at once) every other process of the same user whose
// executable file name or command name is exactly name (letter case counts). Processes of other
// users are never touched. With a folder (an absolute path without a trailing "/"), only processes
// whose executable file is name in that very folder are killed. True when the process list could
// be walked.
bool TerminateProcessesByName(const char* name, const char* folder = nullptr);
