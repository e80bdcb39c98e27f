// The background music, stopping every sound, the world steps and the audio script functions over
// the recording layer.
#include "AudioTestSupport.h"

#include "Audio/AmbientAudioEx.h"
#include "Audio/AudioSoundscape.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/LocalObjectPropertyData.h"
#include "Script/Console/Console.h"

namespace
{
CLocalObjectDB::Rect gArea{0, 0, 110, 110};

bool TestArea(CLocalObjectDB::Rect& area)
{
    area = gArea;
    return true;
}
} // namespace

class SoundscapeTest : public AudioTest
{
  protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        StartConsole();
        InitManager();
        Write("Data/Sounds/Backgroud/login.wav", "login bytes");
        Write("Data/Sounds/Backgroud/plain.wav", "plain bytes");
        Write("Data/Sounds/Backgroud/short.wav", "short bytes");
        Write("Data/Sounds/Ui/click.wav", "click bytes");
        Write("Data/Sounds/Ui/enter.wav", "enter bytes");
        Write("Data/Sounds/Ambient/wind.wav", "wind bytes");
        Scan();
        AddSound("login", "login.wav", 1);
        AddSound("plain", "plain.wav", 1);
        AddSound("short", "short.wav", 0);
        AddSound("click", "click.wav");
        AddSound("enter", "enter.wav");
        AddSound("wind", "wind.wav", 0, true, true);
        m_login = &AddProfile("GUI_0001", "login", AudioKindBackground, AudioGroupBackground);
        m_plain = &AddProfile("SamplePlain", "plain", AudioKindBackground, AudioGroupBackground);
        m_sample = &AddProfile("Sampled", "short", AudioKindBackground, AudioGroupBackground);
        m_click = &AddProfile("GUI_0013", "click");
        m_enter = &AddProfile("ENTERWORLD", "enter");
        m_plain->volume = 0.7f;
        SetAudioMissionAreaSource(TestArea);
        InstallAmbientAudioCalls();
    }
    void TearDown() override
    {
        CLocalObjectDB::AudioInstance().Reset();
        CAmbientAudioExPropertyData::SetAudioCalls({});
        SetAudioMissionAreaSource(nullptr);
        ResetBackgroundMusicName();
        AudioTest::TearDown();
    }
    bool Playing(const AudioProfile* profile) const
    {
        return profile->channel && m_fake->channels.count(profile->channel) == 1;
    }
    void SetPosition(AudioProfile* profile, RHXu32 ms) { m_fake->channels.at(profile->channel).positionMs = ms; }
    size_t Plays() const { return m_fake->CallsStartingWith("PlaySound(").size(); }
    // Steps the fades by 30 ms at a time until the list empties (or a bound is reached).
    int FadeSteps()
    {
        int steps = 0;
        while (!gAudioManager->Fades().empty() && steps < 100)
        {
            s_tick += 30;
            gAudioManager->UpdateFades();
            ++steps;
        }
        return steps;
    }

    AudioProfile* m_login = nullptr;
    AudioProfile* m_plain = nullptr;
    AudioProfile* m_sample = nullptr;
    AudioProfile* m_click = nullptr;
    AudioProfile* m_enter = nullptr;
};

TEST_F(SoundscapeTest, switchingToThePlayingMusicInAnyCaseChangesNothing)
{
    SwitchBackgroundMusic("SamplePlain");
    ASSERT_TRUE(Playing(m_plain));
    EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());
    const SoundLayer::ChannelHandle channel = m_plain->channel;
    m_fake->calls.clear();
    SwitchBackgroundMusic("sampleplain");
    EXPECT_EQ(0u, Plays());
    EXPECT_EQ(0u, m_fake->CallsStartingWith("ChannelStop(").size());
    EXPECT_EQ(channel, m_plain->channel);
    EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());
}

TEST_F(SoundscapeTest, badNamesLeaveTheMusicAsItIs)
{
    SwitchBackgroundMusic("SamplePlain");
    const SoundLayer::ChannelHandle channel = m_plain->channel;
    m_fake->calls.clear();
    for (const char* name : {static_cast<const char*>(nullptr), "", "NoSuchMusic"})
    {
        SwitchBackgroundMusic(name);
        EXPECT_EQ(0u, Plays()) << (name ? name : "null");
        EXPECT_EQ(channel, m_plain->channel);
        EXPECT_TRUE(Playing(m_plain));
        EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());
    }
    EXPECT_TRUE(gAudioManager->Fades().empty());
}

TEST_F(SoundscapeTest, anEarlySwitchStopsTheOldMusicAndALateOneFadesIt)
{
    // After 1500 ms: stopped at once and its sound released.
    SwitchBackgroundMusic("GUI_0001");
    const SoundLayer::ChannelHandle login = m_login->channel;
    const SoundLayer::SoundHandle loginSound = m_login->soundRecord->sound;
    SetPosition(m_login, 1500);
    SwitchBackgroundMusic("SamplePlain");
    EXPECT_EQ(0u, m_fake->channels.count(login));
    EXPECT_EQ(0u, m_fake->sounds.count(loginSound));
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_TRUE(Playing(m_plain));
    EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());

    // After 5000 ms: the old one fades over 1000 ms while the new one plays.
    SetPosition(m_plain, 5000);
    const SoundLayer::ChannelHandle plain = m_plain->channel;
    SwitchBackgroundMusic("GUI_0001");
    ASSERT_EQ(1u, gAudioManager->Fades().size());
    const AudioFade& fade = gAudioManager->Fades()[0];
    EXPECT_EQ(m_plain, fade.profile);
    EXPECT_EQ(1000, fade.totalMs);
    EXPECT_EQ(1000, fade.remainingMs);
    EXPECT_FLOAT_EQ(0.7f, fade.startVolume);
    EXPECT_TRUE(fade.releaseSound);
    EXPECT_TRUE(m_plain->fading);
    EXPECT_TRUE(Playing(m_login));
    EXPECT_EQ(1u, m_fake->channels.count(plain));
    gAudioManager->UpdateFades();
    // 1000 ms in 30 ms steps reach 0 on the 34th, and the fade ends on the one after.
    EXPECT_EQ(35, FadeSteps());
    EXPECT_EQ(0u, m_fake->channels.count(plain));
    EXPECT_TRUE(Playing(m_login));
}

TEST_F(SoundscapeTest, aFadingMusicSwitchedToAgainRestarts)
{
    SwitchBackgroundMusic("SamplePlain");
    SetPosition(m_plain, 5000);
    const SoundLayer::ChannelHandle fading = m_plain->channel;
    SwitchBackgroundMusic("GUI_0001");
    ASSERT_TRUE(m_plain->fading);
    SetPosition(m_login, 100);
    SwitchBackgroundMusic("SamplePlain");
    EXPECT_EQ(0u, m_fake->channels.count(fading));
    EXPECT_TRUE(Playing(m_plain));
    EXPECT_NE(fading, m_plain->channel);
    EXPECT_FALSE(m_plain->fading);
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_FALSE(Playing(m_login));
    EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());
}

TEST_F(SoundscapeTest, aSampledMusicPlayedLongIsNeitherFadedNorStopped)
{
    SwitchBackgroundMusic("Sampled");
    SetPosition(m_sample, 3000);
    SwitchBackgroundMusic("SamplePlain");
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_TRUE(Playing(m_sample));
    EXPECT_TRUE(Playing(m_plain));
}

TEST_F(SoundscapeTest, stopAllSoundsSparesAFadingStreamUnlessForced)
{
    for (bool force : {false, true})
    {
        SwitchBackgroundMusic("SamplePlain");
        SetPosition(m_plain, 5000);
        SwitchBackgroundMusic("GUI_0001");
        ASSERT_TRUE(m_plain->fading);
        const SoundLayer::ChannelHandle fading = m_plain->channel;
        ASSERT_EQ(0, m_click->Play(AudioPlayOverlap));
        // A stray background channel no profile follows any more.
        ASSERT_EQ(0, m_sample->Play(AudioPlayOnce));
        const SoundLayer::ChannelHandle stray = m_sample->channel;
        m_sample->channel = 0;
        StopAllSounds(force);
        EXPECT_EQ(force ? 0u : 1u, m_fake->channels.count(fading)) << force;
        EXPECT_FALSE(Playing(m_login)) << force;
        EXPECT_FALSE(Playing(m_click)) << force;
        EXPECT_EQ(0u, m_fake->channels.count(stray)) << force;
        gAudioManager->Fades().clear();
        m_plain->fading = false;
        m_plain->soundRecord->userCount = 0;
        m_plain->Stop();
        ResetBackgroundMusicName();
    }
}

TEST_F(SoundscapeTest, stopAllSoundsStopsASampledMusicAndEmptiesTheGrid)
{
    SwitchBackgroundMusic("Sampled");
    AudioProfile& wind = AddProfile("Wind", "wind", AudioKindAmbient, AudioGroupAmbient);
    wind.missionName = gStringTable->Intern("SamplePlain");
    wind.position = {20.0f, 20.0f, 0.0f};
    wind.maxDistance = 5.0f;
    BuildAmbientGrid("SamplePlain");
    ASSERT_EQ(25, CLocalObjectDB::AudioInstance().CellCount());
    StopAllSounds(false);
    EXPECT_FALSE(Playing(m_sample));
    EXPECT_EQ(0, CLocalObjectDB::AudioInstance().CellCount());
    EXPECT_TRUE(m_fake->channels.empty());
}

TEST_F(SoundscapeTest, theFirstUpdateAtTheLoginScreenRunsTheLeaveWorldStepOnce)
{
    ASSERT_FALSE(gAudioManager->IsOutOfWorld());
    ASSERT_EQ(0, m_click->Play(AudioPlayOverlap));
    gAudioManager->Update();
    EXPECT_TRUE(gAudioManager->IsOutOfWorld());
    EXPECT_FALSE(Playing(m_click));
    EXPECT_TRUE(Playing(m_login));
    EXPECT_STREQ("GUI_0001", AudioBackgroundMusicName());
    const SoundLayer::ChannelHandle login = m_login->channel;
    m_fake->calls.clear();
    s_tick += 40;
    gAudioManager->Update();
    EXPECT_EQ(0u, Plays());
    EXPECT_EQ(login, m_login->channel);
}

TEST_F(SoundscapeTest, theFirstUpdateInTheWorldBuildsTheGridOnce)
{
    AudioProfile& wind = AddProfile("Wind", "wind", AudioKindAmbient, AudioGroupAmbient);
    wind.missionName = gStringTable->Intern("SamplePlain");
    wind.position = {50.0f, 50.0f, 0.0f};
    wind.maxDistance = 10.0f;
    gAudioManager->Update(); // login screen
    Con::setVariable("$CurrentMissionName", "SamplePlain");
    s_inWorld = true;
    s_position = {50.0f, 50.0f, 0.0f};
    s_tick += 40;
    gAudioManager->Update();
    EXPECT_FALSE(gAudioManager->IsOutOfWorld());
    EXPECT_EQ(25, CLocalObjectDB::AudioInstance().CellCount());
    EXPECT_TRUE(Playing(&wind));
    // A second update does not build again: the emitter plays on in its cell.
    const SoundLayer::ChannelHandle channel = wind.channel;
    s_tick += 40;
    gAudioManager->Update();
    EXPECT_EQ(channel, wind.channel);
    EXPECT_TRUE(CLocalObjectDB::AudioInstance().Cell(CLocalObjectDB::AudioInstance().CurrentCell())->IsActive());
    // Back to the login screen: the world's sounds stop and the login music starts.
    s_inWorld = false;
    s_tick += 40;
    gAudioManager->Update();
    EXPECT_FALSE(Playing(&wind));
    EXPECT_EQ(0, CLocalObjectDB::AudioInstance().CellCount());
    EXPECT_TRUE(Playing(m_login));
}

TEST_F(SoundscapeTest, theEnterWorldStepKeepsAStreamedMusicAndPlaysEnterWorldOnce)
{
    SwitchBackgroundMusic("SamplePlain");
    const SoundLayer::ChannelHandle music = m_plain->channel;
    const SoundLayer::SoundHandle sound = m_plain->soundRecord->sound;
    ASSERT_EQ(0, m_click->Play(AudioPlayOverlap));
    AudioEnterWorld();
    EXPECT_EQ(1u, m_fake->channels.count(music));
    EXPECT_EQ(sound, m_plain->soundRecord->sound);
    EXPECT_EQ(1u, m_fake->sounds.count(sound));
    EXPECT_FALSE(m_plain->fading);
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_EQ(0, m_plain->soundRecord->userCount);
    EXPECT_FALSE(Playing(m_click));
    ASSERT_TRUE(Playing(m_enter));
    EXPECT_EQ(AudioPlayOnce, m_enter->lastMode);
    // The enter sound is an interface sound: the stop of a second step ends it, so that step
    // starts it afresh; while it plays, its mode refuses another start.
    const SoundLayer::ChannelHandle enter = m_enter->channel;
    const size_t plays = Plays();
    AudioEnterWorld();
    EXPECT_EQ(plays + 1, Plays());
    EXPECT_EQ(0u, m_fake->channels.count(enter));
    EXPECT_TRUE(Playing(m_enter));
    EXPECT_EQ(AudioErrStillPlaying, m_enter->Play(AudioPlayOnce));
}

TEST_F(SoundscapeTest, scriptFunctionsPlayMusicAndInterfaceSounds)
{
    Con::evaluate("PlayUISound(\"gui_0013\");");
    EXPECT_TRUE(Playing(m_click));
    const size_t plays = Plays();
    Con::evaluate("PlayUISound(\"no_such_sound\");");
    EXPECT_EQ(plays, Plays());

    Con::evaluate("PlayBackGroundMusic(\"SamplePlain\");");
    EXPECT_TRUE(Playing(m_plain));
    EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());

    m_fake->calls.clear();
    Con::evaluate("CloseAllSounnd();");
    Con::evaluate("OnSoundSwitchMap(\"OtherPlain\");");
    EXPECT_TRUE(m_fake->calls.empty());
    EXPECT_TRUE(Playing(m_plain));
    EXPECT_TRUE(Playing(m_click));
    EXPECT_STREQ("SamplePlain", AudioBackgroundMusicName());
}

TEST_F(SoundscapeTest, scriptFunctionsCheckTheirArgumentCounts)
{
    struct Case
    {
        const char* call;
        const char* usage;
    };
    const Case cases[] = {
        {"PlayBackGroundMusic();", "PlayBackGroundMusic(MusicID)"},
        {"PlayUISound(\"a\", \"b\");", "PlayUISound(sound)"},
        {"CloseAllSounnd(1);", "CloseAllSounnd()"},
        {"OnSoundSwitchMap();", "OnSoundSwitchMap(missionName)"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        m_fake->calls.clear();
        Con::evaluate(c.call);
        EXPECT_TRUE(console.Contains(c.usage)) << c.call;
        EXPECT_EQ(0u, Plays()) << c.call;
    }
}
