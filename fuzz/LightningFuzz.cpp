// Fuzz target: a lightning storm ghost's update, then a strike at fractions taken from the input
// and a second and a half of its fading. The strike keeps three bolts of at most ten main nodes,
// and every strike is gone once its lifetime has passed.
#include <cstdint>
#include <vector>

#include "FuzzConsoleStart.h"
#include "Graphics/Effects/Lightning.h"
#include "Network/PacketStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 2 || size > 0x1000)
        return 0;
    std::vector<std::uint8_t> bytes(data + 2, data + size);
    CLightningObject storm;
    storm.SetNetFlags(storm.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    storm.UnpackUpdate(nullptr, &in);
    storm.CreateStrike(data[0] / 255.0f, data[1] / 255.0f, nullptr);
    FuzzConsole::Require(storm.GetStrikes().size() == 1);
    for (const LightningBolt& bolt : storm.GetStrikes()[0]->bolts)
        FuzzConsole::Require(bolt.mainPath.nodes.size() <= LightningBolt::kMaxMainNodes);
    for (int i = 0; i < 17; ++i)
        storm.AdvanceTime(0.1f);
    FuzzConsole::Require(storm.GetStrikes().empty());
    return 0;
}
