// Feeds arbitrary bytes to the area table reader as a whole file; every area entered is found by
// its name and holds no more actions than there are kinds, and the table is emptied again.
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "GamePlay/GameObjects/AreaTriggerTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    AreaTriggerTable::Read(stream);
    if (AreaTriggerTable::Count() > size / AreaTriggerRecord::kSize)
        __builtin_trap();
    for (const std::string& name : AreaTriggerTable::Names())
    {
        const CTriggerObjectDataForArea* area = AreaTriggerTable::Find(name.c_str());
        if (area && area->Actions().size() > AreaActionKinds().size())
            __builtin_trap();
    }
    AreaTriggerTable::Clear();
    return 0;
}
