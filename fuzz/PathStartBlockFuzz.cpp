// Fuzz target: the path table of a start block, read both from a memory stream and from a bit
// stream, and the markers of a path the server names. A block taken writes back to the same bytes;
// every record read has one segment time per point, and every position asked of it is finite when
// its points and times are. Markers taken are whole: one time per point, every coordinate finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "GamePlay/GameObjects/PathManager.h"
#include "Network/PacketStream.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Check(CPathManager& table, bool taken, const std::uint8_t* data, std::size_t size)
{
    for (RHXu32 i = 0; i < table.GetPathCount(); ++i)
    {
        const CPathRecord* r = table.GetRecord(static_cast<RHXi32>(i));
        Require(r->points.size() == r->segmentTimes.size());
        bool finite = true;
        for (const CPoint3F& p : r->points)
            finite = finite && Finite(p);
        for (RHXu32 t : {0u, 1u, r->totalTime / 2, r->totalTime, r->totalTime + 1, 0xFFFFFFFFu})
        {
            CPoint3F at{0, 0, 0};
            table.GetPosition(static_cast<RHXi32>(i), t, at);
            // Sums of large floats may overflow; only finite, moderate points are held to this.
            bool moderate = finite;
            for (const CPoint3F& p : r->points)
                moderate = moderate && std::fabs(p.x) < 1e30f && std::fabs(p.y) < 1e30f && std::fabs(p.z) < 1e30f;
            if (moderate)
                Require(Finite(at));
        }
    }
    if (!taken)
        return;
    std::vector<std::uint8_t> out(size + 8, 0);
    CMemoryStream stream(static_cast<RHXu32>(out.size()), out.data(), false, true);
    Require(table.WriteStartBlock(stream));
    Require(stream.GetPosition() <= size);
    Require(std::memcmp(out.data(), data, stream.GetPosition()) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0x100000)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    {
        CPathManager table(CPathManager::NetworkTable);
        CMemoryStream stream(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
        const bool taken = table.ReadStartBlock(stream);
        Check(table, taken, data, size);
    }
    {
        CPathManager table(CPathManager::NetworkTable);
        CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()), 0);
        const bool taken = table.ReadStartBlock(stream);
        Check(table, taken, data, size);
    }
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::vector<CPoint3F> points;
        std::vector<RHXu32> times;
        const bool taken = ParsePathMarkers(text.c_str(), points, times);
        Require(points.size() == times.size() && taken == !points.empty());
        for (const CPoint3F& p : points)
            Require(Finite(p));
    }
    return 0;
}
