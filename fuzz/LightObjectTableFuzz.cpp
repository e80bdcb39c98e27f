// Feeds arbitrary bytes to the light-object data file reader as a whole file, then looks the
// names it entered up again and empties the table.
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Lighting/LightObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    LightObjectDataTable& table = LightObjectDataTable::Instance();
    table.read(stream);
    if (table.count() > (size / qlLightObjectData::kRecordSize))
        __builtin_trap();
    table.find("");
    table.clear();
    return 0;
}
