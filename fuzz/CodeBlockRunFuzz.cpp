// Reads arbitrary bytes as a compiled script file and runs the unit when the reader accepts it, as
// exec runs a compiled file: whatever passes the reader's checks must run without harm, with and
// without breakpoints (chosen by the input's size; see ScriptEngineFuzz.h).
#include <cstdint>
#include <vector>

#include "ScriptEngineFuzz.h"
#include "Common/MemoryStream.h"
#include "Script/Runtime/CodeBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    RHXu32 version = 0;
    if (!stream.ReadUInt32(version) || version != kCompiledFileVersion)
        return 0;
    ScriptEngineFuzz::Start();
    auto* block = new CCodeBlock;
    if (block->Read("fuzz.cmp", stream))
        ScriptEngineFuzz::Run(block, ScriptEngineFuzz::BreaksFor(size));
    else
        delete block;
    ScriptEngineFuzz::Stop();
    return 0;
}
