// The area table and the area actions: a two-record file worked byte by byte from the record
// layout, a wrong magic, a cut file and a duplicate name; the action lists; the area switch's
// order against a recording host (leave actions, the area change, the enter actions), the help
// buttons, the music, the tips' colours, the area scripts and the chat channel; unknown and empty
// current areas; the area trigger's datablock found by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/GameObjects/AreaTriggerTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "WorldObjectTestSupport.h"

namespace
{
// The fields of one record as the file lays them out.
struct RecordFields
{
    std::string name, mapName;
    float position[3] = {0, 0, 0};
    RHXu32 actionBits = 0;
    std::string displayName, musicName, enterTip, leaveTip, enterNotice;
    RHXu32 areaFlags = 0;
    std::string enterScript, leaveScript;
    RHXu32 chatAreaId = 0;
};

void PutText(std::vector<RHXu8>& out, std::size_t at, const std::string& text)
{
    std::memcpy(out.data() + at, text.data(), text.size());
}

void PutU32(std::vector<RHXu8>& out, std::size_t at, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<RHXu8>(value >> (8 * i));
}

std::vector<RHXu8> RecordBytes(const RecordFields& f)
{
    std::vector<RHXu8> r(1752, 0);
    PutText(r, 0, f.name);
    PutText(r, 24, f.mapName);
    for (int i = 0; i < 3; ++i)
    {
        RHXu32 bits;
        std::memcpy(&bits, &f.position[i], 4);
        PutU32(r, 44 + 4 * i, bits);
    }
    PutU32(r, 56, f.actionBits);
    PutText(r, 60, f.displayName);
    PutText(r, 92, f.musicName);
    PutText(r, 109, f.enterTip);
    PutText(r, 237, f.leaveTip);
    PutText(r, 365, f.enterNotice);
    PutU32(r, 496, f.areaFlags);
    // Bytes the client does not read, filled so that a reader taking them would show.
    std::memset(r.data() + 500, 'x', 222);
    PutText(r, 722, f.enterScript);
    PutText(r, 978, f.leaveScript);
    std::memset(r.data() + 1234, 'y', 514);
    PutU32(r, 1748, f.chatAreaId);
    return r;
}

std::vector<RHXu8> FileBytes(const std::vector<RecordFields>& records, const char* magic = "TD01")
{
    std::vector<RHXu8> file(8, 0);
    std::memcpy(file.data(), magic, 4);
    PutU32(file, 4, static_cast<RHXu32>(records.size()));
    for (const RecordFields& f : records)
    {
        const std::vector<RHXu8> r = RecordBytes(f);
        file.insert(file.end(), r.begin(), r.end());
    }
    for (const RecordFields& f : records)
    {
        std::vector<RHXu8> name(17, 0);
        PutText(name, 0, f.name.substr(0, 17));
        file.insert(file.end(), name.begin(), name.end());
    }
    return file;
}

bool ReadFile(std::vector<RHXu8> bytes)
{
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    return AreaTriggerTable::Read(stream);
}

// Every outside call of the actions, with the player's area at the time of the call.
class RecordingAreaHost : public IAreaActionHost
{
  public:
    void SetMapName(const char* title) override { Log("map:" + std::string(title)); }
    void SwitchBackgroundMusic(const char* name) override { Log("music:" + std::string(name)); }
    const char* CurrentMissionMusic() override { return "MAPSamplePlain"; }
    void PostUpperScreenMessage(const char* text, RHXi32 colour, RHXi32 mode) override
    {
        Log("upper:" + std::to_string(colour) + ":" + std::to_string(mode) + ":" + text);
    }
    void PostMiddleScreenMessage(const char* text, RHXi32 colour, RHXi32 mode) override
    {
        Log("middle:" + std::to_string(colour) + ":" + std::to_string(mode) + ":" + text);
    }
    void SetMapChannel(RHXi32 channel) override { Log("chat:" + std::to_string(channel)); }
    void EvaluateScript(const char* text) override { Log("script:" + std::string(text)); }
    void ShowHelpButton(RHXi32 id, const char* text) override { Log("help:" + std::to_string(id) + ":" + text); }
    void Log(const std::string& call)
    {
        calls.push_back(call + (player ? std::string(" @") + player->GetCurrentArea() : ""));
    }
    std::vector<std::string> calls;
    const Player* player = nullptr;
};

class AreaTriggerTest : public WorldObjectTest
{
  protected:
    void SetUp() override
    {
        WorldObjectTest::SetUp();
        AreaTriggerTable::Clear();
        SetAreaActionHost(&m_host);
        SetPlayerGameplayHost(&m_playerHost);
    }
    void TearDown() override
    {
        SetPlayerGameplayHost(nullptr);
        SetAreaActionHost(nullptr);
        AreaTriggerTable::Clear();
        WorldObjectTest::TearDown();
    }
    // Two areas of the sample plain: A with every client action, B with a mini-map name and music.
    static std::vector<RecordFields> TwoAreas()
    {
        RecordFields a;
        a.name = "MAP_A";
        a.mapName = "MAPSamplePlain";
        a.position[0] = 10;
        a.position[1] = 20;
        a.position[2] = 30;
        a.actionBits = 0x020 | 0x040 | 0x080 | 0x200 | 0x800;
        a.displayName = "草原";
        a.musicName = "MUSIC_A";
        a.enterTip = "进入草原";
        a.leaveTip = "Leaving A";
        a.enterNotice = "Notice A";
        a.areaFlags = 0x14;
        a.enterScript = "echo(%player);";
        a.leaveScript = "";
        a.chatAreaId = 7;
        RecordFields b;
        b.name = "MAP_B";
        b.mapName = "Illegal map name.";
        b.actionBits = 0x020 | 0x040 | 0x080;
        b.displayName = "Pond";
        b.musicName = "MUSIC_B";
        b.enterTip = "Pond side";
        b.areaFlags = 0x0;
        return {a, b};
    }
    RecordingAreaHost m_host;
    CGameplayPlayerHost m_playerHost;
};
} // namespace

TEST_F(AreaTriggerTest, aTwoRecordFileLoadsEveryFieldFromItsOffset)
{
    ASSERT_TRUE(ReadFile(FileBytes(TwoAreas())));
    ASSERT_EQ(AreaTriggerTable::Count(), 2u);
    EXPECT_EQ(AreaTriggerTable::Names(), (std::vector<std::string>{"MAP_A", "MAP_B"}));
    const CTriggerObjectDataForArea* a = AreaTriggerTable::Find("MAP_A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AreaTriggerTable::Find("map_a"), nullptr) << "names are case-sensitive";
    const AreaTriggerRecord& r = a->Record();
    EXPECT_STREQ(a->GetName(), "MAP_A");
    EXPECT_STREQ(r.mapName, "MAPSamplePlain");
    EXPECT_EQ(r.position.y, 20.0f);
    EXPECT_EQ(r.actionBits, 0xAE0u);
    EXPECT_STREQ(r.displayName, "草原");
    EXPECT_STREQ(r.musicName, "MUSIC_A");
    EXPECT_STREQ(r.enterTip, "进入草原");
    EXPECT_STREQ(r.leaveTip, "Leaving A");
    EXPECT_STREQ(r.enterNotice, "Notice A");
    EXPECT_EQ(r.areaFlags, 0x14u);
    EXPECT_STREQ(r.enterScript, "echo(%player);");
    EXPECT_STREQ(r.leaveScript, "");
    EXPECT_EQ(r.chatAreaId, 7u);
    EXPECT_EQ(a->m_tickPeriodMs, 100u);

    // The player's area lookup answers from the table.
    PlayerAreaRecord found;
    ASSERT_TRUE(m_playerHost.FindArea("MAP_A", found));
    EXPECT_STREQ(found.mapName, "MAPSamplePlain");
    EXPECT_EQ(found.position.z, 30.0f);
    EXPECT_EQ(found.areaFlags, 0x14u);
    EXPECT_FALSE(m_playerHost.FindArea("MAP_C", found));
}

TEST_F(AreaTriggerTest, badFilesLoadWhatTheyHoldWhole)
{
    EXPECT_FALSE(ReadFile(FileBytes(TwoAreas(), "TD02")));
    EXPECT_EQ(AreaTriggerTable::Count(), 0u);
    EXPECT_TRUE(ReadFile(FileBytes({})));
    EXPECT_EQ(AreaTriggerTable::Count(), 0u);

    // Cut inside the second record: the first is kept.
    std::vector<RHXu8> cut = FileBytes(TwoAreas());
    cut.resize(8 + 1752 + 1000);
    {
        ConsoleCapture console;
        EXPECT_TRUE(ReadFile(cut));
        EXPECT_TRUE(console.Contains("the file ends after 1 of 2 records"));
    }
    EXPECT_EQ(AreaTriggerTable::Count(), 1u);
    EXPECT_NE(AreaTriggerTable::Find("MAP_A"), nullptr);
    AreaTriggerTable::Clear();

    // A name filling its field without a terminator stays within the field; the later of two
    // records of one name is dropped.
    std::vector<RecordFields> records = TwoAreas();
    records[1].name = "MAP_A";
    records[1].musicName = "MUSIC_LATER_NAME_";
    records[0].displayName = std::string(32, 'D');
    EXPECT_TRUE(ReadFile(FileBytes(records)));
    EXPECT_EQ(AreaTriggerTable::Count(), 1u);
    EXPECT_STREQ(AreaTriggerTable::Find("MAP_A")->Record().musicName, "MUSIC_A");
    EXPECT_EQ(std::string(AreaTriggerTable::Find("MAP_A")->Record().displayName), std::string(32, 'D'));
}

TEST_F(AreaTriggerTest, theActionListFollowsTheKindOrderWhateverTheBits)
{
    std::vector<RecordFields> records = TwoAreas();
    records[0].actionBits = 0x0FFF;
    records[1].actionBits = 0x001 | 0x004 | 0x008 | 0x400;
    ASSERT_TRUE(ReadFile(FileBytes(records)));
    std::vector<std::string> kinds;
    for (const auto& action : AreaTriggerTable::Find("MAP_A")->Actions())
        kinds.push_back(action->KindName());
    EXPECT_EQ(kinds, (std::vector<std::string>{"CTriggerForAreaActionMiniMap", "CTriggerForAreaActionBkMusic",
                                               "CTriggerForAreaActionWorldmap", "CTriggerForAreaActionAreatip",
                                               "CTriggerForAreaActionSyshelp", "CTriggerForAreaActionExecSptC",
                                               "CTriggerForAreaActionChat", "CTriggerForAreaActionAllowPk"}));
    EXPECT_TRUE(AreaTriggerTable::Find("MAP_B")->Actions().empty());
}

TEST_F(AreaTriggerTest, walkingFromOneAreaIntoAnotherRunsTheLeaveActionsThenTheChangeThenTheEnterActions)
{
    ASSERT_TRUE(ReadFile(FileBytes(TwoAreas())));
    Player player;
    m_host.player = &player;
    player.SetCurrentArea("MAP_A");
    EXPECT_STREQ(player.GetAreaMapName(), "MAPSamplePlain");

    CTriggerObjectDataForArea* b = AreaTriggerTable::Find("MAP_B");
    b->OnEnterTriggerPhysicalSpace(&player);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{
                                "map:Unknown Area @MAP_A", "music:MAPSamplePlain @MAP_A",
                                "upper:1:0:Leaving A @MAP_A", "chat:0 @MAP_A", "map:Pond @MAP_B",
                                "music:MUSIC_B @MAP_B", "upper:0:0:Pond side @MAP_B"}));
    EXPECT_STREQ(player.GetCurrentArea(), "MAP_B");
    EXPECT_STREQ(player.GetAreaMapName(), "MAPSamplePlain") << "an illegal map name keeps the old one";

    // The same area again does nothing; walking back runs A's enter actions.
    m_host.calls.clear();
    b->OnEnterTriggerPhysicalSpace(&player);
    EXPECT_TRUE(m_host.calls.empty());
    AreaTriggerTable::Find("MAP_A")->OnEnterTriggerPhysicalSpace(&player);
    const std::string id = std::to_string(player.GetId());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{
                                "map:Unknown Area @MAP_B", "music:MAPSamplePlain @MAP_B", "map:草原 @MAP_A",
                                "music:MUSIC_A @MAP_A", "upper:1:0:进入草原 @MAP_A", "middle:1:0:Notice A @MAP_A",
                                "script:echo(" + id + ");; @MAP_A", "chat:7 @MAP_A"}));
    EXPECT_EQ(player.m_areaFlags, 0x14u);
}

TEST_F(AreaTriggerTest, anUnknownCurrentAreaStillSwitchesWhileAnEmptyOneDoesNot)
{
    ASSERT_TRUE(ReadFile(FileBytes(TwoAreas())));
    CTriggerObjectDataForArea* b = AreaTriggerTable::Find("MAP_B");
    Player player;
    ConsoleCapture console;
    b->OnEnterTriggerPhysicalSpace(&player);
    EXPECT_TRUE(console.Contains("CTriggerObjectDataForArea object is invalid."));
    EXPECT_STREQ(player.GetCurrentArea(), "");
    EXPECT_TRUE(m_host.calls.empty());

    console.Clear();
    player.SetCurrentArea("MAP_GONE");
    b->OnEnterTriggerPhysicalSpace(&player);
    EXPECT_TRUE(console.Contains("CTriggerObjectDataForArea object is invalid."));
    EXPECT_STREQ(player.GetCurrentArea(), "MAP_B");
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"map:Pond", "music:MUSIC_B", "upper:0:0:Pond side"}));

    console.Clear();
    m_host.calls.clear();
    {
        CRenderableObject notAPlayer;
        b->OnEnterTriggerPhysicalSpace(&notAPlayer);
        EXPECT_TRUE(console.Contains("client:CTriggerObjectDataForArea::OnEnterTriggerPhysicalSpace: player object is "
                                     "invalid."));
        EXPECT_TRUE(m_host.calls.empty());
    }
}

TEST_F(AreaTriggerTest, helpButtonsShowForTheirAreasAndMissions)
{
    std::vector<RecordFields> records(4);
    const char* names[] = {"MAP_A", "MAP9001_A2", "MAP9005_A1", "MAP9001_A3"};
    for (int i = 0; i < 4; ++i)
        records[i].name = names[i];
    ASSERT_TRUE(ReadFile(FileBytes(records)));
    Player player;
    player.SetCurrentArea("MAP_A");
    AreaTriggerTable::Find("MAP9001_A2")->OnEnterTriggerPhysicalSpace(&player);
    EXPECT_TRUE(m_host.calls.empty()) << "without mission 1501";
    player.SetCurrentArea("MAP_A");
    player.GetMissionStateMap().Insert(1501);
    AreaTriggerTable::Find("MAP9001_A2")->OnEnterTriggerPhysicalSpace(&player);
    AreaTriggerTable::Find("MAP9001_A3")->OnEnterTriggerPhysicalSpace(&player);
    AreaTriggerTable::Find("MAP9005_A1")->OnEnterTriggerPhysicalSpace(&player);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"help:6:common battle", "help:11:team", "help:10:sociality"}));
}

TEST_F(AreaTriggerTest, theTipColourTakesTheYellowBitsFirst)
{
    const std::pair<RHXu32, RHXi32> cases[] = {{0x0, 0}, {0x1, 0}, {0x4, 1}, {0x8, 1}, {0x14, 1},
                                              {0x10, 2}, {0x20, 2}, {0x40, 2}, {0x80, 0}};
    for (const auto& [flags, colour] : cases)
        EXPECT_EQ(AreaTipColour(flags), colour) << flags;
}

TEST_F(AreaTriggerTest, areaScriptsExpandThePlayerLowerCaseOnlyAsciiAndEndWithASemicolon)
{
    EXPECT_EQ(ExpandAreaScript("Echo(%PLAYER, %Player);", 42), "echo(42, 42);;");
    EXPECT_EQ(ExpandAreaScript("echo(\"50% off\");", 7), "echo(\"50% off\");;");
    // A double-byte character whose trail byte is an ASCII capital keeps it.
    EXPECT_EQ(ExpandAreaScript("echo(\"\xB0\x41\xB0\x42 ABC\");", 1), "echo(\"\xB0\x41\xB0\x42 abc\");;");
    // An expansion far beyond the old 280-byte buffer is built whole.
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += "%player";
    EXPECT_EQ(ExpandAreaScript(many.c_str(), 123456789).size(), 60u * 9u + 1u);

    Player player;
    ExecAreaScript("Echo(%player);", &player, nullptr);
    ExecAreaScript("", &player, nullptr);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"script:echo(" + std::to_string(player.GetId()) + ");;"}));
    ConsoleCapture console;
    CRenderableObject other;
    ExecAreaScript("echo(1);", &other, nullptr);
    EXPECT_TRUE(console.Contains("exec script for AreaTrigger: player object is invalid!"));
    EXPECT_EQ(m_host.calls.size(), 1u);
}

TEST_F(AreaTriggerTest, anAreaTriggerGhostFindsItsRecordByTheDeliveredName)
{
    ASSERT_TRUE(ReadFile(FileBytes(TwoAreas())));
    CTriggerObject sender;
    ASSERT_TRUE(sender.OnNewDataBlock(AreaTriggerTable::Find("MAP_B")));
    CTriggerObjectForArea ghost;
    Ghost(ghost);
    Read(ghost, Packed(sender, CTimeCriticalObject::kDataBlockMask));
    EXPECT_STREQ(LastNetError(), "");
    EXPECT_EQ(ghost.GetTriggerData(), AreaTriggerTable::Find("MAP_B"));

    CTriggerObjectDataForArea nowhere;
    AreaTriggerRecord record;
    std::strcpy(record.name, "MAP_NOWHERE");
    nowhere.SetRecord(record);
    CTriggerObject lost;
    ASSERT_TRUE(lost.OnNewDataBlock(&nowhere));
    CTriggerObjectForArea refused;
    Ghost(refused);
    Read(refused, Packed(lost, CTimeCriticalObject::kDataBlockMask));
    EXPECT_STREQ(LastNetError(), "Invalid time-critical object data.");
    EXPECT_EQ(refused.GetTriggerData(), nullptr);
}

TEST_F(AreaTriggerTest, theSampleAreasLoadThroughTheResourceManagerAndServeTheGhostLookup)
{
    ScopedResourceEnvironment env(std::string(ZEV_SOURCE_DIR) + "/content");
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    EXPECT_FALSE(AreaTriggerTable::Load("Data/NoAreaTrigger.dat"));
    ConsoleCapture console;
    ASSERT_TRUE(AreaTriggerTable::Load("Data/AreaTrigger.dat"));
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(AreaTriggerTable::Names(), (std::vector<std::string>{"PlainMeadow", "PlainPond"}));
    const CTriggerObjectDataForArea* pond = AreaTriggerTable::Find("PlainPond");
    ASSERT_NE(pond, nullptr);
    EXPECT_STREQ(pond->Record().musicName, "PondMusic");
    EXPECT_STREQ(pond->Record().enterTip, "The pond lies ahead.");
    EXPECT_EQ(pond->Actions().size(), 3u);
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("PlainPond"), pond);
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("plainpond"), nullptr);
}
