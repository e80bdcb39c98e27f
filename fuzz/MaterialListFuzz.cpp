// Feeds arbitrary bytes to the material list readers (the ".tjw" loader and the stream form); what
// they accept must hold names without directory parts that write out and read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/MaterialList.h"

namespace
{
void CheckNames(const CMaterialList& list)
{
    for (RHXu32 i = 0; i < list.size(); ++i)
    {
        const char* name = list.getMaterialName(i);
        if (!name || std::strchr(name, '/') || std::strchr(name, '\\'))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        CVFileBase* file = CreateMaterialListTJW(stream);
        if (auto* list = dynamic_cast<CMaterialList*>(file))
            CheckNames(*list);
        delete file;
    }
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CMaterialList list;
    if (!list.read(stream))
        return 0;
    CheckNames(list);
    // Names of the stream form are short strings: they survive a write and a read unchanged. (A
    // name that ended in a separator is empty once stripped; the stream form cannot carry it.)
    if (bytes.empty() || bytes[0] != CMaterialList::kStreamVersion)
        return 0;
    for (RHXu32 i = 0; i < list.size(); ++i)
        if (list.getMaterialName(i)[0] == 0)
            return 0;
    // One byte to spare: a memory stream that is written up to its very end reports the end.
    std::vector<std::uint8_t> out(5 + 256 * std::size_t(list.size()) + 1);
    CMemoryStream writer(RHXu32(out.size()), out.data(), true, true);
    if (!list.write(writer))
        std::abort();
    CMemoryStream reader(RHXu32(out.size()), out.data(), true, false);
    CMaterialList again;
    if (!again.read(reader) || again.size() != list.size())
        std::abort();
    for (RHXu32 i = 0; i < list.size(); ++i)
        if (std::strcmp(again.getMaterialName(i), list.getMaterialName(i)) != 0)
            std::abort();
    return 0;
}
