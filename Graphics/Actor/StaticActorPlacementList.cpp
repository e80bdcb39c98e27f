// Reading and writing the static-actor placements of a client object list file.
#include "Graphics/Actor/StaticActorPlacementList.h"

#include <cmath>

#include "Common/Stream.h"
#include "Common/StreamMath.h"
#include "Platform/ConsoleOutput.h"

namespace
{
constexpr RHXu32 kMaxNameLength = 255;

bool IsFinite(const StaticActorPlacement& record)
{
    for (RHXf32 element : record.transform.m)
        if (!std::isfinite(element))
            return false;
    return std::isfinite(record.scale.x) && std::isfinite(record.scale.y) && std::isfinite(record.scale.z);
}

bool ReadRecord(CStream& stream, StaticActorPlacement& record)
{
    RHXu8 length = 0;
    if (!stream.ReadUInt8(length))
        return false;
    char name[kMaxNameLength];
    if (length != 0 && !stream.ReadExact(length, name))
        return false;
    record.shapeName.assign(name, length);
    for (RHXf32& element : record.transform.m)
        if (!stream.ReadExact(sizeof(element), &element))
            return false;
    return stream.ReadExact(sizeof(RHXf32), &record.scale.x) && stream.ReadExact(sizeof(RHXf32), &record.scale.y) &&
           stream.ReadExact(sizeof(RHXf32), &record.scale.z) && stream.ReadExact(1, &record.flags);
}
} // namespace

bool StaticActorPlacementList::Read(CStream& stream, std::vector<StaticActorPlacement>& records)
{
    RHXi32 count = 0;
    if (!stream.ReadExact(sizeof(count), &count))
    {
        Con::warn("Client object list: the static actor section is truncated before its count");
        return false;
    }
    for (RHXi32 i = 0; i < count; ++i)
    {
        StaticActorPlacement record;
        if (!ReadRecord(stream, record))
        {
            Con::warn("Client object list: static actor record %d of %d is truncated; the rest are refused", i + 1,
                      count);
            return false;
        }
        if (!IsFinite(record))
        {
            Con::warn("Client object list: static actor record %d (%s) skipped: its transform or scale is not finite",
                      i + 1, record.shapeName.c_str());
            continue;
        }
        if (record.shapeName.empty())
        {
            Con::warn("Client object list: static actor record %d skipped: it names no shape", i + 1);
            continue;
        }
        records.push_back(std::move(record));
    }
    return true;
}

bool StaticActorPlacementList::Write(CStream& stream, const std::vector<StaticActorPlacement>& records)
{
    for (const StaticActorPlacement& record : records)
        if (record.shapeName.size() > kMaxNameLength)
            return false;
    if (!stream.WriteInt32(static_cast<RHXi32>(records.size())))
        return false;
    for (const StaticActorPlacement& record : records)
    {
        RHXu8 length = static_cast<RHXu8>(record.shapeName.size());
        if (!stream.WriteUInt8(length) || !stream.Write(length, record.shapeName.data()) ||
            !stream.WriteMatrixF(record.transform) || !stream.WritePoint3F(record.scale) ||
            !stream.WriteUInt8(record.flags))
            return false;
    }
    return true;
}
