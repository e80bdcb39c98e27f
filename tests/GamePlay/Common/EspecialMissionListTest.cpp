// The special mission list: one number a line as the decimal conversion reads it, low 16 bits,
// only numbers of 1 and more; junk reported once; an empty file loads, a missing one does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Common/EspecialMissionList.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{
std::vector<RHXi16> Missions(const EspecialMissionList& list)
{
    std::vector<RHXi16> missions;
    for (RHXi32 i = 0; i < list.GetCount(); ++i)
        missions.push_back(list.GetMission(i));
    return missions;
}

class EspecialMissionListTest : public ::testing::Test
{
  protected:
    void Use(const std::string& bytes)
    {
        m_dir.WriteFile("Data/EspecialMission.dat", bytes);
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
    }
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};
} // namespace

TEST_F(EspecialMissionListTest, eachLineGivesItsNumberAndJunkIsSkippedAndReportedOnce)
{
    Use("1001\r\n  2002 trailing text\n\nnot a number\n-3005\n0\n70000\n+1500\n1001\nmore junk\n4999");
    EspecialMissionList list;
    ConsoleCapture console;
    ASSERT_TRUE(list.Load("Data/EspecialMission.dat"));
    EXPECT_EQ(Missions(list), (std::vector<RHXi16>{1001, 2002, 4464, 1500, 1001, 4999}));
    const std::string report =
        "EspecialMissionList: Data/EspecialMission.dat has lines that are not a mission number; they are skipped.";
    EXPECT_EQ(std::count_if(console.Lines().begin(), console.Lines().end(),
                            [&](const std::string& line) { return line.find(report) != std::string::npos; }),
              1);

    struct Case
    {
        RHXi32 mission;
        bool listed;
    };
    const Case cases[] = {{1001, true}, {4999, true}, {4464, true}, {70000, true}, {1002, false}, {0, false},
                          {-3005, false}, {1500, true}};
    for (const Case& c : cases)
        EXPECT_EQ(list.Contains(c.mission), c.listed) << c.mission;
}

TEST_F(EspecialMissionListTest, anEmptyFileLoadsEmptyAndAMissingOneDoesNotLoad)
{
    Use("");
    EspecialMissionList list;
    EXPECT_TRUE(list.Load("Data/EspecialMission.dat"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Load("Data/NoSuchFile.dat"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Contains(1001)) << "every mission is unlimited";
    EXPECT_FALSE(list.Load(nullptr));
}

TEST(EspecialMissionSample, theSampleListNamesTheTimedQuest)
{
    ScopedResourceEnvironment env(std::string(ZEV_SOURCE_DIR) + "/content");
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    EspecialMissionList list;
    ASSERT_TRUE(list.Load("Data/EspecialMission.dat"));
    EXPECT_TRUE(list.Contains(1001));
}
