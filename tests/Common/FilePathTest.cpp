// Paths from data and scripts resolve against the real entries without regard to case.
#include <gtest/gtest.h>

#include "Common/FilePath.h"
#include "TempDir.h"

TEST(ResolveFilePath, findsEntriesWhateverTheCaseAndSlashes)
{
    TempDir dir;
    dir.WriteFile("Config/ServerList.ini", "x");
    EXPECT_EQ(ResolveFilePath(dir.Path("config\\serverlist.INI")), dir.Path("Config/ServerList.ini"));
    EXPECT_EQ(ResolveFilePath(dir.Path("Config/ServerList.ini")), dir.Path("Config/ServerList.ini"));
    EXPECT_EQ(ResolveFilePath(dir.Path("CONFIG/")), dir.Path("Config"));
    // Nothing matches: the slash-converted path comes back unchanged.
    EXPECT_EQ(ResolveFilePath(dir.Path("config\\Missing.ini")), dir.Path("config/Missing.ini"));
}

TEST(ResolveFilePath, relativePathsAndStaleMatches)
{
    TempDir dir;
    ScopedWorkingDir here(dir.Path());
    dir.WriteFile("Data/Table.dat", "x");
    EXPECT_EQ(ResolveFilePath("data\\table.dat"), "Data/Table.dat");
    // The folder is renamed behind our back: the remembered match goes stale and is looked up again.
    std::rename("Data", "DATA");
    EXPECT_EQ(ResolveFilePath("data\\table.dat"), "DATA/Table.dat");
}

TEST(ResolveFilePathForWrite, keepsTheGivenCaseForWhatDoesNotExist)
{
    TempDir dir;
    dir.WriteFile("Config/Game.cfg", "x");
    EXPECT_EQ(ResolveFilePathForWrite(dir.Path("config/NewFile.cfg")), dir.Path("Config/NewFile.cfg"));
    EXPECT_EQ(ResolveFilePathForWrite(dir.Path("config/game.CFG")), dir.Path("Config/Game.cfg"));
    EXPECT_EQ(ResolveFilePathForWrite(dir.Path("Log\\20261227\\a.log")), dir.Path("Log/20261227/a.log"));
}

TEST(FilePath, onlyRelativePathsInsideTheRootsAreResourcePaths)
{
    const struct
    {
        const char* path;
        bool inside;
    } kPaths[] = {
        {"", true},
        {"Data/Sky/SamplePlain.tjw", true},
        {"Data/a..b/x.png", true},
        {"..", false},
        {"Data/../../etc/passwd", false},
        {"/etc/passwd", false},
        {"Data\\Sky\\x.png", false},
        {"C:/x.png", false},
        {"Data/..", false},
    };
    for (const auto& row : kPaths)
        EXPECT_EQ(IsRelativeResourcePath(row.path), row.inside) << row.path;
    EXPECT_TRUE(IsRelativeResourcePath(nullptr));
}
