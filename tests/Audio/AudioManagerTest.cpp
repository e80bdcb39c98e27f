// The audio manager over the recording layer: Init's steps, the result texts, the listener, fades
// and the update's world and login-screen paths.
#include "AudioTestSupport.h"

#include <cmath>

#include "Platform/ConsoleOutput.h"

namespace
{
std::vector<std::string> gPlain;
void KeepPlain(const char* text)
{
    gPlain.push_back(text);
}

struct PlainCapture
{
    PlainCapture()
    {
        gPlain.clear();
        Con::setPlainOutput(KeepPlain);
    }
    ~PlainCapture() { Con::setPlainOutput(nullptr); }
};
} // namespace

TEST_F(AudioTest, initRunsItsStepsInOrderWithTheStartUpArguments)
{
    InitManager();
    const std::vector<std::string> expected = {
        "GetVersion()",
        "SetStreamBufferSize(65536,8)",
        "SetSoftwareChannels(200)",
        "SetHardwareChannels(16,32,16,32)",
        "Init(1000,0,null)",
        "CreateChannelGroup(Background Music ChannelGroup)",
        "CreateChannelGroup(UI Sound ChannelGroup)",
        "CreateChannelGroup(Ambient Sound ChannelGroup)",
        "CreateChannelGroup(Dynamic Sound ChannelGroup)",
        "GroupSetVolume(Background Music ChannelGroup,1)",
        "GroupSetVolume(UI Sound ChannelGroup,1)",
        "GroupSetVolume(Ambient Sound ChannelGroup,1)",
        "GroupSetVolume(Dynamic Sound ChannelGroup,1)",
        "Set3DSettings(1,1,3)",
    };
    EXPECT_EQ(expected, m_fake->calls);
    EXPECT_TRUE(gAudioManager->Exists());
    EXPECT_EQ(1000, gAudioManager->MaxChannels());
    for (RHXi32 i = 0; i < AudioGroupCount; ++i)
        EXPECT_NE(0u, gAudioManager->GetGroup(i));
    EXPECT_EQ(0u, gAudioManager->GetGroup(-1));
    EXPECT_EQ(0u, gAudioManager->GetGroup(4));
}

TEST_F(AudioTest, initTwiceReportsAndChangesNothing)
{
    InitManager();
    const std::vector<std::string> before = m_fake->calls;
    ConsoleCapture console;
    EXPECT_EQ(75, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
    EXPECT_EQ(before, m_fake->calls);
    EXPECT_EQ(m_fake, gAudioManager->System());
    EXPECT_TRUE(console.Contains("AudioManagerEx: system has been created."));
    EXPECT_TRUE(console.Contains(std::string("FMOD Error! (75) ") + "Fmod自定义错误!" + "."));
}

TEST_F(AudioTest, anOlderLayerStopsInitBeforeTheSystemStarts)
{
    FakeSoundSystem::SetNextVersion(0x40401);
    PlainCapture plain;
    EXPECT_EQ(75, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
    ASSERT_NE(nullptr, FakeSoundSystem::Last());
    EXPECT_EQ(std::vector<std::string>{"GetVersion()"}, FakeSoundSystem::Last()->calls);
    EXPECT_EQ(std::vector<std::string>{"Err:the current version too low!"}, gPlain);
    EXPECT_FALSE(gAudioManager->Exists());
}

TEST_F(AudioTest, aFailedSystemInitReportsAndKeepsTheSystemUninitialised)
{
    SoundLayer::SetSystemFactory([](SoundLayer::ISoundSystem*& out) -> RHXi32 {
        auto* fake = new FakeSoundSystem;
        fake->failures["Init"] = SoundLayer::ErrOutputInit;
        out = fake;
        return 0;
    });
    PlainCapture plain;
    ConsoleCapture console;
    EXPECT_EQ(SoundLayer::ErrOutputInit, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
    EXPECT_EQ(std::vector<std::string>{"Err:Initialize failure!"}, gPlain);
    EXPECT_TRUE(console.Contains("FMOD Error! (4) "));
    EXPECT_FALSE(gAudioManager->Exists());
    EXPECT_EQ(75, gAudioManager->SetGroupVolume(0, 0.5f));
}

TEST_F(AudioTest, resultCodesHaveTheirTexts)
{
    const struct
    {
        RHXi32 code;
        const char* text;
    } cases[] = {
        {69, "分配文件内存块失败。"},
        {70, "创建声音文件流失败，很可能没有此声音文件"},
        {71, "已有当前文件buffer,保证同时只针对一个声音文件,只有确保可以release sound后，再重新关联文件"},
        {72, "当前AudioProfile的channel是无效的!"},
        {73, "警告，play():AudioProfile的channel是有效的，要强制播放请设强制参数为真。"},
        {74, "AudioProfile: 已经在播放。"},
        {75, "Fmod自定义错误!"},
        {99, "Unknown error."},
        {-1, "Unknown error."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, AudioErrorString(c.code)) << c.code;
    // Every layer code has a text of its own kind, never the unknown one.
    for (RHXi32 code = 1; code <= 68; ++code)
        EXPECT_STRNE("Unknown error.", AudioErrorString(code)) << code;
    EXPECT_STRNE(AudioErrorString(1), AudioErrorString(33));
}

struct ListenerCase
{
    const char* name;
    CPoint3F forwardAxis;
    CPoint3F upAxis;
    CPoint3F position;
    SoundLayer::Vector forward; // in the layer's axes
    SoundLayer::Vector position3D;
};

class ListenerTest : public AudioTest, public ::testing::WithParamInterface<ListenerCase>
{
};

TEST_P(ListenerTest, theListenerFollowsTheControlObject)
{
    const ListenerCase& c = GetParam();
    InitManager();
    s_inWorld = true;
    s_camera.Identity();
    s_camera.SetColumn(1, c.forwardAxis);
    s_camera.SetColumn(2, c.upAxis);
    s_position = c.position;
    ASSERT_EQ(0, gAudioManager->Update());
    const SoundLayer::Vector* l = m_fake->listener;
    EXPECT_NEAR(c.position3D.x, l[0].x, 1e-5f);
    EXPECT_NEAR(c.position3D.y, l[0].y, 1e-5f);
    EXPECT_NEAR(c.position3D.z, l[0].z, 1e-5f);
    EXPECT_NEAR(c.forward.x, l[2].x, 1e-5f);
    EXPECT_NEAR(c.forward.y, l[2].y, 1e-5f);
    EXPECT_NEAR(c.forward.z, l[2].z, 1e-5f);
    // Engine up (0, 0, 1) is the layer's (0, 1, 0); the listener stands still.
    EXPECT_FLOAT_EQ(1.0f, l[3].y);
    EXPECT_FLOAT_EQ(0.0f, l[1].x + l[1].y + l[1].z);
    EXPECT_EQ("Update()", m_fake->calls.back());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerTest,
    ::testing::Values(
        // The engine's (1, 2, 3) lifted by 1 is (1, 2, 4), handed over as (1, 4, 2).
        ListenerCase{"ahead", {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {0, 0, 1}, {1, 4, 2}},
        ListenerCase{"tilted", {3, 4, -5}, {0, 0, 1}, {0, 0, 0}, {0.6f, 0, 0.8f}, {0, 1, 0}},
        // Straight down: the up axis projected on the ground is the forward direction.
        ListenerCase{"down", {0, 0, -1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        ListenerCase{"downNorth", {0, 0, -1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        // Straight up: its negation.
        ListenerCase{"up", {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<ListenerCase>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, outsideTheWorldTheListenerStandsAtTheOrigin)
{
    InitManager();
    s_inWorld = true;
    s_position = {5, 6, 7};
    ASSERT_EQ(0, gAudioManager->Update());
    EXPECT_FALSE(gAudioManager->IsOutOfWorld());
    s_inWorld = false;
    m_fake->calls.clear();
    ASSERT_EQ(0, gAudioManager->Update());
    EXPECT_TRUE(gAudioManager->IsOutOfWorld());
    const std::vector<std::string> expected = {"Set3DListenerAttributes(0,(0,0,0),(0,0,0),(0,0,1),(0,1,0))", "Update()"};
    EXPECT_EQ(expected, m_fake->calls);
    s_inWorld = true;
    ASSERT_EQ(0, gAudioManager->Update());
    EXPECT_FALSE(gAudioManager->IsOutOfWorld());
}

TEST_F(AudioTest, updateWithoutASystemOnlyPrints)
{
    PlainCapture plain;
    EXPECT_EQ(75, gAudioManager->Update());
    EXPECT_EQ(std::vector<std::string>{"Err:no create FMOD System!"}, gPlain);
}

TEST_F(AudioTest, failedLayerUpdatesAreReturned)
{
    InitManager();
    PlainCapture plain;
    m_fake->failures["Update"] = SoundLayer::ErrOutput;
    EXPECT_EQ(SoundLayer::ErrOutput, gAudioManager->Update());
    EXPECT_EQ(std::vector<std::string>{"One update period exception."}, gPlain);
    m_fake->failures.clear();
    m_fake->failures["Set3DListenerAttributes"] = SoundLayer::ErrInvalidParam;
    gPlain.clear();
    EXPECT_EQ(SoundLayer::ErrInvalidParam, gAudioManager->Update());
    EXPECT_EQ(std::vector<std::string>{"One Set3DlistenerAttributes update period exception."}, gPlain);
}

class FadeTest : public AudioTest
{
  protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        InitManager();
        Write("Data/Sounds/Backgroud/music.wav", "music bytes");
        Scan();
        AddSound("music", "music.wav", 1);
        m_profile = &AddProfile("Music", "music", AudioKindBackground, AudioGroupBackground);
        m_profile->volume = 0.8f;
        ASSERT_EQ(0, m_profile->Play(AudioPlayOnce));
        ASSERT_NE(0u, m_profile->channel);
        AudioFade fade;
        fade.totalMs = 1000;
        fade.remainingMs = 1000;
        fade.startVolume = 0.8f;
        fade.profile = m_profile;
        fade.releaseSound = true;
        gAudioManager->AddFade(fade);
        // The first call after a while only takes the tick.
        s_tick += 5000;
        gAudioManager->UpdateFades();
    }
    float Volume() { return m_fake->channels.at(m_profile->channel).volume; }

    AudioProfile* m_profile = nullptr;
};

TEST_F(FadeTest, aFadeFallsLinearlyAndEndsOneStepAfterSilence)
{
    ASSERT_TRUE(m_profile->fading);
    EXPECT_EQ(1, m_profile->soundRecord->userCount);
    const SoundLayer::ChannelHandle channel = m_profile->channel;
    const SoundLayer::SoundHandle sound = m_profile->soundRecord->sound;
    int steps = 0;
    for (int remaining = 1000; remaining > 0; ++steps)
    {
        s_tick += 30;
        remaining = remaining > 30 ? remaining - 30 : 0;
        m_fake->calls.clear();
        gAudioManager->UpdateFades();
        ASSERT_EQ(1u, m_fake->channels.count(channel)) << "step " << steps;
        EXPECT_NEAR(0.8f * remaining / 1000.0f, Volume(), 1e-5f) << "step " << steps;
        // The group's own volume is given again on every step.
        EXPECT_EQ(1u, m_fake->CallsStartingWith("GroupSetVolume(Background Music ChannelGroup").size());
    }
    EXPECT_EQ(34, steps);
    s_tick += 30;
    gAudioManager->UpdateFades();
    EXPECT_EQ(0u, m_fake->channels.count(channel));
    EXPECT_EQ(0u, m_profile->channel);
    EXPECT_EQ(0u, m_fake->sounds.count(sound));
    EXPECT_EQ(0u, m_profile->soundRecord->sound);
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_FALSE(m_profile->fading);
}

TEST_F(FadeTest, aLongGapSkipsTheStep)
{
    s_tick += 300;
    gAudioManager->UpdateFades();
    EXPECT_NEAR(0.8f * 0.7f, Volume(), 1e-5f);
    s_tick += 1700;
    gAudioManager->UpdateFades();
    EXPECT_NEAR(0.8f * 0.7f, Volume(), 1e-5f);
    s_tick += 100;
    gAudioManager->UpdateFades();
    EXPECT_NEAR(0.8f * 0.6f, Volume(), 1e-5f);
}

TEST_F(FadeTest, aChannelThatFinishedLeavesTheListAndAPlayCancelsTheFade)
{
    m_fake->Finish(m_profile->channel);
    s_tick += 30;
    gAudioManager->UpdateFades();
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_EQ(0u, m_profile->channel);
    EXPECT_EQ(0, m_profile->soundRecord->userCount);

    // Playing the music again while it fades stops the fading channel and starts afresh.
    ASSERT_EQ(0, m_profile->Play(AudioPlayOnce));
    AudioFade fade;
    fade.totalMs = 1000;
    fade.remainingMs = 500;
    fade.startVolume = 1.0f;
    fade.profile = m_profile;
    gAudioManager->AddFade(fade);
    const SoundLayer::ChannelHandle fadingChannel = m_profile->channel;
    ASSERT_EQ(0, m_profile->Play(AudioPlayOnce));
    EXPECT_EQ(0u, m_fake->channels.count(fadingChannel));
    EXPECT_NE(0u, m_profile->channel);
    EXPECT_TRUE(gAudioManager->Fades().empty());
    EXPECT_FALSE(m_profile->fading);
}
