// Reads arbitrary bytes as a canvas text table (map names, help texts): every record kept has a key
// of at most 512 bytes and a value of at most 1,024, and a second read of the same bytes gives the
// same table.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "UI/Core/UIMainWnd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = (CStringTable::Create(), true);
    (void)ready;
    std::vector<std::uint8_t> bytes(data, data + size);
    UITextTable first, second;
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        CUIMainWnd::ReadTextTable(first, stream, "fuzz");
    }
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        CUIMainWnd::ReadTextTable(second, stream, "fuzz");
    }
    for (const auto& [key, value] : first)
        if (key.size() > 512 || value.size() > 1024)
            std::abort();
    if (first != second)
        std::abort();
    return 0;
}
