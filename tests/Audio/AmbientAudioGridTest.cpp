// The ambient grid over the recording layer: its geometry for a mission area, the placing of the
// mission's ambient profiles, the switching of cells as the player walks, and the restart of
// ambient profiles.
#include "AudioTestSupport.h"

#include <climits>

#include "Audio/AmbientAudioEx.h"
#include "Audio/AudioSoundscape.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/LocalObjectPropertyData.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectBase.h"

namespace
{
CLocalObjectDB::Rect gArea;
bool gHaveArea = true;

bool TestArea(CLocalObjectDB::Rect& area)
{
    area = gArea;
    return gHaveArea;
}

CLocalObjectDB& Grid()
{
    return CLocalObjectDB::AudioInstance();
}
} // namespace

class AmbientGridTest : public AudioTest
{
  protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        StartConsole();
        gArea = {0, 0, 100, 44};
        gHaveArea = true;
        SetAudioMissionAreaSource(TestArea);
        InstallAmbientAudioCalls();
    }
    void TearDown() override
    {
        // The emitters go before the profiles they play.
        Grid().Reset();
        CLocalObjectDB::StaticActorInstance().Reset();
        CAmbientAudioExPropertyData::SetAudioCalls({});
        SetAudioMissionAreaSource(nullptr);
        ResetBackgroundMusicName();
        AudioTest::TearDown();
    }
    // An ambient profile of the mission at (x, y) with the range.
    AudioProfile& Ambient(const char* name, const char* mission, RHXf32 x, RHXf32 y, RHXf32 range)
    {
        AudioProfile& profile = AddProfile(name, "wind", AudioKindAmbient, AudioGroupAmbient);
        profile.missionName = gStringTable->Intern(mission);
        profile.position = {x, y, 0.0f};
        profile.maxDistance = range;
        profile.loop = true;
        return profile;
    }
    void WithSounds()
    {
        InitManager();
        Write("Data/Sounds/Ambient/wind.wav", "wind bytes");
        Scan();
        AddSound("wind", "wind.wav", 0, true, true);
    }
    // Walks the player to (x, y) and runs one update in the world.
    void WalkTo(RHXf32 x, RHXf32 y)
    {
        s_position = {x, y, 0.0f};
        s_tick += 40;
        gAudioManager->Update();
    }
    size_t Plays() const { return m_fake->CallsStartingWith("PlaySound(").size(); }
    size_t Stops() const { return m_fake->CallsStartingWith("ChannelStop(").size(); }
};

TEST_F(AmbientGridTest, theGridCoversTheAreaInWholeCells)
{
    struct Case
    {
        CLocalObjectDB::Rect area;
        RHXi32 columns, rows, width, height;
    };
    const Case cases[] = {
        {{0, 0, 100, 44}, 5, 2, 110, 44}, {{-50, 10, 100, 44}, 5, 2, 110, 44}, {{0, 0, 5, 3}, 1, 1, 22, 22},
        {{0, 0, 22, 23}, 1, 2, 22, 44},   {{0, 0, 0, 44}, 0, 0, 0, 0},         {{0, 0, 100, -5}, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        gArea = c.area;
        BuildAmbientGrid("SamplePlain");
        EXPECT_EQ(c.columns, Grid().Columns()) << c.area.width << " x " << c.area.height;
        EXPECT_EQ(c.rows, Grid().Rows()) << c.area.width << " x " << c.area.height;
        EXPECT_EQ(c.width, Grid().GetRect().width);
        EXPECT_EQ(c.height, Grid().GetRect().height);
        EXPECT_EQ(c.columns * c.rows, Grid().CellCount());
        EXPECT_EQ(c.columns ? kAmbientCellSize : 0, Grid().CellSize());
        EXPECT_EQ(-1, Grid().CurrentCell());
    }
}

TEST_F(AmbientGridTest, cellLookupsFollowTheRectangle)
{
    gArea = {-50, 10, 100, 44};
    BuildAmbientGrid("SamplePlain");
    const RHXi32 x = -50, y = 10;
    EXPECT_EQ(1, Grid().CellAt(x + 22, y));
    EXPECT_EQ(0, Grid().CellAt(x + 21, y + 21));
    EXPECT_EQ(5, Grid().CellAt(x, y + 22));
    EXPECT_EQ(9, Grid().CellAt(x + 109, y + 43));
    EXPECT_EQ(-1, Grid().CellAt(x + 110, y));
    EXPECT_EQ(-1, Grid().CellAt(x - 1, y));
    EXPECT_EQ(-1, Grid().CellAt(x, y + 44));
    EXPECT_EQ(-1, Grid().CellAt(INT_MIN, INT_MIN));
    EXPECT_EQ(-1, Grid().CellAt(INT_MAX, INT_MAX));
    EXPECT_TRUE(Grid().CellContains(1, x + 22, y));
    EXPECT_FALSE(Grid().CellContains(0, x + 22, y));
    EXPECT_FALSE(Grid().CellContains(-1, x, y));
    EXPECT_FALSE(Grid().CellContains(10, x, y));
    // Rows wrap: right of the last cell of a row is the first of the next.
    EXPECT_EQ(5, Grid().NeighbourCell(4, 5));
    EXPECT_EQ(-1, Grid().NeighbourCell(9, 5));
    EXPECT_EQ(-1, Grid().NeighbourCell(0, 9));

    // A rectangle at the end of the 32-bit range: the arithmetic does not wrap into the grid.
    gArea = {INT_MAX - 40, 0, 40, 22};
    BuildAmbientGrid("SamplePlain");
    EXPECT_EQ(2, Grid().Columns());
    EXPECT_EQ(1, Grid().CellAt(INT_MAX - 40 + 23, 0));
    EXPECT_EQ(-1, Grid().CellAt(INT_MIN, 0));
    EXPECT_FALSE(Grid().CellContains(0, INT_MIN, 0));
}

TEST_F(AmbientGridTest, anAreaOfTooManyCellsGivesNoGrid)
{
    const CLocalObjectDB::Rect areas[] = {
        {0, 0, 22000, 22001},
        {0, 0, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, 2000000},
    };
    for (const CLocalObjectDB::Rect& area : areas)
    {
        gArea = {0, 0, 100, 44};
        BuildAmbientGrid("SamplePlain");
        ASSERT_EQ(10, Grid().CellCount());
        ConsoleCapture console;
        gArea = area;
        BuildAmbientGrid("SamplePlain");
        EXPECT_EQ(0, Grid().CellCount()) << area.width << " x " << area.height;
        EXPECT_EQ(-1, Grid().CellAt(0, 0));
        EXPECT_TRUE(console.Contains("too many cells")) << area.width << " x " << area.height;
    }
    // No mission area known: no grid either, and the mission is still kept.
    gHaveArea = false;
    BuildAmbientGrid("OtherPlain");
    EXPECT_EQ(0, Grid().CellCount());
    EXPECT_STREQ("OtherPlain", AudioCurrentMission());
}

TEST_F(AmbientGridTest, theMissionsAmbientProfilesArePlacedInTheCellsTheyTouch)
{
    gArea = {0, 0, 110, 110};
    // The centre (55, 55) with range 30: the box 25..85 touches columns and rows 1 to 3.
    Ambient("Centre", "SamplePlain", 55.0f, 55.0f, 30.0f);
    Ambient("CaseOnly", "sampleplain", 11.0f, 11.0f, 5.0f);
    Ambient("Outside", "SamplePlain", 100.0f, 100.0f, 20.0f);
    Ambient("Elsewhere", "OtherPlain", 55.0f, 55.0f, 5.0f);
    AudioProfile& music = AddProfile("SamplePlain", "wind", AudioKindBackground, AudioGroupBackground);
    music.missionName = gStringTable->Intern("SamplePlain");
    BuildAmbientGrid("SAMPLEPLAIN");
    EXPECT_STREQ("SamplePlain", AudioCurrentMission());
    for (RHXi32 cell = 0; cell < Grid().CellCount(); ++cell)
    {
        const RHXi32 column = cell % 5, row = cell / 5;
        std::vector<std::string> names;
        for (RHXu32 i = 0; i < Grid().Cell(cell)->EntryCount(); ++i)
            names.push_back(static_cast<CAmbientAudioExPropertyData*>(Grid().Cell(cell)->Entry(i))->ProfileName());
        std::vector<std::string> expected;
        if (cell == 0)
            expected.push_back("CaseOnly");
        if (column >= 1 && column <= 3 && row >= 1 && row <= 3)
            expected.push_back("Centre");
        EXPECT_EQ(expected, names) << "cell " << cell;
    }
    // Building again for the same mission replaces the entries rather than adding to them.
    BuildAmbientGrid("SamplePlain");
    EXPECT_EQ(1u, Grid().Cell(6)->EntryCount());
}

TEST_F(AmbientGridTest, walkingAcrossSharedCellsKeepsOneChannelPlaying)
{
    WithSounds();
    gArea = {0, 0, 110, 110};
    AudioProfile& centre = Ambient("Centre", "SamplePlain", 55.0f, 55.0f, 30.0f);
    Con::setVariable("$CurrentMissionName", "SamplePlain");
    gAudioManager->Update(); // the login screen
    s_inWorld = true;
    WalkTo(-5.0f, -5.0f); // outside the grid: built, nothing on
    EXPECT_EQ(25, Grid().CellCount());
    EXPECT_EQ(-1, Grid().CurrentCell());
    EXPECT_EQ(0u, Plays());

    WalkTo(30.0f, 30.0f); // cell 6 holds the centre's entry
    EXPECT_EQ(6, Grid().CurrentCell());
    ASSERT_EQ(1u, Plays());
    const SoundLayer::ChannelHandle channel = centre.channel;
    ASSERT_NE(0u, channel);
    auto* entry = Grid().Cell(6)->Entry(0);
    auto* emitter = dynamic_cast<CAmbientAudioEx*>(entry->GetObject());
    ASSERT_NE(nullptr, emitter);
    EXPECT_EQ(&centre, emitter->m_profile);
    // Registered (it has an id) but never in the scene or the object database.
    EXPECT_NE(0, emitter->GetId());
    EXPECT_EQ(nullptr, emitter->GetSceneGraph());
    EXPECT_EQ(nullptr, emitter->GetContainer());

    WalkTo(50.0f, 30.0f); // cell 7, the same emitter
    WalkTo(50.0f, 50.0f); // cell 12
    EXPECT_EQ(12, Grid().CurrentCell());
    EXPECT_EQ(1u, Plays());
    EXPECT_EQ(0u, Stops());
    EXPECT_EQ(1u, m_fake->channels.count(channel));
    EXPECT_EQ(emitter, Grid().Cell(12)->Entry(0)->GetObject());
    EXPECT_EQ(nullptr, entry->GetObject());
    EXPECT_EQ(1, Grid().Cell(12)->Entry(0)->HolderCount());
    EXPECT_FALSE(Grid().Cell(6)->IsActive());
    EXPECT_TRUE(Grid().Cell(12)->IsActive());

    WalkTo(100.0f, 100.0f); // cell 24: none of the centre's cells
    EXPECT_EQ(24, Grid().CurrentCell());
    EXPECT_EQ(1u, Stops());
    EXPECT_EQ(0u, m_fake->channels.count(channel));
    EXPECT_EQ(nullptr, Grid().Cell(12)->Entry(0)->GetObject());
    EXPECT_EQ(0u, centre.channel);
}

TEST_F(AmbientGridTest, leavingTheGridSwitchesTheCellOffUntilThePlayerComesBack)
{
    WithSounds();
    gArea = {0, 0, 110, 110};
    AudioProfile& centre = Ambient("Centre", "SamplePlain", 55.0f, 55.0f, 30.0f);
    Con::setVariable("$CurrentMissionName", "SamplePlain");
    gAudioManager->Update(); // the login screen
    s_inWorld = true;
    WalkTo(60.0f, 60.0f);
    ASSERT_EQ(12, Grid().CurrentCell());
    ASSERT_EQ(1u, Plays());

    // Outside: the cell goes off and stays current, again and again without effect.
    WalkTo(-30.0f, 60.0f);
    WalkTo(-40.0f, 60.0f);
    EXPECT_EQ(12, Grid().CurrentCell());
    EXPECT_FALSE(Grid().Cell(12)->IsActive());
    EXPECT_EQ(0u, centre.channel);
    EXPECT_EQ(1u, Stops());

    // Back into the very cell that was left: on again.
    WalkTo(61.0f, 61.0f);
    EXPECT_EQ(12, Grid().CurrentCell());
    EXPECT_TRUE(Grid().Cell(12)->IsActive());
    EXPECT_EQ(2u, Plays());
    EXPECT_NE(0u, centre.channel);

    // Out again and back into another cell: that one comes on.
    WalkTo(200.0f, 60.0f);
    WalkTo(30.0f, 30.0f);
    EXPECT_EQ(6, Grid().CurrentCell());
    EXPECT_TRUE(Grid().Cell(6)->IsActive());
    EXPECT_FALSE(Grid().Cell(12)->IsActive());
    EXPECT_EQ(3u, Plays());
}

TEST_F(AmbientGridTest, restartPlaysTheAmbientProfilesThatStoppedEveryEightSeconds)
{
    WithSounds();
    AudioProfile& centre = Ambient("Centre", "SamplePlain", 55.0f, 55.0f, 30.0f);
    AudioProfile& other = Ambient("Elsewhere", "OtherPlain", 55.0f, 55.0f, 30.0f);
    BuildAmbientGrid("SamplePlain");
    // Far beyond the last run (whatever earlier tests did): the first call plays.
    AdvanceEventClockBy(20000);
    RestartAmbientProfiles();
    ASSERT_EQ(1u, Plays());
    EXPECT_NE(0u, centre.channel);
    EXPECT_EQ(0u, other.channel);
    // A playing profile is left alone; a finished one waits for the interval.
    AdvanceEventClockBy(9000);
    RestartAmbientProfiles();
    EXPECT_EQ(1u, Plays());
    m_fake->Finish(centre.channel);
    AdvanceEventClockBy(8000);
    RestartAmbientProfiles();
    EXPECT_EQ(1u, Plays());
    AdvanceEventClockBy(1);
    RestartAmbientProfiles();
    EXPECT_EQ(2u, Plays());
    EXPECT_NE(0u, centre.channel);
}
