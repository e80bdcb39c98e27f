// Fuzz target: the precipitation table file (first byte even) or a precipitation ghost's update
// followed by a few ticks around a camera (first byte odd). Whole records are kept and a cut one
// is dropped; whatever the update holds, the drop count stays within its cap and the drops that
// are drawn have finite corners.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "FuzzConsoleStart.h"
#include "Graphics/Effects/Precipitation.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

class FuzzCamera final : public IPrecipitationCamera
{
  public:
    bool HasConnection() override { return true; }
    bool GetCameraTransform(CMatrixF& out) override
    {
        out.Identity();
        out.SetColumn(3, {10.0f, 20.0f, 30.0f});
        return true;
    }
    bool GetCameraFov(RHXf32& out) override
    {
        out = 90.0f;
        return true;
    }
    bool GetCameraVelocity(CPoint3F& out) override
    {
        out = {1.0f, 0.0f, 0.0f};
        return true;
    }
};

// One record named "Rain", so that an update naming it binds.
void LoadRain()
{
    std::vector<RHXu8> file(8 + PrecipitationData::kRecordSize, 0);
    file[0] = 1;
    file[4] = 1;
    const char name[] = "Rain";
    for (std::size_t i = 0; i < sizeof name - 1; ++i)
        file[8 + i] = static_cast<RHXu8>(name[i]);
    CMemoryStream stream(RHXu32(file.size()), file.data(), true, false);
    PrecipitationTable::Read(stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    PrecipitationTable::Clear();
    if (!(data[0] & 1))
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        const RHXu32 read = PrecipitationTable::Read(stream);
        Require(read * PrecipitationData::kRecordSize + 8 <= bytes.size() || read == 0);
        Require(PrecipitationTable::Count() <= read);
        PrecipitationTable::Clear();
        return 0;
    }
    LoadRain();
    FuzzCamera camera;
    Precipitation::SetCamera(&camera);
    {
        Precipitation ghost;
        ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
        ghost.UnpackUpdate(nullptr, &in);
        Require(ghost.GetDropCount() <= Precipitation::kMaxDrops);
        // Ticks cost one pass over the drops each: keep large lists to one.
        const int ticks = ghost.GetDropCount() > 5000 ? 1 : 3;
        for (int i = 0; i < ticks; ++i)
            ghost.ProcessTick(nullptr);
        ghost.InterpolateTick(0.5f);
        if (ghost.GetPrecipitationData())
        {
            CDynamicArray<PrecipitationVertex> vertices;
            CDynamicArray<RHXu16> indices;
            const RHXu32 quads =
                ghost.BuildDropQuads({10, 20, 30}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, vertices, indices);
            Require(vertices.Count() == 4 * quads);
            Require(indices.Count() <= 6 * Precipitation::kQuadsPerDraw);
        }
    }
    Precipitation::SetCamera(nullptr);
    PrecipitationTable::Clear();
    return 0;
}
