// Fuzz target: the hot-key files. Arbitrary bytes are loaded as the player's file beside a good
// default file, then as the default file alone; every text must stay within its 64-byte field,
// and a load that succeeds must have read the good defaults unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Common/StringTable.h"
#include "GamePlay/Common/HotKeyTable.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"

namespace
{
void WriteFile(const char* path, const void* data, std::size_t size)
{
    if (FILE* f = std::fopen(path, "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

std::string GoodDefaults()
{
    std::string bytes = std::string(HotKeyTable::kBeginMarker) + "\r\n";
    for (int k = 1; k <= HotKeyTable::kActionCount; ++k)
        bytes += std::to_string(k) + ",key" + std::to_string(k) + ",null,K" + std::to_string(k) + ",null\r\n";
    return bytes + HotKeyTable::kEndMarker + "\r\n";
}

void CheckTexts(HotKeyEntry* (HotKeyTable::*get)(RHXi32), HotKeyTable& table)
{
    for (RHXi32 k = 0; k < HotKeyTable::kActionCount; ++k)
        for (const char* text : (table.*get)(k)->texts)
            if (!std::memchr(text, '\0', HotKeyEntry::kTextSize))
                std::abort();
}

void CheckGoodDefaults(HotKeyTable& table)
{
    for (RHXi32 k = 0; k < HotKeyTable::kActionCount; ++k)
        if (std::string(table.GetDefaultEntry(k)->texts[0]) != "key" + std::to_string(k + 1))
            std::abort();
}

// Loads with a fresh resource manager (it caches the folder listing).
bool Load(HotKeyTable& table)
{
    CreateResourceManager();
    const char* folders[] = {"config", "data"};
    gResourceManager->SetModPaths(2, folders);
    const bool loaded = table.Load();
    DestroyResourceManager();
    if (loaded != table.IsLoaded())
        std::abort();
    CheckTexts(&HotKeyTable::GetEntry, table);
    CheckTexts(&HotKeyTable::GetDefaultEntry, table);
    return loaded;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string defaults = []
    {
        char name[] = "/tmp/zevfuzz-hotkeys-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories("config");
        std::filesystem::create_directories("data");
        CStringTable::Create();
        // The boxes would only be written to standard error for every input.
        SetReportAlerts({[](const char*, const char*) {}, [](const char*, const char*) { return false; }});
        return GoodDefaults();
    }();

    WriteFile("config/HotkeyConfig.cfg", data, size);
    WriteFile("data/DefaultHotkeyConfig.cfg", defaults.data(), defaults.size());
    HotKeyTable withPlayerFile;
    if (Load(withPlayerFile))
        CheckGoodDefaults(withPlayerFile);

    std::remove("config/HotkeyConfig.cfg");
    WriteFile("data/DefaultHotkeyConfig.cfg", data, size);
    HotKeyTable defaultOnly;
    if (Load(defaultOnly))
        for (RHXi32 k = 0; k < HotKeyTable::kActionCount; ++k)
            for (RHXi32 t = 0; t < HotKeyEntry::TextCount; ++t)
                if (std::strcmp(defaultOnly.GetEntry(k)->texts[t], defaultOnly.GetDefaultEntry(k)->texts[t]) != 0)
                    std::abort(); // both copies read the one file
    return 0;
}
