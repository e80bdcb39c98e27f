// What the stand-in server programs share: their life tied to the process that started them, the
// stop signals, the monotonic clock and the number options of their command lines.
#pragma once

#include <csignal>
#include <initializer_list>
#include <string>

namespace PeerProgram
{
// Exits with the starter (PR_SET_PDEATHSIG) and turns SIGTERM and SIGINT into the stop flag;
// SIGPIPE is ignored. False when the starter is already gone (the program should end at once).
bool FollowStarter();
// Set once a stop signal arrived.
bool StopRequested();
// Milliseconds of the monotonic clock.
long long NowMs();
// A whole decimal number from minimum to maximum, nothing else in the text.
bool ParseNumber(const char* text, long minimum, long maximum, long& out);
// A "--name N" option of a program's command line: a whole number from minimum to maximum.
struct NumberOption
{
    const char* name;
    long minimum;
    long maximum;
    long* value;
};
// A "--name TEXT" option of a program's command line.
struct TextOption
{
    const char* name;
    std::string* value;
};
// Reads the command line's "--name value" pairs: "--scenario" (required) into scenario, "--bind"
// (only 127.0.0.1 is allowed), the program's number options and its text options. Each refusal is
// reported on standard error after "program: " with the usage text; false then.
bool ParseOptions(const char* program, const char* usage, int argc, char** argv, std::string& scenario,
                  std::initializer_list<NumberOption> numbers, std::initializer_list<TextOption> texts = {});
} // namespace PeerProgram
