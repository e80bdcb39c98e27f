// The sound page's script functions against a recording audio control: the master switch, the
// stored texts, and the channel counts with and without a sound system.
#include "GamePlay/Interface/AudioFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/Interface/GameSettingsControls.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
class RecordingAudio : public IAudioVolumeControl
{
  public:
    void SetGroupVolume(RHXi32 group, RHXf32 volume) override
    {
        calls.push_back(std::to_string(group) + "=" + std::to_string(volume).substr(0, 4));
    }
    RHXi32 GetChannelsPlaying() override { return 9; }
    RHXi32 GetGroupChannelCount(RHXi32 group) override { return 10 + group; }
    std::vector<std::string> calls;
};

std::vector<std::string>& PlainLines()
{
    static std::vector<std::string> lines;
    return lines;
}

class AudioFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterAudioFunctions();
        IAudioVolumeControl::SetInstance(&m_audio);
    }
    void TearDown() override
    {
        IAudioVolumeControl::SetInstance(nullptr);
        Con::setPlainOutput(nullptr);
        GameplayDoubles::StopScriptWorld();
    }
    RecordingAudio m_audio;
};
} // namespace

TEST_F(AudioFunctionsTest, theMasterSwitchSilencesTheGroupsButTheChosenVolumesAreStored)
{
    Con::setVariable("$Config::Open1Close0AudioVolume", "1");
    Con::evaluate("SetBackgroundAudioVolume(0.8); SetAmbientVolume(0.5);");
    EXPECT_EQ(m_audio.calls, (std::vector<std::string>{"0=0.00", "2=0.00", "3=0.00", "1=0.00"}));
    EXPECT_STREQ(Con::getVariable("$Config::BackgroundAudioVolume"), "0.80");
    EXPECT_STREQ(Con::getVariable("$Config::AmbientAudioVolume"), "0.50");

    // Switched on again, the stored text plays.
    m_audio.calls.clear();
    Con::setVariable("$Config::Open1Close0AudioVolume", "0");
    Con::evaluate("SetBackgroundAudioVolume($Config::BackgroundAudioVolume); SetAmbientVolume(0.5);");
    EXPECT_EQ(m_audio.calls, (std::vector<std::string>{"0=0.80", "2=0.50", "3=0.50", "1=0.50"}));

    // A text without a number is the volume 0.
    for (const char* bad : {"\"loud\"", "\"\"", "\"nan\""})
    {
        m_audio.calls.clear();
        Con::evaluate(("SetBackgroundAudioVolume(" + std::string(bad) + ");").c_str());
        EXPECT_EQ(m_audio.calls, (std::vector<std::string>{"0=0.00"})) << bad;
        EXPECT_STREQ(Con::getVariable("$Config::BackgroundAudioVolume"), "0.00") << bad;
    }
}

TEST_F(AudioFunctionsTest, theChannelCountsComeFromTheSoundSystemOr75WithoutOne)
{
    EXPECT_STREQ(Con::evaluate("return GetCurrentChannelsPlaying();"), "9");
    PlainLines().clear();
    Con::setPlainOutput([](const char* text) { PlainLines().emplace_back(text); });
    Con::evaluate("PrintfChannelGroupChannelsPlaying();");
    EXPECT_EQ(PlainLines(),
              (std::vector<std::string>{"Background: 10.", "Environment: 12.", " ui：11 ", "Movement: 13."}));

    IAudioVolumeControl::SetInstance(nullptr);
    ConsoleCapture console;
    EXPECT_STREQ(Con::evaluate("return GetCurrentChannelsPlaying();"), "75");
    EXPECT_TRUE(console.Contains("FMOD Error! (75) Fmod自定义错误!."));
}
