// The crafting windows' sounds on the audio profiles: a plain play, a kept progress sound stopped
// while it plays, an unknown one never kept, and the start-up registration.
#include "Audio/CraftingSounds.h"

#include "AudioTestSupport.h"

class CraftingSoundsTest : public AudioTest
{
  protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        InitManager();
        Write("Data/Sounds/Ui/click.wav", "click bytes");
        Scan();
    }
    void TearDown() override
    {
        CraftingWindows::SetSoundPlayer(nullptr);
        AudioTest::TearDown();
    }
    size_t Stops() const { return m_fake->CallsStartingWith("ChannelStop(").size(); }
};

TEST_F(CraftingSoundsTest, keptSoundsStopWhileTheyPlayAndOthersPlayOnce)
{
    AddSound("click", "click.wav");
    AudioProfile& click = AddProfile("GUI_0016_1", "click");
    AudioProfile& crafting = AddProfile("GUI_0016_2", "click");
    AudioProfile& embedding = AddProfile("GUI_0017", "click");
    InstallCraftingSounds();

    CraftingWindows::PlaySound("GUI_0016_1");
    CraftingWindows::PlayProgressSound(CraftingWindows::kComposeSound, "GUI_0016_2");
    CraftingWindows::PlayProgressSound(CraftingWindows::kEmbedSound, "NoSuchSound");
    EXPECT_EQ(m_fake->CallsStartingWith("PlaySound(").size(), 2u);
    EXPECT_TRUE(click.IsPlaying());
    ASSERT_TRUE(crafting.IsPlaying());

    // The click is not kept: stopping the progress sounds ends only the crafting sound.
    CraftingWindows::StopProgressSounds();
    EXPECT_FALSE(crafting.IsPlaying());
    EXPECT_TRUE(click.IsPlaying());
    EXPECT_EQ(Stops(), 1u);

    // The unknown embedding sound was not kept; the one played now is, and stops alone.
    CraftingWindows::PlayProgressSound(CraftingWindows::kEmbedSound, "GUI_0017");
    CraftingWindows::PlaySound("GUI_0016_2");
    CraftingWindows::StopProgressSound(CraftingWindows::kEmbedSound);
    EXPECT_FALSE(embedding.IsPlaying());
    EXPECT_TRUE(crafting.IsPlaying());
    EXPECT_EQ(Stops(), 2u);
}
