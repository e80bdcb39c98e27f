// Ports on the loopback address for tests that listen or send there.
#pragma once

#include <sys/socket.h>

#include <cstdint>

// A loopback port that nothing uses at the moment, for a socket of the given type (SOCK_STREAM or
// SOCK_DGRAM). Another program could take it before the test does; loopback tests accept that.
std::uint16_t FreeLoopbackPort(int type = SOCK_STREAM);
