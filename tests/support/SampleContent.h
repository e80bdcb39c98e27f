// A copy of the bundled sample content for a client to start in, and its server list pointed at
// a stand-in account server.
#pragma once

#include <string>

#include "Common/Types.h"

class TempDir;

// Copies content/ into the folder as "content", without the saved settings (what a new user's
// client finds); the copy's path.
std::string CopySampleContent(const TempDir& dir);
// Names the stand-in account server's port in the copy's server list.
void ListAccountServer(const std::string& content, RHXu16 port);
