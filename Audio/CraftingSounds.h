// CCraftingSounds: the crafting windows' sounds played through the audio profiles, with the two
// progress sounds kept by profile name so that the end of an operation can stop them.
#pragma once

#include <string>

#include "GamePlay/Events/CraftingWindows.h"

// Main thread only. A profile is played in play mode 1 at its own volume; a kept sound is found
// again by its name when it is stopped, so a reloaded profile table leaves nothing dangling.
class CCraftingSounds final : public CraftingWindows::ISoundPlayer
{
  public:
    void Play(const char* profile) override;
    void PlayKept(CraftingWindows::ProgressSound sound, const char* profile) override;
    void Stop(CraftingWindows::ProgressSound sound) override;

  private:
    static constexpr int kKeptSounds = 2;
    std::string m_kept[kKeptSounds];
};

// Registers the one player with the crafting windows (start-up).
void InstallCraftingSounds();
