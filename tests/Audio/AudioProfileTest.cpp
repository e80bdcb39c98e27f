// Playing audio profiles over the recording layer: the play modes, volumes, 3-D defaults, shared
// records, the channel limit and the refusals.
#include "AudioTestSupport.h"

#include "UI/Core/UIControlHooks.h"

class PlayTest : public AudioTest
{
  protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        InitManager();
        Write("Data/Sounds/Ui/click.wav", "click bytes");
        Write("Data/Sounds/Dynamic/step.wav", "step bytes");
        Write("Data/Sounds/Backgroud/music.wav", "music bytes");
        Scan();
    }
    size_t Plays() const { return m_fake->CallsStartingWith("PlaySound(").size(); }
};

TEST_F(PlayTest, playModesDecideWhetherAPlayingProfileStartsAgain)
{
    AddSound("click", "click.wav");
    AddSound("music", "music.wav", 1);
    AudioProfile& click = AddProfile("Click", "click");
    AudioProfile& music = AddProfile("Music", "music", AudioKindBackground, AudioGroupBackground);

    // Mode 1 overlaps: the old channel plays on, the profile follows the new one.
    ASSERT_EQ(0, click.Play(AudioPlayOverlap));
    const SoundLayer::ChannelHandle first = click.channel;
    ASSERT_EQ(0, click.Play(AudioPlayOverlap));
    EXPECT_NE(first, click.channel);
    EXPECT_EQ(2u, m_fake->channels.size());
    // Mode 2 refuses while the channel plays, without a warning.
    ConsoleCapture console;
    EXPECT_EQ(73, click.Play(AudioPlayOnce));
    EXPECT_EQ(2u, Plays());
    EXPECT_TRUE(console.Lines().empty());
    // Mode 3 is taken as mode 1.
    ASSERT_EQ(0, click.Play(AudioPlayPositioned));
    EXPECT_EQ(AudioPlayOverlap, click.lastMode);
    EXPECT_EQ(3u, Plays());

    // Background music always plays once.
    ASSERT_EQ(0, music.Play(AudioPlayOverlap));
    EXPECT_EQ(AudioPlayOnce, music.lastMode);
    EXPECT_EQ(73, music.Play(AudioPlayOverlap));
    EXPECT_EQ(4u, Plays());
    // Once its channel finished it plays again.
    m_fake->Finish(music.channel);
    EXPECT_EQ(0, music.Play(AudioPlayOnce));
}

TEST_F(PlayTest, aPlaySetsPriorityVolumeGroupAndUnpauses)
{
    AddSound("click", "click.wav");
    AudioProfile& click = AddProfile("Click", "click", AudioKindInterface, AudioGroupInterface);
    click.priority = 40;
    click.volume = 0.6f;
    ASSERT_EQ(0, click.Play(AudioPlayOverlap, nullptr, nullptr, -1.0f));
    const FakeSoundSystem::Channel& c = m_fake->channels.at(click.channel);
    EXPECT_FLOAT_EQ(0.6f, click.currentVolume);
    EXPECT_FLOAT_EQ(0.6f, c.volume);
    EXPECT_EQ(40, c.priority);
    EXPECT_EQ(gAudioManager->GetGroup(AudioGroupInterface), c.group);
    EXPECT_FALSE(c.paused);
    // Created paused, then let go.
    EXPECT_EQ(1u, m_fake->CallsStartingWith("PlaySound(-1,").size());
    EXPECT_NE(std::string::npos, m_fake->CallsStartingWith("PlaySound(")[0].find("paused"));

    ASSERT_EQ(0, click.Play(AudioPlayOverlap, nullptr, nullptr, 0.25f));
    EXPECT_FLOAT_EQ(0.25f, m_fake->channels.at(click.channel).volume);
    EXPECT_FLOAT_EQ(0.25f, click.currentVolume);

    click.startPaused = true;
    ASSERT_EQ(0, click.Play(AudioPlayOverlap));
    EXPECT_TRUE(m_fake->channels.at(click.channel).paused);
    ASSERT_EQ(0, click.TogglePause());
    EXPECT_FALSE(m_fake->channels.at(click.channel).paused);
}

TEST_F(PlayTest, aThreeDProfileTakesItsOwnPlaceUnlessOneIsGiven)
{
    SoundRecord& record = AddSound("step", "step.wav", 0, true);
    AudioProfile& step = AddProfile("Step", "step", AudioKindDynamic, AudioGroupDynamic);
    step.position = {1, 2, 3};
    step.velocity = {4, 5, 6};
    step.minDistance = 2;
    step.maxDistance = 40;
    ASSERT_EQ(0, step.Play(AudioPlayOverlap));
    EXPECT_NE(0u, m_fake->sounds.at(record.sound).mode & SoundLayer::Mode3D);
    const FakeSoundSystem::Channel& c = m_fake->channels.at(step.channel);
    EXPECT_FLOAT_EQ(2.0f, c.minDistance);
    EXPECT_FLOAT_EQ(40.0f, c.maxDistance);
    // Engine (x, y, z) reaches the layer as (x, z, y).
    EXPECT_EQ(std::vector<std::string>{"ChannelSet3DAttributes(" + std::to_string(step.channel) + ",(1,3,2),(4,6,5))"},
              m_fake->CallsStartingWith("ChannelSet3DAttributes("));
    const CPoint3F at{7, 8, 9};
    ASSERT_EQ(0, step.Play(AudioPlayOverlap, &at, nullptr));
    EXPECT_FLOAT_EQ(9.0f, m_fake->channels.at(step.channel).position.y);
    EXPECT_FLOAT_EQ(8.0f, m_fake->channels.at(step.channel).position.z);
    EXPECT_FLOAT_EQ(6.0f, m_fake->channels.at(step.channel).velocity.y);
}

TEST_F(PlayTest, twoProfilesShareOneLoadedRecord)
{
    AddSound("click", "click.wav");
    AudioProfile& a = AddProfile("A", "click");
    AudioProfile& b = AddProfile("B", "click");
    ASSERT_EQ(0, a.Play(AudioPlayOverlap));
    ASSERT_EQ(0, b.Play(AudioPlayOverlap));
    EXPECT_EQ(1u, m_fake->CallsStartingWith("CreateSound(").size());
    EXPECT_EQ(m_fake->channels.at(a.channel).sound, m_fake->channels.at(b.channel).sound);
    // The sample's file bytes went once the sound existed; its length went with the creation.
    EXPECT_EQ(nullptr, FindSoundRecord("click")->fileBuffer);
    EXPECT_NE(std::string::npos, m_fake->CallsStartingWith("CreateSound(")[0].find(",76,11)"));
}

TEST_F(PlayTest, refusalsAndFailures)
{
    AddSound("click", "click.wav");
    AddSound("none", "missing.wav");
    AddSound("odd", "click.wav", 2);
    AudioProfile& badGroup = AddProfile("BadGroup", "click", AudioKindInterface, 7);
    AudioProfile& noRecord = AddProfile("NoRecord", "nothing");
    AudioProfile& missing = AddProfile("Missing", "none");
    AudioProfile& odd = AddProfile("Odd", "odd");

    ConsoleCapture console;
    EXPECT_EQ(75, badGroup.Play(AudioPlayOverlap));
    EXPECT_EQ(0u, Plays());
    EXPECT_TRUE(console.Contains("FMOD Error! (75)"));
    EXPECT_EQ(75, noRecord.Play(AudioPlayOverlap));
    EXPECT_EQ(75, odd.Play(AudioPlayOverlap));
    EXPECT_EQ(0u, m_fake->CallsStartingWith("CreateSound(").size());

    // A missing file: 70, reported by the play, and the next play tries again.
    console.Clear();
    EXPECT_EQ(70, missing.Play(AudioPlayOverlap));
    EXPECT_TRUE(console.Contains("FMOD Error! (70)"));
    Write("Data/Sounds/Ui/missing.wav", "now here");
    Scan();
    EXPECT_EQ(0, missing.Play(AudioPlayOverlap));
}

TEST_F(PlayTest, aFailedStreamFreesItsBufferSoTheNextPlayLoadsAgain)
{
    SoundRecord& record = AddSound("music", "music.wav", 1);
    AudioProfile& music = AddProfile("Music", "music", AudioKindBackground, AudioGroupBackground);
    m_fake->failures["CreateStream"] = SoundLayer::ErrFormat;
    ConsoleCapture console;
    EXPECT_EQ(SoundLayer::ErrFormat, music.Play(AudioPlayOnce));
    // Reported by the creation, by the load and by the play.
    int reports = 0;
    for (const std::string& line : console.Lines())
        reports += line.find("FMOD Error! (6)") != std::string::npos;
    EXPECT_EQ(3, reports);
    EXPECT_EQ(nullptr, record.fileBuffer);
    m_fake->failures.clear();
    EXPECT_EQ(0, music.Play(AudioPlayOnce));
    EXPECT_NE(nullptr, record.fileBuffer);
    // A record that still holds a buffer refuses to load before it opens anything.
    SoundRecord held;
    held.fileName = record.fileName;
    held.fileBuffer.reset(new RHXu8[1]);
    EXPECT_EQ(71, held.Load(SoundFolderBackground));
    EXPECT_EQ(0, record.Release());
    EXPECT_EQ(nullptr, record.fileBuffer);
    EXPECT_EQ(0u, record.sound);
}

TEST_F(PlayTest, theChannelLimitRefusesSilently)
{
    gAudioManager->Shutdown();
    ASSERT_EQ(0, gAudioManager->Init(2, 0, nullptr, 0, 0, 0, 0, 0));
    m_fake = FakeSoundSystem::Last();
    AddSound("click", "click.wav");
    AudioProfile& click = AddProfile("Click", "click");
    ASSERT_EQ(0, click.Play(AudioPlayOverlap));
    ASSERT_EQ(0, click.Play(AudioPlayOverlap));
    ConsoleCapture console;
    EXPECT_EQ(75, click.Play(AudioPlayOverlap));
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(2u, Plays());
}

TEST_F(PlayTest, aFinishedChannelIsForgotten)
{
    AddSound("click", "click.wav");
    AudioProfile& click = AddProfile("Click", "click");
    ASSERT_EQ(0, click.Play(AudioPlayOverlap));
    EXPECT_TRUE(click.IsPlaying());
    m_fake->Finish(click.channel);
    EXPECT_FALSE(click.IsPlaying());
    EXPECT_EQ(0u, click.channel);
    ConsoleCapture console;
    EXPECT_EQ(72, click.SetVolume(0.5f));
    EXPECT_TRUE(console.Contains("FMOD Error! (72)"));
    EXPECT_EQ(0, click.Stop());
}

TEST_F(PlayTest, profilesPlayByNameAndThroughTheInterfacePlayer)
{
    AddSound("click", "click.wav");
    AudioProfile& click = AddProfile("GUI_0013", "click");
    click.volume = 0.4f;
    SoundLayer::ChannelHandle channel = 99;
    EXPECT_EQ(75, AudioPlayProfileByName("gui_0013", AudioPlayOverlap, nullptr, nullptr, &channel));
    EXPECT_EQ(0u, channel);
    ASSERT_EQ(0, AudioPlayProfileByName("GUI_0013", AudioPlayOverlap, nullptr, nullptr, &channel));
    EXPECT_EQ(click.channel, channel);
    EXPECT_FLOAT_EQ(0.4f, m_fake->channels.at(channel).volume);

    UIControlHooks::SetSoundPlayer(AudioPlayInterfaceSound);
    UIControlHooks::PlayInterfaceSound("GUI_0013", AudioPlayOnce);
    UIControlHooks::PlayInterfaceSound("NoSuchSound", AudioPlayOnce);
    UIControlHooks::SetSoundPlayer(nullptr);
    // Mode 2 while the channel plays: nothing new. Once it finished, the player starts it.
    EXPECT_EQ(1u, Plays());
    m_fake->Finish(click.channel);
    UIControlHooks::SetSoundPlayer(AudioPlayInterfaceSound);
    UIControlHooks::PlayInterfaceSound("GUI_0013", AudioPlayOnce);
    UIControlHooks::SetSoundPlayer(nullptr);
    EXPECT_EQ(2u, Plays());
}
