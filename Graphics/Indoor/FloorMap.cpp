// Floor plans: the stream form.
#include "Graphics/Indoor/FloorMap.h"

#include "Common/StreamMath.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// Reads a table: its count (refused when count elements of minBytes cannot fit in what is left),
// then each element; a short element is reported with the table's label and its index.
template <typename T, typename F>
bool ReadTable(CStream& s, CDynamicArray<T>& table, RHXu64 minBytes, const char* label, F&& readOne)
{
    RHXu32 count = 0;
    if (!s.ReadUInt32(count))
        return false;
    const RHXu64 left = s.GetStreamSize() > s.GetPosition() ? s.GetStreamSize() - s.GetPosition() : 0;
    if (RHXu64(count) * minBytes > left)
    {
        Con::errorTyped(0, "math vec read error (%s): the count %u does not fit in the %llu bytes left", label, count,
                        static_cast<unsigned long long>(left));
        return false;
    }
    table.Resize(count);
    for (RHXu32 i = 0; i < count; ++i)
    {
        table[i] = T{};
        if (!readOne(table[i]))
        {
            Con::errorTyped(0, "math vec read error (%s) on elem %u", label, i);
            return false;
        }
    }
    return true;
}

template <typename T, typename F>
bool WriteTable(CStream& s, const CDynamicArray<T>& table, const char* label, F&& writeOne)
{
    if (!s.WriteUInt32(table.Count()))
        return false;
    for (RHXu32 i = 0; i < table.Count(); ++i)
        if (!writeOne(table[i]))
        {
            Con::errorTyped(0, "math vec write error (%s) on elem %u", label, i);
            return false;
        }
    return true;
}
} // namespace

CVFileBase* FloorPlanResource::create(CStream& stream)
{
    auto* plan = new FloorPlanResource();
    if (plan->read(stream))
        return plan;
    delete plan;
    return nullptr;
}

bool FloorPlanResource::read(CStream& s)
{
    RHXu32 version = 0;
    if (!s.ReadUInt32(version) || version != kVersion)
        return false;
    RHXu32 ignored = 0;
    for (int i = 0; i < 3; ++i)
        if (!s.ReadUInt32(ignored))
            return false;
    const bool ok =
        ReadTable(s, mPlaneTable, 16, "FLR: mPlaneTable", [&](CPlaneF& p) { return s.ReadPlaneF(p); }) &&
        ReadTable(s, mPointTable, 12, "FLR: mPointTable",
                  [&](CPoint3F& p) { return s.ReadFloat(p.x) && s.ReadFloat(p.y) && s.ReadFloat(p.z); }) &&
        ReadTable(s, mPointLists, 4, "FLR: mPointLists", [&](RHXu32& v) { return s.ReadUInt32(v); }) &&
        ReadTable(s, mAreas, 10, "FLR: mAreas",
                  [&](Area& a)
                  { return s.ReadUInt16(a.pointCount) && s.ReadUInt32(a.pointStart) && s.ReadUInt32(a.planeIndex); });
    return ok && s.GetStatus() == CStream::StreamOk;
}

bool FloorPlanResource::write(CStream& s) const
{
    if (!s.WriteUInt32(kVersion) || !s.WriteUInt32(kMarkWord) || !s.WriteUInt32(kMarkWord) || !s.WriteUInt32(kMarkWord))
        return false;
    const bool ok =
        WriteTable(s, mPlaneTable, "FLR: mPlaneTable", [&](const CPlaneF& p) { return s.WritePlaneF(p); }) &&
        WriteTable(s, mPointTable, "FLR: mPointTable",
                   [&](const CPoint3F& p) { return s.WriteFloat(p.x) && s.WriteFloat(p.y) && s.WriteFloat(p.z); }) &&
        WriteTable(s, mPointLists, "FLR: mPointLists", [&](RHXu32 v) { return s.WriteUInt32(v); }) &&
        WriteTable(s, mAreas, "FLR: mAreas",
                   [&](const Area& a) {
                       return s.WriteUInt16(a.pointCount) && s.WriteUInt32(a.pointStart) && s.WriteUInt32(a.planeIndex);
                   });
    return ok && s.GetStatus() == CStream::StreamOk;
}
