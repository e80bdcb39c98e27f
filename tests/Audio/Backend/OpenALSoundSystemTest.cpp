// The OpenAL layer: samples rendered through the loopback device, and the null mixer's clock.
#include "AudioTestSupport.h"

#include <cmath>

#include "Audio/Backend/OpenALSoundSystem.h"
#include "Common/StringTable.h"
#include "SoundWriter.h"

namespace
{
constexpr int kRate = 44100;
RHXu32 gClock = 0;
RHXu32 Clock()
{
    return gClock;
}

std::string Wav(const std::vector<std::int16_t>& samples, int rate = kRate)
{
    const std::vector<unsigned char> bytes = SoundWriter::Wav(samples, rate);
    return std::string(bytes.begin(), bytes.end());
}

struct Levels
{
    double left = 0.0;
    double right = 0.0;
    double Both() const { return std::sqrt((left * left + right * right) / 2.0); }
};
} // namespace

// The real layer through the manager; each test chooses the loopback device or the null mixer.
class OpenALTest : public AudioTest
{
  protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        SoundLayer::SetSystemFactory(nullptr);
    }
    void TearDown() override
    {
        AudioTest::TearDown();
        COpenALSoundSystem::SetLoopbackRate(0);
        COpenALSoundSystem::SetForceNullMixer(false);
        COpenALSoundSystem::SetClock(nullptr);
    }
    // True when the loopback device opened.
    bool InitLoopback()
    {
        COpenALSoundSystem::SetLoopbackRate(kRate);
        if (gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32) != 0)
            return false;
        m_system = dynamic_cast<COpenALSoundSystem*>(gAudioManager->System());
        return m_system && !m_system->IsNullMixer();
    }
    void InitNull()
    {
        COpenALSoundSystem::SetForceNullMixer(true);
        COpenALSoundSystem::SetClock(Clock);
        gClock = 1000;
        ASSERT_EQ(0, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
        m_system = dynamic_cast<COpenALSoundSystem*>(gAudioManager->System());
        ASSERT_TRUE(m_system && m_system->IsNullMixer());
    }
    // RMS of each channel over the frames, after skipping the gain ramps of a change.
    Levels Render(int frames = 8192)
    {
        std::vector<float> skip(2 * 2048);
        m_system->RenderLoopback(skip.data(), 2048);
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        EXPECT_TRUE(m_system->RenderLoopback(out.data(), frames));
        Levels levels;
        for (int i = 0; i < frames; ++i)
        {
            levels.left += out[2 * i] * out[2 * i];
            levels.right += out[2 * i + 1] * out[2 * i + 1];
        }
        levels.left = std::sqrt(levels.left / frames);
        levels.right = std::sqrt(levels.right / frames);
        return levels;
    }
    AudioProfile& ToneProfile(const char* name, bool is3D)
    {
        Write(std::string("Data/Sounds/Ui/") + name + ".wav", Wav(SoundWriter::Tone(440, 3000, 0.5, kRate)));
        Scan();
        AddSound(name, (std::string(name) + ".wav").c_str(), 0, is3D);
        return AddProfile(name, name, AudioKindInterface, AudioGroupInterface);
    }

    COpenALSoundSystem* m_system = nullptr;
};

TEST_F(OpenALTest, theGroupVolumeScalesTheRenderedTone)
{
    if (!InitLoopback())
        GTEST_SKIP() << "no OpenAL loopback device";
    AudioProfile& tone = ToneProfile("tone", false);
    ASSERT_EQ(0, tone.Play(AudioPlayOverlap));
    const Levels full = Render();
    // A centred 2-D sine of amplitude 0.5 has an RMS near 0.35 before the output's panning.
    EXPECT_GT(full.Both(), 0.1);
    EXPECT_NEAR(full.left, full.right, full.Both() * 0.05);
    ASSERT_EQ(0, gAudioManager->SetGroupVolume(AudioGroupInterface, 0.5f));
    const Levels half = Render();
    EXPECT_NEAR(0.5, half.Both() / full.Both(), 0.05);
    ASSERT_EQ(0, tone.SetVolume(0.0f));
    EXPECT_LT(Render().Both(), 1e-3);
}

TEST_F(OpenALTest, aPausedProfileRendersSilence)
{
    if (!InitLoopback())
        GTEST_SKIP() << "no OpenAL loopback device";
    AudioProfile& tone = ToneProfile("tone", false);
    tone.startPaused = true;
    ASSERT_EQ(0, tone.Play(AudioPlayOverlap));
    EXPECT_TRUE(tone.IsPlaying());
    EXPECT_LT(Render().Both(), 1e-4);
    ASSERT_EQ(0, tone.TogglePause());
    EXPECT_GT(Render().Both(), 0.1);
}

TEST_F(OpenALTest, aSoundToTheListenersRightIsLouderOnTheRight)
{
    if (!InitLoopback())
        GTEST_SKIP() << "no OpenAL loopback device";
    // The listener at the origin looks along the engine's y axis; x is to its right.
    const CPoint3F origin{0, 0, 0};
    const CPoint3F forward{0, 1, 0};
    const CPoint3F up{0, 0, 1};
    ASSERT_EQ(0, gAudioManager->Set3DListener(&origin, nullptr, &forward, &up));
    AudioProfile& tone = ToneProfile("tone3d", true);
    tone.minDistance = 1.0f;
    tone.maxDistance = 100.0f;
    tone.position = {4, 0, 0};
    ASSERT_EQ(0, tone.Play(AudioPlayOverlap));
    const Levels right = Render();
    EXPECT_GT(right.right, right.left * 1.5);
    const CPoint3F left{-4, 0, 0};
    ASSERT_EQ(0, gAudioManager->SetChannel3DAttributes(tone.channel, &left, nullptr));
    const Levels moved = Render();
    EXPECT_GT(moved.left, moved.right * 1.5);
}

TEST_F(OpenALTest, theClientStartsWithoutASoundDevice)
{
    // Whatever this machine has, Init succeeds: with no device the layer runs as the null mixer.
    EXPECT_EQ(0, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
    EXPECT_TRUE(gAudioManager->Exists());
    EXPECT_EQ(0, gAudioManager->Update());
}

TEST_F(OpenALTest, theNullMixerPlaysForTheSoundsLengthOnItsClock)
{
    InitNull();
    Write("Data/Sounds/Ui/beep.wav", Wav(SoundWriter::Tone(440, 500, 0.5, 22050), 22050));
    Scan();
    AddSound("beep", "beep.wav");
    AudioProfile& beep = AddProfile("beep", "beep");
    ASSERT_EQ(0, beep.Play(AudioPlayOverlap));
    for (RHXu32 at : {0u, 250u, 499u})
    {
        gClock = 1000 + at;
        EXPECT_TRUE(beep.IsPlaying()) << at;
        RHXu32 ms = 0;
        ASSERT_EQ(0, m_system->ChannelGetPosition(beep.channel, ms));
        EXPECT_NEAR(at, ms, 1) << at;
    }
    EXPECT_EQ(1, gAudioManager->GetChannelsPlaying());
    gClock = 1501;
    EXPECT_FALSE(beep.IsPlaying());
    EXPECT_EQ(0u, beep.channel);
    EXPECT_EQ(0, gAudioManager->GetChannelsPlaying());

    // Paused time does not count, and a loop count of 1 plays the sound twice.
    SoundRecord& looped = AddSound("looped", "beep.wav", 0, false, true);
    looped.loopCount = 1;
    AudioProfile& twice = AddProfile("twice", "looped");
    twice.startPaused = true;
    ASSERT_EQ(0, twice.Play(AudioPlayOverlap));
    gClock += 5000;
    EXPECT_TRUE(twice.IsPlaying());
    ASSERT_EQ(0, twice.TogglePause());
    gClock += 900;
    EXPECT_TRUE(twice.IsPlaying());
    gClock += 200;
    EXPECT_FALSE(twice.IsPlaying());
}

TEST_F(OpenALTest, theNullMixerKeepsVolumesGroupsAndRefusesBadVectors)
{
    InitNull();
    Write("Data/Sounds/Dynamic/beep.wav", Wav(SoundWriter::Tone(440, 500, 0.5, 22050), 22050));
    Write("Data/Sounds/Ui/junk.wav", "this is not a sound file at all");
    Scan();
    AddSound("beep", "beep.wav", 0, true);
    AddSound("junk", "junk.wav");
    AudioProfile& beep = AddProfile("beep", "beep", AudioKindDynamic, AudioGroupDynamic);
    ASSERT_EQ(0, beep.Play(AudioPlayOverlap, nullptr, nullptr, 0.3f));
    RHXf32 volume = 0.0f;
    ASSERT_EQ(0, m_system->ChannelGetVolume(beep.channel, volume));
    EXPECT_FLOAT_EQ(0.3f, volume);
    ASSERT_EQ(0, gAudioManager->SetGroupVolume(AudioGroupDynamic, 0.25f));
    ASSERT_EQ(0, gAudioManager->GetGroupVolume(AudioGroupDynamic, volume));
    EXPECT_FLOAT_EQ(0.25f, volume);
    RHXi32 count = 0;
    ASSERT_EQ(0, m_system->GroupGetNumChannels(gAudioManager->GetGroup(AudioGroupDynamic), count));
    EXPECT_EQ(1, count);

    ConsoleCapture console;
    const CPoint3F bad{NAN, 0, 0};
    EXPECT_EQ(SoundLayer::ErrInvalidParam, gAudioManager->SetChannel3DAttributes(beep.channel, &bad, nullptr));
    const CPoint3F infinite{0, INFINITY, 0};
    EXPECT_EQ(SoundLayer::ErrInvalidParam, gAudioManager->Set3DListener(&infinite, nullptr, nullptr, nullptr));
    EXPECT_TRUE(console.Contains("FMOD Error! (1)"));

    // Undecodable data fail with the decoder's code, and the next play tries again.
    AudioProfile& junk = AddProfile("junk", "junk");
    EXPECT_EQ(SoundLayer::ErrFormat, junk.Play(AudioPlayOverlap));
    EXPECT_EQ(0u, FindSoundRecord("junk")->sound);
    Write("Data/Sounds/Ui/mended.wav", Wav(SoundWriter::Tone(440, 100, 0.5, 22050), 22050));
    Scan();
    FindSoundRecord("junk")->fileName = gStringTable->Intern("mended.wav");
    EXPECT_EQ(0, junk.Play(AudioPlayOverlap));

    ASSERT_EQ(0, m_system->GroupStop(gAudioManager->GetGroup(AudioGroupDynamic)));
    EXPECT_FALSE(beep.IsPlaying());
}

TEST_F(OpenALTest, aStreamRefillsItsQueueLoopsAndEnds)
{
    if (!InitLoopback())
        GTEST_SKIP() << "no OpenAL loopback device";
    // 300 ms of tone: far longer than one queued buffer, so the updates must refill the queue.
    Write("Data/Sounds/Backgroud/song.wav", Wav(SoundWriter::Tone(440, 300, 0.5, kRate)));
    Scan();
    SoundRecord& once = AddSound("once", "song.wav", 1);
    AudioProfile& song = AddProfile("song", "once", AudioKindBackground, AudioGroupBackground);
    ASSERT_EQ(0, song.Play(AudioPlayOnce));
    ASSERT_NE(nullptr, once.fileBuffer);
    // 250 ms rendered in 10 ms steps with an update between each: the tone keeps sounding.
    std::vector<float> block(2 * 441);
    double late = 0.0;
    for (int step = 0; step < 25; ++step)
    {
        ASSERT_TRUE(m_system->RenderLoopback(block.data(), 441));
        gAudioManager->Update();
        if (step >= 20)
            for (float sample : block)
                late += sample * sample;
    }
    EXPECT_GT(late, 1.0);
    EXPECT_TRUE(song.IsPlaying());
    // Past its end it finishes.
    for (int step = 0; step < 20; ++step)
    {
        m_system->RenderLoopback(block.data(), 441);
        gAudioManager->Update();
    }
    EXPECT_FALSE(song.IsPlaying());

    // A looping stream goes on past its length.
    SoundRecord& looping = AddSound("looping", "song.wav", 1, false, true);
    looping.loopCount = -1;
    AudioProfile& loop = AddProfile("loop", "looping", AudioKindBackground, AudioGroupBackground);
    ASSERT_EQ(0, loop.Play(AudioPlayOnce));
    for (int step = 0; step < 70; ++step)
    {
        m_system->RenderLoopback(block.data(), 441);
        gAudioManager->Update();
    }
    EXPECT_TRUE(loop.IsPlaying());
    RHXu32 ms = 0;
    ASSERT_EQ(0, m_system->ChannelGetPosition(loop.channel, ms));
    EXPECT_LT(ms, 300u);
}

TEST_F(OpenALTest, aSampleLoopsItsCountOnTheDevice)
{
    if (!InitLoopback())
        GTEST_SKIP() << "no OpenAL loopback device";
    Write("Data/Sounds/Ui/short.wav", Wav(SoundWriter::Tone(440, 100, 0.5, kRate)));
    Scan();
    AddSound("short", "short.wav", 0, false, true);
    AudioProfile& twice = AddProfile("twice", "short");
    twice.loop = true;
    twice.applyLoopCount = true;
    twice.loopCount = 1;
    ASSERT_EQ(0, twice.Play(AudioPlayOverlap));
    // 100 ms of sound played twice: still going at 150 ms, over by 250 ms.
    std::vector<float> block(2 * 4410);
    ASSERT_TRUE(m_system->RenderLoopback(block.data(), 4410));
    ASSERT_TRUE(m_system->RenderLoopback(block.data(), 2205));
    EXPECT_TRUE(twice.IsPlaying());
    ASSERT_TRUE(m_system->RenderLoopback(block.data(), 4410));
    EXPECT_FALSE(twice.IsPlaying());
}
