// The link-effect table: reading "Data/AutoDirectData.fed" and playing a record's sub-entries.
#include "Graphics/Effects/AutoDirectDataTable.h"

#include <cstring>

#include "Common/Stream.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/Effects/AutoDirectObject.h"
#include "Graphics/Effects/Beam.h"
#include "Platform/ResourceManager.h"

namespace
{
template <class T> T ReadAt(const RHXu8* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// A text field: up to its first zero, and never past the field's end.
std::string TextAt(const RHXu8* bytes, std::size_t offset, std::size_t size)
{
    const char* begin = reinterpret_cast<const char*>(bytes + offset);
    return std::string(begin, strnlen(begin, size));
}

// The impact is shown unless the target is the local player seen in first person.
bool ImpactSwitch(const CGameObject* target)
{
    const Player* local = ClientGameplayState::GetControlPlayer();
    return !(local && target == local && local->GetFirstPersonOption());
}

void StartLinkEffect(const AutoDirectSubEntry& entry, CGameObject* source, CGameObject* target,
                     const CPoint3F* targetPosition, bool impactSwitch)
{
    if (!source || (!target && !targetPosition))
        return;
    auto* effect = new CAutoDirectObject;
    effect->Init(source, target, targetPosition, entry, impactSwitch);
    // Without a travel and an impact shape the effect refuses to register: nothing to show.
    if (!effect->Register())
        delete effect;
}
} // namespace

RHXi32 AutoDirectRecord::GetId() const
{
    return ReadAt<RHXi32>(bytes, 0);
}

AutoDirectSubEntry AutoDirectSubEntry::Parse(const RHXu8* entry)
{
    AutoDirectSubEntry e;
    e.linkEnabled = entry[kLinkEnabled] != 0;
    e.delayMs = ReadAt<RHXf32>(entry, kDelay);
    e.launchNode = entry[kLaunchNode];
    e.speed = ReadAt<RHXf32>(entry, kSpeed);
    e.arc = entry[kArc] != 0;
    e.arcRoll = ReadAt<RHXf32>(entry, kArcRoll);
    e.arcHeight = ReadAt<RHXf32>(entry, kArcHeight);
    e.travelShape = TextAt(entry, kTravelShape, kShapeNameBytes);
    e.impactShape = TextAt(entry, kImpactShape, kShapeNameBytes);
    e.lightName = TextAt(entry, kLightName, kLightNameBytes);
    e.beamEnabled = entry[kBeamEnabled] != 0;
    e.beamValue = ReadAt<RHXi32>(entry, kBeamValue);
    e.beamSegments = entry[kBeamSegments];
    e.beamTexture = TextAt(entry, kBeamTexture, kBeamTextureBytes);
    return e;
}

std::map<RHXi32, AutoDirectRecord>& CAutoDirectDataTable::Table()
{
    static std::map<RHXi32, AutoDirectRecord> table;
    return table;
}

bool CAutoDirectDataTable::Load(const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
        return false;
    Read(*stream);
    gResourceManager->CloseStream(stream);
    return true;
}

RHXu32 CAutoDirectDataTable::Read(CStream& stream)
{
    RHXi32 version = 0, count = 0;
    if (!stream.ReadExact(sizeof version, &version) || !stream.ReadExact(sizeof count, &count))
        return 0;
    if (version != kVersion2 && version != kVersion3)
        return 0;
    RHXu32 read = 0;
    static_assert(kAutoDirectRecordSizeV2 < AutoDirectRecord::kSize);
    for (RHXi32 i = 0; i < count; ++i)
    {
        AutoDirectRecord record;
        if (version == kVersion3)
        {
            if (!stream.ReadExact(AutoDirectRecord::kSize, record.bytes))
                break;
        }
        else
        {
            RHXu8 old[kAutoDirectRecordSizeV2];
            if (!stream.ReadExact(sizeof old, old))
                break;
            ConvertAutoDirectRecord(record.bytes, old);
        }
        Table()[record.GetId()] = record;
        ++read;
    }
    return read;
}

const AutoDirectRecord* CAutoDirectDataTable::Find(RHXi32 id)
{
    const auto it = Table().find(id);
    return it == Table().end() ? nullptr : &it->second;
}

void CAutoDirectDataTable::Clear()
{
    Table().clear();
}

std::size_t CAutoDirectDataTable::Count()
{
    return Table().size();
}

void CAutoDirectDataTable::PlayEffects(RHXi32 id, CGameObject* source, CGameObject* target,
                                       const CPoint3F* targetPosition)
{
    const bool impactSwitch = ImpactSwitch(target);
    const AutoDirectRecord* record = Find(id);
    if (!record)
        return;
    for (std::size_t k = 0; k < AutoDirectRecord::kSubEntryCount; ++k)
    {
        const AutoDirectSubEntry entry = AutoDirectSubEntry::Parse(record->SubEntry(k));
        if (entry.linkEnabled)
            StartLinkEffect(entry, source, target, targetPosition, impactSwitch);
        if (entry.beamEnabled)
            BeamList::AddBeam(source, target, targetPosition, entry.launchNode, static_cast<RHXf32>(entry.beamValue),
                              entry.beamTexture.c_str(), entry.beamSegments, kBeamJitter);
    }
}
