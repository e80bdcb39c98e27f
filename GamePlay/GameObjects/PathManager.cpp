// The path tables: records, positions along linear and spline paths, and the start block.
#include "GamePlay/GameObjects/PathManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "Common/Stream.h"
#include "GamePlay/GameObjects/WorldServices.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
std::unique_ptr<CPathManager> gMissionPaths;
std::unique_ptr<CPathManager> gNetworkPaths;

CPoint3F Blend(const CPoint3F& a, RHXf32 v, const CPoint3F& b, RHXf32 u)
{
    return {a.x * v + b.x * u, a.y * v + b.y * u, a.z * v + b.z * u};
}

RHXf32 SplineAxis(RHXf32 p0, RHXf32 p1, RHXf32 p2, RHXf32 p3, RHXf32 u)
{
    const RHXf32 u2 = u * u, u3 = u2 * u;
    return 0.5f * ((3.0f * p1 - 3.0f * p2 + p3 - p0) * u3 + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (p2 - p0) * u + 2.0f * p1);
}

CPoint3F Spline(const CPoint3F& p0, const CPoint3F& p1, const CPoint3F& p2, const CPoint3F& p3, RHXf32 u)
{
    return {SplineAxis(p0.x, p1.x, p2.x, p3.x, u), SplineAxis(p0.y, p1.y, p2.y, p3.y, u),
            SplineAxis(p0.z, p1.z, p2.z, p3.z, u)};
}

bool WriteU32(CStream& s, RHXu32 v)
{
    const RHXu8 b[4] = {static_cast<RHXu8>(v), static_cast<RHXu8>(v >> 8), static_cast<RHXu8>(v >> 16),
                        static_cast<RHXu8>(v >> 24)};
    return s.Write(4, b);
}

bool ReadU32(CStream& s, RHXu32& v)
{
    RHXu8 b[4];
    if (!s.ReadExact(4, b))
        return false;
    v = b[0] | (RHXu32(b[1]) << 8) | (RHXu32(b[2]) << 16) | (RHXu32(b[3]) << 24);
    return true;
}

bool WriteF32(CStream& s, RHXf32 f)
{
    RHXu32 v;
    std::memcpy(&v, &f, 4);
    return WriteU32(s, v);
}

bool ReadF32(CStream& s, RHXf32& f)
{
    RHXu32 v;
    if (!ReadU32(s, v))
        return false;
    std::memcpy(&f, &v, 4);
    return true;
}

// The bytes the stream still holds: a bit stream's read limit less its position, any other
// stream's size less its position.
RHXu32 BytesLeft(const CStream& s)
{
    if (const auto* bits = dynamic_cast<const CPacketStream*>(&s))
    {
        const RHXi32 left = bits->GetReadLimit() - bits->GetBitPosition();
        return left > 0 ? static_cast<RHXu32>(left / 8) : 0;
    }
    const RHXu32 size = s.GetStreamSize(), at = s.GetPosition();
    return size > at ? size - at : 0;
}

// Marks a damaged block the stream's own way: it is read up to its end and once past it, which
// leaves every kind of stream in a failed state.
void FailStream(CStream& s)
{
    RHXu8 scratch[256];
    while (s.Read(sizeof scratch, scratch))
    {
    }
}
} // namespace

RHXi32 CPathManager::AddPath(RHXu32 id, RHXu32 type)
{
    auto record = std::make_unique<CPathRecord>();
    record->id = id;
    record->type = type;
    m_paths.push_back(std::move(record));
    return static_cast<RHXi32>(m_paths.size()) - 1;
}

const CPathRecord* CPathManager::GetRecord(RHXi32 index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_paths.size())
        return nullptr;
    return m_paths[static_cast<std::size_t>(index)].get();
}

void CPathManager::SetPathData(RHXi32 index, const std::vector<CPoint3F>& points, const std::vector<RHXu32>& times)
{
    auto* record = const_cast<CPathRecord*>(GetRecord(index));
    if (!record || points.size() != times.size())
        return;
    record->points = points;
    record->segmentTimes = times;
    const std::size_t n = times.size();
    const std::size_t summed = record->type < LoopingLinear && n > 0 ? n - 1 : n;
    RHXu32 total = 0;
    for (std::size_t i = 0; i < summed; ++i)
        total += times[i];
    record->totalTime = total;
}

void CPathManager::SetPathIdentity(RHXi32 index, RHXu32 id, RHXu32 type)
{
    if (auto* record = const_cast<CPathRecord*>(GetRecord(index)))
    {
        record->id = id;
        record->type = type;
    }
}

RHXi32 CPathManager::FindPath(RHXu32 id) const
{
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        if (m_paths[i]->id == id)
            return static_cast<RHXi32>(i);
    return -1;
}

RHXu32 CPathManager::GetPathType(RHXi32 index) const
{
    const CPathRecord* r = GetRecord(index);
    return r ? r->type : 0;
}

RHXu32 CPathManager::GetTotalTime(RHXi32 index) const
{
    const CPathRecord* r = GetRecord(index);
    return r ? r->totalTime : 0;
}

bool CPathManager::IsValidPath(RHXi32 index) const
{
    const CPathRecord* r = GetRecord(index);
    return r && !r->points.empty();
}

RHXu32 CPathManager::GetPointCount(RHXi32 index) const
{
    const CPathRecord* r = GetRecord(index);
    return r ? static_cast<RHXu32>(r->points.size()) : 0;
}

RHXu32 CPathManager::SumSegmentTimes(RHXi32 index, RHXu32 k) const
{
    const CPathRecord* r = GetRecord(index);
    if (!r)
        return 0;
    RHXu32 sum = 0;
    for (RHXu32 i = 0; i < k && i < r->segmentTimes.size(); ++i)
        sum += r->segmentTimes[i];
    return sum;
}

RHXu32 CPathManager::BitsFor(RHXu32 value)
{
    RHXu32 bits = 1;
    while (bits < 32 && value >= (1u << bits))
        ++bits;
    return bits;
}

RHXu32 CPathManager::GetTotalTimeBits(RHXi32 index) const
{
    return BitsFor(GetTotalTime(index));
}

RHXu32 CPathManager::GetPointCountBits(RHXi32 index) const
{
    return BitsFor(GetPointCount(index));
}

bool CPathManager::GetMarker(RHXi32 index, RHXu32& k, CPoint3F& point, RHXu32& time) const
{
    const CPathRecord* r = GetRecord(index);
    if (!r || r->points.empty())
        return false;
    const RHXu32 n = static_cast<RHXu32>(r->points.size());
    RHXu32 used = k;
    if (k >= n)
    {
        if (r->type != OneWayLinear)
            used = k = 0;
        else
        {
            // Back along the path and forth again: k counts on over twice the point count.
            const RHXu32 m = 2 * n;
            if (k == n || k == m)
                ++k;
            if (k < m)
                used = m - k - 1;
            else
                used = k = k - m;
            if (used >= n)
                used = k = 0;
        }
    }
    point = r->points[used];
    time = r->segmentTimes[used];
    return true;
}

bool CPathManager::GetPosition(RHXi32 index, RHXu32 time, CPoint3F& out) const
{
    const CPathRecord* r = GetRecord(index);
    // A path without points has no position to give: the caller keeps its own.
    if (!r || r->points.empty())
        return false;
    const std::vector<CPoint3F>& P = r->points;
    const std::vector<RHXu32>& T = r->segmentTimes;
    const std::size_t n = P.size();
    RHXu32 c = time < r->totalTime ? time : r->totalTime;
    std::size_t i = 0;
    // A total time above the sum of the segments (a start block may carry one) stops the walk
    // at the last segment.
    while (i + 1 < n && c > T[i])
    {
        c -= T[i];
        ++i;
    }
    const std::size_t e = (i + 1) % n;
    // A segment of no time is already at its end; so is the last segment once the walk stopped on
    // it with time left over (a total time above the segments' sum: never beyond the end).
    const RHXf32 u = T[i] == 0 ? 1.0f : std::min(1.0f, static_cast<RHXf32>(c) / static_cast<RHXf32>(T[i]));
    const RHXf32 v = 1.0f - u;
    switch (r->type)
    {
    case OneWayLinear:
        out = time < r->totalTime ? Blend(P[i], v, P[e], u) : P[n - 1];
        return true;
    case OneWaySpline:
        if (time < r->totalTime)
            out = Spline(i == 0 ? P[0] : P[i - 1], P[i], P[e], e + 1 >= n ? P[e] : P[e + 1], u);
        else
            out = P[n - 1];
        return true;
    case LoopingLinear:
        out = Blend(P[i], v, P[e], u);
        return true;
    case LoopingSpline:
        out = Spline(i == 0 ? P[n - 1] : P[i - 1], P[i], P[e], P[(e + 1) % n], u);
        return true;
    default:
        Con::warn("Error! Unknown path type.");
        return true;
    }
}

bool CPathManager::WriteStartBlock(CStream& stream) const
{
    WriteU32(stream, static_cast<RHXu32>(m_paths.size()));
    for (const std::unique_ptr<CPathRecord>& r : m_paths)
    {
        WriteU32(stream, r->totalTime);
        WriteU32(stream, static_cast<RHXu32>(r->points.size()));
        for (std::size_t i = 0; i < r->points.size(); ++i)
        {
            WriteF32(stream, r->points[i].x);
            WriteF32(stream, r->points[i].y);
            WriteF32(stream, r->points[i].z);
            WriteU32(stream, r->segmentTimes[i]);
        }
    }
    return stream.GetStatus() == CStream::StreamOk;
}

bool CPathManager::ReadStartBlock(CStream& stream)
{
    std::vector<std::unique_ptr<CPathRecord>> paths;
    RHXu32 count = 0;
    bool ok = ReadU32(stream, count);
    if (ok && count > BytesLeft(stream) / kRecordHeaderBytes)
    {
        // More paths than the bytes left can hold: the block is damaged.
        FailStream(stream);
        return false;
    }
    m_paths.clear();
    if (ok)
        paths.reserve(count);
    for (RHXu32 p = 0; ok && p < count; ++p)
    {
        auto record = std::make_unique<CPathRecord>();
        RHXu32 points = 0;
        ok = ReadU32(stream, record->totalTime) && ReadU32(stream, points);
        if (ok && points > BytesLeft(stream) / kPointBytes)
        {
            FailStream(stream);
            ok = false;
        }
        if (!ok)
            break;
        record->points.resize(points);
        record->segmentTimes.resize(points);
        for (RHXu32 i = 0; ok && i < points; ++i)
            ok = ReadF32(stream, record->points[i].x) && ReadF32(stream, record->points[i].y) &&
                 ReadF32(stream, record->points[i].z) && ReadU32(stream, record->segmentTimes[i]);
        if (!ok)
            break;
        m_paths.push_back(std::move(record));
    }
    return ok && stream.GetStatus() == CStream::StreamOk;
}

CPathManager* GetMissionPathManager()
{
    return gMissionPaths.get();
}

CPathManager* GetNetworkPathManager()
{
    return gNetworkPaths.get();
}

namespace
{
// The network table in a connection's demo start block.
bool WriteNetworkPaths(CStream& stream)
{
    return gNetworkPaths ? gNetworkPaths->WriteStartBlock(stream) : stream.WriteUInt32(0);
}

bool ReadNetworkPaths(CStream& stream)
{
    if (gNetworkPaths)
        return gNetworkPaths->ReadStartBlock(stream);
    CPathManager discarded(CPathManager::NetworkTable);
    return discarded.ReadStartBlock(stream);
}
} // namespace

bool ParsePathMarkers(const char* text, std::vector<CPoint3F>& points, std::vector<RHXu32>& times)
{
    points.clear();
    times.clear();
    std::istringstream in(text ? text : "");
    std::string word;
    bool markersOk = true;
    for (int item = 0; in >> word; item = (item + 1) % 4)
    {
        char* stop = nullptr;
        if (item < 3)
        {
            const float v = std::strtof(word.c_str(), &stop);
            markersOk = markersOk && *stop == '\0' && std::isfinite(v);
            if (item == 0)
                points.push_back({v, 0.0f, 0.0f});
            else
                (item == 1 ? points.back().y : points.back().z) = v;
        }
        else
        {
            const unsigned long long ms = std::strtoull(word.c_str(), &stop, 10);
            markersOk = markersOk && *stop == '\0' && word[0] != '-' && ms <= 0xFFFFFFFFull;
            times.push_back(static_cast<RHXu32>(ms));
        }
    }
    if (markersOk && !points.empty() && points.size() == times.size())
        return true;
    points.clear();
    times.clear();
    return false;
}

namespace
{
// setNetworkPath(id, type, "x y z ms ..."): puts a path the server names into the network path
// table, replacing the record of that id or appending one; the path's index, or -1 (and nothing
// changed) for an id that is not a number, a type outside 0-3 or markers that are not whole groups
// of three coordinates and a time.
RHXi32 SetNetworkPath(CObjectBase*, RHXi32, const char** argv)
{
    char* end = nullptr;
    const unsigned long long id = std::strtoull(argv[1], &end, 10);
    const bool idOk = *argv[1] && *end == '\0' && id <= 0xFFFFFFFFull;
    const unsigned long long type = std::strtoull(argv[2], &end, 10);
    const bool typeOk = *argv[2] && *end == '\0' && type <= CPathManager::LoopingSpline;
    std::vector<CPoint3F> points;
    std::vector<RHXu32> times;
    const bool markersOk = ParsePathMarkers(argv[3], points, times);
    CPathManager* table = GetNetworkPathManager();
    if (!table || !idOk || !typeOk || !markersOk)
    {
        Con::error("setNetworkPath: path %s of type %s has bad markers \"%s\"", argv[1], argv[2], argv[3]);
        return -1;
    }
    RHXi32 index = table->FindPath(static_cast<RHXu32>(id));
    if (index < 0)
        index = table->AddPath(static_cast<RHXu32>(id), static_cast<RHXu32>(type));
    table->SetPathIdentity(index, static_cast<RHXu32>(id), static_cast<RHXu32>(type));
    table->SetPathData(index, points, times);
    return index;
}

CConsoleFunctionDecl gSetNetworkPathDecl(nullptr, "setNetworkPath", SetNetworkPath,
                                         "setNetworkPath(id, type, \"x y z ms ...\")", 4, 4);
} // namespace

void InitPathManager()
{
    gMissionPaths = std::make_unique<CPathManager>(CPathManager::MissionTable);
    gNetworkPaths = std::make_unique<CPathManager>(CPathManager::NetworkTable);
    CNetConn::SetStartBlockPaths(WriteNetworkPaths, ReadNetworkPaths);
}

void ShutdownPathManager()
{
    CNetConn::SetStartBlockPaths(nullptr, nullptr);
    gMissionPaths.reset();
    gNetworkPaths.reset();
}
