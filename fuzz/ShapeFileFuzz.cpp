// Feeds arbitrary bytes to the ".dts" loader; a shape it accepts must write back to exactly the
// bytes it was read from, and its lookups must answer inside their tables.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/Actor/ActorGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CVFileBase* file = CreateActorGeometry(stream);
    auto* shape = dynamic_cast<CActorGeometry*>(file);
    if (!shape)
    {
        delete file;
        return 0;
    }
    for (RHXu32 i = 0; i < shape->Names().size(); ++i)
    {
        const RHXi32 index = shape->FindName(shape->GetName(RHXi32(i)));
        if (index < 0 || RHXu32(index) > i)
            std::abort();
        const RHXi32 node = shape->FindNode(index);
        const RHXi32 sequence = CActorGeometry::FindSequenceByName(shape, shape->GetName(RHXi32(i)));
        if (node >= RHXi32(shape->GetNodeCount()) || sequence >= RHXi32(shape->GetSequenceCount()))
            std::abort();
    }
    // One byte to spare: a memory stream written up to its very end reports the end.
    std::vector<std::uint8_t> out(bytes.size() + 1);
    CMemoryStream writer(RHXu32(out.size()), out.data(), false, true);
    if (!shape->Write(writer) || writer.GetPosition() != bytes.size())
        std::abort();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (out[i] != bytes[i])
            std::abort();
    delete shape;
    return 0;
}
