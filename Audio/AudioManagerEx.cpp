// The audio manager: sound-system set-up and shutdown, groups, the listener, fades and the update.
#include "Audio/AudioManagerEx.h"

#include <cmath>

#include "Audio/AudioProfile.h"
#include "Audio/SoundRecord.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Network/GameConn.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

using namespace SoundLayer;

namespace
{
// The oldest interface version the manager runs on.
constexpr RHXu32 kMinimumVersion = 0x40402;
// Init's stream buffer: 64 KiB, counted in raw bytes.
constexpr RHXu32 kStreamBufferSize = 65536;
// A gap longer than this between two fade steps (a long load) skips the step.
constexpr RHXu32 kFadeSkipMs = 1600;
// The listener stands this far above the control object's origin.
constexpr RHXf32 kListenerLift = 1.0f;
// Below this ground-plane length the camera looks straight up or down.
constexpr RHXf32 kVerticalLookLength = 0.01f;

const char* const kGroupNames[AudioGroupCount] = {
    "Background Music ChannelGroup",
    "UI Sound ChannelGroup",
    "Ambient Sound ChannelGroup",
    "Dynamic Sound ChannelGroup",
};

AudioTickSource gTickSource = nullptr;
AudioListenerSource gListenerSource = nullptr;

RHXu32 Tick()
{
    return gTickSource ? gTickSource() : GetRealTimeMs();
}

// The player's camera and position through the game connection.
bool ConnectionListener(CMatrixF& camera, CPoint3F& position)
{
    CGameConn* connection = dynamic_cast<CGameConn*>(CNetConn::GetServerConnection());
    if (!connection || !connection->GetControlObject())
        return false;
    if (!connection->GetControlCameraTransform(0.0f, camera))
        return false;
    auto* object = dynamic_cast<CRenderableObject*>(connection->GetControlObject());
    if (!object)
        return false;
    position = object->GetWorldPosition();
    return true;
}

// Engine (z up) to layer (y up) axes.
Vector ToLayer(const CPoint3F& p)
{
    return {p.x, p.z, p.y};
}

void NormalizeInPlace(CPoint3F& p)
{
    const RHXf32 length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length > 0.0f)
    {
        p.x /= length;
        p.y /= length;
        p.z /= length;
    }
}

// The one manager, built at static initialisation.
AudioManagerEx gAudioManagerInstance;
} // namespace

AudioManagerEx* gAudioManager = nullptr;

const char* AudioErrorString(RHXi32 code)
{
    switch (code)
    {
    case AudioOk:
        return "No errors.";
    case AudioErrNoFileMemory:
        return "分配文件内存块失败。";
    case AudioErrOpenFile:
        return "创建声音文件流失败，很可能没有此声音文件";
    case AudioErrBufferHeld:
        return "已有当前文件buffer,保证同时只针对一个声音文件,只有确保可以release sound后，再重新关联文件";
    case AudioErrChannelInvalid:
        return "当前AudioProfile的channel是无效的!";
    case AudioErrStillPlaying:
        return "警告，play():AudioProfile的channel是有效的，要强制播放请设强制参数为真。";
    case AudioErrAlreadyPlaying:
        return "AudioProfile: 已经在播放。";
    case AudioErrGeneral:
        return "Fmod自定义错误!";
    default:
        return ResultText(code);
    }
}

void SetAudioTickSource(AudioTickSource source)
{
    gTickSource = source;
}

void SetAudioListenerSource(AudioListenerSource source)
{
    gListenerSource = source;
}

// The world steps below belong to the ambient grid and the soundscape operations, which are not
// built yet: no grid exists, so nothing is built, no cell switches and no music changes.
void BuildAmbientGrid(const char*) {}
void UpdateAmbientGridCell(RHXi32, RHXi32) {}
void AudioLeaveWorld() {}

RHXi32 AudioManagerEx::Report(RHXi32 code)
{
    Con::warn("FMOD Error! (%d) %s.\n", code, AudioErrorString(code));
    return code;
}

AudioManagerEx::AudioManagerEx()
{
    gAudioManager = this;
}

AudioManagerEx::~AudioManagerEx()
{
    // The sound system itself is closed by Shutdown; at exit only the members are reset.
    if (gAudioManager == this)
        gAudioManager = nullptr;
    m_system = nullptr;
    m_maxChannels = 0;
    for (GroupHandle& group : m_groups)
        group = 0;
    m_outOfWorld = false;
    m_fades.clear();
}

RHXi32 AudioManagerEx::CreateSystem()
{
    if (m_system)
    {
        Con::warn("AudioManagerEx: system has been created.");
        return AudioErrGeneral;
    }
    ISoundSystem* system = nullptr;
    const RHXi32 result = SoundLayer::CreateSystem(system);
    if (result != Ok || !system)
    {
        delete system;
        Con::warn("AudioManagerEx: failed to create fmod system.");
        return result ? result : AudioErrGeneral;
    }
    m_system = system;
    return Ok;
}

namespace
{
RHXi32 NoSystem()
{
    Con::warn("AudioManagerEx: not create fmod system.");
    return AudioErrGeneral;
}
} // namespace

RHXi32 AudioManagerEx::CloseSystem()
{
    if (!m_system)
        return NoSystem();
    return Check(m_system->Close());
}

RHXi32 AudioManagerEx::ReleaseSystem()
{
    if (!m_system)
        return NoSystem();
    const RHXi32 result = m_system->Release();
    delete m_system;
    m_system = nullptr;
    return Check(result);
}

RHXi32 AudioManagerEx::SetSoftwareChannels(RHXi32 count)
{
    if (!m_system)
        return NoSystem();
    return Check(m_system->SetSoftwareChannels(count));
}

RHXi32 AudioManagerEx::SetHardwareChannels(RHXi32 min2D, RHXi32 max2D, RHXi32 min3D, RHXi32 max3D)
{
    if (!m_system)
        return NoSystem();
    return Check(m_system->SetHardwareChannels(min2D, max2D, min3D, max3D));
}

RHXi32 AudioManagerEx::SetStreamBufferSize(RHXu32 size, RHXu32 unit)
{
    if (!m_system)
        return NoSystem();
    // Its result is not looked at.
    m_system->SetStreamBufferSize(size, unit);
    return Ok;
}

RHXi32 AudioManagerEx::Init(RHXi32 maxChannels, RHXu32 initFlags, void* extraDriverData, RHXi32 softwareChannels,
                            RHXi32 min2D, RHXi32 max2D, RHXi32 min3D, RHXi32 max3D)
{
    RHXi32 result = CreateSystem();
    if (result != Ok)
        return Report(result);
    if (!m_system)
    {
        Con::printf("Err:Initialize failure!");
        return AudioErrGeneral;
    }
    RHXu32 version = 0;
    if (m_system->GetVersion(version) != Ok || version < kMinimumVersion)
    {
        Con::printf("Err:the current version too low!");
        return AudioErrGeneral;
    }
    SetStreamBufferSize(kStreamBufferSize, kTimeUnitRawBytes);
    if (softwareChannels >= 1)
    {
        result = SetSoftwareChannels(softwareChannels);
        if (result != Ok)
            return Report(result);
    }
    if (min2D > 0 || max2D != 0 || min3D > 0 || max3D > 0)
    {
        result = SetHardwareChannels(min2D, max2D, min3D, max3D);
        if (result != Ok)
            return Report(result);
    }
    result = m_system->Init(maxChannels, initFlags, extraDriverData);
    if (result != Ok)
    {
        Con::printf("Err:Initialize failure!");
        return Report(result);
    }
    m_maxChannels = maxChannels;
    for (RHXi32 i = 0; i < AudioGroupCount; ++i)
        CreateChannelGroup(kGroupNames[i], m_groups[i]);
    for (GroupHandle group : m_groups)
        if (group)
            m_system->GroupSetVolume(group, 1.0f);
    return Check(m_system->Set3DSettings(1.0f, 1.0f, 3.0f));
}

RHXi32 AudioManagerEx::Shutdown()
{
    if (m_system)
        for (GroupHandle& group : m_groups)
            if (group)
            {
                m_system->GroupRelease(group);
                group = 0;
            }
    CloseSystem();
    return ReleaseSystem();
}

RHXi32 AudioManagerEx::CreateChannelGroup(const char* name, GroupHandle& out)
{
    out = 0;
    if (!m_system)
        return Report(AudioErrGeneral);
    return Check(m_system->CreateChannelGroup(name, out));
}

GroupHandle AudioManagerEx::GetGroup(RHXi32 index) const
{
    return index >= 0 && index < AudioGroupCount ? m_groups[index] : 0;
}

RHXi32 AudioManagerEx::SetGroupVolume(RHXi32 index, RHXf32 volume)
{
    const GroupHandle group = GetGroup(index);
    if (!m_system || !group)
        return Report(AudioErrGeneral);
    return Check(m_system->GroupSetVolume(group, volume));
}

RHXi32 AudioManagerEx::GetGroupVolume(RHXi32 index, RHXf32& volume)
{
    const GroupHandle group = GetGroup(index);
    if (!m_system || !group)
        return Report(AudioErrGeneral);
    return Check(m_system->GroupGetVolume(group, volume));
}

RHXi32 AudioManagerEx::CreateSound(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out)
{
    out = 0;
    if (!m_system)
        return Report(AudioErrGeneral);
    return Check(m_system->CreateSound(nameOrData, mode, info, out));
}

RHXi32 AudioManagerEx::CreateStream(const void* nameOrData, RHXu32 mode, const ExtendedInfo* info, SoundHandle& out)
{
    out = 0;
    if (!m_system)
        return Report(AudioErrGeneral);
    return Check(m_system->CreateStream(nameOrData, mode, info, out));
}

RHXi32 AudioManagerEx::PlaySound(RHXi32 channelIndex, SoundHandle sound, bool paused, AudioProfile& profile)
{
    if (!m_system)
        return Report(AudioErrGeneral);
    ChannelHandle channel = 0;
    const RHXi32 result = m_system->PlaySound(channelIndex, sound, paused, channel);
    profile.channel = channel;
    return Check(result);
}

RHXi32 AudioManagerEx::GetChannelsPlaying()
{
    if (!m_system)
        return Report(AudioErrGeneral);
    RHXi32 count = 0;
    const RHXi32 result = m_system->GetChannelsPlaying(count);
    if (result != Ok)
        Report(result);
    return count;
}

RHXi32 AudioManagerEx::ReleaseSound(SoundHandle sound)
{
    if (!m_system || !sound)
        return Report(AudioErrGeneral);
    return Check(m_system->SoundRelease(sound));
}

RHXi32 AudioManagerEx::Set3DListener(const CPoint3F* position, const CPoint3F* velocity, const CPoint3F* forward,
                                     const CPoint3F* up)
{
    if (!m_system)
        return Report(AudioErrGeneral);
    // Missing vectors take their defaults, already in the layer's axes.
    const Vector p = position ? ToLayer(*position) : Vector{};
    const Vector v = velocity ? ToLayer(*velocity) : Vector{};
    const Vector f = forward ? ToLayer(*forward) : Vector{0.0f, 0.0f, 1.0f};
    const Vector u = up ? ToLayer(*up) : Vector{0.0f, 1.0f, 0.0f};
    return Check(m_system->Set3DListenerAttributes(0, &p, &v, &f, &u));
}

RHXi32 AudioManagerEx::SetChannel3DAttributes(ChannelHandle channel, const CPoint3F* position, const CPoint3F* velocity)
{
    if (!m_system || !channel)
        return Report(AudioErrGeneral);
    const Vector p = position ? ToLayer(*position) : Vector{};
    const Vector v = velocity ? ToLayer(*velocity) : Vector{};
    return Check(m_system->ChannelSet3DAttributes(channel, &p, &v));
}

RHXi32 AudioManagerEx::AddFade(const AudioFade& fade)
{
    if (fade.profile)
        fade.profile->SetFading(true, &fade);
    return Ok;
}

RHXi32 AudioCancelFade(AudioProfile* profile)
{
    if (profile)
        profile->SetFading(false, nullptr);
    return Ok;
}

void AudioManagerEx::UpdateFades()
{
    const RHXu32 now = Tick();
    if (!m_fadeTickSet)
    {
        m_fadeTick = now;
        m_fadeTickSet = true;
    }
    const RHXu32 elapsed = now - m_fadeTick;
    m_fadeTick = now;
    if (elapsed > kFadeSkipMs)
        return;
    for (std::size_t i = 0; i < m_fades.size(); ++i)
    {
        AudioFade& fade = m_fades[i];
        AudioProfile* profile = fade.profile;
        if (!profile)
        {
            m_fades.erase(m_fades.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        // IsPlaying stops and clears a channel whose handle went invalid.
        if (!profile->channel || !profile->IsPlaying())
        {
            profile->SetFading(false, nullptr);
            return;
        }
        if (fade.remainingMs > 0)
        {
            const RHXi32 step = static_cast<RHXi32>(elapsed);
            fade.remainingMs = fade.remainingMs > step ? fade.remainingMs - step : 0;
            const RHXf32 share = fade.totalMs > 0 ? static_cast<RHXf32>(fade.remainingMs) / fade.totalMs : 0.0f;
            profile->SetVolume(share * fade.startVolume);
            RHXf32 groupVolume = 0.0f;
            GetGroupVolume(profile->group, groupVolume);
            SetGroupVolume(profile->group, groupVolume);
            continue;
        }
        profile->Stop();
        if (fade.releaseSound && profile->soundRecord)
            profile->soundRecord->Release();
        profile->SetFading(false, nullptr);
        return;
    }
}

RHXi32 AudioManagerEx::Update()
{
    if (!m_system)
    {
        Con::printf("Err:no create FMOD System!");
        return AudioErrGeneral;
    }
    UpdateFades();
    CMatrixF camera{};
    CPoint3F position{};
    const bool inWorld = (gListenerSource ? gListenerSource : ConnectionListener)(camera, position);
    if (inWorld)
    {
        if (m_outOfWorld)
        {
            m_outOfWorld = false;
            BuildAmbientGrid(Con::getVariable("$CurrentMissionName"));
        }
        CPoint3F forward = camera.GetColumn(1);
        NormalizeInPlace(forward);
        const RHXf32 z = forward.z;
        forward.z = 0.0f;
        if (std::sqrt(forward.x * forward.x + forward.y * forward.y) < kVerticalLookLength)
        {
            // Straight up or down: the camera's up axis, projected on the ground, points the way.
            CPoint3F up = camera.GetColumn(2);
            NormalizeInPlace(up);
            forward.x = z < 0.0f ? up.x : -up.x;
            forward.y = z < 0.0f ? up.y : -up.y;
        }
        NormalizeInPlace(forward);
        const CPoint3F listener{position.x, position.y, position.z + kListenerLift};
        const CPoint3F still{0.0f, 0.0f, 0.0f};
        const CPoint3F up{0.0f, 0.0f, 1.0f};
        const RHXi32 result = Set3DListener(&listener, &still, &forward, &up);
        if (result != Ok)
        {
            Con::printf("One Set3DlistenerAttributes update period exception.");
            return result;
        }
        UpdateAmbientGridCell(static_cast<RHXi32>(position.x), static_cast<RHXi32>(position.y));
    }
    else
    {
        if (!m_outOfWorld)
        {
            m_outOfWorld = true;
            AudioLeaveWorld();
        }
        if (!m_system)
        {
            Report(AudioErrGeneral);
            Con::printf("One Set3DlistenerAttributes update period exception.");
            return AudioErrGeneral;
        }
        const Vector zero{};
        const Vector forward{0.0f, 0.0f, 1.0f};
        const Vector up{0.0f, 1.0f, 0.0f};
        const RHXi32 result = m_system->Set3DListenerAttributes(0, &zero, &zero, &forward, &up);
        if (result != Ok)
        {
            Report(result);
            Con::printf("One Set3DlistenerAttributes update period exception.");
            return result;
        }
    }
    const RHXi32 result = m_system->Update();
    if (result != Ok)
    {
        Con::printf("One update period exception.");
        return result;
    }
    return Ok;
}

AudioProfile* AudioManagerEx::FindProfile(const char* name)
{
    if (!name)
        return nullptr;
    AudioProfileTable& table = GetAudioProfileTable();
    auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.get();
}
