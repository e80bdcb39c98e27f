// The file-table key of a path and the canonical form of write paths.
#include <gtest/gtest.h>

#include <string>

#include "Common/StringUtil.h"
#include "Platform/ResPackFormat.h"
#include "Platform/ResourceManagerPath.h"

namespace
{
std::string Normalized(std::string text)
{
    NormalizeResourcePath(text.data());
    return std::string(text.c_str());
}
} // namespace

TEST(NormalizeResourcePath, turnsSlashesLowersAsciiAndDropsALeadingDotFolder)
{
    EXPECT_EQ(Normalized("Client/ui/A.PNG"), "client\\ui\\a.png");
    EXPECT_EQ(Normalized(".\\Client/ui/a.png"), "client\\ui\\a.png");
    EXPECT_EQ(Normalized("./x"), "x");
    // Only texts longer than two characters lose the ".\".
    EXPECT_EQ(Normalized("./"), ".\\");
    // GBK bytes (with their high bit set) are left alone; only A-Z fold.
    EXPECT_EQ(Normalized("Data/\xB5\xC7Z.dat"), "data\\\xB5\xC7z.dat");
}

TEST(MakeResourceKey, namesOnePathWhateverTheSlashesCaseAndSplit)
{
    const ResourceKey expected{HashString("client\\ui\\a.png"), HashString31("client\\ui\\a.png")};
    EXPECT_EQ(MakeResourceKey("Client/ui/a.png"), expected);
    EXPECT_EQ(MakeResourceKey("client\\ui\\A.PNG"), expected);
    EXPECT_EQ(MakeResourceKey(".\\Client/ui/a.png"), expected);
    EXPECT_EQ(MakeResourceKey("Client/ui", "a.png"), expected);
    EXPECT_EQ(MakeResourceKey("CLIENT\\UI", "A.png"), expected);
    EXPECT_FALSE(MakeResourceKey("Client/ui/b.png") == expected);
    // "./" alone keeps its prefix; bytes above 127 (GBK names) hash as the signed bytes they are.
    EXPECT_EQ(MakeResourceKey("./"), (ResourceKey{HashString(".\\"), HashString31(".\\")}));
    EXPECT_EQ(MakeResourceKey("\xB5\xD8/A"), (ResourceKey{HashString("\xB5\xD8\\a"), HashString31("\xB5\xD8\\a")}));
    // A path longer than the stack buffer is keyed the same way.
    const std::string longDir(700, 'D');
    const std::string longKey = std::string(700, 'd') + "\\f.txt";
    EXPECT_EQ(MakeResourceKey((longDir + "/F.txt").c_str()),
              (ResourceKey{HashString(longKey.c_str()), HashString31(longKey.c_str())}));
    EXPECT_EQ(MakeResourceKey(longDir.c_str(), "f.TXT"), MakeResourceKey((longDir + "\\F.txt").c_str()));
}

TEST(ResourceKey, ordersByTheFirstHashThenTheSecondAsUnsigned)
{
    EXPECT_TRUE((ResourceKey{1, 0xFFFFFFFFu} < ResourceKey{2, 0}));
    EXPECT_TRUE((ResourceKey{0x7FFFFFFFu, 0} < ResourceKey{0x80000000u, 0}));
    EXPECT_TRUE((ResourceKey{5, 1} < ResourceKey{5, 0x80000000u}));
    EXPECT_FALSE((ResourceKey{5, 1} < ResourceKey{5, 1}));
}

struct WritePathCase
{
    const char* path;
    const char* canonical; // null: refused
};

class CanonicalizeWritePathTest : public ::testing::TestWithParam<WritePathCase>
{
};

TEST_P(CanonicalizeWritePathTest, acceptsOnlyPathsBelowTheModFolders)
{
    const WritePathCase& c = GetParam();
    std::string out = "left over";
    const bool ok = CanonicalizeWritePath(c.path, out);
    if (c.canonical)
    {
        EXPECT_TRUE(ok) << c.path;
        EXPECT_EQ(out, c.canonical);
    }
    else
    {
        EXPECT_FALSE(ok) << c.path;
        EXPECT_TRUE(out.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CanonicalizeWritePathTest,
    ::testing::Values(WritePathCase{"Config/Game.cfg", "Config/Game.cfg"},
                      WritePathCase{"config\\HotkeyConfig.cfg", "config/HotkeyConfig.cfg"},
                      WritePathCase{"SCREENSHOT/ZEV_2026.jpg", "SCREENSHOT/ZEV_2026.jpg"},
                      WritePathCase{"Log/20261227/a.log", "Log/20261227/a.log"},
                      WritePathCase{"Client/ui/main.cmp", "Client/ui/main.cmp"},
                      WritePathCase{"Data/Scene/_map.ldb", "Data/Scene/_map.ldb"},
                      WritePathCase{"Packs/x.bin", "Packs/x.bin"},
                      WritePathCase{"Config/Game", "Config/Game"}, // no extension needed
                      WritePathCase{"", nullptr}, WritePathCase{"Config", nullptr},
                      WritePathCase{"Config/", nullptr}, WritePathCase{"/Config/a.txt", nullptr},
                      WritePathCase{"\\Config\\a.txt", nullptr}, WritePathCase{"C:/a.txt", nullptr},
                      WritePathCase{"Config/C:a.txt", nullptr}, WritePathCase{"Config//a.txt", nullptr},
                      WritePathCase{"Config/./a.txt", nullptr}, WritePathCase{"./Config/a.txt", nullptr},
                      WritePathCase{"Config/../../etc/passwd", nullptr},
                      WritePathCase{"Config\\..\\Client\\x.spt", nullptr}, WritePathCase{"Config/..", nullptr},
                      WritePathCase{"Other/a.txt", nullptr}, WritePathCase{"Configs/a.txt", nullptr},
                      WritePathCase{"a.txt", nullptr}, WritePathCase{"Config/sub/", nullptr}));

TEST(CanonicalizeWritePath, refusesEmbeddedNulBytes)
{
    std::string out;
    EXPECT_FALSE(CanonicalizeWritePath(std::string_view("Config/a.txt\0.png", 17), out));
    EXPECT_TRUE(CanonicalizeWritePath(std::string_view("Config/a.txt", 12), out));
}
