// Feeds arbitrary bytes to the crash handler's symbol-list reader, then looks names up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/CrashReport.h"
#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = WriteFuzzInputFile("symbols", data, size);
    LoadCrashSymbolList(path.c_str());
    for (std::uintptr_t address : {std::uintptr_t(0), std::uintptr_t(0x1000), ~std::uintptr_t(0)})
        FindCrashFunctionName(address);
    return 0;
}
