// Code blocks: compiled units, the unit list, line lookup, breakpoints and the compiled script file.
#include "Script/Runtime/CodeBlock.h"

#include <algorithm>
#include <cstring>

#include "Common/FileStream.h"
#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Runtime/EvalState.h"

namespace
{
CCodeBlock* gCodeBlockList = nullptr;

// A code word of 0 to 254 takes one byte in the file; larger ones the escape byte and a u32.
constexpr RHXu8 kWideWordEscape = 0xFF;
// GetFileLine writes into one buffer of this size.
constexpr std::size_t kFileLineSize = 256;
// A tagged string is rewritten in place to the byte 1 and a decimal id: this many bytes.
constexpr RHXu32 kTaggedStringRoom = 7;

bool WriteU32(CStream& stream, RHXu32 value)
{
    return stream.WriteUInt32(value);
}

// What each word of the code is, for the checks of a compiled file.
enum SlotKind : RHXu8
{
    SlotNone = 0,           // an operand without checks (flags, immediates, characters)
    SlotInstruction,        // the first word of an instruction
    SlotIdentifier,         // an identifier the instruction needs
    SlotOptionalIdentifier, // an identifier that may be absent (0)
};

// Checks a compiled unit's code and tables before anything runs it. Fills slots with the kind of
// each code word; false with a reason for the first inconsistency found.
class CodeChecker
{
  public:
    CodeChecker(const CodeWord* code, RHXu32 size, RHXu32 globalStrings, RHXu32 functionStrings, RHXu32 globalFloats,
                RHXu32 functionFloats)
        : m_code(code), m_size(size), m_strings{globalStrings, functionStrings}, m_floats{globalFloats, functionFloats},
          m_slots(size, SlotNone), m_region(size, 0)
    {
    }

    bool Check();
    const std::vector<RHXu8>& Slots() const { return m_slots; }
    const char* Reason() const { return m_reason; }

  private:
    bool Fail(const char* reason)
    {
        m_reason = reason;
        return false;
    }

    const CodeWord* m_code;
    RHXu32 m_size;
    RHXu32 m_strings[2];
    RHXu32 m_floats[2];
    std::vector<RHXu8> m_slots;
    // 0 for top-level code, k for the k-th function body; jumps stay inside their region.
    std::vector<RHXu32> m_region;
    const char* m_reason = "";
};

bool CodeChecker::Check()
{
    if (m_size == 0 || m_code[m_size - 1] != Op::Return)
        return Fail("the code does not end with a return");
    struct Target
    {
        RHXu32 from;
        RHXu32 target;
    };
    std::vector<Target> targets;
    // The end of each function body: the word before it must be a return instruction, not an
    // operand that happens to hold the code of one, or execution would run on past the body.
    std::vector<RHXu32> bodyEnds;
    RHXu32 functionEnd = 0; // end of the function body being walked, 0 at top level
    RHXu32 region = 0;
    RHXu32 functions = 0;
    RHXu32 pos = 0;
    while (pos < m_size)
    {
        if (functionEnd && pos == functionEnd)
        {
            functionEnd = 0;
            region = 0;
        }
        const RHXu32 start = pos;
        const CodeWord op = m_code[pos];
        m_slots[pos] = SlotInstruction;
        m_region[pos] = region;
        ++pos;
        const bool inFunction = functionEnd != 0;
        auto need = [&](RHXu32 count) { return m_size - pos >= count; };
        auto slot = [&](SlotKind kind) { m_slots[pos++] = kind; };
        switch (op)
        {
        case Op::DeclareFunction:
        {
            if (inFunction)
                return Fail("a function is declared inside a function");
            if (!need(6))
                return Fail("truncated instruction");
            slot(SlotIdentifier);
            slot(SlotOptionalIdentifier);
            slot(SlotOptionalIdentifier);
            slot(SlotNone);
            const CodeWord end = m_code[pos];
            targets.push_back({start, static_cast<RHXu32>(end)});
            slot(SlotNone);
            const CodeWord count = m_code[pos];
            slot(SlotNone);
            if (count > m_size - pos)
                return Fail("truncated parameter list");
            for (CodeWord i = 0; i < count; ++i)
                slot(SlotIdentifier);
            if (end <= pos || end >= m_size)
                return Fail("function end outside the code");
            if (m_code[end - 1] != Op::Return)
                return Fail("function body does not end with a return");
            functionEnd = static_cast<RHXu32>(end);
            bodyEnds.push_back(functionEnd);
            region = ++functions;
            break;
        }
        case Op::CreateObject:
            if (!need(3))
                return Fail("truncated instruction");
            slot(SlotOptionalIdentifier);
            slot(SlotNone);
            targets.push_back({start, static_cast<RHXu32>(m_code[pos])});
            slot(SlotNone);
            break;
        case Op::AddObject:
        case Op::EndObject:
        case Op::PushIntConstant:
        case Op::StringAdvanceChar:
            if (!need(1))
                return Fail("truncated instruction");
            slot(SlotNone);
            break;
        case Op::JumpIfFloatZero:
        case Op::JumpIfIntZero:
        case Op::JumpIfFloatNonZero:
        case Op::JumpIfIntNonZero:
        case Op::JumpIfIntZeroKeep:
        case Op::JumpIfIntNonZeroKeep:
        case Op::Jump:
            if (!need(1))
                return Fail("truncated instruction");
            targets.push_back({start, static_cast<RHXu32>(m_code[pos])});
            slot(SlotNone);
            break;
        case Op::SelectVariable:
        case Op::SelectVariableCreate:
        case Op::SelectField:
        case Op::PushIdentifier:
            if (!need(1))
                return Fail("truncated instruction");
            slot(SlotIdentifier);
            break;
        case Op::PushFloatConstant:
            if (!need(1))
                return Fail("truncated instruction");
            if (m_code[pos] >= m_floats[inFunction ? 1 : 0])
                return Fail("float index outside the float table");
            slot(SlotNone);
            break;
        case Op::PushTaggedString:
        case Op::PushStringConstant:
        {
            if (!need(1))
                return Fail("truncated instruction");
            const RHXu32 tableSize = m_strings[inFunction ? 1 : 0];
            const CodeWord offset = m_code[pos];
            // A tagged string is overwritten with its id in place, so it needs its whole room.
            const RHXu32 room = op == Op::PushTaggedString ? kTaggedStringRoom : 1;
            if (offset >= tableSize || tableSize - offset < room)
                return Fail("string offset outside the string table");
            slot(SlotNone);
            break;
        }
        case Op::CallResolve:
            if (!need(3))
                return Fail("truncated instruction");
            slot(SlotIdentifier);
            slot(SlotOptionalIdentifier);
            if (m_code[pos] > CallParent)
                return Fail("unknown call kind");
            slot(SlotNone);
            break;
        case Op::Call:
            // Method and parent calls are written as calls; a function call is resolved only in
            // running code, where its namespace word holds the entry.
            if (!need(3))
                return Fail("truncated instruction");
            slot(SlotIdentifier);
            slot(SlotOptionalIdentifier);
            if (m_code[pos] != CallMethod && m_code[pos] != CallParent)
                return Fail("resolved call in the file");
            slot(SlotNone);
            break;
        case Op::Breakpoint:
            // Breakpoints exist only in running code, never in a file.
            return Fail("breakpoint in the file");
        default:
            if (op >= Op::kCodeCount)
                return Fail("unknown instruction code");
            break; // the instructions without operands
        }
        if (functionEnd && pos > functionEnd)
            return Fail("function end inside an instruction");
    }
    // The code's last word, like each body's, must be a return instruction itself.
    if (m_slots[m_size - 1] != SlotInstruction)
        return Fail("the code does not end with a return");
    for (const RHXu32 end : bodyEnds)
        if (m_slots[end - 1] != SlotInstruction)
            return Fail("function body does not end with a return");
    for (const Target& t : targets)
    {
        if (t.target >= m_size || m_slots[t.target] != SlotInstruction)
            return Fail("jump target is not an instruction of the code");
        const bool declaration = m_code[t.from] == Op::DeclareFunction;
        // The end of a declaration leaves the body for the top level.
        if (declaration ? m_region[t.target] != 0 : m_region[t.target] != m_region[t.from])
            return Fail("jump leaves its function");
    }
    return true;
}

// Reads exactly what the stream still holds, refusing counts that cannot fit in it.
class BoundedReader
{
  public:
    explicit BoundedReader(CStream& stream) : m_stream(stream) {}

    RHXu32 Remaining() const
    {
        const RHXu32 size = m_stream.GetStreamSize();
        const RHXu32 position = m_stream.GetPosition();
        return size > position ? size - position : 0;
    }
    bool U32(RHXu32& value) { return Remaining() >= 4 && m_stream.ReadUInt32(value); }
    bool U8(RHXu8& value) { return Remaining() >= 1 && m_stream.ReadUInt8(value); }
    bool Bytes(RHXu32 count, std::vector<char>& out)
    {
        if (count > Remaining())
            return false;
        out.resize(count);
        return m_stream.Read(count, out.data());
    }
    bool Doubles(RHXu32 count, std::vector<RHXf64>& out)
    {
        if (count > Remaining() / 8)
            return false;
        out.resize(count);
        for (RHXu32 i = 0; i < count; ++i)
            if (!m_stream.ReadDouble(out[i]))
                return false;
        return true;
    }

  private:
    CStream& m_stream;
};

// A string table must end with a terminator so that every offset in it reads a terminated text.
bool IsTerminatedTable(const std::vector<char>& table)
{
    return table.empty() || table.back() == 0;
}
} // namespace

CCodeBlock::CCodeBlock() = default;

CCodeBlock::~CCodeBlock()
{
    if (m_listed)
        RemoveFromList();
    if (s_running == this)
        s_running = nullptr;
    ReleasingCode();
}

void CCodeBlock::ReleasingCode()
{
    if (!m_code.empty())
        gEvalState.ForgetKeptParameters();
}

void CCodeBlock::Clear()
{
    ReleasingCode();
    m_globalStrings.clear();
    m_functionStrings.clear();
    m_globalFloats.clear();
    m_functionFloats.clear();
    m_code.clear();
    m_localSlots.clear();
    m_topLevelSlots = 0;
    m_codeSize = 0;
    m_lineBreakCount = 0;
    m_breakList.clear();
    m_breaksBuilt = false;
    m_callSites.clear();
}

void CCodeBlock::FreeGlobalTables()
{
    std::vector<char>().swap(m_globalStrings);
    std::vector<RHXf64>().swap(m_globalFloats);
}

// ---- The unit list ----

void CCodeBlock::AddToList()
{
    if (m_listed)
        RemoveFromList();
    if (m_name)
        for (CCodeBlock** link = &gCodeBlockList; *link; link = &(*link)->m_next)
            if ((*link)->m_name == m_name)
            {
                (*link)->RemoveFromList();
                break;
            }
    m_next = gCodeBlockList;
    gCodeBlockList = this;
    m_listed = true;
}

void CCodeBlock::RemoveFromList()
{
    for (CCodeBlock** link = &gCodeBlockList; *link; link = &(*link)->m_next)
        if (*link == this)
        {
            *link = m_next;
            break;
        }
    m_next = nullptr;
    m_listed = false;
    ClearAllBreakpoints();
}

CCodeBlock* CCodeBlock::Find(const char* internedName)
{
    for (CCodeBlock* block = gCodeBlockList; block; block = block->m_next)
        if (block->m_name == internedName)
            return block;
    return nullptr;
}

CCodeBlock* CCodeBlock::First()
{
    return gCodeBlockList;
}

// ---- Lines and breakpoints ----

void CCodeBlock::BuildBreakList()
{
    m_breakList.clear();
    m_breaksBuilt = true;
    CodeWord* pairs = LineBreakPairs();
    RHXi32 previous = -1;
    RHXi32 run = 0;
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
    {
        const RHXi32 line = static_cast<RHXi32>(pairs[2 * i]);
        // Line numbers of a damaged file can be anything: the gaps are taken in 64 bits and
        // wrapped to 32, so no arithmetic overflows.
        if (static_cast<RHXi64>(line) == static_cast<RHXi64>(previous) + 1)
            ++run;
        else
        {
            if (run != 0)
                m_breakList.push_back(run);
            const RHXi64 gap = static_cast<RHXi64>(line) - std::max(previous, 0) - 1;
            m_breakList.push_back(static_cast<RHXi32>(static_cast<RHXu32>(static_cast<RHXu64>(gap))));
            run = 1;
        }
        previous = line;
    }
    if (run != 0)
        m_breakList.push_back(run);
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
    {
        const RHXu32 position = static_cast<RHXu32>(pairs[2 * i + 1]);
        const CodeWord code = position < m_codeSize ? m_code[position] : static_cast<CodeWord>(Op::Invalid);
        pairs[2 * i] = ((pairs[2 * i] & 0xFFFFFFu) << 8) | (code & 0xFF);
    }
}

CCodeBlock::BreakLine CCodeBlock::FindBreakLine(RHXu32 position) const
{
    const CodeWord* pairs = LineBreakPairs();
    if (m_lineBreakCount == 0 || position < pairs[1] || position >= m_linesEnd)
        return {0, Op::Invalid};
    RHXu32 low = 0;
    RHXu32 high = m_lineBreakCount - 1;
    while (low < high)
    {
        const RHXu32 middle = (low + high + 1) / 2;
        if (pairs[2 * middle + 1] <= position)
            low = middle;
        else
            high = middle - 1;
    }
    const CodeWord word = pairs[2 * low];
    return {static_cast<RHXu32>(word >> 8), static_cast<RHXu32>(word & 0xFF)};
}

const char* CCodeBlock::GetFileLine(RHXu32 position) const
{
    static char buffer[kFileLineSize];
    FormatString(buffer, sizeof buffer, "%s (%d)", m_name ? m_name : "<input>",
                 static_cast<RHXi32>(FindBreakLine(position).line));
    return buffer;
}

void CCodeBlock::GetFunctionArgs(char* destination, RHXu32 size, RHXu32 position) const
{
    if (!destination || size == 0)
        return;
    destination[0] = 0;
    if (position + 5 >= m_codeSize)
        return;
    const RHXu32 count = static_cast<RHXu32>(m_code[position + 5]);
    RHXu32 length = 0;
    for (RHXu32 i = 0; i < count && position + 6 + i < m_codeSize; ++i)
    {
        const char* name = WordToIdentifier(m_code[position + 6 + i]);
        const char* shown = name && name[0] ? name + 1 : "";
        length +=
            static_cast<RHXu32>(FormatString(destination + length, size - length, "%sstring %s", i ? ", " : "", shown));
        if (length >= size - 1)
            break;
    }
}

// Writes the breakpoint over the instruction of pair i, saving the instruction as it is now: the
// interpreter rewrites some in place when they first run (a call it has resolved, a tagged string
// it has tagged), and taking the breakpoint away gives back the rewritten one.
void CCodeBlock::SetPairBreakpoint(RHXu32 i)
{
    CodeWord* pairs = LineBreakPairs();
    CodeWord& word = m_code[pairs[2 * i + 1]];
    if (word == Op::Breakpoint)
        return;
    pairs[2 * i] = (pairs[2 * i] & ~CodeWord{0xFF}) | (word & 0xFF);
    word = Op::Breakpoint;
}

void CCodeBlock::SetBreakpoint(RHXu32 line)
{
    if (!m_breaksBuilt)
        return;
    CodeWord* pairs = LineBreakPairs();
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
        if ((pairs[2 * i] >> 8) == line)
        {
            SetPairBreakpoint(i);
            return;
        }
}

void CCodeBlock::ClearBreakpoint(RHXu32 line)
{
    if (!m_breaksBuilt)
        return;
    CodeWord* pairs = LineBreakPairs();
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
        if ((pairs[2 * i] >> 8) == line)
        {
            m_code[pairs[2 * i + 1]] = pairs[2 * i] & 0xFF;
            return;
        }
}

void CCodeBlock::SetAllBreakpoints()
{
    if (!m_breaksBuilt)
        return;
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
        SetPairBreakpoint(i);
}

void CCodeBlock::ClearAllBreakpoints()
{
    // Only a built break list holds the saved codes; before that no breakpoint can be set.
    if (!m_breaksBuilt)
        return;
    CodeWord* pairs = LineBreakPairs();
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
        m_code[pairs[2 * i + 1]] = pairs[2 * i] & 0xFF;
}

// ---- Compiling ----

void CCodeBlock::TakeCompiled(Compiler::CompiledScript& compiled)
{
    ReleasingCode();
    m_globalStrings = std::move(compiled.globalStrings);
    m_functionStrings = std::move(compiled.functionStrings);
    m_globalFloats = std::move(compiled.globalFloats);
    m_functionFloats = std::move(compiled.functionFloats);
    m_codeSize = compiled.codeSize;
    m_lineBreakCount = compiled.lineBreakCount;
    m_code = std::move(compiled.code);
    BuildLocalSlots();
    CombineInstructions();
}

void CCodeBlock::BuildLocalSlots()
{
    m_localSlots.assign(m_codeSize, 0);
    m_topLevelSlots = 0;
    const CodeWord* pairs = LineBreakPairs();
    const CodeWord lastPair = m_lineBreakCount ? pairs[2 * (m_lineBreakCount - 1) + 1] : 0;
    // Without a function body around the last pair, the lines end just after it.
    // (A damaged file's pair can hold any word; at the largest no position lies after it.)
    m_linesEnd = m_lineBreakCount ? (lastPair == ~CodeWord{0} ? lastPair : lastPair + 1) : 0;
    // The names of the function body being walked, by slot; a body holds few, so a scan finds them.
    std::vector<const char*> names;
    std::vector<const char*> topLevel; // kept while a function body is walked
    RHXu32 functionEnd = 0;
    RHXu32 functionName = 0;
    auto slotOf = [](std::vector<const char*>& region, const char* name) -> RHXu32
    {
        if (!name || name[0] == '$')
            return 0;
        for (RHXu32 i = 0; i < region.size(); ++i)
            if (region[i] == name)
                return i + 1;
        if (region.size() >= kMaxLocalSlots)
            return 0;
        region.push_back(name);
        return static_cast<RHXu32>(region.size());
    };
    RHXu32 pos = 0;
    while (pos < m_codeSize)
    {
        if (functionEnd && pos == functionEnd)
        {
            m_localSlots[functionName] = static_cast<RHXu8>(names.size());
            functionEnd = 0;
        }
        const CodeWord op = m_code[pos];
        const RHXu32 length = Op::Length(m_code.data(), pos);
        if (pos + length > m_codeSize)
            break;
        if (op == Op::DeclareFunction && m_code[pos + 4] && !functionEnd)
        {
            functionEnd = static_cast<RHXu32>(m_code[pos + 5]);
            functionName = pos + 1;
            if (m_lineBreakCount && lastPair > pos && lastPair < functionEnd && functionEnd <= m_codeSize)
                m_linesEnd = functionEnd;
            names.clear();
            const RHXu32 parameters = static_cast<RHXu32>(m_code[pos + 6]);
            for (RHXu32 i = 0; i < parameters; ++i)
                m_localSlots[pos + 7 + i] =
                    static_cast<RHXu8>(slotOf(names, WordToIdentifier(m_code[pos + 7 + i])));
            // A body is walked in place: the declaration continues at its first instruction.
            pos += length;
            continue;
        }
        if (op == Op::SelectVariable || op == Op::SelectVariableCreate)
            m_localSlots[pos + 1] =
                static_cast<RHXu8>(slotOf(functionEnd ? names : topLevel, WordToIdentifier(m_code[pos + 1])));
        pos += length;
    }
    if (functionEnd)
        m_localSlots[functionName] = static_cast<RHXu8>(names.size());
    m_topLevelSlots = static_cast<RHXu32>(topLevel.size());
}

void CCodeBlock::CombineInstructions()
{
    // A breakpoint must find the instruction that starts its line, so no run spans a line start.
    std::vector<bool> lineStart(m_codeSize, false);
    const CodeWord* pairs = LineBreakPairs();
    for (RHXu32 i = 0; i < m_lineBreakCount; ++i)
        if (pairs[2 * i + 1] < m_codeSize)
            lineStart[static_cast<RHXu32>(pairs[2 * i + 1])] = true;
    RHXu32 pos = 0;
    while (pos < m_codeSize)
    {
        const RHXu32 length = Op::Length(m_code.data(), pos);
        if (pos + length > m_codeSize)
            break;
        // A declaration is followed by its body's instructions, which are walked in place.
        if (m_code[pos] != Op::DeclareFunction)
        {
            const Op::Combination run = Op::FindCombination(m_code.data(), pos, m_codeSize);
            if (run.length &&
                std::find(lineStart.begin() + pos + 1, lineStart.begin() + pos + run.length, true) ==
                    lineStart.begin() + pos + run.length)
            {
                m_code[pos] = run.code;
                pos += run.length;
                continue;
            }
        }
        pos += length;
    }
}

bool CCodeBlock::WriteCompiled(CStream& stream, const Compiler::CompiledScript& compiled)
{
    bool ok = WriteU32(stream, kCompiledFileVersion);
    auto writeStrings = [&](const std::vector<char>& strings)
    {
        ok = ok && WriteU32(stream, static_cast<RHXu32>(strings.size())) &&
             stream.Write(static_cast<RHXu32>(strings.size()), strings.data());
    };
    auto writeFloats = [&](const std::vector<RHXf64>& floats)
    {
        ok = ok && WriteU32(stream, static_cast<RHXu32>(floats.size()));
        for (RHXf64 value : floats)
            ok = ok && stream.WriteDouble(value);
    };
    writeStrings(compiled.globalStrings);
    writeFloats(compiled.globalFloats);
    writeStrings(compiled.functionStrings);
    writeFloats(compiled.functionFloats);
    ok = ok && WriteU32(stream, compiled.codeSize) && WriteU32(stream, compiled.lineBreakCount);
    for (RHXu32 i = 0; i < compiled.codeSize && ok; ++i)
    {
        const RHXu32 word = static_cast<RHXu32>(compiled.code[i]);
        if (word < kWideWordEscape)
            ok = stream.WriteUInt8(static_cast<RHXu8>(word));
        else
            ok = stream.WriteUInt8(kWideWordEscape) && WriteU32(stream, word);
    }
    for (RHXu32 i = 0; i < 2 * compiled.lineBreakCount && ok; ++i)
        ok = WriteU32(stream, static_cast<RHXu32>(compiled.code[compiled.codeSize + i]));
    ok = ok && WriteU32(stream, static_cast<RHXu32>(compiled.fixups.size()));
    for (const Compiler::IdentifierFixup& fixup : compiled.fixups)
    {
        ok = ok && WriteU32(stream, fixup.offset) && WriteU32(stream, static_cast<RHXu32>(fixup.positions.size()));
        for (RHXu32 position : fixup.positions)
            ok = ok && WriteU32(stream, position);
    }
    return ok;
}

bool CCodeBlock::Compile(const char* outputPath, const char* sourceName, const char* text)
{
    Compiler::CompiledScript compiled;
    if (!Compiler::CompileText(sourceName, text, Compiler::IdentifierForm::File, compiled))
        return false;
    // A file's code always ends with the final Return, even when the text has no statement (the
    // compiler then leaves the result empty): a unit without it would be refused as damaged.
    if (compiled.codeSize == 0)
    {
        compiled.code = {Op::Return};
        compiled.codeSize = 1;
        compiled.lineBreakCount = 0;
    }
    if (!gResourceManager)
        return false;
    CFileStream stream;
    if (!gResourceManager->OpenFileForWrite(stream, outputPath, CFileStream::ModeWrite))
        return false;
    const bool encoded = WriteCompiled(stream, compiled);
    const bool written = stream.Close() && encoded;
    if (!written)
        Con::error("Could not write the compiled script %s.", outputPath);
    return written;
}

bool CCodeBlock::Read(const char* fileName, CStream& stream)
{
    Clear();
    BoundedReader in(stream);
    auto refuse = [&](const char* reason)
    {
        Con::error("%s: damaged compiled script (%s).", fileName ? fileName : "<input>", reason);
        Clear();
        return false;
    };
    RHXu32 count = 0;
    if (!in.U32(count) || !in.Bytes(count, m_globalStrings))
        return refuse("global strings");
    if (!in.U32(count) || !in.Doubles(count, m_globalFloats))
        return refuse("global floats");
    if (!in.U32(count) || !in.Bytes(count, m_functionStrings))
        return refuse("function strings");
    if (!in.U32(count) || !in.Doubles(count, m_functionFloats))
        return refuse("function floats");
    if (!IsTerminatedTable(m_globalStrings) || !IsTerminatedTable(m_functionStrings))
        return refuse("unterminated string table");
    RHXu32 codeSize = 0;
    RHXu32 lineBreaks = 0;
    if (!in.U32(codeSize) || !in.U32(lineBreaks))
        return refuse("code size");
    // Every code word takes at least one byte and every pair eight.
    if (codeSize > in.Remaining() || lineBreaks > (in.Remaining() - codeSize) / 8)
        return refuse("code size");
    m_code.assign(static_cast<std::size_t>(codeSize) + 2 * static_cast<std::size_t>(lineBreaks), 0);
    for (RHXu32 i = 0; i < codeSize; ++i)
    {
        RHXu8 byte = 0;
        if (!in.U8(byte))
            return refuse("code");
        RHXu32 word = byte;
        if (byte == kWideWordEscape && !in.U32(word))
            return refuse("code");
        m_code[i] = word;
    }
    for (RHXu32 i = 0; i < 2 * lineBreaks; ++i)
    {
        RHXu32 word = 0;
        if (!in.U32(word))
            return refuse("line breaks");
        m_code[codeSize + i] = word;
    }
    CodeChecker checker(m_code.data(), codeSize, static_cast<RHXu32>(m_globalStrings.size()),
                        static_cast<RHXu32>(m_functionStrings.size()), static_cast<RHXu32>(m_globalFloats.size()),
                        static_cast<RHXu32>(m_functionFloats.size()));
    if (!checker.Check())
        return refuse(checker.Reason());
    std::vector<RHXu8> slots = checker.Slots();
    for (RHXu32 i = 0; i < lineBreaks; ++i)
    {
        const CodeWord position = m_code[codeSize + 2 * i + 1];
        // A breakpoint is written over the word at the position: it must be an instruction. The
        // positions rise, as statements follow each other: a stopped instruction finds its saved
        // code by searching them.
        if (position >= codeSize || slots[position] != SlotInstruction ||
            (i > 0 && position <= m_code[codeSize + 2 * i - 1]))
            return refuse("line-break position");
    }
    RHXu32 identifiers = 0;
    if (!in.U32(identifiers) || identifiers > in.Remaining() / 8)
        return refuse("identifier count");
    for (RHXu32 i = 0; i < identifiers; ++i)
    {
        RHXu32 offset = 0;
        RHXu32 references = 0;
        if (!in.U32(offset) || !in.U32(references) || references > in.Remaining() / 4)
            return refuse("identifier record");
        const char* text = offset < m_globalStrings.size() ? m_globalStrings.data() + offset : "";
        const char* identifier = gStringTable->Intern(text);
        for (RHXu32 r = 0; r < references; ++r)
        {
            RHXu32 position = 0;
            if (!in.U32(position))
                return refuse("identifier record");
            if (position >= codeSize ||
                (slots[position] != SlotIdentifier && slots[position] != SlotOptionalIdentifier) ||
                m_code[position] != 0)
                return refuse("identifier position");
            m_code[position] = IdentifierToWord(identifier);
            slots[position] = SlotNone;
        }
    }
    // An identifier word the records did not name must be 0 (none, where none may stand): any
    // other value would be taken for the address of a name.
    for (RHXu32 i = 0; i < codeSize; ++i)
        if (slots[i] == SlotIdentifier || (slots[i] == SlotOptionalIdentifier && m_code[i] != 0))
            return refuse("missing identifier");
    m_codeSize = codeSize;
    m_lineBreakCount = lineBreaks;
    BuildLocalSlots();
    CombineInstructions();
    m_name = fileName ? gStringTable->Intern(fileName) : nullptr;
    AddToList();
    if (m_lineBreakCount)
        BuildBreakList();
    return true;
}

const char* CCodeBlock::CompileExec(const char* fileName, const char* text, bool noCalls)
{
    Compiler::CompiledScript compiled;
    Compiler::CompileText(fileName, text ? text : "", Compiler::IdentifierForm::InMemory, compiled);
    if (compiled.statementCount == 0)
        return "";
    auto* block = new CCodeBlock;
    block->m_name = fileName ? gStringTable->Intern(fileName) : nullptr;
    block->TakeCompiled(compiled);
    if (block->m_name)
    {
        block->AddToList();
        if (block->m_lineBreakCount)
            block->BuildBreakList();
    }
    return block->Exec(0, fileName, nullptr, 0, nullptr, noCalls, true);
}
