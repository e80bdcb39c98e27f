// The shared fixture of the interior query tests: two box rooms joined by a door portal, built by
// the interior description compiler, plus the outside.
#pragma once

#include <memory>

#include "Graphics/Indoor/IndoorManager.h"

namespace InteriorTest
{
// Room A (zone 1) spans (0, 0, 0) to (4, 4, 3), room B (zone 2) spans (4, 0, 0) to (8, 4, 3);
// the door in their shared wall x = 4 spans y 1.5 to 2.5 and z 0 to 2 (portal 0), and a front
// door in A's wall y = 0 spans x 1 to 2 and z 0 to 2 (portal 1, to the outside). A solid block (hull 0)
// stands in room B from (5, 1, 0) to (6, 2, 2), another (hull 1) in room A from (1, 2.5, 0) to
// (2, 3.5, 3).
std::unique_ptr<Interior> BuildTwoRoomBuilding();
} // namespace InteriorTest
