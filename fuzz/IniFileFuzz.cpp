// Feeds arbitrary bytes to the INI parser as a settings file, then queries it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Common/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/zevfuzz-ini-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CIniFile ini;
    if (ini.Load(path))
    {
        ini.GetValue("Current Server", "Current Account Server");
        std::vector<std::string> names;
        ini.GetSectionNames(names);
        for (const auto& n : names)
            ini.HasSection(n);
    }
    return 0;
}
