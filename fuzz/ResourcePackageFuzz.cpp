// Feeds arbitrary bytes to the resource package reader as an index file and its first volume, then
// opens, reads and seeks every entry the index gave.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

namespace
{
void WriteFile(const char* path, const std::uint8_t* data, std::size_t size)
{
    if (FILE* f = std::fopen(path, "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}
} // namespace

// Input: a little-endian u16 n, then n bytes of index, then the bytes of volume 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        char name[] = "/tmp/zevfuzz-pack-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories("Packs");
        CStringTable::Create();
        return true;
    }();
    (void)ready;
    if (size < 2)
        return 0;
    std::size_t indexSize = data[0] | (static_cast<std::size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (indexSize > size)
        indexSize = size;
    WriteFile("Packs/ResPack.zevpi", data, indexSize);
    WriteFile("Packs/ResPack1.zevpf", data + indexSize, size - indexSize);

    CreateResourceManager();
    const char* modPaths[] = {"Packs"};
    gResourceManager->SetModPaths(1, modPaths);
    if (gResourceManager->OpenPackage("Packs/ResPack.zevpi"))
    {
        char buffer[4096];
        for (CResourceEntry* entry = gResourceManager->FirstEntry(); entry;
             entry = gResourceManager->NextEntry(entry))
        {
            if (entry->kind != CResourceEntry::KindPackage)
                continue;
            CStream* stream = gResourceManager->OpenEntryStream(entry);
            if (!stream)
                continue;
            const RHXu32 streamSize = stream->GetStreamSize();
            // Bounded: a damaged size field may claim gigabytes.
            for (int chunk = 0; chunk < 64 && stream->Read(sizeof buffer, buffer); ++chunk)
            {
            }
            if (streamSize > 0)
            {
                stream->SetPosition(streamSize / 2);
                stream->Read(100, buffer);
                stream->SetPosition(streamSize - 1);
                stream->Read(1, buffer);
            }
            gResourceManager->CloseStream(stream);
        }
    }
    DestroyResourceManager();
    return 0;
}
