// The sample map's mission: its mission area, its spawn circle and the crate that goes round its
// path once the mission has run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/DynamicObject.h"
#include "GamePlay/GameObjects/MissionArea.h"
#include "GamePlay/GameObjects/Path.h"
#include "GamePlay/GameObjects/PathManager.h"
#include "GamePlay/GameObjects/WorldServices.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
class SampleMissionTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        InitPathManager();
    }
    void TearDown() override
    {
        ShutdownPathManager();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
        CMissionArea::CurrentArea.Set(768, 768, 512, 512);
    }
};

TEST_F(SampleMissionTest, samplePlainHasItsAreaItsSpawnCircleAndACrateGoingRoundItsPath)
{
    std::ifstream file(std::string(ZEV_SOURCE_DIR) + "/content/Data/Missions/SamplePlain.mis");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    {
        // Without the content's files the sky, terrain and object list report what they miss.
        ConsoleCapture quiet(0);
        Con::evaluate(text.str().c_str());
    }
    EXPECT_STREQ(Con::evaluate("return MissionArea.getArea();"), "-512 -512 1024 1024");
    EXPECT_EQ(CMissionArea::CurrentArea.extent.x, 1024);
    const std::string spawn = Con::evaluate("return PickPlayerSpawnPosition(MissionArea.getId());");
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(spawn.c_str(), "%f %f %f", &x, &y, &z), 3) << spawn;
    EXPECT_LE(std::abs(x - 4.0f), 6.0f);
    EXPECT_LE(std::abs(y - 5.0f), 6.0f);
    EXPECT_EQ(z, 2.0f);

    auto* path = dynamic_cast<CPath*>(LookupObject("CratePath"));
    auto* crate = dynamic_cast<CDynamicObject*>(LookupObject("MovingCrate"));
    ASSERT_NE(path, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(path->GetPathIndex(), 0);
    EXPECT_EQ(GetMissionPathManager()->GetPointCount(0), 4u);
    EXPECT_EQ(GetMissionPathManager()->GetTotalTime(0), 12000u);
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Following);
    // The first tick finds the path; 46 ticks (1472 ms) later the crate is about half way along
    // the first side, from (-10, 10) to (-2, 10).
    for (int tick = 0; tick < 1 + 46; ++tick)
        crate->ProcessTick(nullptr);
    EXPECT_NEAR(crate->GetWorldPosition().x, -10.0f + 8.0f * (1472.0f / 3000.0f), 1e-3f);
    EXPECT_NEAR(crate->GetWorldPosition().y, 10.0f, 1e-3f);
    // A whole lap brings it back to where it was.
    const CPoint3F before = crate->GetWorldPosition();
    for (int tick = 0; tick < 12000 / 32; ++tick)
        crate->ProcessTick(nullptr);
    EXPECT_NEAR(crate->GetWorldPosition().x, before.x, 1e-3f);
    EXPECT_NEAR(crate->GetWorldPosition().y, before.y, 1e-3f);
}
} // namespace
