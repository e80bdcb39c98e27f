// Feeds arbitrary bytes to the INI parser as a settings file, then queries it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/IniFile.h"
#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = WriteFuzzInputFile("ini", data, size);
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
