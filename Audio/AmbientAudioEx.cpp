// Ambient emitters, the ambient grid's building and per-update switching, and the restart of
// ambient profiles.
#include "Audio/AmbientAudioEx.h"

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/LocalObjectPropertyData.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Library/EventQueue.h"

namespace
{
// The restart of ambient profiles waits this long on the event clock between two runs.
constexpr RHXu32 kRestartIntervalMs = 8000;

// No mission area is known to the audio until the world's mission area object answers: the grid
// then stays empty and no ambient profile plays.
bool NoMissionArea(CLocalObjectDB::Rect&)
{
    return false;
}

AudioMissionAreaSource gAreaSource = nullptr;
const char* gCurrentMission = nullptr;
RHXu32 gLastRestart = 0;

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "", false) : "";
}

// The profile's key in the table, by which the entry finds it again: the profile's own interned
// name may carry the letter case of another text interned before it.
const char* ProfileNameOf(CRenderableObject* object)
{
    auto* emitter = dynamic_cast<CAmbientAudioEx*>(object);
    if (!emitter || !emitter->m_profile)
        return nullptr;
    for (const auto& entry : GetAudioProfileTable())
        if (entry.second.get() == emitter->m_profile)
            return entry.first.c_str();
    return nullptr;
}

CObjectBase* CreateEmitter(const char* profileName)
{
    AudioProfile* profile = AudioManagerEx::FindProfile(profileName);
    if (!profile)
        return nullptr;
    auto* emitter = new CAmbientAudioEx;
    emitter->m_profile = profile;
    emitter->SetBoxesFromProfile();
    profile->Play(AudioPlayOverlap);
    if (!emitter->Register())
    {
        profile->Stop();
        delete emitter;
        return nullptr;
    }
    return emitter;
}

void DestroyEmitter(CObjectBase* object)
{
    auto* emitter = dynamic_cast<CAmbientAudioEx*>(object);
    if (!emitter)
        return;
    if (emitter->m_profile)
        emitter->m_profile->Stop();
    emitter->DeleteObject();
}

// Whether the profile is an ambient one of the current mission.
bool IsCurrentAmbient(const AudioProfile& profile)
{
    return profile.kind == AudioKindAmbient && gCurrentMission && profile.missionName == gCurrentMission;
}
} // namespace

bool CAmbientAudioEx::OnAdd()
{
    return CObjectBase::OnAdd();
}

void CAmbientAudioEx::SetBoxesFromProfile()
{
    if (!m_profile)
        return;
    const RHXf32 range = m_profile->maxDistance;
    const CPoint3F& at = m_profile->position;
    m_objectBox = {{-range, -range, -range}, {range, range, range}};
    m_worldBox = {{at.x - range, at.y - range, at.z - range}, {at.x + range, at.y + range, at.z + range}};
}

void SetAudioMissionAreaSource(AudioMissionAreaSource source)
{
    gAreaSource = source;
}

void InstallAmbientAudioCalls()
{
    CAmbientAudioCalls calls;
    calls.profileNameOf = ProfileNameOf;
    calls.createEmitter = CreateEmitter;
    calls.destroyEmitter = DestroyEmitter;
    CAmbientAudioExPropertyData::SetAudioCalls(calls);
}

const char* AudioCurrentMission()
{
    return gCurrentMission ? gCurrentMission : "";
}

void BuildAmbientGrid(const char* missionName)
{
    CLocalObjectDB& grid = CLocalObjectDB::AudioInstance();
    grid.Reset();
    CLocalObjectDB::Rect area;
    if ((gAreaSource ? gAreaSource : NoMissionArea)(area) && area.width > 0 && area.height > 0)
    {
        // The area is the server's: a size whose cells would not fit in memory gives no grid.
        const RHXi64 columns = (static_cast<RHXi64>(area.width) + kAmbientCellSize - 1) / kAmbientCellSize;
        const RHXi64 rows = (static_cast<RHXi64>(area.height) + kAmbientCellSize - 1) / kAmbientCellSize;
        if (columns * rows > kAmbientCellLimit)
            Con::error("BuildAmbientGrid: the mission area %d x %d has too many cells (%lld); no ambient sounds.",
                       area.width, area.height, static_cast<long long>(columns * rows));
        else
            grid.Setup(area, kAmbientCellSize);
    }
    gCurrentMission = Intern(missionName);
    if (grid.CellCount() == 0)
        return;
    CAmbientAudioEx emitter;
    for (auto& entry : GetAudioProfileTable())
    {
        AudioProfile& profile = *entry.second;
        if (!IsCurrentAmbient(profile))
            continue;
        emitter.m_profile = &profile;
        emitter.SetBoxesFromProfile();
        grid.Insert(&emitter);
    }
}

void UpdateAmbientGridCell(RHXi32 x, RHXi32 y)
{
    CLocalObjectDB& grid = CLocalObjectDB::AudioInstance();
    if (grid.CurrentCell() == -1)
    {
        const RHXi32 cell = grid.CellAt(x, y);
        if (cell == -1)
            return;
        grid.SetCurrentCell(cell);
        grid.Cell(cell)->Activate();
    }
    const RHXi32 current = grid.CurrentCell();
    if (!grid.CellContains(current, x, y))
    {
        // The new cell comes on before the old one goes off, so an emitter both hold plays on.
        const RHXi32 cell = grid.CellAt(x, y);
        if (cell != -1)
        {
            grid.SetCurrentCell(cell);
            grid.Cell(cell)->Activate();
        }
        if (CLocalObjectCell* old = grid.Cell(current))
            old->Deactivate();
        return;
    }
    // Nothing while the cell is on; on again when the player came back into the cell left.
    grid.Cell(current)->Activate();
}

void RestartAmbientProfiles()
{
    const RHXu32 now = GetEventClock();
    if (now - gLastRestart <= kRestartIntervalMs)
        return;
    for (auto& entry : GetAudioProfileTable())
    {
        AudioProfile& profile = *entry.second;
        // IsPlaying stops a channel whose handle went invalid.
        if (IsCurrentAmbient(profile) && !profile.IsPlaying())
            profile.Play(AudioPlayOverlap);
    }
    gLastRestart = now;
}
