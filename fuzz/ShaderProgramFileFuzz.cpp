// Feeds arbitrary bytes to the shader program file reader as a program file: the text it gives is
// the file's lines without carriage returns, each ended by one line feed, and never longer than the
// file with a line feed for every cut of a long line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"
#include "Video/ShaderManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        char name[] = "/tmp/zevfuzz-shader-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories(kShaderFolder);
        CStringTable::Create();
        return true;
    }();
    (void)ready;
    const std::string path = std::string(kShaderFolder) + "fuzz.glsl";
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CreateResourceManager();
    const char* modPaths[] = {"Client"};
    gResourceManager->SetModPaths(1, modPaths);
    std::string text;
    if (ReadCgProgramFile("fuzz.glsl", text))
    {
        if (text.find('\r') != std::string::npos)
            std::abort();
        if (text.size() > size + size / kShaderLineSize + 1)
            std::abort();
        if (!text.empty() && text.back() != '\n')
            std::abort();
    }
    DestroyResourceManager();
    return 0;
}
