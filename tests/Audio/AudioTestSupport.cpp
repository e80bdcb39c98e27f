// The audio tests' fixture.
#include "AudioTestSupport.h"

#include <cstring>

#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

RHXu32 AudioTest::s_tick = 100000;
bool AudioTest::s_inWorld = false;
CMatrixF AudioTest::s_camera{};
CPoint3F AudioTest::s_position{};

namespace
{
RHXu32 FakeTick()
{
    return AudioTest::s_tick;
}

bool FakeListener(CMatrixF& camera, CPoint3F& position)
{
    if (!AudioTest::s_inWorld)
        return false;
    camera = AudioTest::s_camera;
    position = AudioTest::s_position;
    return true;
}
} // namespace

void AudioTest::SetUp()
{
    m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
    SoundLayer::SetSystemFactory(FakeSoundSystem::Factory);
    FakeSoundSystem::ResetNextVersion();
    SetAudioTickSource(FakeTick);
    SetAudioListenerSource(FakeListener);
    s_inWorld = false;
    s_position = {};
    s_camera.Identity();
}

void AudioTest::TearDown()
{
    GetAudioProfileTable().clear();
    GetSoundTable().clear();
    gAudioManager->Fades().clear();
    if (gAudioManager->System())
        gAudioManager->Shutdown();
    SoundLayer::SetSystemFactory(nullptr);
    SetAudioTickSource(nullptr);
    SetAudioListenerSource(nullptr);
    m_env.reset();
}

void AudioTest::InitManager()
{
    ASSERT_EQ(0, gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32));
    m_fake = FakeSoundSystem::Last();
    ASSERT_NE(nullptr, m_fake);
}

void AudioTest::Scan()
{
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
}

SoundRecord& AudioTest::AddSound(const char* name, const char* file, RHXi32 streamKind, bool is3D, bool loop)
{
    auto record = std::make_unique<SoundRecord>();
    record->name = gStringTable->Intern(name);
    record->fileName = gStringTable->Intern(file);
    record->streamKind = streamKind;
    record->is3D = is3D;
    record->loop = loop;
    record->resident = false;
    SoundRecord& kept = *record;
    GetSoundTable()[name] = std::move(record);
    return kept;
}

AudioProfile& AudioTest::AddProfile(const char* name, const char* sound, RHXi32 kind, RHXi32 group)
{
    auto profile = std::make_unique<AudioProfile>();
    profile->name = gStringTable->Intern(name);
    profile->soundName = gStringTable->Intern(sound);
    profile->kind = kind;
    profile->group = group;
    profile->soundRecord = FindSoundRecord(sound);
    AudioProfile& kept = *profile;
    GetAudioProfileTable()[name] = std::move(profile);
    return kept;
}

std::string Le32(RHXu32 value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string LeF32(float value)
{
    RHXu32 bits = 0;
    std::memcpy(&bits, &value, 4);
    return Le32(bits);
}

std::string Name17(const std::string& text)
{
    std::string out = text.substr(0, 17);
    out.resize(17, '\0');
    return out;
}

std::string Byte(RHXu8 value)
{
    return std::string(1, static_cast<char>(value));
}
