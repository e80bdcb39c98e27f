// The crafting windows' sounds on the audio profiles.
#include "Audio/CraftingSounds.h"

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"

namespace
{
// A new channel even while the profile's last one still plays.
constexpr RHXi32 kPlayOverlap = AudioPlayOverlap;
// Negative: the profile's own volume.
constexpr RHXf32 kProfileVolume = -1.0f;

bool IsKeptSound(CraftingWindows::ProgressSound sound)
{
    return sound == CraftingWindows::kComposeSound || sound == CraftingWindows::kEmbedSound;
}
} // namespace

void CCraftingSounds::Play(const char* profile)
{
    if (AudioProfile* found = AudioManagerEx::FindProfile(profile))
        found->Play(kPlayOverlap, nullptr, nullptr, kProfileVolume);
}

void CCraftingSounds::PlayKept(CraftingWindows::ProgressSound sound, const char* profile)
{
    if (!IsKeptSound(sound))
        return;
    AudioProfile* found = AudioManagerEx::FindProfile(profile);
    m_kept[sound] = found ? profile : "";
    if (found)
        found->Play(kPlayOverlap, nullptr, nullptr, kProfileVolume);
}

void CCraftingSounds::Stop(CraftingWindows::ProgressSound sound)
{
    if (!IsKeptSound(sound) || m_kept[sound].empty())
        return;
    AudioProfile* found = AudioManagerEx::FindProfile(m_kept[sound].c_str());
    if (found && found->IsPlaying())
        found->Stop();
}

void InstallCraftingSounds()
{
    static CCraftingSounds sounds;
    CraftingWindows::SetSoundPlayer(&sounds);
}
