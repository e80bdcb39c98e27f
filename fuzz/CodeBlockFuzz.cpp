// Reads arbitrary bytes as a compiled script file; an accepted unit has its lines and breakpoints
// exercised and must keep every code word where the reader's checks put it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Script/Runtime/CodeBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool created = []
    {
        CStringTable::Create();
        return true;
    }();
    (void)created;

    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    RHXu32 version = 0;
    if (!stream.ReadUInt32(version) || version != kCompiledFileVersion)
        return 0;
    auto* block = new CCodeBlock;
    if (!block->Read("fuzz.cmp", stream))
    {
        delete block;
        return 0;
    }
    const std::vector<CodeWord> before(block->Code(), block->Code() + block->CodeSize());
    for (RHXu32 i = 0; i < block->CodeSize(); ++i)
        block->GetFileLine(i);
    char args[256];
    if (block->CodeSize() > 0 && block->Code()[0] == 0)
        block->GetFunctionArgs(args, sizeof args, 1);
    block->SetAllBreakpoints();
    block->ClearAllBreakpoints();
    // Breakpoints lie on instructions only and are all given back.
    for (RHXu32 i = 0; i < block->CodeSize(); ++i)
        if (block->Code()[i] != before[i])
            std::abort();
    block->Release();
    return 0;
}
