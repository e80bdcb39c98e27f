// The two-room building of the interior query tests.
#include "TwoRoomBuilding.h"

#include <gtest/gtest.h>

#include "InteriorDescription.h"

namespace InteriorTest
{
std::unique_ptr<Interior> BuildTwoRoomBuilding()
{
    const char* text = "material wall\n"
                       "material floor\n"
                       "room a 0 0 0 4 4 3\n"
                       "room b 4 0 0 8 4 3\n"
                       "door a +x 1.5 0 2.5 2\n"
                       "door a -y 1 0 2 2\n"
                       "solid b 5 1 0 6 2 2\n"
                       "solid a 1 2.5 0 2 3.5 3\n";
    CInteriorContent content;
    std::string error;
    EXPECT_TRUE(CInteriorDescription::Parse(text, content, error)) << error;
    auto level = std::make_unique<Interior>();
    EXPECT_TRUE(CInteriorDescription::Build(content, *level, error)) << error;
    level->markSubtreeZones(0);
    level->buildSurfaceZones();
    return level;
}
} // namespace InteriorTest
