// The chat protocol's interface sounds reach the audio profiles through the gameplay host.
#include <gtest/gtest.h>

#include <memory>

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"
#include "Audio/SoundRecord.h"
#include "Common/StringTable.h"
#include "FakeSoundSystem.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"
#include "UI/Core/UIControlHooks.h"

TEST(GameplayChatSoundTest, theChatHostPlaysTheNamedProfileOnce)
{
    TempDir dir;
    dir.WriteFile("Data/Sounds/Ui/chat.wav", "chat sound");
    ScopedResourceEnvironment env(dir.Path());
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
    SoundLayer::SetSystemFactory(FakeSoundSystem::Factory);
    ASSERT_EQ(0, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
    FakeSoundSystem* fake = FakeSoundSystem::Last();

    auto record = std::make_unique<SoundRecord>();
    record->name = gStringTable->Intern("chat");
    record->fileName = gStringTable->Intern("chat.wav");
    GetSoundTable()["chat"] = std::move(record);
    auto profile = std::make_unique<AudioProfile>();
    profile->name = gStringTable->Intern("GUI_0027");
    profile->soundName = gStringTable->Intern("chat");
    profile->kind = 1;
    profile->group = 1;
    profile->volume = 0.7f;
    AudioProfile* kept = profile.get();
    GetAudioProfileTable()["GUI_0027"] = std::move(profile);

    // The chat host plays through the interface sound player the client installs at start-up.
    UIControlHooks::SetSoundPlayer(AudioPlayInterfaceSound);
    CGameplayChatHost host(GetClientGameplayState());
    host.PlayInterfaceSound("GUI_0027");
    host.PlayInterfaceSound("GUI_0027");
    host.PlayInterfaceSound("GUI_9999");
    // Mode 1: each call starts a channel of its own, at the profile's volume.
    EXPECT_EQ(2u, fake->channels.size());
    ASSERT_NE(0u, kept->channel);
    EXPECT_FLOAT_EQ(0.7f, fake->channels.at(kept->channel).volume);

    UIControlHooks::SetSoundPlayer(nullptr);
    GetAudioProfileTable().clear();
    GetSoundTable().clear();
    gAudioManager->Shutdown();
    SoundLayer::SetSystemFactory(nullptr);
}
