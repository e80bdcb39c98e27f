// What the stand-in server programs share: their life tied to the process that started them, the
// stop signals, the monotonic clock and the number options of their command lines.
#pragma once

#include <csignal>
#include <functional>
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
// What a program's own option reader made of one "--name value" pair.
enum class Option
{
    Taken,
    BadValue,
    Unknown,
};
// Reads the command line's "--name value" pairs: "--scenario" (required) into scenario, "--bind"
// (only 127.0.0.1 is allowed) and every other pair through take. Each refusal is reported on
// standard error after "program: " with the usage text; false then.
bool ParseOptions(const char* program, const char* usage, int argc, char** argv, std::string& scenario,
                  const std::function<Option(const std::string& name, const char* value)>& take);
} // namespace PeerProgram
