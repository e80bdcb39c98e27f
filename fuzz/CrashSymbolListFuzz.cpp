// Feeds arbitrary bytes to the crash handler's symbol-list reader, then looks names up.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/CrashReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = []
    {
        char name[] = "/tmp/zevfuzz-symbols-XXXXXX";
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
    LoadCrashSymbolList(path.c_str());
    for (std::uintptr_t address : {std::uintptr_t(0), std::uintptr_t(0x1000), ~std::uintptr_t(0)})
        FindCrashFunctionName(address);
    return 0;
}
