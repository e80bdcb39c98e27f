// Fuzz target: the small text files the client reads at start-up. The first byte chooses the
// file: 0 Config/ServerList.ini (the account server and the error-report addresses), 1 the
// updater's version file, 2 card profiles (one profile a line, its fields split by tabs, then the
// profiles matched against the first line's vendor and renderer). The rest is the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/ClientApp.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Video/CardProfiles.h"

namespace
{
// The files are read from a folder of this process's own, made the working folder once.
bool Start()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    char folder[] = "/tmp/zevfuzz-clientfiles-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    mkdir("Config", 0755);
    // The profile scripts the matching would run are data of their own: here they run nothing.
    SetDriverScriptEvaluator([](const char*, const char*) { return true; });
    return true;
}

void WriteFile(const char* path, const std::uint8_t* data, std::size_t size)
{
    if (FILE* f = std::fopen(path, "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
    {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

void CardProfiles(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = Split(std::string(reinterpret_cast<const char*>(data), size), '\n');
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        // argv[0] is the function name; the field count tells the two kinds of profile apart.
        std::vector<std::string> fields = Split(lines[i], '\t');
        fields.insert(fields.begin(), "addCardProfile");
        std::vector<const char*> argv;
        for (const std::string& field : fields)
            argv.push_back(field.c_str());
        const RHXi32 argc = static_cast<RHXi32>(argv.size());
        if (argc == kAddCardProfileArgs)
            addCardProfile(argc, argv.data());
        else if (argc == kAddOSCardProfileArgs)
            addOSCardProfile(argc, argv.data());
    }
    const std::vector<std::string> driver = Split(lines[0], '\t');
    ApplyCardProfiles(driver[0].c_str(), driver.size() > 1 ? driver[1].c_str() : "");
    FreeCardProfiles();
    FreeOSCardProfiles();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = Start();
    (void)started;
    if (size == 0)
        return 0;
    const std::uint8_t kind = data[0];
    ++data;
    --size;
    switch (kind % 3)
    {
    case 0:
        WriteFile(kServerListPath, data, size);
        if (ClientGameplayState::LoadServerList() && ClientGameplayState::GetAccountServer().size() >= ClientGameplayState::kAddressSize)
            std::abort();
        break;
    case 1:
        WriteFile("Version.ini", data, size);
        ReadVersionMiddle("Version.ini");
        ReadVersionMinor("Version.ini");
        break;
    default:
        CardProfiles(data, size);
        break;
    }
    return 0;
}
