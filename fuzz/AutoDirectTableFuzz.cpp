// Fuzz target: the link-effect table file. Only whole records are kept (version 2 records are
// converted, version 3 records kept as they stand); every kept record's sub-entries parse into
// texts bounded by their fields.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "FuzzConsoleStart.h"
#include "Graphics/Effects/AutoDirectDataTable.h"

namespace
{
using FuzzConsole::Require;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size > 0x40000)
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CAutoDirectDataTable::Clear();
    const RHXu32 read = CAutoDirectDataTable::Read(stream);
    Require(read * kAutoDirectRecordSizeV2 + 8 <= bytes.size() || read == 0);
    Require(CAutoDirectDataTable::Count() <= read);
    if (read > 0)
    {
        RHXi32 firstId = 0;
        std::memcpy(&firstId, bytes.data() + 8, sizeof firstId);
        const AutoDirectRecord* record = CAutoDirectDataTable::Find(firstId);
        Require(record != nullptr);
        for (std::size_t k = 0; k < AutoDirectRecord::kSubEntryCount; ++k)
        {
            const AutoDirectSubEntry entry = AutoDirectSubEntry::Parse(record->SubEntry(k));
            Require(entry.travelShape.size() <= AutoDirectSubEntry::kShapeNameBytes);
            Require(entry.impactShape.size() <= AutoDirectSubEntry::kShapeNameBytes);
            Require(entry.lightName.size() <= AutoDirectSubEntry::kLightNameBytes);
            Require(entry.beamTexture.size() <= AutoDirectSubEntry::kBeamTextureBytes);
        }
    }
    CAutoDirectDataTable::Clear();
    return 0;
}
