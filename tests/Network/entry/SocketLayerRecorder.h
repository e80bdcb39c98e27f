// A recording double of the socket layer: every call is logged by name and nothing touches a socket.
#pragma once

#include <string>
#include <vector>

namespace SocketLayerRecorder
{
// The names of the socket-layer calls made so far, in order.
std::vector<std::string>& Calls();
} // namespace SocketLayerRecorder
