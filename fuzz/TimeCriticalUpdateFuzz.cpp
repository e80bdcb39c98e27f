// Fuzz target: ghost updates of a time-critical object read back to back from one packet (the
// datablock flag and its Huffman-coded name), with one registered datablock "Lamp" and a lookup
// source that knows "Wolf". A name nobody knows must only declare the packet bad; a found one is
// bound; the object must stay whole either way.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
CTimeCriticalObjectData* gLamp = nullptr;
CTimeCriticalObjectData* gWolf = nullptr;

CTimeCriticalObjectData* FindWolf(const char* name)
{
    return std::strcmp(name, "Wolf") == 0 ? gWolf : nullptr;
}

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    gLamp = new CTimeCriticalObjectData;
    gLamp->AssignDataBlockId();
    if (!gLamp->RegisterWithName("Lamp"))
        std::abort();
    gWolf = new CTimeCriticalObjectData;
    gWolf->AssignName("Wolf");
    SetTimeCriticalDataSource(TimeCriticalDataSource::MonsterDataRepository, FindWolf);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    std::vector<std::uint8_t> bytes(data, data + size);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    CTimeCriticalObject ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    // Each update reads at least one bit; a stream in error reads no further ones.
    for (int update = 0; update < 64 && !stream.GetError(); ++update)
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        CTimeCriticalObjectData* before = ghost.GetDataBlock();
        const RHXi32 position = stream.GetBitPosition();
        ghost.UnpackUpdate(nullptr, &stream);
        if (stream.GetBitPosition() == position)
            break;
        CTimeCriticalObjectData* after = ghost.GetDataBlock();
        if (after != before && after != gLamp && after != gWolf)
            std::abort();
        if (CNetConn::GetLastError()[0] != '\0' && after != before)
            std::abort(); // a bad name keeps the old datablock
    }
    return 0;
}
