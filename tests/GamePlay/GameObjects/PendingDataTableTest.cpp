// A data table whose owner is not built yet: its file is opened through the resource manager and
// not read, a missing one is reported, and nothing is loaded.
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/PendingDataTable.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{
TEST(PendingDataTable, aPresentFileIsSaidNotReadAndAMissingOneIsReported)
{
    TempDir dir;
    dir.WriteFile("Data/spell.dat", "records");
    ScopedResourceEnvironment env(dir.Path());
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);

    ConsoleCapture console;
    EXPECT_FALSE(LoadPendingDataTable("SpellRepository", "data/SPELL.dat"));
    EXPECT_TRUE(console.Contains("SpellRepository: the records of data/SPELL.dat are not read yet; the table stays empty."));
    console.Clear();
    EXPECT_FALSE(LoadPendingDataTable("StatusRepository", "Data/Status.dat"));
    EXPECT_TRUE(console.Contains("StatusRepository: cannot open Data/Status.dat."));
    console.Clear();
    EXPECT_FALSE(LoadPendingDataTable("StatusRepository", nullptr));
    EXPECT_TRUE(console.Contains("StatusRepository: cannot open (none)."));
}
} // namespace
