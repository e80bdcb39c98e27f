// The byte-code interpreter: the value stacks and the execution loop of compiled script code.
#include "Script/Runtime/Interpreter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Compiler/CompilerStringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Runtime/InterpreterObjects.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Runtime/NetStringTable.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/ObjectRegistry.h"

ScriptStringStack gStringStack;

// The length of a first argument whose text length the call does not know (see BindParameters).
constexpr RHXu32 kUnknownLength = ~0u;

namespace
{
// Thrown by Interpreter::Overflow, caught by the innermost execution, which reports it with its
// file and line and unwinds.
struct ScriptAbort
{
    const char* what;
};

// Entries of the interpreter's dispatch table: one for every value of a code word's low byte.
constexpr RHXu32 kDispatchSize = 256;
static_assert(Op::kCodeCount < kDispatchSize);

// Integer and float texts are formatted into this much room.
constexpr RHXu32 kNumberTextSize = kNumberTextRoom;
// The room that native results and arguments are given beyond what they asked for, so that a
// run of small requests does not hit the end at once.
constexpr RHXu32 kArgumentSlack = 2048;

RHXu32 gIntStack[Interpreter::kValueStackSize];
RHXu32 gIntTop = 0;
RHXf64 gFloatStack[Interpreter::kValueStackSize];
RHXu32 gFloatTop = 0;

using Interpreter::gExecDepth;
// Set while the executions unwind after an overflow; cleared when the outermost one has ended.
bool gAborting = false;
// Set by a return that gives the number gReturnedNumber instead of text (the string stack's text
// is then empty); the calling instruction takes it and clears it at once.
bool gNumberReturned = false;
RHXf64 gReturnedNumber = 0.0;
Interpreter::DebuggerHooks gHooks{nullptr, nullptr};
#ifdef ZEV_INSTRUCTION_BUDGET
// The instructions left to run; see ZEV_DISPATCH.
RHXu64 gInstructionBudget = ~RHXu64{0};
#endif

// Results longer than the room of an argument frame.
std::vector<char> gReturnBuffer(4096);
// Argument areas that did not fit the string stack, freed at the next execution entry.
std::vector<std::unique_ptr<char[]>> gSpilledArguments;

char gFieldIndex[Interpreter::kFieldIndexSize];
char gTraceLine[Interpreter::kTraceLineSize];

inline void PushInt(RHXu32 value)
{
    if (gIntTop + 1 >= Interpreter::kValueStackSize)
        Interpreter::Overflow("integer stack");
    gIntStack[++gIntTop] = value;
}

// An instruction found its stack empty; reports and unwinds (the reference is never used).
[[noreturn]] RHXu32& UnderflowInt()
{
    Interpreter::Overflow("integer stack (underflow)");
    __builtin_unreachable();
}

[[noreturn]] RHXf64& UnderflowFloat()
{
    Interpreter::Overflow("float stack (underflow)");
    __builtin_unreachable();
}

inline void PushFloat(RHXf64 value)
{
    if (gFloatTop + 1 >= Interpreter::kValueStackSize)
        Interpreter::Overflow("float stack");
    gFloatStack[++gFloatTop] = value;
}

// Decimal text-to-integer: optional sign, then the leading digits (wrapping like 32-bit arithmetic).
RHXu32 TextToInt(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    RHXu32 value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + static_cast<RHXu32>(*text++ - '0');
    return negative ? 0u - value : value;
}

// Text-to-float: texts that are only an optional "-" and up to 15 digits are exact as doubles and
// read directly; every other text goes through strtod.
RHXf64 TextToFloat(const char* text)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    RHXi64 value = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 15)
        value = value * 10 + (*p++ - '0');
    if (*p == 0 && p != digits)
        return negative ? -static_cast<RHXf64>(value) : static_cast<RHXf64>(value);
    return std::strtod(text, nullptr);
}

// Truncation toward zero keeping the low 32 bits of the 64-bit conversion; values that have no
// 64-bit integer (NaN, huge) give what the processor's conversion gives: 0 in the low bits.
RHXu32 FloatToInt(RHXf64 value)
{
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<RHXu32>(static_cast<RHXi64>(value));
}

const char* NamespaceName(const CNamespace* ns)
{
    return ns && ns->m_name ? ns->m_name : "";
}

bool IsGlobalName(const char* name)
{
    return name[0] == '$';
}

// Puts a variable's text (empty for none) on the string stack. A number is written straight into
// the stack in the form its text has (an array index, a number joined into a text), without a copy
// through the console type's own buffer.
inline void SetVariableText(const CVariableEntry* v)
{
    if (v && v->m_type == kVariableFloat)
        gStringStack.SetFloat(static_cast<RHXf64>(v->m_floatValue));
    else if (v && v->m_type == kVariableInt)
        gStringStack.SetInt(v->m_intValue);
    else if (v && v->m_type == kVariableString)
        gStringStack.SetText(v->m_stringValue, v->m_textLength);
    else
        gStringStack.SetText(v ? v->AsText() : "");
}

CVariableEntry* SelectVariable(const char* name, bool create)
{
    if (!name)
        return nullptr;
    if (IsGlobalName(name))
        return create ? gEvalState.m_globalVars.FindOrAdd(name) : gEvalState.m_globalVars.Find(name);
    CVariableDictionary* frame = gEvalState.TopFrame();
    if (!frame)
    {
        if (create)
            Con::warn("Accessing local variable in global scope... failed: %s", name);
        return nullptr;
    }
    return create ? frame->FindOrAdd(name) : frame->Find(name);
}

// The index of an element kept by number that the variable's text gives (see
// CVariableDictionary::ReadElementIndex), read without writing the text.
inline bool ElementIndexOf(const CVariableEntry* v, RHXi32& index)
{
    if (!v)
        return false;
    if (v->m_type == kVariableFloat)
    {
        // IsShortWholeNumber of the float, worked out in 32 bits (the float is exact in a double,
        // so the answers agree): below a million, and converted to an integer and back it has its
        // very bits again (a fraction does not, nor -0, which comes back as +0).
        const RHXf32 value = v->m_floatValue;
        if (!(std::fabs(value) < 1e6f))
            return false;
        const RHXi32 whole = static_cast<RHXi32>(value);
        if (std::bit_cast<RHXu32>(static_cast<RHXf32>(whole)) != std::bit_cast<RHXu32>(value))
            return false;
        index = whole;
        return true;
    }
    if (v->m_type == kVariableInt)
    {
        if (v->m_intValue < -CVariableDictionary::kMaxElementIndex ||
            v->m_intValue > CVariableDictionary::kMaxElementIndex)
            return false;
        index = v->m_intValue;
        return true;
    }
    return v->m_type == kVariableString && CVariableDictionary::ReadElementIndex(v->m_stringValue, index);
}

// The element base[index] the way the compiled instructions select it: the array name and the
// index's text joined on the string stack, interned and looked up by name.
[[gnu::noinline]] CVariableEntry* SelectElementByName(const char* base, const CVariableEntry* index, bool create)
{
    gStringStack.SetText(base);
    gStringStack.Advance();
    SetVariableText(index);
    gStringStack.Rewind();
    return SelectVariable(gStringTable->Intern(gStringStack.Text()), create);
}

// The element base[index] of the combined element instructions: kept by number when the index
// holds a whole number in its text's form (the string stack's current text is then left empty;
// the instructions after the run only overwrite or cut it), else by name.
[[gnu::always_inline]] inline CVariableEntry* SelectElement(const char* base, const CVariableEntry* index, bool create)
{
    RHXi32 number;
    CVariableDictionary* dictionary = IsGlobalName(base) ? &gEvalState.m_globalVars : gEvalState.TopFrame();
    CVariableEntry* element;
    if (dictionary && ElementIndexOf(index, number) &&
        gStringStack.HasRoomToJoin(CVariableDictionary::kMaxElementBase) &&
        dictionary->SelectElement(base, number, create, element))
    {
        gStringStack.Clear();
        return element;
    }
    return SelectElementByName(base, index, create);
}

// SelectElement with create followed by the element's SetInt(value), as the plain StoreVariableInt
// stores into it (nothing is stored without an element).
[[gnu::always_inline]] inline CVariableEntry* StoreElementInt(const char* base, const CVariableEntry* index, RHXi32 value)
{
    RHXi32 number;
    CVariableDictionary* dictionary = IsGlobalName(base) ? &gEvalState.m_globalVars : gEvalState.TopFrame();
    CVariableEntry* element;
    if (dictionary && ElementIndexOf(index, number) &&
        gStringStack.HasRoomToJoin(CVariableDictionary::kMaxElementBase) &&
        dictionary->StoreElementInt(base, number, value, element))
    {
        gStringStack.Clear();
        return element;
    }
    element = SelectElementByName(base, index, true);
    if (element)
        element->SetInt(value);
    return element;
}

// Stores text into the variable; an emptied global leaves the dictionary (and is no longer
// selected).
void StoreVariableText(const char* text)
{
    CVariableEntry* variable = gEvalState.m_currentVariable;
    if (!variable)
        return;
    if (IsGlobalName(variable->m_name))
    {
        const bool removes = !variable->IsBound() && !text[0];
        gEvalState.m_globalVars.SetEntryText(variable, text);
        if (removes)
            gEvalState.m_currentVariable = nullptr;
    }
    else
        variable->SetText(text);
}

// Whether the variable holds a number (not a text) that is a whole number in IsShortWholeNumber's
// range, and which.
inline bool HoldsShortWholeNumber(const CVariableEntry& entry, RHXf64& number)
{
    if (entry.m_type == kVariableFloat)
        number = static_cast<RHXf64>(entry.m_floatValue);
    else if (entry.m_type == kVariableInt)
        number = static_cast<RHXf64>(entry.m_intValue);
    else
        return false;
    return IsShortWholeNumber(number);
}

// A return that gives the caller the number instead of its text.
inline void ReturnNumber(RHXf64 number)
{
    gReturnedNumber = number;
    gNumberReturned = true;
    gStringStack.Clear();
}

// The parameters of a frame that cannot be taken over as they are (see BindParameters).
[[gnu::noinline]] void BindNewParameters(CVariableDictionary* frame, const CodeWord* names, const RHXu8* slotOf,
                                         RHXu32 count, const char** args, RHXu32 numbered, const RHXf64* numbers,
                                         CVariableEntry** slots);

// Gives the first parameter of a method the text (length characters) its call found the
// method's object by, and has it remember that object (gEvalState.m_thisObject), as the field
// instructions would after looking the text up: nothing has run since the call looked it up under
// the registry's present stamps (a traced call binds its parameters afresh, see EnterFunction).
// Out of line: only a method called on another object than the call before comes here.
[[gnu::noinline]] void SetMethodObjectText(CVariableEntry& entry, const char* text, RHXu32 length);

// Gives the first count parameters (their name words at names, their slots at slotOf) of a
// function whose frame was just entered the texts of args, as selecting each one for creation
// and storing its text would: the parameter's entry goes to its slot, and the last one stays the
// current variable. A frame that the previous call at this depth left holding exactly these
// parameters is taken over as it is; otherwise it is emptied, and a local parameter is added
// without a lookup unless an earlier parameter had the same name. The arguments left as numbers
// (bit i of numbered: args[i] has no text yet, numbers[i] is its value) are stored as numbers,
// which read and print as their texts would.
// The common case, where the frame holds the parameters of the previous call at this depth, is
// inline.
inline void BindParameters(CVariableDictionary* frame, const CodeWord* names, const RHXu8* slotOf, RHXu32 count,
                           const char** args, RHXu32 numbered, const RHXf64* numbers, RHXu32 firstLength,
                           CVariableEntry** slots)
{
    if (frame->EntryCount() == count && count && frame->KeptInOrder())
    {
        bool kept = true;
        for (RHXu32 i = 0; i < count && kept; ++i)
            kept = frame->KeptEntry(i)->m_name == WordToIdentifier(names[i]);
        if (kept)
        {
            CVariableEntry* entry = nullptr;
            for (RHXu32 i = 0; i < count; ++i)
            {
                entry = frame->KeptEntry(i);
                if (numbered & (1u << i))
                    entry->SetFloat(static_cast<RHXf32>(numbers[i]));
                else if (i == 0 && firstLength != kUnknownLength)
                {
                    // The same text as the call before (a method called on one object again) is
                    // kept; another one names the method's object.
                    if (!entry->HoldsText(args[0], firstLength))
                        SetMethodObjectText(*entry, args[0], firstLength);
                }
                else
                    entry->SetText(args[i] ? args[i] : "");
                slots[slotOf[i]] = entry;
            }
            gEvalState.m_currentVariable = entry;
            return;
        }
    }
    BindNewParameters(frame, names, slotOf, count, args, numbered, numbers, slots);
}

void BindNewParameters(CVariableDictionary* frame, const CodeWord* names, const RHXu8* slotOf, RHXu32 count,
                       const char** args, RHXu32 numbered, const RHXf64* numbers, CVariableEntry** slots)
{
    // Here every parameter takes the text of its argument (a global parameter is stored as text).
    if (numbered)
        ScriptStringStack::WriteNumberArguments(args - 1, numbered, numbers);
    if (frame->EntryCount())
        frame->SpareEntries();
    RHXu32 added = 0;
    CVariableEntry* entry = nullptr;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const char* name = WordToIdentifier(names[i]);
        const char* text = args[i] ? args[i] : "";
        if (!name)
            entry = nullptr;
        else if (IsGlobalName(name))
        {
            entry = gEvalState.m_globalVars.FindOrAdd(name);
            const bool removes = !entry->IsBound() && !text[0];
            gEvalState.m_globalVars.SetEntryText(entry, text);
            slots[slotOf[i]] = entry;
            if (removes)
                entry = nullptr;
            continue;
        }
        else
        {
            // The frame holds only the parameters added here so far (a bound global's store
            // could run script, but that runs in frames of its own).
            bool fresh = frame->EntryCount() == added;
            for (RHXu32 j = 0; j < i && fresh; ++j)
                fresh = WordToIdentifier(names[j]) != name;
            entry = fresh ? frame->AddNew(name) : frame->FindOrAdd(name);
            added = frame->EntryCount();
            entry->SetText(text);
        }
        slots[slotOf[i]] = entry;
    }
    gEvalState.m_currentVariable = entry;
}

void SetMethodObjectText(CVariableEntry& entry, const char* text, RHXu32 length)
{
    entry.SetText(text);
    CObjectBase* const object = gEvalState.m_thisObject;
    if (!object || entry.m_type != kVariableString || entry.m_textLength != length || !gStringTable ||
        Con::getTraceFlag())
        return;
    // A path ("12/Child") names its object by more than the lookup stamps cover. Names and ids
    // are short: a plain loop is quicker than a call.
    for (RHXu32 i = 0; i < length; ++i)
        if (entry.m_stringValue[i] == '/')
            return;
    entry.m_object = object;
    entry.m_objectGeneration = ObjectRegistry::LookupGeneration();
    entry.m_objectTableSerial = gStringTable->Serial();
    entry.m_objectTextLength = length;
}

// Writes the text of id (no less than 0), the object of a method call given as a number, into
// text (room for a number argument, see ScriptStringStack::PushWholeNumberArgument) and returns
// its length. The last id's text is kept: a loop calls the methods of one object in a row.
inline std::size_t FormatMethodObjectId(char* text, RHXi32 id)
{
    static RHXi32 lastId = -1;
    static RHXu32 lastLength = 0;
    static char lastText[kNumberTextRoom];
    if (id != lastId)
    {
        lastLength = FormatDecimal(lastText, id);
        lastId = id;
    }
    // The text with its terminator, as FormatDecimal's own fixed-size copy writes it.
    std::memcpy(text, lastText, 12);
    return lastLength;
}

// The methods found for method calls: what CNamespace::FindEntry answered for a namespace and a
// name while the namespaces have not changed since (calls of several methods on objects of one
// class take turns, which the namespace's own memo of its last answer does not cover).
struct MethodCacheSlot
{
    CNamespace* ns = nullptr;
    const char* name = nullptr;
    CNamespaceEntry* entry = nullptr;
    RHXu32 sequence = 0;
};
constexpr RHXu32 kMethodCacheSlots = 64;
MethodCacheSlot gMethodCache[kMethodCacheSlots];

[[gnu::noinline]] CNamespaceEntry* FindMethodSlowly(MethodCacheSlot& slot, CNamespace* ns, const char* name)
{
    CNamespaceEntry* const entry = ns->FindEntry(name);
    slot = MethodCacheSlot{ns, name, entry, NamespaceCacheSequence()};
    return entry;
}

// ns->FindEntry(name) for a method call.
inline CNamespaceEntry* FindMethod(CNamespace* ns, const char* name)
{
    const auto key = (reinterpret_cast<std::uintptr_t>(ns) >> 4) ^ (reinterpret_cast<std::uintptr_t>(name) >> 3);
    MethodCacheSlot& slot = gMethodCache[key & (kMethodCacheSlots - 1)];
    if (slot.ns == ns && slot.name == name && slot.sequence == NamespaceCacheSequence())
        return slot.entry;
    return FindMethodSlowly(slot, ns, name);
}

RHXu32 TraceIndent(char* line, RHXu32 size);

// The trace lines of a function's entry (with its used arguments) and return (with its result);
// out of line, as they are seldom written.
[[gnu::noinline, gnu::cold]] void TraceEntering(const CNamespace* ns, const char* functionName, RHXu32 used,
                                                const char** argv)
{
    RHXu32 length = TraceIndent(gTraceLine, sizeof gTraceLine);
    length += static_cast<RHXu32>(FormatString(gTraceLine + length, sizeof gTraceLine - length, "Entering %s::%s(",
                                               NamespaceName(ns), functionName ? functionName : ""));
    for (RHXu32 i = 0; i < used && length + 1 < sizeof gTraceLine; ++i)
        length += static_cast<RHXu32>(
            FormatString(gTraceLine + length, sizeof gTraceLine - length, "%s%s", i ? ", " : "", argv[i + 1]));
    if (length + 1 < sizeof gTraceLine)
        FormatString(gTraceLine + length, sizeof gTraceLine - length, ")");
    Con::printf("%s", gTraceLine);
}

[[gnu::noinline, gnu::cold]] void TraceLeaving(const CNamespace* ns, const char* functionName)
{
    const RHXu32 length = TraceIndent(gTraceLine, sizeof gTraceLine);
    FormatString(gTraceLine + length, sizeof gTraceLine - length, "Leaving %s::%s - return %s", NamespaceName(ns),
                 functionName ? functionName : "", gStringStack.Text());
    Con::printf("%s", gTraceLine);
}

// The trace indentation: two spaces for every frame below the innermost one.
RHXu32 TraceIndent(char* line, RHXu32 size)
{
    RHXu32 frames = gEvalState.FrameCount();
    RHXu32 length = 0;
    for (RHXu32 i = 1; i < frames && length + 3 < size; ++i)
    {
        line[length++] = ' ';
        line[length++] = ' ';
    }
    line[length] = 0;
    return length;
}

// The chain of namespace names of an object, for the unknown-method warning.
void NamespaceChain(CNamespace* ns, char* out, RHXu32 size)
{
    RHXu32 length = 0;
    out[0] = 0;
    for (; ns && length + 1 < size; ns = ns->m_parent)
        length += static_cast<RHXu32>(
            FormatString(out + length, size - length, "%s%s", length ? " -> " : "", NamespaceName(ns)));
}
} // namespace

// ---- The string stack ----

ScriptStringStack::ScriptStringStack()
{
    // Untouched pages of a large block cost nothing, so the whole room is taken at once.
    m_buffer = static_cast<char*>(std::malloc(kBufferSize));
    m_buffer[0] = 0;
}

ScriptStringStack::~ScriptStringStack()
{
    std::free(m_buffer);
}

void ScriptStringStack::SetText(const char* text)
{
    if (!text)
        text = "";
    SetText(text, static_cast<RHXu32>(std::strlen(text)));
}

void ScriptStringStack::SetText(const char* text, RHXu32 length)
{
    Ensure(static_cast<RHXu64>(m_start) + length + 2);
    std::memmove(m_buffer + m_start, text, length);
    m_buffer[m_start + length] = 0;
    m_length = length;
}

void ScriptStringStack::SetInt(RHXi32 value)
{
    Ensure(static_cast<RHXu64>(m_start) + kNumberTextSize);
    m_length = FormatDecimal(m_buffer + m_start, value);
}

void ScriptStringStack::SetFloat(RHXf64 value)
{
    Ensure(static_cast<RHXu64>(m_start) + kNumberTextSize);
    m_length = FormatGeneral(m_buffer + m_start, value);
}

void ScriptStringStack::Advance()
{
    if (m_savedCount >= kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    m_saved[m_savedCount++] = m_start;
    m_start += m_length;
    m_length = 0;
    m_buffer[m_start] = 0;
}

void ScriptStringStack::AdvanceChar(char c)
{
    Ensure(static_cast<RHXu64>(m_start) + m_length + 2);
    m_buffer[m_start + m_length] = c;
    ++m_length;
    Advance();
}

void ScriptStringStack::Rewind()
{
    if (m_savedCount == 0)
        Interpreter::Overflow("string stack (underflow)");
    m_start = m_saved[--m_savedCount];
    m_length = static_cast<RHXu32>(std::strlen(m_buffer + m_start));
}

void ScriptStringStack::TerminateRewind()
{
    m_buffer[m_start] = 0;
    Rewind();
}

bool ScriptStringStack::Compare()
{
    if (m_savedCount == 0)
        Interpreter::Overflow("string stack (underflow)");
    const RHXu32 older = m_saved[--m_savedCount];
    const bool equal = strcasecmp(m_buffer + older, m_buffer + m_start) == 0;
    m_start = older;
    m_length = 0;
    m_buffer[m_start] = 0;
    return equal;
}

void ScriptStringStack::Recount()
{
    m_length = static_cast<RHXu32>(strnlen(m_buffer + m_start, kBufferSize - m_start - 1));
    m_buffer[m_start + m_length] = 0;
}

char* ScriptStringStack::Reserve(RHXu32 offset, RHXu32 size)
{
    const RHXu64 end = static_cast<RHXu64>(m_start) + offset + size;
    if (end > kBufferSize)
        return nullptr;
    return m_buffer + m_start + offset;
}

void ScriptStringStack::Restore(const Mark& mark)
{
    m_start = mark.start;
    m_savedCount = mark.savedStarts;
    m_frameCount = mark.frames;
    m_rowDepth = mark.rowDepth;
    m_functionOffset = mark.functionOffset;
    m_length = 0;
    m_buffer[m_start] = 0;
}

bool ScriptStringStack::EnterNativeFrame(RHXu32& savedStart)
{
    if (m_lastArgc == 0)
        return false;
    if (m_rowDepth + 1 >= kMaxRows)
        Interpreter::Overflow("argument vectors");
    savedStart = m_start;
    // Keep the argument texts of the native call that is evaluating text: they lie between the
    // start and the end recorded when its vector was taken.
    if (m_lastArgumentsEnd > m_start)
        m_start = m_lastArgumentsEnd;
    ++m_rowDepth;
    return true;
}

void ScriptStringStack::LeaveNativeFrame(RHXu32 savedStart)
{
    m_start = savedStart;
    --m_rowDepth;
}

// ---- Interpreter services ----

namespace Interpreter
{
void Overflow(const char* what)
{
    throw ScriptAbort{what};
}

RHXu32 gExecDepth = 0;

void SetDebuggerHooks(const DebuggerHooks& hooks)
{
    gHooks = hooks;
}

#ifdef ZEV_INSTRUCTION_BUDGET
void SetInstructionBudget(RHXu64 count)
{
    gInstructionBudget = count;
}
#endif

void ResetStacks()
{
    gIntTop = 0;
    gFloatTop = 0;
    gStringStack.Restore({0, 0, 0, 0, 0});
    gStringStack.m_lastArgc = 0;
    gAborting = false;
}

const char* LastTraceLine()
{
    return gTraceLine;
}

RHXu32 IntStackDepth()
{
    return gIntTop;
}

RHXu32 FloatStackDepth()
{
    return gFloatTop;
}
} // namespace Interpreter

namespace Con
{
char* returnBuffer(RHXu32 size)
{
    if (size <= ScriptStringStack::kReturnRoom)
        if (char* room = gStringStack.Reserve(0, size + 1))
            return room;
    if (gReturnBuffer.size() < static_cast<std::size_t>(size) + 1)
        gReturnBuffer.resize(static_cast<std::size_t>(size) + kArgumentSlack);
    return gReturnBuffer.data();
}

char* argBuffer(RHXu32 size)
{
    char* room = gStringStack.Reserve(gStringStack.m_functionOffset, size);
    if (room)
    {
        gStringStack.m_functionOffset += size;
        return room;
    }
    // The string stack is full: the area comes from the heap and lives until the next execution.
    gSpilledArguments.emplace_back(new char[size ? size : 1]);
    return gSpilledArguments.back().get();
}

char* floatToArg(RHXf32 value)
{
    char* room = argBuffer(kNumberTextSize);
    FormatGeneral(room, static_cast<RHXf64>(value));
    return room;
}

char* intToArg(RHXi32 value)
{
    char* room = argBuffer(kNumberTextSize);
    FormatDecimal(room, value);
    return room;
}
} // namespace Con

// ---- Script functions of the interpreter ----

namespace
{
// nextToken(str, token, delim): the first token of str goes into the variable named token; the
// result is the rest of str after the delimiters that follow the token. The text is split in a
// copy, so the caller's argument is never written.
const char* NextToken(CObjectBase*, RHXi32, const char** argv)
{
    const char* delimiters = argv[3];
    const std::size_t length = std::strlen(argv[1]);
    char* text = Con::returnBuffer(static_cast<RHXu32>(length + 1));
    std::memmove(text, argv[1], length + 1);
    char* p = text;
    if (!delimiters[0])
        p += length;
    else
    {
        while (*p && std::strchr(delimiters, *p))
            ++p;
    }
    char* token = delimiters[0] ? p : text;
    while (*p && !std::strchr(delimiters, *p))
        ++p;
    if (*p)
        *p++ = 0;
    const char* name = argv[2];
    if (gEvalState.TopFrame())
    {
        std::string local;
        if (name[0] != '%')
            local = '%';
        local += name;
        Con::setLocalVariable(local.c_str(), token);
    }
    else
        Con::setVariable(name, token);
    while (*p && delimiters[0] && std::strchr(delimiters, *p))
        ++p;
    return p;
}

// The count includes the function name: exactly three arguments.
const CConsoleFunctionDecl gNextTokenDecl(nullptr, "nextToken", NextToken, "nextToken(str,token,delim)", 4, 4);
} // namespace

// ---- Execution ----

namespace
{
// The slot of the name word at p is slotOf[p - code]; code words are 8-byte aligned, so it is
// also the byte at SlotBase(slotOf, code) + address of p / 8, which takes fewer instructions
// (ZEV_SLOT_AT).
inline std::uintptr_t SlotBase(const RHXu8* slotOf, const CodeWord* code)
{
    static_assert(alignof(CodeWord) == sizeof(CodeWord));
    return reinterpret_cast<std::uintptr_t>(slotOf) - reinterpret_cast<std::uintptr_t>(code) / sizeof(CodeWord);
}

// The registers of a function (or the top-level code) that runs: its unit and code, where it
// stopped, its tables, and its local variable slots. An execution keeps its own on the machine
// stack; a script function that a call instruction runs within the calling execution (instead of
// a nested Exec) gets the next one of gInlineFrames, and the caller's stay as they were until it
// returns. Each of those counts as a nested execution (the recursion limit, the declarations it
// opens), so there are never more than kMaxExecDepth of them.
struct ExecFrame
{
    CCodeBlock* block;
    CodeWord* code;
    // Where the function goes on after a script function it called returns.
    CodeWord* pc;
    // Where an overflow stops it (see ZEV_SAVE).
    CodeWord* failedPc;
    const char* strings;
    const RHXf64* floats;
    // See SlotBase.
    std::uintptr_t slotBase;
    ExecFrame* caller;
    const char* functionName;
    CNamespace* ns;
    RHXu32 position;
    // The caller's declaration failure position, while this function runs.
    RHXu32 callerFailure;
    // The caller's next instruction reads the result as a number, stores it into a local or
    // passes it to another call as an argument, or returns it at once (given on as the number
    // when its own caller wants one, else as its text): a return of a whole number
    // (IsShortWholeNumber) may give the number instead of its text (gNumberReturned). Never for an
    // execution that native code runs.
    bool numberWanted;
    bool functionCall;
    // Called as a method: its object stops being the call's when it returns.
    bool method;
    // The entries of the local variables selected so far, by slot (see CCodeBlock::LocalSlot).
    // They stay valid for the whole call: a frame's entries leave it only when it ends. The slots
    // beyond the last are room for ClearSlots.
    CVariableEntry* slots[CCodeBlock::kMaxLocalSlots + 4];

    // The slots of the name words from names on, one byte each (see SlotBase): the parameters'
    // slots when names are a function's parameter names.
    const RHXu8* SlotsOf(const CodeWord* names) const
    {
        return reinterpret_cast<const RHXu8*>(slotBase + reinterpret_cast<std::uintptr_t>(names) / sizeof(CodeWord));
    }
};
ExecFrame gInlineFrames[Interpreter::kMaxExecDepth + 1];
RHXu32 gInlineDepth = 0;

// Ends the script function that runs in frame, as a nested execution ends (its declarations left
// open are abandoned, its variable frame is left unless an unwinding leaves it later, its unit is
// released), and gives the frame of its caller.
inline ExecFrame* EndInlineCall(ExecFrame* frame, ObjectUnderConstruction& construction, bool leaveVariables)
{
    construction.Abandon();
    if (leaveVariables)
        gEvalState.LeaveFrame();
    gStringStack.m_lastArgc = 0;
    --gExecDepth;
    --gInlineDepth;
    construction.failure = frame->callerFailure;
    frame->block->Release();
    return frame->caller;
}

// Gives the whole number a script function returned as its text, to an instruction after the call
// that does not take the number itself: an argument that cannot be held as a number, or an
// instruction that is no longer the one the call saw (a debugger hook set a breakpoint there while
// the function ran), which then runs as it is. Out of line: seldom needed.
[[gnu::noinline]] void GiveReturnedNumberText(RHXf64 number)
{
    gStringStack.SetInt(static_cast<RHXi32>(number));
}

// Empties slots 0 to last of a function's slots, four at a time (up to three slots beyond the last
// are emptied too): a call clears a few slots, which plain stores do faster than the string
// instruction a fill becomes.
inline void ClearSlots(CVariableEntry** slots, RHXu32 last)
{
    static_assert(sizeof(ExecFrame::slots) / sizeof(CVariableEntry*) >= CCodeBlock::kMaxLocalSlots + 4);
    CVariableEntry** const end = slots + last;
    CVariableEntry** p = slots;
    do
    {
        p[0] = nullptr;
        p[1] = nullptr;
        p[2] = nullptr;
        p[3] = nullptr;
        p += 4;
        // Keeps the compiler from turning the loop back into a fill.
        asm("" : "+r"(p));
    } while (p <= end);
}

// Enters the variable frame of the function that runs in fr (its unit, code, position, name,
// namespace and slots set), with the parameter count its declaration gives, and binds the
// call's arguments (see BindParameters): fr's slots hold the parameters' entries and every other
// slot of the function is empty. The frame carries the call's registers, so that the arguments
// all travel in registers.
inline void EnterFunction(ExecFrame* fr, RHXi32 argc, const char** argv, RHXu32 numbered, const RHXf64* numbers,
                          RHXu32 firstLength)
{
    CCodeBlock* const block = fr->block;
    const RHXu32 position = fr->position;
    const CodeWord* const code = fr->code;
    const RHXu32 parameters = static_cast<RHXu32>(code[position + 5]);
    const RHXu32 supplied = argc > 1 ? static_cast<RHXu32>(argc - 1) : 0;
    const RHXu32 used = supplied < parameters ? supplied : parameters;
    CVariableDictionary* frame = gEvalState.EnterFunctionFrame(fr->functionName, fr->ns, block, position);
    if (Con::getTraceFlag())
    {
        if (numbered)
            ScriptStringStack::WriteNumberArguments(argv, numbered, numbers);
        numbered = 0;
        // The trace line's consumers may run script: nothing of an earlier call may be seen.
        if (frame->EntryCount())
            frame->SpareEntries();
        TraceEntering(fr->ns, fr->functionName, used, argv);
    }
    CVariableEntry** const slots = fr->slots;
    ClearSlots(slots, block->FunctionSlotCount(position));
    if (used || frame->EntryCount())
    {
        const CodeWord* const names = code + position + 6;
        const RHXu8* const slotOf = fr->SlotsOf(names);
        BindParameters(frame, names, slotOf, used, argv + 1, numbered, numbered ? numbers : nullptr, firstLength,
                       slots);
    }
    // Slot 0 stands for "no slot": it stays empty.
    slots[0] = nullptr;
}

// The same for an execution that native code starts, which is not worth the room inline.
[[gnu::noinline]] void EnterCalledFunction(ExecFrame* fr, RHXi32 argc, const char** argv)
{
    EnterFunction(fr, argc, argv, 0, nullptr, kUnknownLength);
}

// The parameters of a call bound without an argument frame (see EnterNumbersFunction) when the
// frame cannot be taken over as it is: the arguments get texts as the argument frame would have
// given them (bit i of numbered: numbers[i], else texts[i]), and BindNewParameters binds them.
[[gnu::noinline]] void BindNewNumberParameters(CVariableDictionary* frame, const CodeWord* names, const RHXu8* slotOf,
                                               RHXu32 count, const RHXf64* numbers, RHXu32 numbered,
                                               const char* const* texts, CVariableEntry** slots)
{
    // Room for the numbers' texts (see BindNewParameters), which reads the arguments from argv[1]
    // on; the arguments beyond the parameters are not bound.
    char text[4][2 * ScriptStringStack::kShortCopy];
    const char* argv[5] = {};
    numbered &= (1u << count) - 1;
    for (RHXu32 i = 0; i < count; ++i)
        argv[i + 1] = numbered & (1u << i) ? text[i] : texts[i];
    BindNewParameters(frame, names, slotOf, count, argv + 1, numbered, numbers, slots);
}

// EnterFunction for a call of kCount arguments (one to four) bound without an argument frame (see
// the interpreter's frame_argument_call, frame_locals_call and returned_arguments_call), whose
// caller has checked that the trace is off: bit i of numbered is set when argument i is the whole
// number numbers[i], and texts[i] is the text of each other one. A frame that holds exactly the
// parameters of the previous call at this depth, when the function has no fewer parameters than
// the call has arguments, takes the values over as BindParameters would, without the arguments'
// texts; any other frame is bound anew from the texts the argument frame would have given.
template <RHXu32 kCount>
[[gnu::always_inline]] inline void EnterArgumentsFunction(ExecFrame* fr, const RHXf64* numbers, RHXu32 numbered,
                                                          const char* const* texts)
{
    CCodeBlock* const block = fr->block;
    const RHXu32 position = fr->position;
    const CodeWord* const code = fr->code;
    const RHXu32 parameters = static_cast<RHXu32>(code[position + 5]);
    const RHXu32 used = kCount < parameters ? kCount : parameters;
    CVariableDictionary* frame = gEvalState.EnterFunctionFrame(fr->functionName, fr->ns, block, position);
    CVariableEntry** const slots = fr->slots;
    ClearSlots(slots, block->FunctionSlotCount(position));
    const CodeWord* const names = code + position + 6;
    const RHXu8* const slotOf = fr->SlotsOf(names);
    bool kept = used == kCount && frame->EntryCount() == kCount && frame->KeptInOrder();
    for (RHXu32 i = 0; i < kCount && kept; ++i)
        kept = frame->KeptEntry(i)->m_name == WordToIdentifier(names[i]);
    if (kept)
    {
        CVariableEntry* entry = nullptr;
        for (RHXu32 i = 0; i < kCount; ++i)
        {
            entry = frame->KeptEntry(i);
            if (numbered & (1u << i))
                entry->SetFloat(static_cast<RHXf32>(numbers[i]));
            else
                entry->SetText(texts[i]);
            slots[slotOf[i]] = entry;
        }
        gEvalState.m_currentVariable = entry;
    }
    else if (used || frame->EntryCount())
        BindNewNumberParameters(frame, names, slotOf, used, numbers, numbered, texts, slots);
    // Slot 0 stands for "no slot": it stays empty.
    slots[0] = nullptr;
}

// The usual call of kCount whole-number arguments (see EnterArgumentsFunction): a spare frame
// that holds the previous call's kCount parameters as floats, which SetFloat would store to as
// SetFloatOfFloatVariable does, for a function with kCount parameters or more. Checked before
// anything changes; false (nothing done) for any other call. It calls nothing, so that the
// function it is inlined into stays a leaf that saves no registers (EnterNumberFunction does the
// same for one argument in its own order, which keeps it a leaf).
template <RHXu32 kCount>
[[gnu::always_inline]] inline bool EnterKeptNumbers(ExecFrame* fr, const RHXf64* numbers)
{
    CCodeBlock* const block = fr->block;
    const RHXu32 position = fr->position;
    const CodeWord* const code = fr->code;
    const CodeWord* const names = code + position + 6;
    CVariableDictionary* const frame = gEvalState.SpareFrame();
    if (!frame || static_cast<RHXu32>(code[position + 5]) < kCount || frame->EntryCount() != kCount ||
        !frame->KeptInOrder()) [[unlikely]]
        return false;
    for (RHXu32 i = 0; i < kCount; ++i)
    {
        const CVariableEntry* const entry = frame->KeptEntry(i);
        if (entry->m_name != WordToIdentifier(names[i]) || entry->m_type != kVariableFloat) [[unlikely]]
            return false;
    }
    gEvalState.EnterSpareFrame(fr->functionName, fr->ns, block, position);
    CVariableEntry** const slots = fr->slots;
    ClearSlots(slots, block->FunctionSlotCount(position));
    const RHXu8* const slotOf = fr->SlotsOf(names);
    CVariableEntry* entry = nullptr;
    for (RHXu32 i = 0; i < kCount; ++i)
    {
        entry = frame->KeptEntry(i);
        entry->SetFloatOfFloatVariable(static_cast<RHXf32>(numbers[i]));
        slots[slotOf[i]] = entry;
    }
    gEvalState.m_currentVariable = entry;
    // Slot 0 stands for "no slot": it stays empty.
    slots[0] = nullptr;
    return true;
}

// The same for a call whose one argument is the whole number value (see EnterNumberFunction).
[[gnu::noinline]] void EnterNumberFunctionAnew(ExecFrame* fr, RHXf64 value)
{
    EnterArgumentsFunction<1>(fr, &value, 1, nullptr);
}

// The same for a call whose one argument is the whole number value (see the interpreter's
// frame_argument_call). Out of line: the interpreter's loop keeps its room. The usual call (a
// spare frame that holds the previous call's one parameter as a float, which SetFloat would
// store to as SetFloatOfFloatVariable does) is checked before anything changes and then made
// without any call, so that this stays a leaf that saves no registers; every other call is made
// by EnterNumberFunctionAnew.
[[gnu::noinline]] void EnterNumberFunction(ExecFrame* fr, RHXf64 value)
{
    CCodeBlock* const block = fr->block;
    const RHXu32 position = fr->position;
    const CodeWord* const code = fr->code;
    const CodeWord* const names = code + position + 6;
    CVariableDictionary* const frame = gEvalState.SpareFrame();
    if (!frame || code[position + 5] == 0 || frame->EntryCount() != 1 || !frame->KeptInOrder()) [[unlikely]]
        return EnterNumberFunctionAnew(fr, value);
    CVariableEntry* const entry = frame->KeptEntry(0);
    if (entry->m_name != WordToIdentifier(names[0]) || entry->m_type != kVariableFloat) [[unlikely]]
        return EnterNumberFunctionAnew(fr, value);
    gEvalState.EnterSpareFrame(fr->functionName, fr->ns, block, position);
    CVariableEntry** const slots = fr->slots;
    ClearSlots(slots, block->FunctionSlotCount(position));
    const RHXu8* const slotOf = fr->SlotsOf(names);
    entry->SetFloatOfFloatVariable(static_cast<RHXf32>(value));
    slots[slotOf[0]] = entry;
    gEvalState.m_currentVariable = entry;
    // Slot 0 stands for "no slot": it stays empty.
    slots[0] = nullptr;
}

// The same for a call of count arguments (two to four; see EnterNumbersFunction).
[[gnu::noinline]] void EnterNumbersFunctionAnew(ExecFrame* fr, RHXu32 count, const RHXf64* numbers, RHXu32 numbered,
                                                const char* const* texts)
{
    if (count == 3)
        EnterArgumentsFunction<3>(fr, numbers, numbered, texts);
    else if (count == 2)
        EnterArgumentsFunction<2>(fr, numbers, numbered, texts);
    else
        EnterArgumentsFunction<4>(fr, numbers, numbered, texts);
}

// The same for a call of count arguments (two to four; see the interpreter's frame_locals_call and
// returned_arguments_call). A call of three whole numbers, the usual one, is made by
// EnterKeptNumbers when it can be; every other one by EnterNumbersFunctionAnew.
[[gnu::noinline]] void EnterNumbersFunction(ExecFrame* fr, RHXu32 count, const RHXf64* numbers, RHXu32 numbered,
                                            const char* const* texts)
{
    if (count == 3 && numbered == 7 && EnterKeptNumbers<3>(fr, numbers))
        return;
    return EnterNumbersFunctionAnew(fr, count, numbers, numbered, texts);
}

// The arguments of a method call that the interpreter's L_FrameLocalMethodCall binds without an
// argument frame: count arguments (one to four), the first the text of the method's object,
// objectText (objectLength characters), or the text of the id objectId (no less than 0) when
// objectText is null; of the others, bit i of numbered is set when argument i is the whole number
// numbers[i], and texts[i] is the text of each other one.
struct MethodArguments
{
    RHXf64 numbers[4];
    const char* texts[4];
    const char* objectText;
    // The serial of the local's text that objectText is (see CVariableEntry::m_textSerial); 0 for
    // an id.
    RHXu64 objectTextSerial;
    RHXu32 objectLength;
    RHXi32 objectId;
    RHXu32 count;
    RHXu32 numbered;
};

// The method's first parameter that EnterMethodFunction gave the text of a local last, with the
// serials of its text and of the local's text then: while both serials are still theirs, the two
// variables hold the same text as then (every text stored takes a new serial), so the parameter
// holds the local's text without comparing them.
struct BoundMethodObject
{
    const CVariableEntry* entry = nullptr;
    RHXu64 entrySerial = 0;
    RHXu64 sourceSerial = 0;
};
BoundMethodObject gBoundMethodObject;

// EnterFunction for such a call, while the trace is off: a frame that the previous call at this
// depth left holding exactly these parameters takes the arguments as BindParameters gives them to
// it (the first as the text of the method's object), any other binds their texts through
// BindNewParameters. Out of line: the interpreter's loop keeps its room.
[[gnu::noinline]] void EnterMethodFunction(ExecFrame* fr, MethodArguments& call)
{
    char text[4][2 * ScriptStringStack::kShortCopy];
    if (!call.objectText)
    {
        call.objectLength = static_cast<RHXu32>(FormatMethodObjectId(text[0], call.objectId));
        call.objectText = text[0];
    }
    CCodeBlock* const block = fr->block;
    const RHXu32 position = fr->position;
    const CodeWord* const code = fr->code;
    const RHXu32 parameters = static_cast<RHXu32>(code[position + 5]);
    const RHXu32 used = call.count < parameters ? call.count : parameters;
    CVariableDictionary* frame = gEvalState.EnterFunctionFrame(fr->functionName, fr->ns, block, position);
    CVariableEntry** const slots = fr->slots;
    ClearSlots(slots, block->FunctionSlotCount(position));
    if (used || frame->EntryCount())
    {
        const CodeWord* const names = code + position + 6;
        const RHXu8* const slotOf = fr->SlotsOf(names);
        bool kept = frame->EntryCount() == used && used && frame->KeptInOrder();
        for (RHXu32 i = 0; i < used && kept; ++i)
            kept = frame->KeptEntry(i)->m_name == WordToIdentifier(names[i]);
        if (kept)
        {
            CVariableEntry* entry = frame->KeptEntry(0);
            const BoundMethodObject& bound = gBoundMethodObject;
            if (!call.objectTextSerial || bound.entry != entry || bound.sourceSerial != call.objectTextSerial ||
                bound.entrySerial != entry->m_textSerial || entry->m_type != kVariableString)
            {
                if (!entry->HoldsText(call.objectText, call.objectLength))
                    SetMethodObjectText(*entry, call.objectText, call.objectLength);
                if (call.objectTextSerial && entry->m_type == kVariableString)
                    gBoundMethodObject = {entry, entry->m_textSerial, call.objectTextSerial};
            }
            slots[slotOf[0]] = entry;
            for (RHXu32 i = 1; i < used; ++i)
            {
                entry = frame->KeptEntry(i);
                if (!(call.numbered & (1u << i)))
                    entry->SetText(call.texts[i]);
                else if (entry->m_type == kVariableFloat)
                    entry->SetFloatOfFloatVariable(static_cast<RHXf32>(call.numbers[i]));
                else
                    entry->SetFloat(static_cast<RHXf32>(call.numbers[i]));
                slots[slotOf[i]] = entry;
            }
            gEvalState.m_currentVariable = entry;
        }
        else
        {
            const char* argv[5] = {fr->functionName, call.objectText};
            for (RHXu32 i = 1; i < call.count; ++i)
                argv[i + 1] = call.numbered & (1u << i) ? text[i] : call.texts[i];
            BindNewParameters(frame, names, slotOf, used, argv + 1, call.numbered, call.numbers, slots);
        }
    }
    // Slot 0 stands for "no slot": it stays empty.
    slots[0] = nullptr;
}

// What one execution restores when it ends, normally or by unwinding.
struct ExecScope
{
    CCodeBlock* block;
    ScriptStringStack::Mark mark;
    RHXu32 intTop;
    RHXu32 floatTop;
    RHXu32 frameCount;
    bool nativeFrame = false;
    RHXu32 nativeSavedStart = 0;
};

// Calls a native callback and places its result by kind (see the result-kind shortcuts).
// Returns how many following code words were consumed (1 when a conversion was taken over).
RHXu32 CallNative(CNamespaceEntry* entry, CObjectBase* object, RHXi32 argc, const char** argv, CodeWord next,
                  const CCodeBlock* block, RHXu32 position, const char* runningFunction)
{
    if ((entry->m_minArgs && argc < entry->m_minArgs) || (entry->m_maxArgs && argc > entry->m_maxArgs))
    {
        Con::warn("%s %s::%s – use of parameters number errpr, correct way is: \n%s.", block->GetFileLine(position),
                  NamespaceName(entry->m_namespace), entry->m_functionName, entry->m_usage ? entry->m_usage : "");
        gStringStack.SetText("");
        return 0;
    }
    auto placeNumber = [&](RHXi32 intValue, RHXf64 floatValue, bool isFloat) -> RHXu32
    {
        switch (next)
        {
        case Op::StringToInt:
            PushInt(isFloat ? FloatToInt(floatValue) : static_cast<RHXu32>(intValue));
            return 1;
        case Op::StringToFloat:
            PushFloat(isFloat ? floatValue : static_cast<RHXf64>(intValue));
            return 1;
        case Op::DiscardString:
            return 1;
        default:
            if (isFloat)
                gStringStack.SetFloat(floatValue);
            else
                gStringStack.SetInt(intValue);
            return 0;
        }
    };
    switch (entry->m_kind)
    {
    case EntryStringCallback:
    {
        const char* result = entry->m_stringCallback(object, argc, argv);
        if (result == gStringStack.Text())
            gStringStack.Recount();
        else
            gStringStack.SetText(result ? result : "");
        return 0;
    }
    case EntryIntCallback:
        return placeNumber(entry->m_intCallback(object, argc, argv), 0.0, false);
    case EntryFloatCallback:
        return placeNumber(0, static_cast<RHXf64>(entry->m_floatCallback(object, argc, argv)), true);
    case EntryBoolCallback:
        return placeNumber(entry->m_boolCallback(object, argc, argv) ? 1 : 0, 0.0, false);
    case EntryVoidCallback:
        entry->m_voidCallback(object, argc, argv);
        if (next != Op::DiscardString)
            Con::warn("%s: Call to %s in %s uses result of void function call.", block->GetFileLine(position),
                      entry->m_functionName, runningFunction ? runningFunction : "");
        gStringStack.SetText("");
        return 0;
    default:
        gStringStack.SetText("");
        return 0;
    }
}

// CallNative for a native method called by the interpreter's L_FrameLocalMethodCall. Out of line:
// the interpreter's loop keeps its room.
[[gnu::noinline]] RHXu32 CallNativeMethod(CNamespaceEntry* entry, CObjectBase* object, RHXi32 argc, const char** argv,
                                          CodeWord next, const CCodeBlock* block, RHXu32 position,
                                          const char* runningFunction)
{
    return CallNative(entry, object, argc, argv, next, block, position, runningFunction);
}
} // namespace

namespace
{
// StoreFloatLocalObjectField's store of value once its selection is known to hold (the local
// remembers object, and field is the entry its field name reaches): the number's text is made the
// current text and kept with the field, after the same checks.
[[gnu::always_inline]] inline void StoreNumberIntoSelectedField(const CVariableEntry* local, CObjectBase* object,
                                                                DynamicFieldDictionary::Entry* field, RHXf64 value)
{
    const bool wholeNumber = IsShortWholeNumber(value);
    const bool readsBack = wholeNumber || value == 0.0;
    if (wholeNumber)
        gStringStack.SetInt(static_cast<RHXi32>(value));
    else
        gStringStack.SetFloat(value);
    if (gStringStack.GetMark().savedStarts >= ScriptStringStack::kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    if (static_cast<RHXu64>(gStringStack.Start()) + gStringStack.Length() + local->m_objectTextLength + 2 >
        ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    object->SetFoundEntryNumberText(field, gStringStack.Text(), gStringStack.Length(), readsBack, value);
}

// StoreNumberIntoSelectedField of the field's number plus one, for a field whose text is its
// number's decimal text (decimalLength) and whose number is below 999999: the same checks run and
// the same text is made the current one and stored, its digits counted up from the field's text
// instead of formatting the sum. The sum is whole and below a million, so its text is its
// decimal text again.
[[gnu::always_inline]] inline void CountDecimalFieldUp(const CVariableEntry* local,
                                                       DynamicFieldDictionary::Entry* field)
{
    // SetInt's room.
    if (static_cast<RHXu64>(gStringStack.Start()) + kNumberTextSize > ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    alignas(16) char text[DynamicFieldDictionary::kValueGranule];
    const RHXu32 length = DynamicFieldDictionary::CountDecimalUp(field, text);
    static_assert(ScriptStringStack::kShortCopy <= DynamicFieldDictionary::kValueGranule);
    gStringStack.SetShortText(text, length);
    if (gStringStack.GetMark().savedStarts >= ScriptStringStack::kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    if (static_cast<RHXu64>(gStringStack.Start()) + length + local->m_objectTextLength + 2 >
        ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    // The field's buffer is a small one (the decimal length is only kept for those), and the
    // text is at most seven characters.
    std::memcpy(field->value, text, DynamicFieldDictionary::kValueGranule);
    field->number += 1.0;
    field->decimalLength = static_cast<RHXu8>(length);
}

// The operations a constant may count a field by (the constant-field instructions).
enum class CountOperation
{
    Add,
    Subtract,
    Multiply,
    Divide
};

// A constant-field instruction (pc at its operands) and the StoreFloatLocalObjectField after it on
// the same local and field, in one step, when the local's slot is filled, the local remembers its
// object and the field keeps its number: the local, its object and the field's entry are then the
// ones the store would find again (nothing runs in between), and the checks, the texts and the
// state left behind are the two instructions' own. Returns the object (the one both select), or
// null when the step does not apply and the instructions run one by one. Out of line, so that the
// interpreter loop's own code stays as it is.
[[gnu::noinline]] CObjectBase* CountFieldInPlace(ExecFrame* fr, CodeWord* pc, RHXu32 floatTop, RHXf64 right,
                                                 CountOperation operation)
{
    const RHXu8 slot = *fr->SlotsOf(pc + 2);
    CVariableEntry* local = fr->slots[slot];
    CObjectBase* object = local ? RememberedObject(*local) : nullptr;
    DynamicFieldDictionary::Entry* field = object ? object->FindDynamicEntry(WordToIdentifier(pc[6])) : nullptr;
    if (!field || !field->numberKnown)
        return nullptr;
    fr->failedPc = pc;
    gEvalState.m_currentVariable = local;
    if (static_cast<RHXu64>(gStringStack.Start()) + local->m_objectTextLength + 2 > ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    if (floatTop + 2 >= Interpreter::kValueStackSize)
        Interpreter::Overflow("float stack");
    const RHXf64 left = field->number;
    RHXf64 value = 0.0;
    switch (operation)
    {
    case CountOperation::Add:
        value = right + left;
        break;
    case CountOperation::Subtract:
        value = left - right;
        break;
    case CountOperation::Multiply:
        value = left * right;
        break;
    case CountOperation::Divide:
        value = left / right;
        break;
    }
    // The store's own checks report where the store is.
    fr->failedPc = pc + 10;
    StoreNumberIntoSelectedField(local, object, field, value);
    // A whole number's text is its decimal text (SetInt): a count by one from here on counts the
    // digits up instead of formatting the number (see CountDecimalFieldUp).
    if (IsShortWholeNumber(value) && value >= 0.0 && field->numberKnown && field->number == value &&
        field->capacity <= DynamicFieldDictionary::kShrinkAbove)
        field->decimalLength = static_cast<RHXu8>(gStringStack.Length());
    return object;
}

// CountFieldInPlace for a count by one of a field that holds its number's decimal text
// (decimalLength), when the local remembers its object and the object the field's entry: the
// same conditions hold, the same checks run in the same order, and the same text is made current
// and stored, its digits counted up (CountDecimalFieldUp). It calls nothing but the overflow
// reports, so it saves no registers; anything else is CountFieldInPlace's.
[[gnu::noinline]] CObjectBase* CountField(ExecFrame* fr, CodeWord* pc, RHXu32 floatTop, RHXf64 right,
                                          CountOperation operation)
{
    if (operation == CountOperation::Add && right == 1.0)
    {
        const RHXu8 slot = *fr->SlotsOf(pc + 2);
        CVariableEntry* local = fr->slots[slot];
        CObjectBase* object = local ? RememberedObject(*local) : nullptr;
        DynamicFieldDictionary::Entry* field =
            object ? object->FindRememberedDynamicEntry(WordToIdentifier(pc[6])) : nullptr;
        // A decimal length is only kept with a known number.
        if (field && field->decimalLength != 0 && field->number < 999999.0)
        {
            fr->failedPc = pc;
            gEvalState.m_currentVariable = local;
            if (static_cast<RHXu64>(gStringStack.Start()) + local->m_objectTextLength + 2 >
                ScriptStringStack::kBufferSize)
                Interpreter::Overflow("string stack");
            if (floatTop + 2 >= Interpreter::kValueStackSize)
                Interpreter::Overflow("float stack");
            // The store's own checks report where the store is.
            fr->failedPc = pc + 10;
            CountDecimalFieldUp(local, field);
            return object;
        }
    }
    return CountFieldInPlace(fr, pc, floatTop, right, operation);
}
} // namespace

const char* CCodeBlock::Exec(RHXu32 position, const char* functionName, CNamespace* ns, RHXi32 argc, const char** argv,
                             bool noCalls, bool setFrame)
{
    if (gAborting)
    {
        // Nothing runs while the executions unwind; a unit that nothing else holds (text just
        // compiled to be run) goes as it would after running.
        AddRef();
        Release();
        return "";
    }
    const bool functionCall = argv != nullptr;
    RHXu32 parameters = 0;
    if (functionCall)
    {
        // The position is that of a function name word: the declaration's operands and its
        // parameter names must lie within the code.
        if (position < 1 || position + 6 > m_codeSize)
            return "";
        const CodeWord declared = m_code[position + 5];
        if (declared > static_cast<CodeWord>(m_codeSize - position - 6))
            return "";
        parameters = static_cast<RHXu32>(declared);
    }

    AddRef();
    ++gExecDepth;
    if (gExecDepth == 1)
        gSpilledArguments.clear();
    gStringStack.m_functionOffset = 0;
    ExecScope scope{this, gStringStack.GetMark(), gIntTop, gFloatTop, gEvalState.FrameCount()};
    // The script functions this execution calls run in it (see ExecFrame) from this depth up.
    const RHXu32 inlineBase = gInlineDepth;

    // The registers of the code that runs: this execution's own, or those of a script function
    // it called (see ExecFrame).
    ExecFrame own;
    ExecFrame* fr = &own;
    own.block = this;
    own.code = m_code.data();
    own.failedPc = own.code + position;
    own.strings = nullptr;
    own.floats = nullptr;
    own.caller = nullptr;
    own.functionName = functionName;
    own.ns = ns;
    own.position = position;
    own.numberWanted = false;
    own.functionCall = functionCall;
    own.method = false;
    RHXu32 ip = position;
    own.slotBase = SlotBase(m_localSlots.data(), own.code);
    // Per-execution registers of field access and object construction.
    CObjectBase* currentObject = nullptr;
    const char* currentField = nullptr;
    ObjectUnderConstruction construction;
    const char* result = "";
    bool entered = false;

    try
    {
        if (gExecDepth > Interpreter::kMaxExecDepth)
            Interpreter::Overflow("nested executions (recursion too deep)");
        if (functionCall)
        {
            EnterCalledFunction(&own, argc, argv);
            entered = true;
            own.strings = m_functionStrings.data();
            own.floats = m_functionFloats.data();
            ip = position + 6 + parameters;
        }
        else
        {
            std::fill_n(own.slots, TopLevelSlotCount() + 1, nullptr);
            own.strings = m_globalStrings.data();
            own.floats = m_globalFloats.data();
        }
        if (setFrame)
            scope.nativeFrame = gStringStack.EnterNativeFrame(scope.nativeSavedStart);

        SetRunning(this);
        // The tops of the number stacks are kept in registers while instructions run; they are
        // written back (spilled) before anything that may run other script or use the stacks,
        // and read again after it.
        RHXu32 intTop = gIntTop;
        RHXu32 floatTop = gFloatTop;
// The position of the next code word, and the save point an overflow report takes its line from:
// instructions that call what may stop the execution record where they are first (keeping the
// position out of the unwinding path lets it stay in a register everywhere else).
#define ZEV_HERE() static_cast<RHXu32>(pc - fr->code)
#define ZEV_SAVE() (fr->failedPc = pc)
#define ZEV_SPILL() (gIntTop = intTop, gFloatTop = floatTop)
#define ZEV_RELOAD() (intTop = gIntTop, floatTop = gFloatTop)
#define ZEV_PUSH_INT(value)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        const RHXu32 pushed = (value);                                                                                 \
        if (intTop + 1 >= Interpreter::kValueStackSize)                                                                \
            ZEV_SAVE(), Interpreter::Overflow("integer stack");                                                        \
        gIntStack[++intTop] = pushed;                                                                                  \
    } while (0)
#define ZEV_PUSH_FLOAT(value)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        const RHXf64 pushed = (value);                                                                                 \
        if (floatTop + 1 >= Interpreter::kValueStackSize)                                                              \
            ZEV_SAVE(), Interpreter::Overflow("float stack");                                                          \
        gFloatStack[++floatTop] = pushed;                                                                              \
    } while (0)
#define ZEV_POP_INT() (intTop == 0 ? (ZEV_SAVE(), UnderflowInt()) : gIntStack[intTop--])
#define ZEV_TOP_INT() (*(intTop == 0 ? (ZEV_SAVE(), &UnderflowInt()) : &gIntStack[intTop]))
#define ZEV_POP_FLOAT() (floatTop == 0 ? (ZEV_SAVE(), UnderflowFloat()) : gFloatStack[floatTop--])
#define ZEV_TOP_FLOAT() (*(floatTop == 0 ? (ZEV_SAVE(), &UnderflowFloat()) : &gFloatStack[floatTop]))
        // Threaded dispatch: each instruction jumps straight to the next one's code. The table has
        // room for every value of a code's low byte, so that no code word can index outside it;
        // the codes beyond the instruction set end the execution like Return.
        static const void* kLabels[kDispatchSize];
        static const void* const kInstructionLabels[Op::kCodeCount + 1] = {
            &&L_DeclareFunction,
            &&L_CreateObject,
            &&L_NoOperation2,
            &&L_NoOperation3,
            &&L_AddObject,
            &&L_EndObject,
            &&L_JumpIfFloatZero,
            &&L_JumpIfIntZero,
            &&L_JumpIfFloatNonZero,
            &&L_JumpIfIntNonZero,
            &&L_JumpIfIntZeroKeep,
            &&L_JumpIfIntNonZeroKeep,
            &&L_Jump,
            &&L_Return,
            &&L_CompareEqual,
            &&L_CompareGreater,
            &&L_CompareGreaterEqual,
            &&L_CompareLess,
            &&L_CompareLessEqual,
            &&L_CompareNotEqual,
            &&L_BitXor,
            &&L_Remainder,
            &&L_BitAnd,
            &&L_BitOr,
            &&L_LogicalNot,
            &&L_FloatLogicalNot,
            &&L_BitNot,
            &&L_ShiftRight,
            &&L_ShiftLeft,
            &&L_LogicalAnd,
            &&L_LogicalOr,
            &&L_FloatAdd,
            &&L_FloatSubtract,
            &&L_FloatMultiply,
            &&L_FloatDivide,
            &&L_FloatNegate,
            &&L_SelectVariable,
            &&L_SelectVariableCreate,
            &&L_SelectArrayVariable,
            &&L_SelectArrayVariableCreate,
            &&L_LoadVariableInt,
            &&L_LoadVariableFloat,
            &&L_LoadVariableString,
            &&L_StoreVariableInt,
            &&L_StoreVariableFloat,
            &&L_StoreVariableString,
            &&L_SelectObject,
            &&L_SelectNewObject,
            &&L_SelectField,
            &&L_SelectFieldIndex,
            &&L_LoadFieldInt,
            &&L_LoadFieldFloat,
            &&L_LoadFieldString,
            &&L_StoreFieldInt,
            &&L_StoreFieldFloat,
            &&L_StoreFieldString,
            &&L_StringToInt,
            &&L_StringToFloat,
            &&L_DiscardString,
            &&L_FloatToInt,
            &&L_FloatToString,
            &&L_DiscardFloat,
            &&L_IntToFloat,
            &&L_IntToString,
            &&L_DiscardInt,
            &&L_PushIntConstant,
            &&L_PushFloatConstant,
            &&L_PushTaggedString,
            &&L_PushStringConstant,
            &&L_PushIdentifier,
            &&L_CallResolve,
            &&L_Call,
            &&L_NoOperation72,
            &&L_StringAdvance,
            &&L_StringAdvanceChar,
            &&L_StringAdvanceUnderscore,
            &&L_StringAdvanceTerminate,
            &&L_StringRewind,
            &&L_StringTerminateRewind,
            &&L_StringCompare,
            &&L_PushArgument,
            &&L_PushArgumentFrame,
            &&L_Breakpoint,
            &&L_Invalid,
        };
        static const void* const kCombinedLabels[Op::kCombinedEnd - Op::kFirstCombined] = {
            &&L_AddLocalConstant,
            &&L_SubtractLocalConstant,
            &&L_MultiplyLocalConstant,
            &&L_DivideLocalConstant,
            &&L_AddLocal,
            &&L_SubtractLocal,
            &&L_MultiplyLocal,
            &&L_DivideLocal,
            &&L_AddLocalStore,
            &&L_SubtractLocalStore,
            &&L_MultiplyLocalStore,
            &&L_DivideLocalStore,
            &&L_AddIntoLocal,
            &&L_SubtractIntoLocal,
            &&L_MultiplyIntoLocal,
            &&L_DivideIntoLocal,
            &&L_StoreLocalFloat,
            &&L_StoreLocalInt,
            &&L_StoreLocalText,
            &&L_IncrementLocal,
            &&L_DecrementLocal,
            &&L_IncrementJumpIfLocalEqualConstant,
            &&L_IncrementJumpIfLocalGreaterConstant,
            &&L_IncrementJumpIfLocalGreaterEqualConstant,
            &&L_IncrementJumpIfLocalLessConstant,
            &&L_IncrementJumpIfLocalLessEqualConstant,
            &&L_IncrementJumpIfLocalNotEqualConstant,
            &&L_DecrementJumpIfLocalEqualConstant,
            &&L_DecrementJumpIfLocalGreaterConstant,
            &&L_DecrementJumpIfLocalGreaterEqualConstant,
            &&L_DecrementJumpIfLocalLessConstant,
            &&L_DecrementJumpIfLocalLessEqualConstant,
            &&L_DecrementJumpIfLocalNotEqualConstant,
            &&L_JumpIfLocalEqualConstant,
            &&L_JumpIfLocalGreaterConstant,
            &&L_JumpIfLocalGreaterEqualConstant,
            &&L_JumpIfLocalLessConstant,
            &&L_JumpIfLocalLessEqualConstant,
            &&L_JumpIfLocalNotEqualConstant,
            &&L_JumpUnlessLocalEqualConstant,
            &&L_JumpUnlessLocalGreaterConstant,
            &&L_JumpUnlessLocalGreaterEqualConstant,
            &&L_JumpUnlessLocalLessConstant,
            &&L_JumpUnlessLocalLessEqualConstant,
            &&L_JumpUnlessLocalNotEqualConstant,
            &&L_LoadLocalText,
            &&L_ReturnLocal,
            &&L_ReturnFloat,
            &&L_PushLocalArgument,
            &&L_PushFloatArgument,
            &&L_AdvanceFloat,
            &&L_LoadLocalObjectFieldFloat,
            &&L_StoreLocalObjectField,
            &&L_StoreFloatLocalObjectField,
            &&L_AddConstantField,
            &&L_SubtractConstantField,
            &&L_MultiplyConstantField,
            &&L_DivideConstantField,
            &&L_MultiplyAddLocals,
            &&L_MultiplyAddConstantStore,
            &&L_JumpUnlessFloatRemainderEqual,
            &&L_JumpUnlessFloatRemainderNotEqual,
            &&L_AppendCharLocal,
            &&L_AppendLocal,
            &&L_AppendCharConstant,
            &&L_AppendConstant,
            &&L_AppendCharLocalUnread,
            &&L_AppendLocalUnread,
            &&L_AppendCharConstantUnread,
            &&L_AppendConstantUnread,
            &&L_JumpIfLocalEqualLocal,
            &&L_JumpIfLocalGreaterLocal,
            &&L_JumpIfLocalGreaterEqualLocal,
            &&L_JumpIfLocalLessLocal,
            &&L_JumpIfLocalLessEqualLocal,
            &&L_JumpIfLocalNotEqualLocal,
            &&L_JumpUnlessLocalEqualLocal,
            &&L_JumpUnlessLocalGreaterLocal,
            &&L_JumpUnlessLocalGreaterEqualLocal,
            &&L_JumpUnlessLocalLessLocal,
            &&L_JumpUnlessLocalLessEqualLocal,
            &&L_JumpUnlessLocalNotEqualLocal,
            &&L_SelectElement,
            &&L_SelectElementCreate,
            &&L_IncrementJumpIfLocalLessLocal,
            &&L_RemainderLocalConstant,
            &&L_FrameArgumentAddLocalConstant,
            &&L_FrameArgumentSubtractLocalConstant,
            &&L_FrameArgumentMultiplyLocalConstant,
            &&L_FrameArgumentDivideLocalConstant,
            &&L_AddReturnFloat,
            &&L_StoreRemainderElement,
            &&L_AddElementStore,
            &&L_FrameArgumentAddLocalConstantCall,
            &&L_FrameArgumentSubtractLocalConstantCall,
            &&L_FrameArgumentMultiplyLocalConstantCall,
            &&L_FrameArgumentDivideLocalConstantCall,
            &&L_FrameArgumentAddLocalConstantLocalsCall,
            &&L_FrameArgumentSubtractLocalConstantLocalsCall,
            &&L_FrameArgumentMultiplyLocalConstantLocalsCall,
            &&L_FrameArgumentDivideLocalConstantLocalsCall,
            &&L_CreateConstantObject,
            &&L_AddEndRootObject,
            &&L_StoreNewObjectField,
            &&L_FrameLocalMethodCall,
        };
        if (!kLabels[0])
        {
            std::fill_n(kLabels, kDispatchSize, &&L_Invalid);
            std::copy_n(kInstructionLabels, Op::kCodeCount + 1, kLabels);
            std::copy_n(kCombinedLabels, Op::kCombinedEnd - Op::kFirstCombined, kLabels + Op::kFirstCombined);
        }
#ifdef ZEV_INSTRUCTION_BUDGET
// Fuzzing builds: every instruction spends one of the budget, and one more for each 128
// characters of the current text (instructions that copy, join, compare or intern a text take
// time in its length); once it is spent each instruction stops the execution as an overflow
// does, so that generated scripts that never end do end, and soon.
#define ZEV_DISPATCH(word)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        const RHXu64 cost = 1 + (gStringStack.Length() >> 7);                                                         \
        if (gInstructionBudget < cost)                                                                                 \
        {                                                                                                              \
            gInstructionBudget = 0;                                                                                    \
            ZEV_SAVE(), Interpreter::Overflow("instruction budget");                                                   \
        }                                                                                                              \
        gInstructionBudget -= cost;                                                                                    \
        goto* kLabels[(word) & (kDispatchSize - 1)];                                                                   \
    } while (0)
#else
#define ZEV_DISPATCH(word)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        goto* kLabels[(word) & (kDispatchSize - 1)];                                                                   \
    } while (0)
#endif
#define ZEV_NEXT() ZEV_DISPATCH(*pc++)
        // The entry a Call runs, taken from its namespace word or handed over by CallResolve.
        CNamespaceEntry* resolved = nullptr;
        // The number a script function returned instead of text, for the instruction that takes it.
        RHXf64 returnedNumber = 0.0;
        // Whether the latest call was a method's (its object stops being %this's when it returns).
        bool calledMethod = false;
        // The argument a FrameArgument instruction worked out, for the call that follows it.
        RHXf64 frameArgument = 0.0;
        // The argument vector of the object declaration being created (CreateObject).
        RHXi32 objectArgc = 0;
        const char** objectArgv = nullptr;
// The slot of the name word at namePc in the running code (see SlotBase).
#define ZEV_SLOT_AT(namePc) (*fr->SlotsOf(namePc))
        CodeWord* pc = fr->code + ip;
        ZEV_NEXT();

    L_DeclareFunction:
    {
        if (!noCalls)
        {
            const char* name = WordToIdentifier(*pc);
            const char* nsName = WordToIdentifier(pc[1]);
            const char* package = WordToIdentifier(pc[2]);
            SuspendPackages();
            CNamespace::FindOrCreate(nsName, package)->DefineFunction(name, fr->block, pc[3] ? ZEV_HERE() : 0);
            ResumePackages();
        }
        pc = fr->code + static_cast<RHXu32>(pc[4]);
        ZEV_NEXT();
    }
    L_CreateObject:
    {
        ZEV_SAVE();
        if (noCalls)
        {
            pc = fr->code + static_cast<RHXu32>(pc[2]);
            ZEV_NEXT();
        }
        gStringStack.TakeArguments(nullptr, objectArgc, objectArgv);
    }
    // CreateObject's operands at pc, its argument vector taken (CreateConstantObject comes here too).
    create_object:
    {
        ZEV_SPILL();
        const bool created = construction.Create(WordToIdentifier(*pc), pc[1] != 0, static_cast<RHXu32>(pc[2]),
                                                 objectArgc, objectArgv, CodePlace{fr->block, ZEV_HERE() - 1});
        ZEV_RELOAD();
        if (created)
            pc += 3;
        else
            pc = fr->code + static_cast<RHXu32>(pc[2]);
        ZEV_NEXT();
    }
    L_AddObject:
    {
        ZEV_SAVE();
        const bool placeAtRoot = *pc++ != 0;
        const RHXu32 enclosing = placeAtRoot ? 0 : ZEV_TOP_INT();
        ZEV_SPILL();
        const bool added = construction.Add(placeAtRoot, CodePlace{fr->block, ZEV_HERE() - 2}, enclosing);
        ZEV_RELOAD();
        // A failed declaration destroys its object, which SelectNewObject may have selected. The
        // field assignments of compiled script come before AddObject and select the object again.
        currentObject = nullptr;
        if (!added)
        {
            if (construction.failure)
                pc = fr->code + construction.failure;
            ZEV_NEXT();
        }
        if (placeAtRoot)
            ZEV_TOP_INT() = static_cast<RHXu32>(construction.AddedId());
        else
            ZEV_PUSH_INT(static_cast<RHXu32>(construction.AddedId()));
        ZEV_NEXT();
    }
    L_EndObject:
        construction.End();
        currentObject = nullptr; // as after AddObject: End may destroy the object
        if (*pc++ == 0)
            ZEV_POP_INT();
        ZEV_NEXT();
    // PushArgumentFrame, PushIdentifier c, PushArgument, PushStringConstant n, PushArgument,
    // CreateObject p d f (a combined instruction): the class name and the object name are handed
    // to the declaration where they lie (an identifier and a string constant of the code) instead
    // of being copied onto the string stack and taken back. Where one of those steps would reach a
    // limit, or calls are off, the words run one by one.
    L_CreateConstantObject:
    {
        const char* className = WordToIdentifier(pc[1]);
        const char* const texts[2] = {className ? className : "", fr->strings + pc[4]};
        objectArgv = noCalls ? nullptr : gStringStack.TakeConstantArguments(nullptr, texts, 2);
        if (!objectArgv) [[unlikely]]
            goto L_PushArgumentFrame;
        objectArgc = 3;
        pc += 7;
        ZEV_SAVE();
        goto create_object;
    }
    // AddObject 1, EndObject 1 (a combined instruction): the object of a declaration at the root
    // without sub-objects added, its id left on the integer stack, and the declaration closed. A
    // failed add continues as AddObject's does (at the EndObject word when there is no failure
    // position).
    L_AddEndRootObject:
    {
        ZEV_SAVE();
        ++pc;
        ZEV_SPILL();
        RHXi32 addedId = 0;
        const bool added = construction.AddAndEnd(CodePlace{fr->block, ZEV_HERE() - 2}, addedId);
        ZEV_RELOAD();
        currentObject = nullptr;
        if (!added)
        {
            if (construction.failure)
                pc = fr->code + construction.failure;
            ZEV_NEXT();
        }
        ZEV_TOP_INT() = static_cast<RHXu32>(addedId);
        pc += 2;
        ZEV_NEXT();
    }
    L_JumpIfFloatZero:
        pc = ZEV_POP_FLOAT() == 0.0 ? fr->code + static_cast<RHXu32>(*pc) : pc + 1;
        ZEV_NEXT();
    L_JumpIfIntZero:
        pc = ZEV_POP_INT() == 0 ? fr->code + static_cast<RHXu32>(*pc) : pc + 1;
        ZEV_NEXT();
    L_JumpIfFloatNonZero:
        pc = ZEV_POP_FLOAT() != 0.0 ? fr->code + static_cast<RHXu32>(*pc) : pc + 1;
        ZEV_NEXT();
    L_JumpIfIntNonZero:
        pc = ZEV_POP_INT() != 0 ? fr->code + static_cast<RHXu32>(*pc) : pc + 1;
        ZEV_NEXT();
    L_JumpIfIntZeroKeep:
        if (ZEV_TOP_INT() == 0)
            pc = fr->code + static_cast<RHXu32>(*pc);
        else
        {
            --intTop;
            ++pc;
        }
        ZEV_NEXT();
    L_JumpIfIntNonZeroKeep:
        if (ZEV_TOP_INT() != 0)
            pc = fr->code + static_cast<RHXu32>(*pc);
        else
        {
            --intTop;
            ++pc;
        }
        ZEV_NEXT();
    L_Jump:
        pc = fr->code + static_cast<RHXu32>(*pc);
        ZEV_NEXT();
#define ZEV_COMPARE(label, relation)                                                                                   \
    label:                                                                                                             \
    {                                                                                                                  \
        const RHXf64 left = ZEV_POP_FLOAT();                                                                           \
        const RHXf64 right = ZEV_POP_FLOAT();                                                                          \
        const bool holds = left relation right;                                                                        \
        if (*pc == Op::JumpIfIntNonZero)                                                                               \
            pc = holds ? fr->code + static_cast<RHXu32>(pc[1]) : pc + 2;                                               \
        else if (*pc == Op::JumpIfIntZero)                                                                             \
            pc = holds ? pc + 2 : fr->code + static_cast<RHXu32>(pc[1]);                                               \
        else                                                                                                           \
            ZEV_PUSH_INT(holds ? 1 : 0);                                                                               \
        ZEV_NEXT();                                                                                                    \
    }
        ZEV_COMPARE(L_CompareEqual, ==)
        ZEV_COMPARE(L_CompareGreater, >)
        ZEV_COMPARE(L_CompareGreaterEqual, >=)
        ZEV_COMPARE(L_CompareLess, <)
        ZEV_COMPARE(L_CompareLessEqual, <=)
        ZEV_COMPARE(L_CompareNotEqual, !=)
#undef ZEV_COMPARE
    L_BitXor:
    {
        const RHXu32 left = ZEV_POP_INT();
        ZEV_TOP_INT() ^= left;
        ZEV_NEXT();
    }
    L_Remainder:
    {
        const RHXu32 left = ZEV_POP_INT();
        RHXu32& right = ZEV_TOP_INT();
        if (right == 0)
        {
            Con::warn("%s: Remainder by zero; the result is 0.", fr->block->GetFileLine(ZEV_HERE() - 1));
            right = 0;
        }
        else
            right = left % right;
        ZEV_NEXT();
    }
    L_BitAnd:
    {
        const RHXu32 left = ZEV_POP_INT();
        ZEV_TOP_INT() &= left;
        ZEV_NEXT();
    }
    L_BitOr:
    {
        const RHXu32 left = ZEV_POP_INT();
        ZEV_TOP_INT() |= left;
        ZEV_NEXT();
    }
    L_LogicalNot:
    {
        RHXu32& top = ZEV_TOP_INT();
        top = top == 0 ? 1 : 0;
        ZEV_NEXT();
    }
    L_FloatLogicalNot:
        ZEV_PUSH_INT(ZEV_POP_FLOAT() == 0.0 ? 1 : 0);
        ZEV_NEXT();
    L_BitNot:
    {
        RHXu32& top = ZEV_TOP_INT();
        top = ~top;
        ZEV_NEXT();
    }
    L_ShiftRight:
    {
        const RHXu32 left = ZEV_POP_INT();
        RHXu32& right = ZEV_TOP_INT();
        right = left >> (right & 31);
        ZEV_NEXT();
    }
    L_ShiftLeft:
    {
        const RHXu32 left = ZEV_POP_INT();
        RHXu32& right = ZEV_TOP_INT();
        right = left << (right & 31);
        ZEV_NEXT();
    }
    L_LogicalAnd:
    {
        const RHXu32 left = ZEV_POP_INT();
        RHXu32& right = ZEV_TOP_INT();
        right = (left && right) ? 1 : 0;
        ZEV_NEXT();
    }
    L_LogicalOr:
    {
        const RHXu32 left = ZEV_POP_INT();
        RHXu32& right = ZEV_TOP_INT();
        right = (left || right) ? 1 : 0;
        ZEV_NEXT();
    }
    L_FloatAdd:
    {
        const RHXf64 left = ZEV_POP_FLOAT();
        RHXf64& right = ZEV_TOP_FLOAT();
        right = right + left;
        ZEV_NEXT();
    }
    L_FloatSubtract:
    {
        const RHXf64 left = ZEV_POP_FLOAT();
        RHXf64& right = ZEV_TOP_FLOAT();
        right = left - right;
        ZEV_NEXT();
    }
    L_FloatMultiply:
    {
        const RHXf64 left = ZEV_POP_FLOAT();
        RHXf64& right = ZEV_TOP_FLOAT();
        right = left * right;
        ZEV_NEXT();
    }
    L_FloatDivide:
    {
        const RHXf64 left = ZEV_POP_FLOAT();
        RHXf64& right = ZEV_TOP_FLOAT();
        right = left / right;
        ZEV_NEXT();
    }
    L_FloatNegate:
    {
        RHXf64& top = ZEV_TOP_FLOAT();
        top = -top;
        ZEV_NEXT();
    }
    // The common pairs of instructions run as one when the second follows in the code (a
    // breakpoint in its place, or a jump to it, runs it on its own as usual).
#define ZEV_LOAD_FLOAT_NEXT(entry)                                                                                     \
    if (*pc == Op::LoadVariableFloat)                                                                                  \
    {                                                                                                                  \
        ++pc;                                                                                                          \
        ZEV_PUSH_FLOAT((entry) ? static_cast<RHXf64>((entry)->AsFloat()) : 0.0);                                       \
    }
    // A local found once is found again in the execution's slot; a miss is not kept, so a
    // variable that comes into being later is found then.
#define ZEV_SELECT_VARIABLE(create)                                                                                    \
    {                                                                                                                  \
        const RHXu32 slot = ZEV_SLOT_AT(pc);                                                                           \
        CVariableEntry* entry = fr->slots[slot];                                                                       \
        if (!entry)                                                                                                    \
        {                                                                                                              \
            entry = SelectVariable(WordToIdentifier(*pc), create);                                                     \
            if (slot)                                                                                                  \
                fr->slots[slot] = entry;                                                                               \
        }                                                                                                              \
        gEvalState.m_currentVariable = entry;                                                                          \
        ++pc;                                                                                                          \
        ZEV_LOAD_FLOAT_NEXT(entry);                                                                                    \
        ZEV_NEXT();                                                                                                    \
    }
    L_SelectVariable:
        ZEV_SELECT_VARIABLE(false)
    L_SelectVariableCreate:
        ZEV_SELECT_VARIABLE(true)
#undef ZEV_SELECT_VARIABLE
    L_SelectArrayVariable:
        gEvalState.m_currentVariable = SelectVariable(gStringTable->Intern(gStringStack.Text()), false);
        ZEV_NEXT();
    L_SelectArrayVariableCreate:
        gEvalState.m_currentVariable = SelectVariable(gStringTable->Intern(gStringStack.Text()), true);
        ZEV_NEXT();
    L_LoadVariableInt:
    {
        CVariableEntry* v = gEvalState.m_currentVariable;
        ZEV_PUSH_INT(v ? static_cast<RHXu32>(v->AsInt()) : 0);
        ZEV_NEXT();
    }
    L_LoadVariableFloat:
    {
        CVariableEntry* v = gEvalState.m_currentVariable;
        ZEV_PUSH_FLOAT(v ? static_cast<RHXf64>(v->AsFloat()) : 0.0);
        ZEV_NEXT();
    }
    L_LoadVariableString:
    {
        ZEV_SAVE();
        SetVariableText(gEvalState.m_currentVariable);
        ZEV_NEXT();
    }
    L_StoreVariableInt:
        if (CVariableEntry* v = gEvalState.m_currentVariable)
            v->SetInt(static_cast<RHXi32>(ZEV_TOP_INT()));
        if (*pc == Op::DiscardInt)
        {
            ++pc;
            ZEV_POP_INT();
        }
        ZEV_NEXT();
    L_StoreVariableFloat:
        if (CVariableEntry* v = gEvalState.m_currentVariable)
            v->SetFloat(static_cast<RHXf32>(ZEV_TOP_FLOAT()));
        if (*pc == Op::DiscardFloat)
        {
            ++pc;
            ZEV_POP_FLOAT();
        }
        ZEV_NEXT();
    L_StoreVariableString:
        StoreVariableText(gStringStack.Text());
        ZEV_NEXT();
    L_SelectObject:
        currentObject = LookupObject(gStringStack.Text(), gStringStack.Length());
        ZEV_NEXT();
    L_SelectNewObject:
        currentObject = construction.Current();
        ZEV_NEXT();
    L_SelectField:
        currentField = WordToIdentifier(*pc++);
        gFieldIndex[0] = 0;
        ZEV_NEXT();
    L_SelectFieldIndex:
        ZEV_SAVE();
        if (gStringStack.Length() >= sizeof gFieldIndex)
            Interpreter::Overflow("field index text");
        std::memcpy(gFieldIndex, gStringStack.Text(), gStringStack.Length() + 1);
        ZEV_NEXT();
#define ZEV_FIELD_TEXT() currentObject->GetFieldText(currentField, gFieldIndex[0] ? gFieldIndex : nullptr)
    // Whether the text of a float value (FloatToString's "%g") reads back as the value itself: a
    // whole number of magnitude below a million prints as its digits, and -0 as "-0", which
    // TextToFloat reads exactly. Other values keep no number with a field's text.
#define ZEV_TEXT_READS_BACK(value) (IsShortWholeNumber(value) || (value) == 0.0)
#define ZEV_STORE_FIELD()                                                                                              \
    currentObject->SetFieldText(currentField, gFieldIndex[0] ? gFieldIndex : nullptr, gStringStack.Text(),             \
                                gStringStack.Length())
    L_LoadFieldInt:
    {
        ZEV_SPILL();
        const RHXu32 value = currentObject ? TextToInt(ZEV_FIELD_TEXT()) : 0;
        ZEV_RELOAD();
        ZEV_PUSH_INT(value);
        ZEV_NEXT();
    }
    L_LoadFieldFloat:
    {
        ZEV_SPILL();
        const RHXf64 value = !currentObject   ? 0.0
                             : gFieldIndex[0] ? TextToFloat(ZEV_FIELD_TEXT())
                                              : currentObject->GetFieldNumber(currentField, TextToFloat);
        ZEV_RELOAD();
        ZEV_PUSH_FLOAT(value);
        ZEV_NEXT();
    }
    L_LoadFieldString:
        ZEV_SAVE();
        ZEV_SPILL();
        gStringStack.SetText(currentObject ? ZEV_FIELD_TEXT() : "");
        ZEV_RELOAD();
        ZEV_NEXT();
    L_StoreFieldInt:
        ZEV_SAVE();
        gStringStack.SetInt(static_cast<RHXi32>(ZEV_TOP_INT()));
        if (currentObject)
        {
            ZEV_SPILL();
            ZEV_STORE_FIELD();
            ZEV_RELOAD();
        }
        ZEV_NEXT();
    L_StoreFieldFloat:
    {
        ZEV_SAVE();
        const RHXf64 value = ZEV_TOP_FLOAT();
        gStringStack.SetFloat(value);
        if (currentObject)
        {
            ZEV_SPILL();
            if (gFieldIndex[0])
                ZEV_STORE_FIELD();
            else
                currentObject->SetFieldNumberText(currentField, gStringStack.Text(), gStringStack.Length(),
                                                  ZEV_TEXT_READS_BACK(value), value);
            ZEV_RELOAD();
        }
        ZEV_NEXT();
    }
    L_StoreFieldString:
        if (currentObject)
        {
            ZEV_SPILL();
            ZEV_STORE_FIELD();
            ZEV_RELOAD();
        }
        ZEV_NEXT();
    // StringAdvance, SelectNewObject, SelectField f, StringTerminateRewind, StoreFieldString (a
    // combined instruction): the text just made stored into the declaration's field f. Where the
    // advance would reach the string stack's limit, the words run one by one.
    L_StoreNewObjectField:
        if (!gStringStack.AdvanceTerminateRewind()) [[unlikely]]
            goto L_StringAdvance;
        currentObject = construction.Current();
        currentField = WordToIdentifier(pc[2]);
        gFieldIndex[0] = 0;
        pc += 4;
        ZEV_SAVE(); // as StringTerminateRewind's
        ++pc;
        if (currentObject)
        {
            ZEV_SPILL();
            ZEV_STORE_FIELD();
            ZEV_RELOAD();
        }
        ZEV_NEXT();
#undef ZEV_FIELD_TEXT
#undef ZEV_STORE_FIELD
    L_StringToInt:
        ZEV_PUSH_INT(TextToInt(gStringStack.Text()));
        ZEV_NEXT();
    L_StringToFloat:
        ZEV_PUSH_FLOAT(TextToFloat(gStringStack.Text()));
        ZEV_NEXT();
    L_DiscardString:
        ZEV_NEXT();
    L_FloatToInt:
        ZEV_PUSH_INT(FloatToInt(ZEV_POP_FLOAT()));
        ZEV_NEXT();
    L_FloatToString:
        ZEV_SAVE();
        gStringStack.SetFloat(ZEV_POP_FLOAT());
        ZEV_NEXT();
    L_DiscardFloat:
        ZEV_POP_FLOAT();
        ZEV_NEXT();
    L_IntToFloat:
        ZEV_PUSH_FLOAT(static_cast<RHXf64>(ZEV_POP_INT()));
        ZEV_NEXT();
    L_IntToString:
        ZEV_SAVE();
        gStringStack.SetInt(static_cast<RHXi32>(ZEV_POP_INT()));
        ZEV_NEXT();
    L_DiscardInt:
        ZEV_POP_INT();
        ZEV_NEXT();
    L_PushIntConstant:
        ZEV_PUSH_INT(static_cast<RHXu32>(*pc++));
        ZEV_NEXT();
    L_PushFloatConstant:
        ZEV_PUSH_FLOAT(fr->floats[*pc++]);
        ZEV_NEXT();
    L_PushTaggedString:
    {
        ZEV_SAVE();
        // The text is tagged once; the instruction then becomes a plain string push (unless a
        // breakpoint holds its place, which keeps the tagged push: it finds the text tagged).
        if (pc[-1] == Op::PushTaggedString)
            pc[-1] = Op::PushStringConstant;
        char* text = const_cast<char*>(fr->strings) + *pc;
        if (text[0] != 1)
        {
            const RHXu32 id = NetStrings::AddString(text);
            text[0] = 1;
            FormatString(text + 1, CompilerStringTable::kTaggedLength - 1, "%u", id);
        }
        gStringStack.SetText(text);
        ++pc;
        ZEV_NEXT();
    }
    L_PushStringConstant:
        ZEV_SAVE();
        gStringStack.SetText(fr->strings + *pc++);
        ZEV_NEXT();
    L_PushIdentifier:
    {
        ZEV_SAVE();
        const char* identifier = WordToIdentifier(*pc++);
        gStringStack.SetText(identifier ? identifier : "");
        ZEV_NEXT();
    }
    L_CallResolve:
    {
        ZEV_SAVE();
        const char* name = WordToIdentifier(*pc);
        const char* nsName = WordToIdentifier(pc[1]);
        CNamespace* callNs = CNamespace::FindOrCreate(nsName, nullptr);
        CNamespaceEntry* entry = callNs->FindEntry(name);
        if (!entry)
        {
            Con::warn("%s: Unable to find function %s%s%s", fr->block->GetFileLine(ZEV_HERE() - 1),
                      nsName ? nsName : "", nsName ? "::" : "", name ? name : "");
            RHXi32 droppedArgc = 0;
            const char** droppedArgv = nullptr;
            gStringStack.TakeArguments(name, droppedArgc, droppedArgv);
            gStringStack.SetText("");
            pc += 3;
            ZEV_NEXT();
        }
        // The call is resolved in place once, to a call site of the unit that remembers the
        // namespace and the entry (looked up again when the namespaces have changed since). A
        // breakpoint holding the instruction's place saved the unresolved code for later: there
        // the call stays unresolved and is looked up each time.
        if (pc[-1] == Op::CallResolve)
        {
            pc[1] = reinterpret_cast<CodeWord>(fr->block->AddCallSite(callNs, entry, NamespaceCacheSequence()));
            pc[-1] = Op::Call;
        }
        resolved = entry;
        goto call;
    }
    L_Call:
        resolved = nullptr;
        if (static_cast<RHXu32>(pc[2]) == CallFunction)
        {
            auto* site = reinterpret_cast<CCodeBlock::CallSite*>(pc[1]);
            if (site->sequence != NamespaceCacheSequence())
            {
                site->entry = site->ns->FindEntry(WordToIdentifier(*pc));
                site->sequence = NamespaceCacheSequence();
            }
            resolved = site->entry;
        }
    call:
    {
        ZEV_SAVE();
        const RHXu32 callPosition = ZEV_HERE() - 1;
        if (fr->functionCall)
            gEvalState.SetTopFramePosition(fr->block, callPosition);
        const char* name = WordToIdentifier(*pc);
        const RHXu32 kind = static_cast<RHXu32>(pc[2]);
        RHXi32 callArgc = 0;
        const char** callArgv = nullptr;
        // Arguments pushed as numbers stay so for a script function, which binds the numbers;
        // everything else gets their texts.
        RHXu32 numbered = 0;
        const RHXf64* numbers = nullptr;
        gStringStack.TakeCallArguments(name, callArgc, callArgv, numbered, numbers);
        pc += 3;
        CNamespaceEntry* entry = nullptr;
        CObjectBase* object = nullptr;
        RHXu32 firstLength = kUnknownLength;
        if (kind == CallFunction)
            entry = resolved;
        else if (kind == CallMethod)
        {
            if (callArgc > 1)
            {
                // The object's text ends where the next argument starts (or the arguments end),
                // unless it was left as a number: then it is written here.
                char* text = const_cast<char*>(callArgv[1]);
                std::size_t length;
                if (numbered & 1)
                {
                    const RHXi32 id = static_cast<RHXi32>(numbers[0]);
                    numbered &= ~1u;
                    // The text of a number that is no less than 0 is all digits: it names the
                    // object with that id and nothing else.
                    if (id >= 0)
                    {
                        length = FormatMethodObjectId(text, id);
                        object = LookupObjectById(id);
                    }
                    else
                    {
                        length = FormatDecimal(text, id);
                        object = LookupObject(text, length);
                    }
                }
                else
                {
                    length = static_cast<std::size_t>((callArgc > 2 ? callArgv[2] : gStringStack.ArgumentsEnd()) -
                                                      text - 1);
                    // The object the local the text came from named when it was pushed holds while
                    // no lookup answer has changed since.
                    const ScriptStringStack::FirstArgument& note = gStringStack.TakenFirstArgument();
                    if (note.source && note.object && note.lookupGeneration == ObjectRegistry::LookupGeneration() &&
                        gStringTable && gStringTable->Serial() == note.tableSerial)
                        object = note.object;
                    else
                    {
                        object = LookupObject(text, length);
                        if (note.source && object)
                            RememberObject(*note.source, object, text, length);
                    }
                }
                firstLength = static_cast<RHXu32>(length);
            }
            if (!object)
            {
                Con::warn("%s: Unable to find object: '%s' attempting to call function '%s'",
                          fr->block->GetFileLine(callPosition), callArgc > 1 ? callArgv[1] : "", name ? name : "");
                gStringStack.SetText("");
                ZEV_NEXT();
            }
            gEvalState.m_thisObject = object;
            CNamespace* objectNs = object->GetNamespace();
            entry = objectNs ? FindMethod(objectNs, name) : nullptr;
        }
        else if (fr->ns && fr->ns->m_parent)
            entry = fr->ns->m_parent->FindEntry(name);
        if (!entry || entry->m_kind == EntryUndefined)
        {
            if (!noCalls)
            {
                Con::warn("%s: Unknown command %s.", fr->block->GetFileLine(callPosition), name ? name : "");
                if (kind == CallMethod)
                {
                    char chain[512];
                    NamespaceChain(object->GetNamespace(), chain, sizeof chain);
                    Con::warn("  Object %s(%d) %s", object->GetName() ? object->GetName() : "", object->GetId(),
                              chain);
                }
            }
            gStringStack.SetText("");
            gEvalState.m_thisObject = nullptr;
            ZEV_NEXT();
        }
        if (noCalls)
        {
            gStringStack.SetText("");
            gEvalState.m_thisObject = nullptr;
            ZEV_NEXT();
        }
        ZEV_SPILL();
        calledMethod = kind == CallMethod;
        if (entry->m_kind == EntryScriptFunction)
        {
            if (!entry->m_functionOffset || !entry->m_codeBlock)
                gStringStack.SetText("");
            else
            {
                // The function runs here, in the next frame: the caller's registers stay as they
                // are until it returns (L_Return), and it enters and binds its variable frame as a
                // nested execution would.
                const CodeWord next = *pc;
                fr->pc = pc;
                ExecFrame* const callee = &gInlineFrames[gInlineDepth++];
                callee->caller = fr;
                fr = callee;
                CCodeBlock* const calledBlock = entry->m_codeBlock;
                CodeWord* const calledCode = calledBlock->m_code.data();
                const RHXu32 offset = entry->m_functionOffset;
                fr->block = calledBlock;
                fr->code = calledCode;
                fr->failedPc = calledCode + offset;
                fr->position = offset;
                fr->functionName = name;
                fr->ns = entry->m_namespace;
                fr->numberWanted = next == Op::StringToFloat || next == Op::StringToInt || next == Op::StoreLocalText ||
                                   next == Op::PushArgument;
                fr->functionCall = true;
                fr->method = calledMethod;
                fr->callerFailure = construction.failure;
                construction.failure = 0;
                calledBlock->AddRef();
                ++gExecDepth;
                gStringStack.m_functionOffset = 0;
                if (gExecDepth > Interpreter::kMaxExecDepth)
                    Interpreter::Overflow("nested executions (recursion too deep)");
                const RHXu32 declared = static_cast<RHXu32>(calledCode[offset + 5]);
                fr->slotBase = SlotBase(calledBlock->m_localSlots.data(), calledCode);
                fr->strings = calledBlock->m_functionStrings.data();
                fr->floats = calledBlock->m_functionFloats.data();
                EnterFunction(fr, callArgc, callArgv, numbered, numbers, firstLength);
                SetRunning(calledBlock);
                ZEV_RELOAD();
                pc = calledCode + offset + 6 + declared;
                ZEV_NEXT();
            }
        }
        else
        {
            if (numbered)
                ScriptStringStack::WriteNumberArguments(callArgv, numbered, numbers);
            pc += CallNative(entry, gEvalState.m_thisObject, callArgc, callArgv, *pc, fr->block, callPosition,
                             fr->functionName);
        }
        ZEV_RELOAD();
    }
    call_returned:
    {
        SetRunning(fr->block);
        // The call may have deleted the selected object. Compiled script selects an object right
        // before its field is used, never across a call; a damaged file could, and then finds none.
        currentObject = nullptr;
        if (calledMethod)
            gEvalState.m_thisObject = nullptr;
        // Taken before anything else can run script.
        const bool numberReturned = gNumberReturned;
        gNumberReturned = false;
        returnedNumber = gReturnedNumber;
        if (gAborting)
            Interpreter::Overflow(nullptr);
        if (gHooks.callReturned)
            gHooks.callReturned();
        if (numberReturned)
        {
            // The function gave its result as a number: the next instruction takes it as it
            // would have taken the text.
            switch (*pc++)
            {
            case Op::StringToFloat:
                ZEV_PUSH_FLOAT(returnedNumber);
                break;
            case Op::StringToInt:
                ZEV_PUSH_INT(static_cast<RHXu32>(static_cast<RHXi32>(returnedNumber)));
                break;
            case Op::PushArgument:
                // The result is an argument of another call (tak's calls as arguments), maybe its
                // last one.
                if (!gStringStack.PushWholeNumberArgument(returnedNumber))
                {
                    GiveReturnedNumberText(returnedNumber);
                    --pc;
                }
                else if (*pc == Op::Call)
                    goto returned_arguments_call;
                break;
            default:
                if (pc[-1] == Op::StoreLocalText)
                    goto L_StoreLocalNumber;
                // The result returned at once (`return f()`) goes on as the number to a caller that
                // wants one too, unless the trace line needs the text: the Return runs next.
                if (pc[-1] == Op::Return && fr->numberWanted && !Con::getTraceFlag())
                {
                    ReturnNumber(returnedNumber);
                    --pc;
                    break;
                }
                GiveReturnedNumberText(returnedNumber);
                --pc;
            }
        }
        ZEV_NEXT();
    }
    L_StringAdvance:
        ZEV_SAVE();
        gStringStack.Advance();
        ZEV_NEXT();
    L_StringAdvanceChar:
        ZEV_SAVE();
        gStringStack.AdvanceChar(static_cast<char>(*pc++ & 0xFF));
        ZEV_NEXT();
    L_StringAdvanceUnderscore:
        ZEV_SAVE();
        gStringStack.AdvanceChar('_');
        ZEV_NEXT();
    L_StringAdvanceTerminate:
    L_PushArgument:
        ZEV_SAVE();
        gStringStack.AdvanceTerminate();
        ZEV_NEXT();
    L_StringRewind:
        ZEV_SAVE();
        gStringStack.Rewind();
        ZEV_NEXT();
    L_StringTerminateRewind:
        ZEV_SAVE();
        gStringStack.TerminateRewind();
        ZEV_NEXT();
    L_StringCompare:
        ZEV_SAVE();
        ZEV_PUSH_INT(gStringStack.Compare() ? 1 : 0);
        ZEV_NEXT();
    L_PushArgumentFrame:
        ZEV_SAVE();
        gStringStack.PushFrame();
        ZEV_NEXT();
    L_Breakpoint:
    {
        const BreakLine where = fr->block->FindBreakLine(ZEV_HERE() - 1);
        if (fr->functionCall)
            gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
        if (fr->functionCall && where.line != 0 && gHooks.breakpoint)
        {
            ZEV_SPILL();
            gHooks.breakpoint(fr->block, where.line);
            ZEV_RELOAD();
        }
        ZEV_DISPATCH(where.code == Op::Breakpoint ? static_cast<CodeWord>(Op::Invalid) : where.code);
    }
    L_NoOperation2:
    L_NoOperation3:
    L_NoOperation72:
        ZEV_NEXT();

    // ---- Combined instructions (see Op::Combined) ----
    // Each does what its run of instructions does, in the same order, with one dispatch. The run
    // lies on one line, so a save point at its start gives the line of any instruction in it.
    // The variable at the name word namePc points at, selected as SelectVariable selects it.
#define ZEV_SELECT_AT(entry, namePc, create)                                                                           \
    CVariableEntry* entry = fr->slots[ZEV_SLOT_AT(namePc)];                                                            \
    if (!entry)                                                                                                        \
    {                                                                                                                  \
        entry = SelectVariable(WordToIdentifier(*(namePc)), create);                                                   \
        if (const RHXu32 slot = ZEV_SLOT_AT(namePc))                                                                   \
            fr->slots[slot] = entry;                                                                                   \
    }                                                                                                                  \
    gEvalState.m_currentVariable = entry
    // Room for the run's pushes: the push that makes the stack hold more floats than it did fails
    // where its own instruction would.
#define ZEV_FLOAT_ROOM(more)                                                                                           \
    if (floatTop + (more) >= Interpreter::kValueStackSize)                                                             \
    ZEV_SAVE(), Interpreter::Overflow("float stack")
    // PushFloatConstant k, SelectVariable v, LoadVariableFloat, and the operation.
#define ZEV_LOCAL_CONSTANT(label, expression)                                                                          \
    label:                                                                                                             \
    {                                                                                                                  \
        const RHXf64 right = fr->floats[*pc];                                                                          \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        ZEV_SELECT_AT(entry, pc + 2, false);                                                                           \
        ZEV_FLOAT_ROOM(2);                                                                                             \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        gFloatStack[++floatTop] = (expression);                                                                        \
        pc += 5;                                                                                                       \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_LOCAL_CONSTANT(L_AddLocalConstant, right + left)
    ZEV_LOCAL_CONSTANT(L_SubtractLocalConstant, left - right)
    ZEV_LOCAL_CONSTANT(L_MultiplyLocalConstant, left * right)
    ZEV_LOCAL_CONSTANT(L_DivideLocalConstant, left / right)
#undef ZEV_LOCAL_CONSTANT
    // SelectVariable v, LoadVariableFloat, and the operation with the value below.
#define ZEV_LOCAL_TOP(label, expression)                                                                               \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SELECT_AT(entry, pc, false);                                                                               \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        RHXf64& right = ZEV_TOP_FLOAT();                                                                               \
        right = (expression);                                                                                          \
        pc += 3;                                                                                                       \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_LOCAL_TOP(L_AddLocal, right + left)
    ZEV_LOCAL_TOP(L_SubtractLocal, left - right)
    ZEV_LOCAL_TOP(L_MultiplyLocal, left * right)
    ZEV_LOCAL_TOP(L_DivideLocal, left / right)
#undef ZEV_LOCAL_TOP
    // SelectVariable v, LoadVariableFloat, the operation with the value below, and the result
    // stored into the variable selected next (SelectVariableCreate w, StoreVariableFloat,
    // DiscardFloat), or into v itself (v selected by SelectVariableCreate, StoreVariableFloat,
    // DiscardFloat).
#define ZEV_LOCAL_STORE(label, expression, targetPc, create, length)                                                  \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SELECT_AT(entry, pc, create);                                                                              \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        const RHXf64 right = ZEV_TOP_FLOAT();                                                                          \
        const RHXf64 result = (expression);                                                                            \
        CVariableEntry* target = entry;                                                                                \
        if ((targetPc) != pc)                                                                                          \
        {                                                                                                              \
            ZEV_SELECT_AT(selected, targetPc, true);                                                                   \
            target = selected;                                                                                         \
        }                                                                                                              \
        --floatTop;                                                                                                    \
        if (target)                                                                                                    \
            target->SetFloat(static_cast<RHXf32>(result));                                                             \
        pc += (length);                                                                                                \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_LOCAL_STORE(L_AddLocalStore, right + left, pc + 4, false, 7)
    ZEV_LOCAL_STORE(L_SubtractLocalStore, left - right, pc + 4, false, 7)
    ZEV_LOCAL_STORE(L_MultiplyLocalStore, left * right, pc + 4, false, 7)
    ZEV_LOCAL_STORE(L_DivideLocalStore, left / right, pc + 4, false, 7)
    ZEV_LOCAL_STORE(L_AddIntoLocal, right + left, pc, true, 5)
    ZEV_LOCAL_STORE(L_SubtractIntoLocal, left - right, pc, true, 5)
    ZEV_LOCAL_STORE(L_MultiplyIntoLocal, left * right, pc, true, 5)
    ZEV_LOCAL_STORE(L_DivideIntoLocal, left / right, pc, true, 5)
#undef ZEV_LOCAL_STORE
    L_StoreLocalFloat:
    {
        ZEV_SELECT_AT(entry, pc, true);
        const RHXf64 value = ZEV_POP_FLOAT();
        if (entry)
            entry->SetFloat(static_cast<RHXf32>(value));
        pc += 3;
        ZEV_NEXT();
    }
    L_StoreLocalInt:
    {
        ZEV_SELECT_AT(entry, pc, true);
        const RHXu32 value = ZEV_POP_INT();
        if (entry)
            entry->SetInt(static_cast<RHXi32>(value));
        pc += 3;
        ZEV_NEXT();
    }
    L_StoreLocalText:
    {
        ZEV_SELECT_AT(entry, pc, true);
        (void)entry;
        StoreVariableText(gStringStack.Text());
        pc += 3;
        ZEV_NEXT();
    }
    // The same run taking the number a script function returned instead of text (see the call
    // instructions): a local stores the number, which reads and prints as its text would; a
    // global takes the text.
    L_StoreLocalNumber:
    {
        ZEV_SELECT_AT(entry, pc, true);
        if (entry && !IsGlobalName(entry->m_name))
            entry->SetFloat(static_cast<RHXf32>(returnedNumber));
        else
        {
            gStringStack.SetFloat(returnedNumber);
            StoreVariableText(gStringStack.Text());
        }
        pc += 3;
        ZEV_NEXT();
    }
    // PushFloatConstant k, SelectVariableCreate v, LoadVariableFloat, the operation,
    // StoreVariableFloat, DiscardFloat: the stack is as it was. stored runs right after the store
    // (with pc still at the run's first operand).
#define ZEV_COUNT_AT(expression, stored)                                                                               \
    {                                                                                                                  \
        const RHXf64 right = fr->floats[*pc];                                                                          \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        ZEV_SELECT_AT(entry, pc + 2, true);                                                                            \
        ZEV_FLOAT_ROOM(2);                                                                                             \
        if (entry)                                                                                                     \
        {                                                                                                              \
            const RHXf64 left = static_cast<RHXf64>(entry->AsFloat());                                                 \
            entry->SetFloat(static_cast<RHXf32>(expression));                                                          \
            stored                                                                                                     \
        }                                                                                                              \
        pc += 7;                                                                                                       \
    }
#define ZEV_COUNT_LOCAL(label, expression)                                                                             \
    label:                                                                                                             \
        ZEV_COUNT_AT(expression, )                                                                                     \
        ZEV_NEXT();
    ZEV_COUNT_LOCAL(L_IncrementLocal, right + left)
    ZEV_COUNT_LOCAL(L_DecrementLocal, left - right)
#undef ZEV_COUNT_LOCAL
    // PushFloatConstant k, SelectVariable v, LoadVariableFloat, the comparison, and the jump
    // when it holds (JumpIfIntNonZero) or when it does not (JumpIfIntZero).
#define ZEV_JUMP_AT(relation, jumpWhen)                                                                                \
    {                                                                                                                  \
        const RHXf64 right = fr->floats[*pc];                                                                          \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        ZEV_SELECT_AT(entry, pc + 2, false);                                                                           \
        ZEV_FLOAT_ROOM(2);                                                                                             \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        pc = (left relation right) == (jumpWhen) ? fr->code + static_cast<RHXu32>(pc[6]) : pc + 7;                     \
    }
#define ZEV_JUMP_LOCAL(label, relation, jumpWhen)                                                                      \
    label:                                                                                                             \
        ZEV_JUMP_AT(relation, jumpWhen)                                                                                \
        ZEV_NEXT();
    ZEV_JUMP_LOCAL(L_JumpIfLocalEqualConstant, ==, true)
    ZEV_JUMP_LOCAL(L_JumpIfLocalGreaterConstant, >, true)
    ZEV_JUMP_LOCAL(L_JumpIfLocalGreaterEqualConstant, >=, true)
    ZEV_JUMP_LOCAL(L_JumpIfLocalLessConstant, <, true)
    ZEV_JUMP_LOCAL(L_JumpIfLocalLessEqualConstant, <=, true)
    ZEV_JUMP_LOCAL(L_JumpIfLocalNotEqualConstant, !=, true)
    ZEV_JUMP_LOCAL(L_JumpUnlessLocalEqualConstant, ==, false)
    ZEV_JUMP_LOCAL(L_JumpUnlessLocalGreaterConstant, >, false)
    ZEV_JUMP_LOCAL(L_JumpUnlessLocalGreaterEqualConstant, >=, false)
    ZEV_JUMP_LOCAL(L_JumpUnlessLocalLessConstant, <, false)
    ZEV_JUMP_LOCAL(L_JumpUnlessLocalLessEqualConstant, <=, false)
    ZEV_JUMP_LOCAL(L_JumpUnlessLocalNotEqualConstant, !=, false)
#undef ZEV_JUMP_LOCAL
    // A loop's count and test: the count's run, then the test's from the word after it.
    // When the test reads the variable just counted (the usual loop), the value it reads is the
    // one just stored, which an unbound variable holds as the 32-bit float.
    // A float local found before, counted and tested (the loop's own test) with the stack's room,
    // takes the short way: its count and test read and store the 32-bit float alone.
#define ZEV_COUNT_JUMP_FLOAT(expression, relation)                                                                     \
    if (CVariableEntry* const counted = fr->slots[ZEV_SLOT_AT(pc + 2)];                                                \
        counted && counted->m_type == kVariableFloat && pc[10] == pc[2] &&                                             \
        floatTop + 2 < Interpreter::kValueStackSize) [[likely]]                                                        \
    {                                                                                                                  \
        const RHXf64 right = fr->floats[*pc];                                                                          \
        const RHXf64 left = static_cast<RHXf64>(counted->m_floatValue);                                                \
        const RHXf32 stored = static_cast<RHXf32>(expression);                                                         \
        counted->SetFloatOfFloatVariable(stored);                                                                      \
        gEvalState.m_currentVariable = counted;                                                                        \
        pc =                                                                                                           \
            static_cast<RHXf64>(stored) relation fr->floats[pc[8]] ? fr->code + static_cast<RHXu32>(pc[14]) : pc + 15; \
        ZEV_NEXT();                                                                                                    \
    }
#define ZEV_COUNT_JUMP(label, expression, relation)                                                                    \
    label:                                                                                                             \
        ZEV_COUNT_JUMP_FLOAT(expression, relation)                                                                     \
        ZEV_COUNT_AT(expression, if (!entry->IsBound() && pc[10] == pc[2]) {                                           \
            pc = static_cast<RHXf64>(entry->m_floatValue) relation fr->floats[pc[8]]                                   \
                     ? fr->code + static_cast<RHXu32>(pc[14])                                                          \
                     : pc + 15;                                                                                        \
            ZEV_NEXT();                                                                                                \
        })                                                                                                             \
        ++pc;                                                                                                          \
        ZEV_JUMP_AT(relation, true)                                                                                    \
        ZEV_NEXT();
    ZEV_COUNT_JUMP(L_IncrementJumpIfLocalEqualConstant, right + left, ==)
    ZEV_COUNT_JUMP(L_IncrementJumpIfLocalGreaterConstant, right + left, >)
    ZEV_COUNT_JUMP(L_IncrementJumpIfLocalGreaterEqualConstant, right + left, >=)
    ZEV_COUNT_JUMP(L_IncrementJumpIfLocalLessConstant, right + left, <)
    ZEV_COUNT_JUMP(L_IncrementJumpIfLocalLessEqualConstant, right + left, <=)
    ZEV_COUNT_JUMP(L_IncrementJumpIfLocalNotEqualConstant, right + left, !=)
    ZEV_COUNT_JUMP(L_DecrementJumpIfLocalEqualConstant, left - right, ==)
    ZEV_COUNT_JUMP(L_DecrementJumpIfLocalGreaterConstant, left - right, >)
    ZEV_COUNT_JUMP(L_DecrementJumpIfLocalGreaterEqualConstant, left - right, >=)
    ZEV_COUNT_JUMP(L_DecrementJumpIfLocalLessConstant, left - right, <)
    ZEV_COUNT_JUMP(L_DecrementJumpIfLocalLessEqualConstant, left - right, <=)
    ZEV_COUNT_JUMP(L_DecrementJumpIfLocalNotEqualConstant, left - right, !=)
#undef ZEV_COUNT_JUMP
#undef ZEV_COUNT_JUMP_FLOAT
#undef ZEV_COUNT_AT
#undef ZEV_JUMP_AT
    L_LoadLocalText:
    {
        ZEV_SAVE();
        ZEV_SELECT_AT(entry, pc, false);
        SetVariableText(entry);
        pc += 2;
        ZEV_NEXT();
    }
    // A caller that reads the result as a number gets a whole number as it is (see numberWanted),
    // unless the trace line needs the text.
    L_ReturnLocal:
    {
        ZEV_SAVE();
        ZEV_SELECT_AT(entry, pc, false);
        RHXf64 number;
        if (fr->numberWanted && entry && HoldsShortWholeNumber(*entry, number) && !Con::getTraceFlag())
        {
            ReturnNumber(number);
            goto L_Return;
        }
        SetVariableText(entry);
        goto L_Return;
    }
    L_ReturnFloat:
    {
        ZEV_SAVE();
        const RHXf64 value = ZEV_POP_FLOAT();
        if (fr->numberWanted && IsShortWholeNumber(value) && !Con::getTraceFlag())
            ReturnNumber(value);
        else
            gStringStack.SetFloat(value);
        goto L_Return;
    }
    // A whole number goes to the call as it is (see ScriptStringStack::PushNumberArgument).
    L_PushLocalArgument:
    {
        ZEV_SAVE();
        ZEV_SELECT_AT(entry, pc, false);
        RHXf64 number;
        if (!entry || !HoldsShortWholeNumber(*entry, number) || !gStringStack.PushWholeNumberArgument(number))
        {
            // A local's text as a call's first argument may name a method's object: the call
            // takes the object the local remembers (or has it remember the one it finds). A
            // local's entry stays where it is while the call's arguments are made.
            CObjectBase* remembered = nullptr;
            if (entry && !IsGlobalName(entry->m_name))
            {
                remembered = RememberedObject(*entry);
                const bool wholeText = !remembered && entry->m_type == kVariableString;
                gStringStack.NoteFirstArgument({entry, remembered, ObjectRegistry::LookupGeneration(),
                                                remembered ? gStringTable->Serial() : 0, gStringStack.Text(),
                                                wholeText ? entry->m_textSerial : 0});
            }
            if (remembered)
            {
                // An object's name or id is short, in a buffer of the usual size.
                if (entry->m_objectTextLength < ScriptStringStack::kShortCopy &&
                    entry->m_bufferSize >= ScriptStringStack::kShortCopy)
                    gStringStack.SetShortText(entry->m_stringValue, entry->m_objectTextLength);
                else
                    gStringStack.SetText(entry->m_stringValue, entry->m_objectTextLength);
            }
            else if (entry && entry->m_type == kVariableString)
                gStringStack.SetText(entry->m_stringValue, entry->m_textLength);
            else
                gStringStack.SetText(entry ? entry->AsText() : "");
            gStringStack.AdvanceTerminate();
        }
        pc += 3;
        ZEV_NEXT();
    }
    L_PushFloatArgument:
    {
        ZEV_SAVE();
        const RHXf64 value = ZEV_POP_FLOAT();
        if (!gStringStack.PushNumberArgument(value))
        {
            gStringStack.SetFloat(value);
            gStringStack.AdvanceTerminate();
        }
        ++pc;
        ZEV_NEXT();
    }
    L_AdvanceFloat:
        ZEV_SAVE();
        gStringStack.SetFloat(ZEV_POP_FLOAT());
        gStringStack.Advance();
        ++pc;
        ZEV_NEXT();
    // SelectVariable v, LoadVariableString, SelectObject, SelectField f, and the field's use. A
    // local that remembers the object its text names (see RememberedObject) is not looked up again;
    // the text is still made the current one where it may be read (copyName), and only its room is
    // checked where it is not: a store that makes another text in its place first, or a number
    // stored into a field next (which formats the number there before anything reads the text).
#define ZEV_SELECT_LOCAL_OBJECT_FIELD(at, copyName)                                                                    \
    ZEV_SAVE();                                                                                                        \
    {                                                                                                                  \
        ZEV_SELECT_AT(entry, at, false);                                                                               \
        CObjectBase* remembered = entry ? RememberedObject(*entry) : nullptr;                                          \
        if (remembered) [[likely]]                                                                                     \
        {                                                                                                              \
            if (copyName)                                                                                              \
                gStringStack.SetText(entry->m_stringValue, entry->m_objectTextLength);                                 \
            else if (static_cast<RHXu64>(gStringStack.Start()) + entry->m_objectTextLength + 2 >                       \
                     ScriptStringStack::kBufferSize)                                                                   \
                Interpreter::Overflow("string stack");                                                                 \
            currentObject = remembered;                                                                                \
        }                                                                                                              \
        else                                                                                                           \
        {                                                                                                              \
            gStringStack.SetText(entry ? entry->AsText() : "");                                                        \
            currentObject = LookupAndRememberObject(entry, gStringStack.Text(), gStringStack.Length());                \
        }                                                                                                              \
    }                                                                                                                  \
    currentField = WordToIdentifier((at)[4]);                                                                          \
    gFieldIndex[0] = 0
    // The selected plain field read as a number: a number kept with a dynamic field needs no
    // spill (nothing else runs).
#define ZEV_FIELD_NUMBER(value)                                                                                        \
    RHXf64 value = 0.0;                                                                                                \
    if (currentObject && !currentObject->GetKnownFieldNumber(currentField, value)) [[unlikely]]                        \
    {                                                                                                                  \
        ZEV_SPILL();                                                                                                   \
        value = currentObject->GetFieldNumber(currentField, TextToFloat);                                              \
        ZEV_RELOAD();                                                                                                  \
    }
    L_LoadLocalObjectFieldFloat:
    {
        ZEV_SELECT_LOCAL_OBJECT_FIELD(pc, pc[6] != Op::StoreFloatLocalObjectField);
        ZEV_FIELD_NUMBER(value);
        ZEV_PUSH_FLOAT(value);
        pc += 6;
        ZEV_NEXT();
    }
    L_StoreLocalObjectField:
        ZEV_SELECT_LOCAL_OBJECT_FIELD(pc, false);
        gStringStack.TerminateRewind();
        if (currentObject)
        {
            ZEV_SPILL();
            currentObject->SetFieldText(currentField, nullptr, gStringStack.Text(), gStringStack.Length());
            ZEV_RELOAD();
        }
        pc += 8;
        ZEV_NEXT();
    // FloatToString, StringAdvance, then StoreLocalObjectField's run: a number stored into a field
    // of the object a local names. The number's text is made where FloatToString puts it and is the
    // current text afterwards, as the run leaves it; when the local remembers its object, the
    // name's text is not put above it (only its room and the string stack's nesting are checked,
    // as StringAdvance and LoadVariableString would), and the field keeps the number with the text.
    L_StoreFloatLocalObjectField:
    {
        ZEV_SAVE();
        const RHXf64 value = ZEV_POP_FLOAT();
        const bool readsBack = ZEV_TEXT_READS_BACK(value);
        // "%g" of a whole number below a million is its "%d" (but for -0, which "%d" cannot give).
        if (IsShortWholeNumber(value))
            gStringStack.SetInt(static_cast<RHXi32>(value));
        else
            gStringStack.SetFloat(value);
        if (gStringStack.GetMark().savedStarts >= ScriptStringStack::kMaxSavedStarts)
            Interpreter::Overflow("string stack");
        ZEV_SELECT_AT(entry, pc + 2, false);
        CObjectBase* remembered = entry ? RememberedObject(*entry) : nullptr;
        if (!remembered) [[unlikely]]
        {
            gStringStack.Advance();
            pc += 2;
            goto L_StoreLocalObjectField;
        }
        if (static_cast<RHXu64>(gStringStack.Start()) + gStringStack.Length() + entry->m_objectTextLength + 2 >
            ScriptStringStack::kBufferSize)
            Interpreter::Overflow("string stack");
        currentObject = remembered;
        currentField = WordToIdentifier(pc[6]);
        gFieldIndex[0] = 0;
        if (!remembered->SetDynamicFieldNumberText(currentField, gStringStack.Text(), gStringStack.Length(), readsBack,
                                                   value)) [[unlikely]]
        {
            ZEV_SPILL();
            remembered->SetFieldText(currentField, nullptr, gStringStack.Text(), gStringStack.Length());
            ZEV_RELOAD();
        }
        pc += 10;
        ZEV_NEXT();
    }
    // PushFloatConstant k, LoadLocalObjectFieldFloat's run, and the operation: a constant with a
    // field of the object a local names ("%o.count + 1"), and with StoreFloatLocalObjectField on the
    // same local and field after it ("%o.count = %o.count + 1") both at once when CountFieldInPlace can.
#define ZEV_CONSTANT_FIELD(label, expression, operation)                                                               \
    label:                                                                                                             \
    {                                                                                                                  \
        const RHXf64 right = fr->floats[*pc];                                                                          \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        if (pc[9] == Op::StoreFloatLocalObjectField && pc[12] == pc[2] && pc[16] == pc[6])                             \
            if (CObjectBase* counted = CountField(fr, pc, floatTop, right, operation)) [[likely]]                      \
            {                                                                                                          \
                currentObject = counted;                                                                               \
                currentField = WordToIdentifier(pc[6]);                                                                \
                gFieldIndex[0] = 0;                                                                                    \
                pc += 20;                                                                                              \
                ZEV_NEXT();                                                                                            \
            }                                                                                                          \
        ZEV_SELECT_LOCAL_OBJECT_FIELD(pc + 2, pc[9] != Op::StoreFloatLocalObjectField);                                \
        ZEV_FIELD_NUMBER(left);                                                                                        \
        ZEV_FLOAT_ROOM(2);                                                                                             \
        gFloatStack[++floatTop] = (expression);                                                                        \
        pc += 9;                                                                                                       \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_CONSTANT_FIELD(L_AddConstantField, right + left, CountOperation::Add)
    ZEV_CONSTANT_FIELD(L_SubtractConstantField, left - right, CountOperation::Subtract)
    ZEV_CONSTANT_FIELD(L_MultiplyConstantField, left * right, CountOperation::Multiply)
    ZEV_CONSTANT_FIELD(L_DivideConstantField, left / right, CountOperation::Divide)
    // PushIdentifier a, StringAdvance, SelectVariable v, LoadVariableString, StringRewind,
    // SelectArrayVariable (Create): the element a[v] (see SelectElement); a LoadVariableFloat that
    // follows the selection, or a StoreVariableInt (Float) and its DiscardInt (DiscardFloat) that
    // follow the creating one, run with it.
#define ZEV_STORE_NUMBER_NEXT(entry)                                                                                   \
    if (*pc == Op::StoreVariableInt)                                                                               \
    {                                                                                                                  \
        ++pc;                                                                                                          \
        if (entry)                                                                                                     \
            (entry)->SetInt(static_cast<RHXi32>(ZEV_TOP_INT()));                                                       \
        if (*pc == Op::DiscardInt)                                                                                     \
        {                                                                                                              \
            ++pc;                                                                                                      \
            ZEV_POP_INT();                                                                                             \
        }                                                                                                              \
    }                                                                                                                  \
    else if (*pc == Op::StoreVariableFloat)                                                                            \
    {                                                                                                                  \
        ++pc;                                                                                                          \
        if (entry)                                                                                                     \
            (entry)->SetFloat(static_cast<RHXf32>(ZEV_TOP_FLOAT()));                                                   \
        if (*pc == Op::DiscardFloat)                                                                                   \
        {                                                                                                              \
            ++pc;                                                                                                      \
            ZEV_POP_FLOAT();                                                                                           \
        }                                                                                                              \
    }
#define ZEV_SELECT_ELEMENT(label, create, next)                                                                              \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SAVE();                                                                                                    \
        ZEV_SELECT_AT(index, pc + 3, false);                                                                           \
        CVariableEntry* const element = SelectElement(WordToIdentifier(*pc), index, create);                           \
        gEvalState.m_currentVariable = element;                                                                        \
        pc += 7;                                                                                                       \
        next;                                                                                                          \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_SELECT_ELEMENT(L_SelectElement, false, ZEV_LOAD_FLOAT_NEXT(element))
    ZEV_SELECT_ELEMENT(L_SelectElementCreate, true, ZEV_STORE_NUMBER_NEXT(element))
#undef ZEV_SELECT_ELEMENT
#undef ZEV_STORE_NUMBER_NEXT
    // RemainderLocalConstant's run, then SelectElementCreate's with its StoreVariableInt and
    // DiscardInt (`%a[%w] = %v % k`): the remainder is stored into the element without passing
    // through the integer stack. The remainder's own conditions (v in the execution's slots, k
    // other than zero, the integer stack's room) or else the plain words from the first; the
    // element is selected as SelectElementCreate selects it.
    L_StoreRemainderElement:
    {
        const RHXu32 divisor = static_cast<RHXu32>(*pc);
        CVariableEntry* const counted = fr->slots[ZEV_SLOT_AT(pc + 2)];
        if (!counted || divisor == 0 || intTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
            goto L_PushIntConstant;
        // A float counter's integer reading, made as CVariableEntry::ReadInt makes it (here, not
        // by a call).
        RHXi32 reading;
        if (counted->m_type == kVariableFloat && counted->m_intPending)
        {
            reading = Con::truncToInt(counted->m_floatValue);
            counted->m_intValue = reading;
            counted->m_intPending = false;
        }
        else
            reading = counted->AsInt();
        const RHXi32 remainder = static_cast<RHXi32>(static_cast<RHXu32>(reading) % divisor);
        ZEV_SAVE();
        ZEV_SELECT_AT(index, pc + 9, false);
        gEvalState.m_currentVariable = StoreElementInt(WordToIdentifier(pc[6]), index, remainder);
        pc += 15;
        ZEV_NEXT();
    }
    // SelectElement's run, LoadVariableFloat, then AddLocalStore's run into the local it reads
    // (`%s = %s + %a[%w]`). With s a float local in the execution's slots whose reading is known
    // and the float stack's room for the run's two pushes, the element is selected as
    // SelectElement selects it and the sum stored without the stack; anything else runs
    // SelectElement's own handler and the plain words after it.
    L_AddElementStore:
    {
        CVariableEntry* const sum = fr->slots[ZEV_SLOT_AT(pc + 9)];
        if (!sum || sum->m_type != kVariableFloat || !sum->HoldsFloatReading() ||
            floatTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
            goto L_SelectElement;
        ZEV_SAVE();
        ZEV_SELECT_AT(index, pc + 3, false);
        CVariableEntry* const element = SelectElement(WordToIdentifier(*pc), index, false);
        const RHXf64 right = element ? static_cast<RHXf64>(element->AsFloat()) : 0.0;
        // Read after the element's: the element may be the sum itself.
        const RHXf64 left = static_cast<RHXf64>(sum->AsFloat());
        gEvalState.m_currentVariable = sum;
        sum->SetFloat(static_cast<RHXf32>(right + left));
        pc += 16;
        ZEV_NEXT();
    }
#undef ZEV_CONSTANT_FIELD
    // ---- Arithmetic on local numbers ----
    // These take their locals from the execution's slots only, and only when their numbers are
    // known as AsFloat would read them (and a store finds a float variable, which SetFloat only
    // changes in its value): otherwise (a local not found yet or without a slot, a text not yet
    // read as a number, a stack without the room or the values the run needs) the run's compiled
    // instructions run one by one from its first, which find, convert and report all as usual.
    // The operands are taken in the order of the instructions' own operations.
    // a * b + c for the locals of SelectVariable c, LoadVariableFloat, SelectVariable b,
    // LoadVariableFloat, SelectVariable a, LoadVariableFloat, FloatMultiply, FloatAdd.
    L_MultiplyAddLocals:
    {
        CVariableEntry* const c = fr->slots[ZEV_SLOT_AT(pc)];
        CVariableEntry* const b = fr->slots[ZEV_SLOT_AT(pc + 3)];
        CVariableEntry* const a = fr->slots[ZEV_SLOT_AT(pc + 6)];
        if (!a || !b || !c || !a->HoldsFloatReading() || !b->HoldsFloatReading() || !c->HoldsFloatReading() ||
            floatTop + 3 >= Interpreter::kValueStackSize) [[unlikely]]
            goto L_SelectVariable;
        gEvalState.m_currentVariable = a;
        const RHXf64 product = static_cast<RHXf64>(a->m_floatValue) * static_cast<RHXf64>(b->m_floatValue);
        gFloatStack[++floatTop] = static_cast<RHXf64>(c->m_floatValue) + product;
        pc += 10;
        ZEV_NEXT();
    }
    // u = w + v * k for PushFloatConstant k, SelectVariable v, LoadVariableFloat, FloatMultiply,
    // SelectVariable w, LoadVariableFloat, FloatAdd, SelectVariableCreate u, StoreVariableFloat,
    // DiscardFloat (an accumulating sum): the stack is as it was.
    L_MultiplyAddConstantStore:
    {
        CVariableEntry* const v = fr->slots[ZEV_SLOT_AT(pc + 2)];
        CVariableEntry* const w = fr->slots[ZEV_SLOT_AT(pc + 6)];
        CVariableEntry* const u = fr->slots[ZEV_SLOT_AT(pc + 10)];
        if (!v || !w || !u || !v->HoldsFloatReading() || !w->HoldsFloatReading() || u->m_type != kVariableFloat ||
            floatTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
            goto L_PushFloatConstant;
        const RHXf64 product = static_cast<RHXf64>(v->m_floatValue) * fr->floats[*pc];
        u->SetFloatOfFloatVariable(static_cast<RHXf32>(product + static_cast<RHXf64>(w->m_floatValue)));
        gEvalState.m_currentVariable = u;
        pc += 13;
        ZEV_NEXT();
    }
    // FloatToInt, Remainder, IntToFloat, the comparison and JumpIfIntZero t: the float on top made
    // an integer, its remainder by the integer on top (a remainder by zero, which warns, runs the
    // instructions), compared with the float below it.
#define ZEV_REMAINDER_JUMP(label, relation)                                                                            \
    label:                                                                                                             \
    {                                                                                                                  \
        if (floatTop < 2 || intTop < 1 || intTop + 1 >= Interpreter::kValueStackSize || gIntStack[intTop] == 0)        \
            [[unlikely]]                                                                                               \
            goto L_FloatToInt;                                                                                         \
        const RHXu32 remainder = FloatToInt(gFloatStack[floatTop]) % gIntStack[intTop];                                \
        --intTop;                                                                                                      \
        const RHXf64 left = static_cast<RHXf64>(remainder);                                                            \
        const RHXf64 right = gFloatStack[floatTop - 1];                                                                \
        floatTop -= 2;                                                                                                 \
        pc = left relation right ? pc + 5 : fr->code + static_cast<RHXu32>(pc[4]);                                     \
        ZEV_NEXT();                                                                                                    \
    }
        ZEV_REMAINDER_JUMP(L_JumpUnlessFloatRemainderEqual, ==)
        ZEV_REMAINDER_JUMP(L_JumpUnlessFloatRemainderNotEqual, !=)
#undef ZEV_REMAINDER_JUMP
    // A variable's text joined with more and stored back into it ("%s = %s SPC %i"): the piece is
    // appended in the variable's own buffer instead of the whole text being copied to the string
    // stack and back. This holds for a variable holding a text, a piece that is another variable
    // (or none) or a constant, and a joined text long enough for SetText to take it whole; the
    // stored text, its number readings and the current variable are as the run leaves them, and
    // the joined text is the current one afterwards unless the code after never reads it (the
    // Unread twins). Anything else, or a text the string stack could not hold, runs the compiled
    // instructions (from the first selection), which also report any overflow as before.
#define ZEV_APPEND(label, joinerWords, pieceIsLocal, keepsText)                                                        \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SAVE();                                                                                                    \
        constexpr RHXu32 pieceAt = 2 + (joinerWords);                                                                  \
        constexpr RHXu32 targetAt = pieceAt + ((pieceIsLocal) ? 3 : 2) + 2;                                            \
        const char joiner = (joinerWords) == 2 ? static_cast<char>(pc[3] & 0xFF) : 0;                                  \
        if (pc[targetAt] == pc[0] && ((joinerWords) == 1 || joiner != 0))                                              \
        {                                                                                                              \
            ZEV_SELECT_AT(entry, pc, false);                                                                           \
            if (entry && entry->m_type == kVariableString)                                                             \
            {                                                                                                          \
                char number[kNumberTextSize];                                                                          \
                const char* piece = "";                                                                                \
                RHXu32 pieceLength = 0;                                                                                \
                bool appends = true;                                                                                   \
                if (pieceIsLocal)                                                                                      \
                {                                                                                                      \
                    ZEV_SELECT_AT(source, pc + pieceAt + 1, false);                                                    \
                    if (source == entry)                                                                               \
                        appends = false;                                                                               \
                    else if (!source)                                                                                  \
                    {                                                                                                  \
                    }                                                                                                  \
                    else if (source->m_type == kVariableString)                                                        \
                    {                                                                                                  \
                        piece = source->m_stringValue;                                                                 \
                        pieceLength = source->m_textLength;                                                            \
                    }                                                                                                  \
                    else if (source->m_type == kVariableFloat)                                                         \
                    {                                                                                                  \
                        piece = number;                                                                                \
                        pieceLength = FormatGeneral(number, static_cast<RHXf64>(source->m_floatValue));                \
                    }                                                                                                  \
                    else if (source->m_type == kVariableInt)                                                           \
                    {                                                                                                  \
                        piece = number;                                                                                \
                        pieceLength = FormatDecimal(number, source->m_intValue);                                       \
                    }                                                                                                  \
                    else                                                                                               \
                    {                                                                                                  \
                        piece = source->AsText();                                                                      \
                        pieceLength = static_cast<RHXu32>(std::strlen(piece));                                         \
                    }                                                                                                  \
                }                                                                                                      \
                else                                                                                                   \
                {                                                                                                      \
                    piece = fr->strings + pc[pieceAt + 1];                                                             \
                    pieceLength = static_cast<RHXu32>(std::strlen(piece));                                             \
                }                                                                                                      \
                const RHXu32 joinerLength = (joinerWords) == 2 ? 1 : 0;                                                \
                const RHXu64 length = static_cast<RHXu64>(entry->m_textLength) + joinerLength + pieceLength;           \
                if (appends && length >= CVariableEntry::kShortText &&                                                 \
                    static_cast<RHXu64>(gStringStack.Start()) + length + kNumberTextSize + 2 <=                        \
                        ScriptStringStack::kBufferSize &&                                                              \
                    gStringStack.GetMark().savedStarts < ScriptStringStack::kMaxSavedStarts)                           \
                {                                                                                                      \
                    entry->AppendText(&joiner, joinerLength, piece, pieceLength);                                      \
                    gEvalState.m_currentVariable = entry;                                                              \
                    if (keepsText)                                                                                     \
                        gStringStack.SetText(entry->m_stringValue, entry->m_textLength);                               \
                    pc += targetAt + 3;                                                                                \
                    ZEV_NEXT();                                                                                        \
                }                                                                                                      \
            }                                                                                                          \
        }                                                                                                              \
        goto L_SelectVariable;                                                                                         \
    }
    ZEV_APPEND(L_AppendCharLocal, 2, true, true)
    ZEV_APPEND(L_AppendLocal, 1, true, true)
    ZEV_APPEND(L_AppendCharConstant, 2, false, true)
    ZEV_APPEND(L_AppendConstant, 1, false, true)
    ZEV_APPEND(L_AppendCharLocalUnread, 2, true, false)
    ZEV_APPEND(L_AppendLocalUnread, 1, true, false)
    ZEV_APPEND(L_AppendCharConstantUnread, 2, false, false)
    ZEV_APPEND(L_AppendConstantUnread, 1, false, false)
#undef ZEV_APPEND
    // SelectVariable r, LoadVariableFloat, SelectVariable l, LoadVariableFloat, the comparison
    // of l with r, and the jump when it holds (JumpIfIntNonZero) or when it does not
    // (JumpIfIntZero): the stacks are as they were, the current variable is l.
#define ZEV_JUMP_LOCAL_LOCAL(label, relation, jumpWhen)                                                                \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SELECT_AT(rightEntry, pc, false);                                                                          \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        const RHXf64 right = rightEntry ? static_cast<RHXf64>(rightEntry->AsFloat()) : 0.0;                            \
        ZEV_SELECT_AT(leftEntry, pc + 3, false);                                                                       \
        ZEV_FLOAT_ROOM(2);                                                                                             \
        const RHXf64 left = leftEntry ? static_cast<RHXf64>(leftEntry->AsFloat()) : 0.0;                               \
        pc = (left relation right) == (jumpWhen) ? fr->code + static_cast<RHXu32>(pc[7]) : pc + 8;                     \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_JUMP_LOCAL_LOCAL(L_JumpIfLocalEqualLocal, ==, true)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpIfLocalGreaterLocal, >, true)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpIfLocalGreaterEqualLocal, >=, true)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpIfLocalLessLocal, <, true)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpIfLocalLessEqualLocal, <=, true)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpIfLocalNotEqualLocal, !=, true)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpUnlessLocalEqualLocal, ==, false)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpUnlessLocalGreaterLocal, >, false)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpUnlessLocalGreaterEqualLocal, >=, false)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpUnlessLocalLessLocal, <, false)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpUnlessLocalLessEqualLocal, <=, false)
    ZEV_JUMP_LOCAL_LOCAL(L_JumpUnlessLocalNotEqualLocal, !=, false)
#undef ZEV_JUMP_LOCAL_LOCAL
    // A loop's count (PushFloatConstant k, SelectVariableCreate v, ..., DiscardFloat) and its
    // test of v against a local l (SelectVariable l, LoadVariableFloat, SelectVariable v,
    // LoadVariableFloat, CompareLess, JumpIfIntNonZero t). A float counter and a limit whose
    // number reading is known, both in the execution's slots, with the float stack's room, take
    // the short way; anything else runs the count's own instruction and then the plain words.
    L_IncrementJumpIfLocalLessLocal:
    {
        CVariableEntry* const counted = fr->slots[ZEV_SLOT_AT(pc + 2)];
        CVariableEntry* const limit = fr->slots[ZEV_SLOT_AT(pc + 8)];
        // (The test reads the counter just counted: the run is only formed so, see AcceptsOperands.)
        if (counted && limit && counted->m_type == kVariableFloat && limit->HoldsFloatReading() &&
            floatTop + 2 < Interpreter::kValueStackSize) [[likely]]
        {
            const RHXf64 right = fr->floats[*pc];
            const RHXf64 left = static_cast<RHXf64>(counted->m_floatValue);
            const RHXf32 stored = static_cast<RHXf32>(right + left);
            counted->SetFloatOfFloatVariable(stored);
            // Read after the store: the limit may be the counter itself.
            const RHXf64 bound = static_cast<RHXf64>(limit->m_floatValue);
            gEvalState.m_currentVariable = counted;
            pc = static_cast<RHXf64>(stored) < bound ? fr->code + static_cast<RHXu32>(pc[15]) : pc + 16;
            ZEV_NEXT();
        }
        goto L_IncrementLocal;
    }
    // PushIntConstant k, SelectVariable v, LoadVariableInt, Remainder: v's integer reading, taken
    // as unsigned, modulo k. A local in the execution's slots, a divisor other than zero and the
    // integer stack's room take the short way; anything else runs the plain words from the first.
    L_RemainderLocalConstant:
    {
        const RHXu32 divisor = static_cast<RHXu32>(*pc);
        CVariableEntry* const entry = fr->slots[ZEV_SLOT_AT(pc + 2)];
        if (!entry || divisor == 0 || intTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
            goto L_PushIntConstant;
        gEvalState.m_currentVariable = entry;
        gIntStack[++intTop] = static_cast<RHXu32>(entry->AsInt()) % divisor;
        pc += 5;
        ZEV_NEXT();
    }
    // PushArgumentFrame, PushFloatConstant k, SelectVariable v, LoadVariableFloat, the operation,
    // FloatToString, PushArgument: a call's first argument v op k, pushed as PushFloatArgument
    // pushes it (a short whole number stays a number) without passing through the float stack,
    // whose room is still checked as the plain words would check it.
#define ZEV_FRAME_ARGUMENT(label, expression)                                                                          \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SAVE();                                                                                                    \
        gStringStack.PushFrame();                                                                                      \
        const RHXf64 right = fr->floats[pc[1]];                                                                        \
        ZEV_FLOAT_ROOM(1);                                                                                             \
        ZEV_SELECT_AT(entry, pc + 3, false);                                                                           \
        ZEV_FLOAT_ROOM(2);                                                                                             \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        const RHXf64 value = (expression);                                                                             \
        if (!gStringStack.PushNumberArgument(value))                                                                   \
        {                                                                                                              \
            gStringStack.SetFloat(value);                                                                              \
            gStringStack.AdvanceTerminate();                                                                           \
        }                                                                                                              \
        pc += 8;                                                                                                       \
        ZEV_NEXT();                                                                                                    \
    }
    ZEV_FRAME_ARGUMENT(L_FrameArgumentAddLocalConstant, right + left)
    ZEV_FRAME_ARGUMENT(L_FrameArgumentSubtractLocalConstant, left - right)
    ZEV_FRAME_ARGUMENT(L_FrameArgumentMultiplyLocalConstant, left * right)
    ZEV_FRAME_ARGUMENT(L_FrameArgumentDivideLocalConstant, left / right)
#undef ZEV_FRAME_ARGUMENT
    // The float stack's room the FrameArgument...Call instructions need, missing where the plain
    // words would find it missing: after the argument frame is pushed (the direct calls below skip
    // the frame, which the plain steps push first).
#define ZEV_FRAME_FLOAT_ROOM()                                                                                         \
    if (floatTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]                                                     \
    {                                                                                                                  \
        gStringStack.PushFrame();                                                                                      \
        Interpreter::Overflow("float stack");                                                                          \
    }
    // The same followed by a call of a function with that argument alone: once the call is resolved
    // (and while no breakpoint holds its place), frame_argument_call runs it; otherwise the frame and
    // the argument are pushed.
#define ZEV_FRAME_ARGUMENT_CALL(label, expression)                                                                     \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SAVE();                                                                                                    \
        ZEV_FRAME_FLOAT_ROOM();                                                                                        \
        const RHXf64 right = fr->floats[pc[1]];                                                                        \
        ZEV_SELECT_AT(entry, pc + 3, false);                                                                           \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        frameArgument = (expression);                                                                                  \
        if (pc[8] == Op::Call)                                                                                         \
            goto frame_argument_call;                                                                                  \
        goto frame_argument_frame_push;                                                                                \
    }
    ZEV_FRAME_ARGUMENT_CALL(L_FrameArgumentAddLocalConstantCall, right + left)
    ZEV_FRAME_ARGUMENT_CALL(L_FrameArgumentSubtractLocalConstantCall, left - right)
    ZEV_FRAME_ARGUMENT_CALL(L_FrameArgumentMultiplyLocalConstantCall, left * right)
    ZEV_FRAME_ARGUMENT_CALL(L_FrameArgumentDivideLocalConstantCall, left / right)
#undef ZEV_FRAME_ARGUMENT_CALL
    // The resolved call of a FrameArgument...Call instruction (its argument in frameArgument): a
    // script function runs here as the Call's function path runs it, binding the number without
    // the argument frame, which is skipped (the string stack is left as pushing the frame and the
    // argument and the call's taking would leave it, the current text empty). Whatever that path
    // does not cover (an argument that is no short whole number, an entry that is no script
    // function's, calls switched off, the trace on, the recursion limit reached, a string stack at
    // a limit) pushes the frame and the argument and runs the Call as it is.
    frame_argument_call:
    {
        if (!IsShortWholeNumber(frameArgument) || noCalls || Con::getTraceFlag() ||
            gExecDepth >= Interpreter::kMaxExecDepth) [[unlikely]]
            goto frame_argument_frame_push;
        auto* site = reinterpret_cast<CCodeBlock::CallSite*>(pc[10]);
        if (site->sequence != NamespaceCacheSequence())
        {
            site->entry = site->ns->FindEntry(WordToIdentifier(pc[9]));
            site->sequence = NamespaceCacheSequence();
        }
        CNamespaceEntry* const entry = site->entry;
        if (!entry || entry->m_kind != EntryScriptFunction || !entry->m_functionOffset || !entry->m_codeBlock)
            [[unlikely]]
            goto frame_argument_frame_push;
        if (!gStringStack.PassNumberFrame(2)) [[unlikely]]
            goto frame_argument_frame_push;
        // From here on as the Call's function path.
        pc += 9;
        ZEV_SAVE();
        if (fr->functionCall)
            gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
        const char* name = WordToIdentifier(*pc);
        pc += 3;
        ZEV_SPILL();
        calledMethod = false;
        const CodeWord next = *pc;
        fr->pc = pc;
        ExecFrame* const callee = &gInlineFrames[gInlineDepth++];
        callee->caller = fr;
        fr = callee;
        CCodeBlock* const calledBlock = entry->m_codeBlock;
        CodeWord* const calledCode = calledBlock->m_code.data();
        const RHXu32 offset = entry->m_functionOffset;
        fr->block = calledBlock;
        fr->code = calledCode;
        fr->failedPc = calledCode + offset;
        fr->position = offset;
        fr->functionName = name;
        fr->ns = entry->m_namespace;
        fr->numberWanted = next == Op::StringToFloat || next == Op::StringToInt || next == Op::StoreLocalText ||
                           next == Op::PushArgument;
        fr->functionCall = true;
        fr->method = false;
        fr->callerFailure = construction.failure;
        construction.failure = 0;
        calledBlock->AddRef();
        ++gExecDepth;
        gStringStack.m_functionOffset = 0;
        const RHXu32 declared = static_cast<RHXu32>(calledCode[offset + 5]);
        fr->slotBase = SlotBase(calledBlock->m_localSlots.data(), calledCode);
        fr->strings = calledBlock->m_functionStrings.data();
        fr->floats = calledBlock->m_functionFloats.data();
        EnterNumberFunction(fr, frameArgument);
        SetRunning(calledBlock);
        ZEV_RELOAD();
        pc = calledCode + offset + 6 + declared;
        ZEV_NEXT();
    }
    // The same followed by locals pushed as arguments and a call of a function with those
    // arguments: once the call is resolved, frame_locals_call runs it.
#define ZEV_FRAME_ARGUMENT_LOCALS_CALL(label, expression)                                                              \
    label:                                                                                                             \
    {                                                                                                                  \
        ZEV_SAVE();                                                                                                    \
        ZEV_FRAME_FLOAT_ROOM();                                                                                        \
        const RHXf64 right = fr->floats[pc[1]];                                                                        \
        ZEV_SELECT_AT(entry, pc + 3, false);                                                                           \
        const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;                                       \
        frameArgument = (expression);                                                                                  \
        goto frame_locals_call;                                                                                        \
    }
    ZEV_FRAME_ARGUMENT_LOCALS_CALL(L_FrameArgumentAddLocalConstantLocalsCall, right + left)
    ZEV_FRAME_ARGUMENT_LOCALS_CALL(L_FrameArgumentSubtractLocalConstantLocalsCall, left - right)
    ZEV_FRAME_ARGUMENT_LOCALS_CALL(L_FrameArgumentMultiplyLocalConstantLocalsCall, left * right)
    ZEV_FRAME_ARGUMENT_LOCALS_CALL(L_FrameArgumentDivideLocalConstantLocalsCall, left / right)
#undef ZEV_FRAME_ARGUMENT_LOCALS_CALL
    // The call of a FrameArgument...LocalsCall instruction (its frame not pushed yet, its first
    // argument in frameArgument), as frame_argument_call runs it, the locals that follow
    // (PushLocalArgument words) bound as the numbers or texts they hold. Besides what
    // frame_argument_call falls back on, a local that is not in the execution's slots, holds a
    // number that is no short whole number (a fraction, -0) or is a global or bound variable, a
    // word after the run that is no longer what the load step saw (a breakpoint holds its place)
    // or a call not resolved yet push the frame and the first argument and run the words after the
    // run as they are.
    frame_locals_call:
    {
        if (!IsShortWholeNumber(frameArgument) || noCalls || Con::getTraceFlag() ||
            gExecDepth >= Interpreter::kMaxExecDepth) [[unlikely]]
            goto frame_argument_frame_push;
        RHXf64 numbers[4];
        const char* texts[4];
        numbers[0] = frameArgument;
        RHXu32 count = 1;
        RHXu32 numbered = 1;
        CVariableEntry* last = nullptr;
        CodeWord* at = pc + 8;
        while (*at == Op::PushLocalArgument && count < 4)
        {
            CVariableEntry* const local = fr->slots[ZEV_SLOT_AT(at + 1)];
            if (!local) [[unlikely]]
                goto frame_argument_frame_push;
            if (HoldsShortWholeNumber(*local, numbers[count]))
                numbered |= 1u << count;
            else if (local->m_type == kVariableString && !local->IsBound() && !IsGlobalName(local->m_name))
                // A local's text is bound as a copy, as the text pushed would be; it stays where it
                // is while the callee's frame is entered.
                texts[count] = local->m_stringValue;
            else
                goto frame_argument_frame_push;
            last = local;
            ++count;
            at += 4;
        }
        if (*at != Op::Call || !last) [[unlikely]]
            goto frame_argument_frame_push;
        auto* site = reinterpret_cast<CCodeBlock::CallSite*>(at[2]);
        if (site->sequence != NamespaceCacheSequence())
        {
            site->entry = site->ns->FindEntry(WordToIdentifier(at[1]));
            site->sequence = NamespaceCacheSequence();
        }
        CNamespaceEntry* const entry = site->entry;
        if (!entry || entry->m_kind != EntryScriptFunction || !entry->m_functionOffset || !entry->m_codeBlock)
            [[unlikely]]
            goto frame_argument_frame_push;
        if (!gStringStack.PassNumberFrame(count + 1)) [[unlikely]]
            goto frame_argument_frame_push;
        // The plain pushes leave the last local the current variable.
        gEvalState.m_currentVariable = last;
        // From here on as the Call's function path.
        pc = at + 1;
        ZEV_SAVE();
        if (fr->functionCall)
            gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
        const char* name = WordToIdentifier(*pc);
        pc += 3;
        ZEV_SPILL();
        calledMethod = false;
        const CodeWord next = *pc;
        fr->pc = pc;
        ExecFrame* const callee = &gInlineFrames[gInlineDepth++];
        callee->caller = fr;
        fr = callee;
        CCodeBlock* const calledBlock = entry->m_codeBlock;
        CodeWord* const calledCode = calledBlock->m_code.data();
        const RHXu32 offset = entry->m_functionOffset;
        fr->block = calledBlock;
        fr->code = calledCode;
        fr->failedPc = calledCode + offset;
        fr->position = offset;
        fr->functionName = name;
        fr->ns = entry->m_namespace;
        fr->numberWanted = next == Op::StringToFloat || next == Op::StringToInt || next == Op::StoreLocalText ||
                           next == Op::PushArgument;
        fr->functionCall = true;
        fr->method = false;
        fr->callerFailure = construction.failure;
        construction.failure = 0;
        calledBlock->AddRef();
        ++gExecDepth;
        gStringStack.m_functionOffset = 0;
        const RHXu32 declared = static_cast<RHXu32>(calledCode[offset + 5]);
        fr->slotBase = SlotBase(calledBlock->m_localSlots.data(), calledCode);
        fr->strings = calledBlock->m_functionStrings.data();
        fr->floats = calledBlock->m_functionFloats.data();
        EnterNumbersFunction(fr, count, numbers, numbered, texts);
        SetRunning(calledBlock);
        ZEV_RELOAD();
        pc = calledCode + offset + 6 + declared;
        ZEV_NEXT();
    }
    // A resolved Call whose last argument is a number a call just returned (pc at the Call word):
    // a script function called with one to four arguments (one: a number) runs here
    // as the Call's function path runs it, binding the arguments without a vector (see
    // ScriptStringStack::TakeFewArguments); a result it returns at once (`return f(...)`) comes
    // back as a number when this function's caller wants one (see numberWanted). Whatever that
    // does not cover (other arguments, a method, an entry that is no script function's, calls
    // switched off, the trace on, the recursion limit reached, a string stack at a limit) runs the
    // Call as it is.
    returned_arguments_call:
    {
        if (static_cast<RHXu32>(pc[3]) != CallFunction || noCalls || Con::getTraceFlag() ||
            gExecDepth >= Interpreter::kMaxExecDepth) [[unlikely]]
            ZEV_NEXT();
        auto* site = reinterpret_cast<CCodeBlock::CallSite*>(pc[2]);
        if (site->sequence != NamespaceCacheSequence())
        {
            site->entry = site->ns->FindEntry(WordToIdentifier(pc[1]));
            site->sequence = NamespaceCacheSequence();
        }
        CNamespaceEntry* const entry = site->entry;
        if (!entry || entry->m_kind != EntryScriptFunction || !entry->m_functionOffset || !entry->m_codeBlock)
            [[unlikely]]
            ZEV_NEXT();
        RHXu32 count;
        RHXu32 numbered;
        const RHXf64* numbers;
        const char* texts[4];
        if (!gStringStack.TakeFewArguments(count, numbered, numbers, texts)) [[unlikely]]
            ZEV_NEXT();
        // From here on as the Call's function path.
        ++pc;
        ZEV_SAVE();
        if (fr->functionCall)
            gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
        const char* name = WordToIdentifier(*pc);
        pc += 3;
        ZEV_SPILL();
        calledMethod = false;
        const CodeWord next = *pc;
        fr->pc = pc;
        ExecFrame* const callee = &gInlineFrames[gInlineDepth++];
        callee->caller = fr;
        fr = callee;
        CCodeBlock* const calledBlock = entry->m_codeBlock;
        CodeWord* const calledCode = calledBlock->m_code.data();
        const RHXu32 offset = entry->m_functionOffset;
        fr->block = calledBlock;
        fr->code = calledCode;
        fr->failedPc = calledCode + offset;
        fr->position = offset;
        fr->functionName = name;
        fr->ns = entry->m_namespace;
        fr->numberWanted = next == Op::StringToFloat || next == Op::StringToInt || next == Op::StoreLocalText ||
                           next == Op::PushArgument || next == Op::Return;
        fr->functionCall = true;
        fr->method = false;
        fr->callerFailure = construction.failure;
        construction.failure = 0;
        calledBlock->AddRef();
        ++gExecDepth;
        gStringStack.m_functionOffset = 0;
        const RHXu32 declared = static_cast<RHXu32>(calledCode[offset + 5]);
        fr->slotBase = SlotBase(calledBlock->m_localSlots.data(), calledCode);
        fr->strings = calledBlock->m_functionStrings.data();
        fr->floats = calledBlock->m_functionFloats.data();
        if (count == 1)
            EnterNumberFunction(fr, numbers[0]);
        else
            EnterNumbersFunction(fr, count, numbers, numbered, texts);
        SetRunning(calledBlock);
        ZEV_RELOAD();
        pc = calledCode + offset + 6 + declared;
        ZEV_NEXT();
    }
    // The FrameArgument instruction's frame is pushed (by the ...Call forms, which skip it when they
    // call), and its argument is pushed as PushFloatArgument pushes it.
    frame_argument_frame_push:
        gStringStack.PushFrame();
        if (!gStringStack.PushNumberArgument(frameArgument))
        {
            gStringStack.SetFloat(frameArgument);
            gStringStack.AdvanceTerminate();
        }
        pc += 8;
        ZEV_NEXT();
    // PushArgumentFrame and the push of a local that names a method call's object, followed by
    // locals pushed as further arguments (PushLocalArgument words) and the method call (`%o.inc(%n)`):
    // when the local remembers its object (RememberedObject) or holds an id as a number (no less
    // than 0) that names one, and the method the object's namespace gives is a script function,
    // the method runs here as the Call's method path runs it, its object's text (the local's, or
    // the id's) bound to its first parameter as that path binds it and the further locals bound as
    // the numbers or texts they hold, without pushing the argument frame (the string stack is left
    // as the pushes and the call's taking would leave it). A native method gets its arguments
    // pushed, taken and passed on here as the pushes and the Call's method path would. Anything
    // else runs the words as they are, from the frame's push: calls switched off, the trace on,
    // the recursion limit reached; a local not in the execution's slots, a local that remembers
    // no object (a path, a name not looked up yet or since a change of the registry), a negative
    // id, an object missing; a further local that holds a number that is no short whole number or
    // is a bound variable; a word after the run that is no longer what the load step saw (a
    // breakpoint holds its place); a method missing, undefined or without code; a string stack at
    // a limit.
    L_FrameLocalMethodCall:
    {
        ZEV_SAVE();
        if (noCalls || Con::getTraceFlag() || gExecDepth >= Interpreter::kMaxExecDepth) [[unlikely]]
            goto method_object_push;
        CVariableEntry* const self = fr->slots[ZEV_SLOT_AT(pc + 1)];
        if (!self) [[unlikely]]
            goto method_object_push;
        MethodArguments call;
        CObjectBase* object;
        if (HoldsShortWholeNumber(*self, call.numbers[0]))
        {
            if (call.numbers[0] < 0.0) [[unlikely]]
                goto method_object_push;
            call.objectText = nullptr;
            call.objectTextSerial = 0;
            call.objectLength = 0;
            call.objectId = static_cast<RHXi32>(call.numbers[0]);
            object = LookupObjectById(call.objectId);
        }
        else
        {
            object = RememberedObject(*self);
            call.objectText = self->m_stringValue;
            call.objectTextSerial = self->m_textSerial;
            call.objectLength = self->m_objectTextLength;
        }
        if (!object) [[unlikely]]
            goto method_object_push;
        // What the pushes would need of the string stack's room above the frame's at most (see
        // SetText, SetShortText, PushWholeNumberArgument and AdvanceTerminate): each argument takes
        // its text and terminator, or a number's room.
        RHXu64 room = 2 * ScriptStringStack::kShortCopy + call.objectLength;
        call.count = 1;
        call.numbered = 0;
        CVariableEntry* last = self;
        CodeWord* at = pc + 4;
        while (*at == Op::PushLocalArgument && call.count < 4)
        {
            CVariableEntry* const local = fr->slots[ZEV_SLOT_AT(at + 1)];
            if (!local) [[unlikely]]
                goto method_object_push;
            if (HoldsShortWholeNumber(*local, call.numbers[call.count]))
            {
                call.numbered |= 1u << call.count;
                room += 2 * ScriptStringStack::kShortCopy;
            }
            else if (local->m_type == kVariableString && !local->IsBound() && !IsGlobalName(local->m_name))
            {
                // A local's text is bound as a copy, as the text pushed would be; it stays where it
                // is while the method's frame is entered.
                call.texts[call.count] = local->m_stringValue;
                room += 2 * ScriptStringStack::kShortCopy + local->m_textLength;
            }
            else
                goto method_object_push;
            last = local;
            ++call.count;
            at += 4;
        }
        if (*at != Op::Call || static_cast<RHXu32>(at[3]) != CallMethod) [[unlikely]]
            goto method_object_push;
        CNamespace* const objectNs = object->GetNamespace();
        CNamespaceEntry* const entry = objectNs ? FindMethod(objectNs, WordToIdentifier(at[1])) : nullptr;
        if (!entry || entry->m_kind == EntryUndefined) [[unlikely]]
            goto method_object_push;
        if (entry->m_kind != EntryScriptFunction)
        {
            // A native method gets its arguments as the pushes and the Call's method path give
            // them: pushed here as PushLocalArgument pushes them, then taken and passed on.
            gStringStack.PushFrame();
            if (!call.objectText)
                gStringStack.PushWholeNumberArgument(call.numbers[0]);
            else
            {
                gStringStack.NoteFirstArgument(
                    {self, object, ObjectRegistry::LookupGeneration(), gStringTable->Serial(), gStringStack.Text(), 0});
                if (call.objectLength < ScriptStringStack::kShortCopy &&
                    self->m_bufferSize >= ScriptStringStack::kShortCopy)
                    gStringStack.SetShortText(call.objectText, call.objectLength);
                else
                    gStringStack.SetText(call.objectText, call.objectLength);
                gStringStack.AdvanceTerminate();
            }
            for (RHXu32 i = 1; i < call.count; ++i)
            {
                // Where the push's own instruction would report an overflow.
                fr->failedPc = pc + 4 * i + 1;
                if (call.numbered & (1u << i))
                    gStringStack.PushWholeNumberArgument(call.numbers[i]);
                else
                {
                    const CVariableEntry* const local = fr->slots[ZEV_SLOT_AT(pc + 4 * i + 1)];
                    gStringStack.SetText(local->m_stringValue, local->m_textLength);
                    gStringStack.AdvanceTerminate();
                }
            }
            gEvalState.m_currentVariable = last;
            pc = at + 1;
            ZEV_SAVE();
            const RHXu32 callPosition = ZEV_HERE() - 1;
            if (fr->functionCall)
                gEvalState.SetTopFramePosition(fr->block, callPosition);
            const char* name = WordToIdentifier(*pc);
            RHXi32 callArgc = 0;
            const char** callArgv = nullptr;
            RHXu32 numbered = 0;
            const RHXf64* numbers = nullptr;
            gStringStack.TakeCallArguments(name, callArgc, callArgv, numbered, numbers);
            pc += 3;
            if (!call.objectText)
            {
                FormatMethodObjectId(const_cast<char*>(callArgv[1]), call.objectId);
                numbered &= ~1u;
            }
            gEvalState.m_thisObject = object;
            ZEV_SPILL();
            calledMethod = true;
            if (numbered)
                ScriptStringStack::WriteNumberArguments(callArgv, numbered, numbers);
            pc += CallNativeMethod(entry, object, callArgc, callArgv, *pc, fr->block, callPosition, fr->functionName);
            ZEV_RELOAD();
            goto call_returned;
        }
        if (!entry->m_functionOffset || !entry->m_codeBlock) [[unlikely]]
            goto method_object_push;
        if (!gStringStack.PassNumberFrame(call.count + 1, room)) [[unlikely]]
            goto method_object_push;
        // The plain pushes leave the last local the current variable.
        gEvalState.m_currentVariable = last;
        // From here on as the Call's method path.
        pc = at + 1;
        ZEV_SAVE();
        if (fr->functionCall)
            gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
        const char* name = WordToIdentifier(*pc);
        pc += 3;
        gEvalState.m_thisObject = object;
        ZEV_SPILL();
        calledMethod = true;
        const CodeWord next = *pc;
        fr->pc = pc;
        ExecFrame* const callee = &gInlineFrames[gInlineDepth++];
        callee->caller = fr;
        fr = callee;
        CCodeBlock* const calledBlock = entry->m_codeBlock;
        CodeWord* const calledCode = calledBlock->m_code.data();
        const RHXu32 offset = entry->m_functionOffset;
        fr->block = calledBlock;
        fr->code = calledCode;
        fr->failedPc = calledCode + offset;
        fr->position = offset;
        fr->functionName = name;
        fr->ns = entry->m_namespace;
        fr->numberWanted = next == Op::StringToFloat || next == Op::StringToInt || next == Op::StoreLocalText ||
                           next == Op::PushArgument;
        fr->functionCall = true;
        fr->method = true;
        fr->callerFailure = construction.failure;
        construction.failure = 0;
        calledBlock->AddRef();
        ++gExecDepth;
        gStringStack.m_functionOffset = 0;
        const RHXu32 declared = static_cast<RHXu32>(calledCode[offset + 5]);
        fr->slotBase = SlotBase(calledBlock->m_localSlots.data(), calledCode);
        fr->strings = calledBlock->m_functionStrings.data();
        fr->floats = calledBlock->m_functionFloats.data();
        EnterMethodFunction(fr, call);
        SetRunning(calledBlock);
        ZEV_RELOAD();
        pc = calledCode + offset + 6 + declared;
        ZEV_NEXT();
    }
    // The FrameLocalMethodCall instruction's words run as they are: its frame is pushed and the
    // object's local is pushed as PushLocalArgument pushes it (its name word is the word after the
    // run's SelectVariable).
    method_object_push:
        gStringStack.PushFrame();
        ++pc;
        goto L_PushLocalArgument;
    // FloatAdd, FloatToString, Return: the sum returned as ReturnFloat returns it. Fewer than two
    // values on the float stack run the plain words.
    L_AddReturnFloat:
    {
        if (floatTop < 2) [[unlikely]]
            goto L_FloatAdd;
        ZEV_SAVE();
        const RHXf64 value = gFloatStack[floatTop - 1] + gFloatStack[floatTop];
        floatTop -= 2;
        if (fr->numberWanted && IsShortWholeNumber(value) && !Con::getTraceFlag())
            ReturnNumber(value);
        else
            gStringStack.SetFloat(value);
        goto L_Return;
    }
#undef ZEV_FIELD_NUMBER
#undef ZEV_SELECT_LOCAL_OBJECT_FIELD
#undef ZEV_TEXT_READS_BACK
#undef ZEV_FRAME_FLOAT_ROOM
#undef ZEV_FLOAT_ROOM
#undef ZEV_SELECT_AT
    // Return, and the codes outside the instruction set.
    L_Return:
    L_Invalid:
        if (gInlineDepth != inlineBase)
        {
            // A script function this execution called returns: it ends as a nested execution
            // would, and its caller goes on after the call.
            if (Con::getTraceFlag())
            {
                ZEV_SPILL();
                TraceLeaving(fr->ns, fr->functionName);
                ZEV_RELOAD();
            }
            const ExecFrame* const returning = fr;
            fr = EndInlineCall(fr, construction, true);
            pc = fr->pc;
            calledMethod = returning->method;
            goto call_returned;
        }
        ZEV_SPILL();
#undef ZEV_NEXT
#undef ZEV_DISPATCH
#undef ZEV_SPILL
#undef ZEV_RELOAD
#undef ZEV_LOAD_FLOAT_NEXT
#undef ZEV_HERE
#undef ZEV_SAVE
#undef ZEV_SLOT_AT
#undef ZEV_PUSH_INT
#undef ZEV_POP_INT
#undef ZEV_TOP_INT
#undef ZEV_PUSH_FLOAT
#undef ZEV_POP_FLOAT
#undef ZEV_TOP_FLOAT
        if (fr->functionCall && Con::getTraceFlag())
            TraceLeaving(fr->ns, fr->functionName);
        result = gStringStack.Text();
    }
    catch (const ScriptAbort& abort)
    {
        // The innermost execution reports the overflow; the outer ones only unwind.
        if (abort.what)
        {
            const RHXu32 at = static_cast<RHXu32>(fr->failedPc - fr->code);
            const char* where = fr->block->GetFileLine(at ? at - 1 : 0);
            // A function call stopped before its body ran (nested too deeply) is reported at the
            // call, which its caller's frame has recorded.
            if (fr->functionCall && fr->failedPc == fr->code + fr->position && gEvalState.FrameCount() > 0)
            {
                const CScriptEvalState::FramePosition caller = gEvalState.GetFramePosition(gEvalState.FrameCount() - 1);
                if (caller.code)
                    where = caller.code->GetFileLine(caller.position);
            }
            Con::error("%s: %s overflow; the script execution is stopped.", where, abort.what);
        }
        gAborting = true;
        // The script functions called within this execution end as nested executions would
        // end when they unwind; the frames they entered are left with this execution's below.
        while (gInlineDepth != inlineBase)
        {
            const ExecFrame* const unwound = fr;
            fr = EndInlineCall(fr, construction, false);
            if (unwound->method)
                gEvalState.m_thisObject = nullptr;
        }
        gNumberReturned = false;
        SetRunning(this);
        gIntTop = scope.intTop;
        gFloatTop = scope.floatTop;
        if (scope.nativeFrame)
            gStringStack.LeaveNativeFrame(scope.nativeSavedStart);
        scope.nativeFrame = false;
        gStringStack.Restore(scope.mark);
        while (gEvalState.FrameCount() > scope.frameCount)
            gEvalState.LeaveFrame();
        // The frame this execution entered has been left with the others.
        entered = false;
        result = gStringStack.Text();
    }

    construction.Abandon();
    if (entered)
        gEvalState.LeaveFrame();
    else if (!fr->functionCall)
        FreeGlobalTables();
    gStringStack.m_lastArgc = 0;
    if (scope.nativeFrame)
        gStringStack.LeaveNativeFrame(scope.nativeSavedStart);
    --gExecDepth;
    if (gExecDepth == 0)
    {
        gAborting = false;
        SetRunning(nullptr);
    }
    Release();
    return result;
}
