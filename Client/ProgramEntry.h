// Program entry: the steps before the application object runs (processor pinning, ending the
// sibling program, the server-list check) and the argument vector it receives.
#pragma once

#include <string>

// The program's own file ("/proc/self/exe" resolved); empty when it cannot be read.
std::string GetProgramPath();
// The words of argv after the program, joined with single spaces: the command line.
std::string JoinCommandLine(int argc, char** argv);

// Element 0 is the program's path, then every maximal run of non-space characters of the command
// line, each a zero-terminated copy; runs of spaces give no empty arguments. argv[argc] is null.
struct CArgumentVector
{
    int argc = 0;
    char** argv = nullptr;
};
CArgumentVector BuildArgumentVector(const char* programPath, const char* commandLine);
void FreeArgumentVector(CArgumentVector& vector);

// Ends every running copy of the sibling program (GetSiblingProcessName, the exact name) that
// belongs to this user and lies in the client's own folder. True when the process list was walked.
bool TerminateSiblingProcesses();

// Clears the recorded window placement, sets the time-event stamp and runs the game interface's
// Main; its result (1 without a game interface).
int RunGameInterface(int argc, char** argv);

// Everything main does after installing the crash handler. Without a readable server list it shows
// the box (text "System Error", caption "Please choose a server.") and returns 1 at once, before
// anything else is started or created.
int ProgramEntry(int argc, char** argv);
