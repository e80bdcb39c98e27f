// What the stand-in server programs share: their life tied to the process that started them, the
// stop signals, the monotonic clock and the number options of their command lines.
#pragma once

#include <csignal>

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
} // namespace PeerProgram
