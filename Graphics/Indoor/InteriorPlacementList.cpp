// The client object list's interior placements: reading the records and making the instances.
#include "Graphics/Indoor/InteriorPlacementList.h"

#include <cmath>

#include "Common/FilePath.h"
#include "Common/Stream.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Platform/ConsoleOutput.h"

namespace
{
constexpr RHXu32 kInteriorSection = 2;

std::unique_ptr<IClientObjectSection> MakeInteriorSection()
{
    return std::make_unique<CInteriorPlacementSection>();
}

bool IsFinite(const InteriorPlacement& record)
{
    for (RHXf32 element : record.transform.m)
        if (!std::isfinite(element))
            return false;
    return std::isfinite(record.scale.x) && std::isfinite(record.scale.y) && std::isfinite(record.scale.z);
}

enum class ReadResult
{
    Whole,
    NoFlag, // everything but the flag byte
    Failed,
};

ReadResult ReadRecord(CStream& s, InteriorPlacement& record)
{
    // A zero-filled buffer of 256 bytes holds the longest name (255) and its terminator.
    char name[256] = {};
    if (!s.ReadString(name))
        return ReadResult::Failed;
    record.name = name;
    for (RHXf32& element : record.transform.m)
        if (!s.ReadFloat(element))
            return ReadResult::Failed;
    if (!s.ReadFloat(record.scale.x) || !s.ReadFloat(record.scale.y) || !s.ReadFloat(record.scale.z))
        return ReadResult::Failed;
    RHXu8 flag = 0;
    if (!s.ReadUInt8(flag))
        return ReadResult::NoFlag;
    record.showTerrainInside = flag != 0;
    return ReadResult::Whole;
}
} // namespace

InteriorPlacement::InteriorPlacement()
{
    transform.Identity();
}

bool readInteriorPlacements(CStream* stream, std::vector<InteriorPlacement>& records)
{
    if (!stream)
        return false;
    RHXi32 count = 0;
    if (!stream->ReadInt32(count))
    {
        Con::warn("Client object list: the interior section is truncated before its count");
        return false;
    }
    for (RHXi32 i = 0; i < count; ++i)
    {
        InteriorPlacement record;
        const ReadResult result = ReadRecord(*stream, record);
        if (result == ReadResult::Failed)
        {
            Con::warn("Client object list: interior record %d of %d is truncated; the rest are refused", i + 1,
                      count);
            return false;
        }
        if (!IsFinite(record))
            Con::warn("Client object list: interior record %d (%s) skipped: its transform or scale is not finite", i + 1,
                      record.name.c_str());
        else if (!record.name.empty() && !IsRelativeResourcePath(record.name.c_str()))
            Con::warn("Client object list: interior record %d skipped: \"%s\" is not a resource path", i + 1,
                      record.name.c_str());
        else
            records.push_back(std::move(record));
        if (result == ReadResult::NoFlag)
        {
            Con::warn("Client object list: interior record %d of %d has no flag byte; the rest are refused", i + 1,
                      count);
            return false;
        }
    }
    return true;
}

bool CInteriorPlacementSection::Read(CStream& stream)
{
    return readInteriorPlacements(&stream, m_records);
}

void CInteriorPlacementSection::CreateObjects(ClientObjectManager& manager)
{
    for (InteriorPlacement& record : m_records)
    {
        auto* instance = new CInteriorInstance;
        instance->SetDataField("interiorFile", record.name.c_str());
        instance->ApplyTransform(record.transform);
        instance->SetScale(record.scale);
        instance->showTerrainInside = record.showTerrainInside;
        instance->setClientPlaced(true);
        // The manager marks it a ghost or takes its ghostable flag, and deletes it when it fails.
        record.instance = manager.AddCreatedObject(instance) ? instance : nullptr;
    }
}

void CInteriorPlacementSection::Register()
{
    ClientObjectManager::SetSectionMaker(kInteriorSection, &MakeInteriorSection);
}

void CInteriorPlacementSection::Unregister()
{
    ClientObjectManager::SetSectionMaker(kInteriorSection, nullptr);
}
