// AudioManagerEx::Update with 200 playing channels: on the null mixer (the layer tracks every
// channel on its clock) and on a recording layer that does no work, to show the layer's share.
#include <benchmark/benchmark.h>

#include <vector>

#include "Audio/AudioManagerEx.h"
#include "Audio/Backend/OpenALSoundSystem.h"
#include "FakeSoundSystem.h"
#include "SoundWriter.h"

namespace
{
constexpr int kChannels = 200;
RHXu32 gClock = 0;
RHXu32 Clock()
{
    return gClock;
}

// Starts the manager and 200 looping channels of a short tone.
void Start(std::vector<std::uint8_t>& wav)
{
    gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32);
    SoundLayer::ISoundSystem* system = gAudioManager->System();
    const std::vector<unsigned char> bytes = SoundWriter::Wav(SoundWriter::Tone(440, 200, 0.5));
    wav.assign(bytes.begin(), bytes.end());
    SoundLayer::ExtendedInfo info;
    info.size = SoundLayer::kExtendedInfoSize;
    info.length = static_cast<RHXu32>(wav.size());
    SoundLayer::SoundHandle sound = 0;
    system->CreateSound(wav.data(), SoundLayer::ModeOpenMemory | SoundLayer::ModeLoopNormal, &info, sound);
    for (int i = 0; i < kChannels; ++i)
    {
        SoundLayer::ChannelHandle channel = 0;
        system->PlaySound(SoundLayer::kChannelFree, sound, false, channel);
    }
}

void BM_UpdateNullMixer(benchmark::State& state)
{
    COpenALSoundSystem::SetForceNullMixer(true);
    COpenALSoundSystem::SetClock(Clock);
    std::vector<std::uint8_t> wav;
    Start(wav);
    for (auto _ : state)
    {
        gClock += 30;
        benchmark::DoNotOptimize(gAudioManager->Update());
    }
    state.counters["channels"] = gAudioManager->GetChannelsPlaying();
    gAudioManager->Shutdown();
    COpenALSoundSystem::SetForceNullMixer(false);
    COpenALSoundSystem::SetClock(nullptr);
}
BENCHMARK(BM_UpdateNullMixer);

void BM_UpdateStubbedLayer(benchmark::State& state)
{
    SoundLayer::SetSystemFactory(FakeSoundSystem::Factory);
    std::vector<std::uint8_t> wav;
    Start(wav);
    FakeSoundSystem* fake = FakeSoundSystem::Last();
    int n = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(gAudioManager->Update());
        if (++n % 1024 == 0)
            fake->calls.clear();
    }
    gAudioManager->Shutdown();
    SoundLayer::SetSystemFactory(nullptr);
}
BENCHMARK(BM_UpdateStubbedLayer);
} // namespace

BENCHMARK_MAIN();
