// Fuzz target: the special mission file. Arbitrary bytes are loaded as "Data/EspecialMission.dat";
// every kept number must be 1 or more, be listed, and there can be no more of them than lines.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Common/StringTable.h"
#include "GamePlay/Common/EspecialMissionList.h"
#include "Platform/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        char name[] = "/tmp/zevfuzz-missions-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories("Data");
        CStringTable::Create();
        return true;
    }();
    (void)ready;
    if (FILE* f = std::fopen("Data/EspecialMission.dat", "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CreateResourceManager();
    const char* modPaths[] = {"Data"};
    gResourceManager->SetModPaths(1, modPaths);
    EspecialMissionList list;
    if (!list.Load("Data/EspecialMission.dat"))
        std::abort(); // the file is there
    std::size_t lines = 1;
    for (std::size_t i = 0; i < size; ++i)
        lines += data[i] == '\n' ? 1 : 0;
    // Lines longer than the reader's buffer are cut into pieces; a piece is at least 511 bytes.
    const std::size_t pieces = lines + size / 511;
    if (static_cast<std::size_t>(list.GetCount()) > pieces)
        std::abort();
    for (RHXi32 i = 0; i < list.GetCount(); ++i)
        if (list.GetMission(i) < 1 || !list.Contains(list.GetMission(i)))
            std::abort();
    DestroyResourceManager();
    return 0;
}
