// Feeds arbitrary bytes to the ZIP directory reader as an archive, then reads every local header.
#include <cstdint>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Common/ZipDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!gStringTable)
        CStringTable::Create();
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    CZipDirectory directory;
    if (directory.ReadDirectory(stream))
    {
        for (const CZipDirectoryEntry& entry : directory.Entries())
        {
            if (!stream.SetPosition(entry.localHeaderOffset))
                continue;
            CZipDirectoryEntry local{};
            CZipDirectory::ReadLocalHeader(stream, local);
        }
    }
    stream.SetPosition(0);
    CZipDirectoryEntry local{};
    CZipDirectory::ReadLocalHeader(stream, local);
    return 0;
}
