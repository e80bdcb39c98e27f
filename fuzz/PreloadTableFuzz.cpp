// Feeds arbitrary bytes to the model preload's two readers of outside input: an even first byte
// sends the rest to the preload table file reader, an odd one to the mission text scan (with
// services that know two monster and one NPC datablock, so names are looked up and collected).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Client/ModelPreload.h"
#include "Client/ShellWorldServices.h"
#include "Common/MemoryStream.h"

namespace
{
class KnownShapes : public CShellWorldServices
{
  public:
    const char* FindMonsterShape(const char* dataName) override
    {
        const std::string name = dataName;
        return name == "wolf" ? "wolf.dts" : (name == "bear" ? "bear.dts" : nullptr);
    }
    const char* FindNpcShape(const char* dataName) override
    {
        return std::string(dataName) == "smith" ? "smith.dts" : nullptr;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KnownShapes services;
    SetShellWorldServices(&services);
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) == 0)
    {
        CModelPreLoadTable table;
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        ReadPreloadTable(stream, table);
    }
    else
    {
        CModelPreLoadData record("fuzz");
        ScanMissionText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), record);
    }
    return 0;
}
