// Feeds arbitrary bytes to the grass section reader of a client object list file; every record
// it keeps must write back and read again to the same settings, and its texture name must be a
// relative resource path or empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Landscape/GrassRecordList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        CStringTable::Create();
        return true;
    }();
    (void)ready;
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    std::vector<GrassRecord> records;
    GrassRecordList::Read(stream, records);
    if (stream.GetPosition() > bytes.size())
        std::abort();
    for (const GrassRecord& r : records)
        if (r.settings.grassFile[0] && !IsRelativeResourcePath(r.settings.grassFile))
            std::abort();
    std::vector<std::uint8_t> out(4 + records.size() * 512);
    CMemoryStream writer(RHXu32(out.size()), out.data(), false, true);
    if (!GrassRecordList::Write(writer, records))
        std::abort();
    CMemoryStream again(writer.GetPosition(), out.data(), true, false);
    std::vector<GrassRecord> reread;
    if (!GrassRecordList::Read(again, reread) || reread.size() != records.size())
        std::abort();
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const GrassSettings& a = records[i].settings;
        const GrassSettings& b = reread[i].settings;
        if (a.seed != b.seed || a.grassCount != b.grassCount || a.cullResolution != b.cullResolution ||
            a.swayOn != b.swayOn || std::strcmp(a.grassFile, b.grassFile) != 0 ||
            std::memcmp(&a.viewDistance, &b.viewDistance, sizeof(RHXf32)) != 0)
            std::abort();
    }
    return 0;
}
