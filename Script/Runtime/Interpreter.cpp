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
    // Whether each parameter is a local of its own, added in order: the frame's first entries.
    bool inOrder = true;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const char* name = WordToIdentifier(names[i]);
        const char* text = args[i] ? args[i] : "";
        inOrder = inOrder && name && !IsGlobalName(name);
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
            inOrder = inOrder && fresh;
            entry = fresh ? frame->AddNew(name) : frame->FindOrAdd(name);
            added = frame->EntryCount();
            entry->SetText(text);
        }
        slots[slotOf[i]] = entry;
    }
    gEvalState.m_currentVariable = entry;
    if (inOrder && frame->EntryCount() == count)
        frame->NoteKeptParameters(names, count);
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
    RememberTextObject(entry, object);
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
    // The name and the namespace are stored one by one when a call opens the frame, and read
    // together when it enters its variable frame: kept apart, so that the two reads are not made
    // one wider load, which could not take its bytes from those two stores while they are in
    // flight and would wait for them on every call.
    const char* functionName;
    RHXu32 position;
    // The caller's declaration failure position, while this function runs.
    RHXu32 callerFailure;
    CNamespace* ns;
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
        frame->NoteKeptParameters(names, kCount);
    }
    else if (used || frame->EntryCount())
        BindNewNumberParameters(frame, names, slotOf, used, numbers, numbered, texts, slots);
    // Slot 0 stands for "no slot": it stays empty.
    slots[0] = nullptr;
}

// The end of a call bound to the kept entries of the spare frame (EnterKeptNumbers,
// EnterKeptMethod): the frame is entered, the function's slots hold the count kept entries
// (names: its parameter names), and those from kFirst on take numbers[i] as floats to entries
// that hold floats; the last is the current variable. The caller has checked all that.
template <RHXu32 kFirst>
[[gnu::always_inline]] inline void EnterKeptFloats(ExecFrame* fr, CVariableDictionary* frame, const CodeWord* names,
                                                   RHXu32 count, const RHXf64* numbers)
{
    gEvalState.EnterSpareFrame(fr->functionName, fr->ns, fr->block, fr->position);
    CVariableEntry** const slots = fr->slots;
    const RHXu8* const slotOf = fr->SlotsOf(names);
    // The slot count stands at the function's name word in the slot table, which covers the code:
    // six words before the parameter names. Read through slotOf, which the loops below need too
    // (working its address out again from the code costs the call more than the read).
    ClearSlots(slots, slotOf[-6]);
    CVariableEntry* entry = nullptr;
    for (RHXu32 i = 0; i < kFirst; ++i)
    {
        entry = frame->KeptEntry(i);
        slots[slotOf[i]] = entry;
    }
    for (RHXu32 i = kFirst; i < count; ++i)
    {
        entry = frame->KeptEntry(i);
        entry->SetFloatOfFloatVariable(static_cast<RHXf32>(numbers[i]));
        slots[slotOf[i]] = entry;
    }
    gEvalState.m_currentVariable = entry;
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
    const RHXu32 position = fr->position;
    const CodeWord* const code = fr->code;
    const CodeWord* const names = code + position + 6;
    CVariableDictionary* const frame = gEvalState.SpareFrame();
    // The noted parameters are the frame's first entries, which are all it holds while it holds
    // no more (see CVariableDictionary::KeptParameters).
    if (!frame || static_cast<RHXu32>(code[position + 5]) < kCount || frame->EntryCount() != kCount ||
        frame->KeptParameters() != CVariableDictionary::ParametersKey(names, kCount)) [[unlikely]]
        return false;
    for (RHXu32 i = 0; i < kCount; ++i)
        if (frame->KeptEntry(i)->m_type != kVariableFloat) [[unlikely]]
            return false;
    EnterKeptFloats<0>(fr, frame, names, kCount, numbers);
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
    if (count != 3 || numbered != 7)
        return EnterNumbersFunctionAnew(fr, count, numbers, numbered, texts);
    // The fallback names the count and the bits again, so that they need no register of their own.
    if (!EnterKeptNumbers<3>(fr, numbers)) [[unlikely]]
        return EnterNumbersFunctionAnew(fr, 3, numbers, 7, texts);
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
[[gnu::noinline]] void EnterMethodFunctionAnew(ExecFrame* fr, MethodArguments& call)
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
            frame->NoteKeptParameters(names, used);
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

// The usual method call (see EnterMethodFunctionAnew): the object named by a local's text, whose
// first parameter the previous call at this depth bound to that very text (gBoundMethodObject),
// and further arguments that are all whole numbers, for parameters that hold floats (which
// SetFloat would store to as SetFloatOfFloatVariable does). Checked before anything changes, and
// then made without any call, so that this stays a leaf that saves no registers; false (nothing
// done) for any other call.
[[gnu::always_inline]] inline bool EnterKeptMethod(ExecFrame* fr, const MethodArguments& call)
{
    const RHXu32 count = call.count;
    const CodeWord* const code = fr->code;
    const RHXu32 position = fr->position;
    const CodeWord* const names = code + position + 6;
    CVariableDictionary* const frame = gEvalState.SpareFrame();
    if (!call.objectTextSerial || call.numbered != (1u << count) - 2 || !frame ||
        static_cast<RHXu32>(code[position + 5]) < count || frame->EntryCount() != count ||
        frame->KeptParameters() != CVariableDictionary::ParametersKey(names, count)) [[unlikely]]
        return false;
    CVariableEntry* const self = frame->KeptEntry(0);
    const BoundMethodObject& bound = gBoundMethodObject;
    if (bound.entry != self || bound.sourceSerial != call.objectTextSerial || bound.entrySerial != self->m_textSerial ||
        self->m_type != kVariableString) [[unlikely]]
        return false;
    for (RHXu32 i = 1; i < count; ++i)
        if (frame->KeptEntry(i)->m_type != kVariableFloat) [[unlikely]]
            return false;
    EnterKeptFloats<1>(fr, frame, names, count, call.numbers);
    return true;
}

// The arguments of such a call bound: the usual call by EnterKeptMethod, every other one by
// EnterMethodFunctionAnew.
[[gnu::noinline]] void EnterMethodFunction(ExecFrame* fr, MethodArguments& call)
{
    if (!EnterKeptMethod(fr, call)) [[unlikely]]
        EnterMethodFunctionAnew(fr, call);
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
    if (static_cast<RHXu64>(gStringStack.Start()) + gStringStack.Length() + local->m_textLength + 2 >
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
    if (static_cast<RHXu64>(gStringStack.Start()) + length + local->m_textLength + 2 >
        ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    // The field's buffer is a small one (the decimal length is only kept for those), and the
    // text is at most seven characters.
    std::memcpy(field->value, text, DynamicFieldDictionary::kValueGranule);
    field->number += 1.0;
    field->decimalLength = static_cast<RHXu8>(length);
}

// The four operations of the combined arithmetic instructions, and the ones a constant may count a
// field by (the constant-field instructions); see Apply for their operand order.
enum class Arithmetic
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
                                                 Arithmetic operation)
{
    const RHXu8 slot = *fr->SlotsOf(pc + 2);
    CVariableEntry* local = fr->slots[slot];
    CObjectBase* object = local ? RememberedObject(*local) : nullptr;
    DynamicFieldDictionary::Entry* field = object ? object->FindDynamicEntry(WordToIdentifier(pc[6])) : nullptr;
    if (!field || !field->numberKnown)
        return nullptr;
    fr->failedPc = pc;
    gEvalState.m_currentVariable = local;
    if (static_cast<RHXu64>(gStringStack.Start()) + local->m_textLength + 2 > ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    if (floatTop + 2 >= Interpreter::kValueStackSize)
        Interpreter::Overflow("float stack");
    const RHXf64 left = field->number;
    RHXf64 value = 0.0;
    switch (operation)
    {
    case Arithmetic::Add:
        value = right + left;
        break;
    case Arithmetic::Subtract:
        value = left - right;
        break;
    case Arithmetic::Multiply:
        value = left * right;
        break;
    case Arithmetic::Divide:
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
                                          Arithmetic operation)
{
    if (operation == Arithmetic::Add && right == 1.0)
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
            if (static_cast<RHXu64>(gStringStack.Start()) + local->m_textLength + 2 >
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

// The instruction handlers of the execution loop, by family. Each takes the loop's registers it
// uses by reference (see Registers.inl) and is inlined into the loop, which stays one function.
// Each group of files uses what the groups before it define.
#include "Script/Runtime/DispatchTable.inl"
#include "Script/Runtime/Registers.inl"

// The plain instructions.
#include "Script/Runtime/ArithmeticInstructions.inl"
#include "Script/Runtime/DebuggerInstructions.inl"
#include "Script/Runtime/JumpInstructions.inl"
#include "Script/Runtime/ObjectInstructions.inl"
#include "Script/Runtime/StackInstructions.inl"
#include "Script/Runtime/VariableInstructions.inl"

// Calls and elements, and the combined instructions on locals that the combined jumps build on.
#include "Script/Runtime/CallInstructions.inl"
#include "Script/Runtime/CombinedLocals.inl"
#include "Script/Runtime/ElementInstructions.inl"

// The other combined instructions.
#include "Script/Runtime/CombinedCalls.inl"
#include "Script/Runtime/CombinedFields.inl"
#include "Script/Runtime/CombinedJumps.inl"
#include "Script/Runtime/CombinedTexts.inl"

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
        // The tops of the number stacks, in registers while instructions run (see ZEV_SPILL).
        RHXu32 intTop = gIntTop;
        RHXu32 floatTop = gFloatTop;
        // The dispatch table (see ZEV_DISPATCH); the codes beyond the instruction set end the
        // execution like Return.
        static const void* kLabels[kDispatchSize];
        static const void* const kInstructionLabels[Op::kCodeCount + 1] = {ZEV_INSTRUCTION_LABELS(ZEV_LABEL_ADDRESS)};
        static const void* const kCombinedLabels[Op::kCombinedEnd - Op::kFirstCombined] = {
            ZEV_COMBINED_LABELS(ZEV_LABEL_ADDRESS)};
        if (!kLabels[0])
        {
            std::fill_n(kLabels, kDispatchSize, &&L_Invalid);
            std::copy_n(kInstructionLabels, Op::kCodeCount + 1, kLabels);
            std::copy_n(kCombinedLabels, Op::kCombinedEnd - Op::kFirstCombined, kLabels + Op::kFirstCombined);
        }
        // The entry a Call runs, taken from its namespace word or handed over by CallResolve.
        CNamespaceEntry* resolved = nullptr;
        // The argument a FrameArgument instruction worked out, for the call that follows it.
        RHXf64 frameArgument = 0.0;
        // The argument vector of the object declaration being created (CreateObject).
        RHXi32 objectArgc = 0;
        const char** objectArgv = nullptr;
        CodeWord* pc = fr->code + ip;
        ZEV_NEXT();

        // What follows a call that has returned to the code at pc (see CallReturned); method: the
        // call was a method's. Written out where each kind of call lands when it has returned, not
        // reached through one shared label: at a label that a native call's return and a script
        // function's return both jump to, GCC keeps pc and the method flag in stack slots, which
        // costs every script call's return a store and a load of each (the return of a script
        // function is the path that counts, and it has them in registers).
#define ZEV_AFTER_CALL(method)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        RHXf64 returnedNumber;                                                                                         \
        switch (CallReturned(pc, fr, intTop, floatTop, currentObject, method, returnedNumber))                         \
        {                                                                                                              \
        case AfterCall::Next:                                                                                          \
            ZEV_NEXT();                                                                                                \
        case AfterCall::ReturnedArgumentsCall:                                                                         \
            goto returned_arguments_call;                                                                              \
        case AfterCall::StoreLocalNumber:                                                                              \
            RunStoreLocalNumber(pc, fr, returnedNumber);                                                               \
            ZEV_NEXT();                                                                                                \
        case AfterCall::Return:                                                                                        \
            goto L_Return;                                                                                             \
        }                                                                                                              \
        __builtin_unreachable();                                                                                       \
    } while (0)

        // Most instructions are one step of their handler (the rest of the line), then the next.
#define ZEV_STEP(name, ...)                                                                                            \
    L_##name : __VA_ARGS__;                                                                                            \
    ZEV_NEXT();

        // ---- Declarations (ObjectInstructions.inl) ----
        ZEV_STEP(DeclareFunction, RunDeclareFunction(pc, fr, noCalls))
    L_CreateObject:
        if (!TakeObjectArguments(pc, fr, noCalls, objectArgc, objectArgv))
            ZEV_NEXT();
    create_object:
        RunCreateObject(pc, fr, intTop, floatTop, construction, objectArgc, objectArgv);
        ZEV_NEXT();
    L_CreateConstantObject:
        if (!TakeConstantObjectArguments(pc, fr, noCalls, objectArgc, objectArgv)) [[unlikely]]
            goto L_PushArgumentFrame;
        goto create_object;
        ZEV_STEP(AddObject, RunAddObject(pc, fr, intTop, floatTop, construction, currentObject))
        ZEV_STEP(AddEndRootObject, RunAddEndRootObject(pc, fr, intTop, floatTop, construction, currentObject))
        ZEV_STEP(EndObject, RunEndObject(pc, fr, intTop, construction, currentObject))

        // ---- Jumps (JumpInstructions.inl) ----
        ZEV_STEP(JumpIfFloatZero, RunJumpIfFloatZero(pc, fr, floatTop))
        ZEV_STEP(JumpIfIntZero, RunJumpIfIntZero(pc, fr, intTop))
        ZEV_STEP(JumpIfFloatNonZero, RunJumpIfFloatNonZero(pc, fr, floatTop))
        ZEV_STEP(JumpIfIntNonZero, RunJumpIfIntNonZero(pc, fr, intTop))
        ZEV_STEP(JumpIfIntZeroKeep, RunJumpKeep<true>(pc, fr, intTop))
        ZEV_STEP(JumpIfIntNonZeroKeep, RunJumpKeep<false>(pc, fr, intTop))
        ZEV_STEP(Jump, RunJump(pc, fr))

        // ---- Arithmetic and comparisons (ArithmeticInstructions.inl) ----
        ZEV_STEP(CompareEqual, RunCompare<Relation::Equal>(pc, fr, intTop, floatTop))
        ZEV_STEP(CompareGreater, RunCompare<Relation::Greater>(pc, fr, intTop, floatTop))
        ZEV_STEP(CompareGreaterEqual, RunCompare<Relation::GreaterEqual>(pc, fr, intTop, floatTop))
        ZEV_STEP(CompareLess, RunCompare<Relation::Less>(pc, fr, intTop, floatTop))
        ZEV_STEP(CompareLessEqual, RunCompare<Relation::LessEqual>(pc, fr, intTop, floatTop))
        ZEV_STEP(CompareNotEqual, RunCompare<Relation::NotEqual>(pc, fr, intTop, floatTop))
        ZEV_STEP(BitXor, RunBitXor(pc, fr, intTop))
        ZEV_STEP(Remainder, RunRemainder(pc, fr, intTop))
        ZEV_STEP(BitAnd, RunBitAnd(pc, fr, intTop))
        ZEV_STEP(BitOr, RunBitOr(pc, fr, intTop))
        ZEV_STEP(LogicalNot, RunLogicalNot(pc, fr, intTop))
        ZEV_STEP(FloatLogicalNot, RunFloatLogicalNot(pc, fr, intTop, floatTop))
        ZEV_STEP(BitNot, RunBitNot(pc, fr, intTop))
        ZEV_STEP(ShiftRight, RunShiftRight(pc, fr, intTop))
        ZEV_STEP(ShiftLeft, RunShiftLeft(pc, fr, intTop))
        ZEV_STEP(LogicalAnd, RunLogicalAnd(pc, fr, intTop))
        ZEV_STEP(LogicalOr, RunLogicalOr(pc, fr, intTop))
        ZEV_STEP(FloatAdd, RunFloatOperation<Arithmetic::Add>(pc, fr, floatTop))
        ZEV_STEP(FloatSubtract, RunFloatOperation<Arithmetic::Subtract>(pc, fr, floatTop))
        ZEV_STEP(FloatMultiply, RunFloatOperation<Arithmetic::Multiply>(pc, fr, floatTop))
        ZEV_STEP(FloatDivide, RunFloatOperation<Arithmetic::Divide>(pc, fr, floatTop))
        ZEV_STEP(FloatNegate, RunFloatNegate(pc, fr, floatTop))

        // ---- Variables and fields (VariableInstructions.inl) ----
        ZEV_STEP(SelectVariable, RunSelectVariable<false>(pc, fr, floatTop))
        ZEV_STEP(SelectVariableCreate, RunSelectVariable<true>(pc, fr, floatTop))
        ZEV_STEP(LoadVariableInt, RunLoadVariableInt(pc, fr, intTop))
        ZEV_STEP(LoadVariableFloat, RunLoadVariableFloat(pc, fr, floatTop))
        ZEV_STEP(LoadVariableString, RunLoadVariableString(pc, fr))
        ZEV_STEP(StoreVariableInt, RunStoreVariableInt(pc, fr, intTop))
        ZEV_STEP(StoreVariableFloat, RunStoreVariableFloat(pc, fr, floatTop))
        ZEV_STEP(StoreVariableString, StoreVariableText(gStringStack.Text()))
        ZEV_STEP(SelectObject, currentObject = LookupObject(gStringStack.Text(), gStringStack.Length()))
        ZEV_STEP(SelectNewObject, currentObject = construction.Current())
        ZEV_STEP(SelectField, RunSelectField(pc, currentField))
        ZEV_STEP(SelectFieldIndex, RunSelectFieldIndex(pc, fr))
        ZEV_STEP(LoadFieldInt, RunLoadFieldInt(pc, fr, intTop, floatTop, currentObject, currentField))
        ZEV_STEP(LoadFieldFloat, RunLoadFieldFloat(pc, fr, intTop, floatTop, currentObject, currentField))
        ZEV_STEP(LoadFieldString, RunLoadFieldString(pc, fr, intTop, floatTop, currentObject, currentField))
        ZEV_STEP(StoreFieldInt, RunStoreFieldInt(pc, fr, intTop, floatTop, currentObject, currentField))
        ZEV_STEP(StoreFieldFloat, RunStoreFieldFloat(pc, fr, intTop, floatTop, currentObject, currentField))
        ZEV_STEP(StoreFieldString, StoreCurrentText(intTop, floatTop, currentObject, currentField))

        // ---- Elements (ElementInstructions.inl) ----
        ZEV_STEP(SelectArrayVariable, RunSelectArrayVariable<false>())
        ZEV_STEP(SelectArrayVariableCreate, RunSelectArrayVariable<true>())
        ZEV_STEP(SelectElement, RunSelectElement<false>(pc, fr, intTop, floatTop))
        ZEV_STEP(SelectElementCreate, RunSelectElement<true>(pc, fr, intTop, floatTop))
    L_StoreRemainderElement:
        if (!RunStoreRemainderElement(pc, fr, intTop)) [[unlikely]]
            goto L_PushIntConstant;
        ZEV_NEXT();
    L_AddElementStore:
        if (!RunAddElementStore(pc, fr, floatTop)) [[unlikely]]
            goto L_SelectElement;
        ZEV_NEXT();

        // ---- Stacks and constants (StackInstructions.inl) ----
        ZEV_STEP(StringToInt, RunStringToInt(pc, fr, intTop))
        ZEV_STEP(StringToFloat, RunStringToFloat(pc, fr, floatTop))
        ZEV_STEP(FloatToInt, RunFloatToInt(pc, fr, intTop, floatTop))
        ZEV_STEP(FloatToString, RunFloatToString(pc, fr, floatTop))
        ZEV_STEP(DiscardFloat, RunDiscardFloat(pc, fr, floatTop))
        ZEV_STEP(IntToFloat, RunIntToFloat(pc, fr, intTop, floatTop))
        ZEV_STEP(IntToString, RunIntToString(pc, fr, intTop))
        ZEV_STEP(DiscardInt, RunDiscardInt(pc, fr, intTop))
        ZEV_STEP(PushIntConstant, RunPushIntConstant(pc, fr, intTop))
        ZEV_STEP(PushFloatConstant, RunPushFloatConstant(pc, fr, floatTop))
        ZEV_STEP(PushTaggedString, RunPushTaggedString(pc, fr))
        ZEV_STEP(PushStringConstant, RunPushStringConstant(pc, fr))
        ZEV_STEP(PushIdentifier, RunPushIdentifier(pc, fr))
        ZEV_STEP(StringAdvance, RunStringAdvance(pc, fr))
        ZEV_STEP(StringAdvanceChar, RunStringAdvanceChar(pc, fr))
        ZEV_STEP(StringAdvanceUnderscore, RunStringAdvanceUnderscore(pc, fr))
    L_StringAdvanceTerminate:
        ZEV_STEP(PushArgument, RunStringAdvanceTerminate(pc, fr))
        ZEV_STEP(StringRewind, RunStringRewind(pc, fr))
        ZEV_STEP(StringTerminateRewind, RunStringTerminateRewind(pc, fr))
        ZEV_STEP(StringCompare, RunStringCompare(pc, fr, intTop))
        ZEV_STEP(PushArgumentFrame, RunPushArgumentFrame(pc, fr))
    L_DiscardString:
    L_NoOperation2:
    L_NoOperation3:
    L_NoOperation72:
        ZEV_NEXT();

        // ---- Calls (CallInstructions.inl) ----
    L_CallResolve:
        if (!RunCallResolve(pc, fr, resolved))
            ZEV_NEXT();
        goto call;
    L_Call:
        resolved = ResolvedEntry(pc);
    call:
    {
        bool calledMethod;
        if (!RunCall(pc, fr, intTop, floatTop, resolved, construction, calledMethod, noCalls))
            ZEV_NEXT();
        ZEV_AFTER_CALL(calledMethod);
    }

        // ---- The debugger (DebuggerInstructions.inl) ----
    L_Breakpoint:
        ZEV_DISPATCH(RunBreakpoint(pc, fr, intTop, floatTop));

        // ---- Combined instructions on locals (CombinedLocals.inl; see Op::Combined) ----
        ZEV_STEP(AddLocalConstant, RunLocalConstant<Arithmetic::Add>(pc, fr, floatTop))
        ZEV_STEP(SubtractLocalConstant, RunLocalConstant<Arithmetic::Subtract>(pc, fr, floatTop))
        ZEV_STEP(MultiplyLocalConstant, RunLocalConstant<Arithmetic::Multiply>(pc, fr, floatTop))
        ZEV_STEP(DivideLocalConstant, RunLocalConstant<Arithmetic::Divide>(pc, fr, floatTop))
        ZEV_STEP(AddLocal, RunLocalTop<Arithmetic::Add>(pc, fr, floatTop))
        ZEV_STEP(SubtractLocal, RunLocalTop<Arithmetic::Subtract>(pc, fr, floatTop))
        ZEV_STEP(MultiplyLocal, RunLocalTop<Arithmetic::Multiply>(pc, fr, floatTop))
        ZEV_STEP(DivideLocal, RunLocalTop<Arithmetic::Divide>(pc, fr, floatTop))
        ZEV_STEP(AddLocalStore, RunLocalStore<Arithmetic::Add, false>(pc, fr, floatTop))
        ZEV_STEP(SubtractLocalStore, RunLocalStore<Arithmetic::Subtract, false>(pc, fr, floatTop))
        ZEV_STEP(MultiplyLocalStore, RunLocalStore<Arithmetic::Multiply, false>(pc, fr, floatTop))
        ZEV_STEP(DivideLocalStore, RunLocalStore<Arithmetic::Divide, false>(pc, fr, floatTop))
        ZEV_STEP(AddIntoLocal, RunLocalStore<Arithmetic::Add, true>(pc, fr, floatTop))
        ZEV_STEP(SubtractIntoLocal, RunLocalStore<Arithmetic::Subtract, true>(pc, fr, floatTop))
        ZEV_STEP(MultiplyIntoLocal, RunLocalStore<Arithmetic::Multiply, true>(pc, fr, floatTop))
        ZEV_STEP(DivideIntoLocal, RunLocalStore<Arithmetic::Divide, true>(pc, fr, floatTop))
        ZEV_STEP(StoreLocalFloat, RunStoreLocalFloat(pc, fr, floatTop))
        ZEV_STEP(IncrementLocal, RunCountLocal<Arithmetic::Add>(pc, fr, floatTop))
        ZEV_STEP(DecrementLocal, RunCountLocal<Arithmetic::Subtract>(pc, fr, floatTop))
        ZEV_STEP(StoreLocalInt, RunStoreLocalInt(pc, fr, intTop))
        ZEV_STEP(StoreLocalText, RunStoreLocalText(pc, fr))
    L_MultiplyAddLocals:
        if (!RunMultiplyAddLocals(pc, fr, floatTop)) [[unlikely]]
            goto L_SelectVariable;
        ZEV_NEXT();
    L_MultiplyAddConstantStore:
        if (!RunMultiplyAddConstantStore(pc, fr, floatTop)) [[unlikely]]
            goto L_PushFloatConstant;
        ZEV_NEXT();
    L_RemainderLocalConstant:
        if (!RunRemainderLocalConstant(pc, fr, intTop)) [[unlikely]]
            goto L_PushIntConstant;
        ZEV_NEXT();

        // ---- Combined jumps (CombinedJumps.inl) ----
#define ZEV_JUMP_STEP(name, handler, relation, jumpWhen)                                                               \
    L_##name : handler<Relation::relation, jumpWhen>(pc, fr, floatTop);                                                \
    ZEV_NEXT();
        ZEV_JUMP_STEP(JumpIfLocalEqualConstant, RunJumpLocalConstant, Equal, true)
        ZEV_JUMP_STEP(JumpIfLocalGreaterConstant, RunJumpLocalConstant, Greater, true)
        ZEV_JUMP_STEP(JumpIfLocalGreaterEqualConstant, RunJumpLocalConstant, GreaterEqual, true)
        ZEV_JUMP_STEP(JumpIfLocalLessConstant, RunJumpLocalConstant, Less, true)
        ZEV_JUMP_STEP(JumpIfLocalLessEqualConstant, RunJumpLocalConstant, LessEqual, true)
        ZEV_JUMP_STEP(JumpIfLocalNotEqualConstant, RunJumpLocalConstant, NotEqual, true)
        ZEV_JUMP_STEP(JumpUnlessLocalEqualConstant, RunJumpLocalConstant, Equal, false)
        ZEV_JUMP_STEP(JumpUnlessLocalGreaterConstant, RunJumpLocalConstant, Greater, false)
        ZEV_JUMP_STEP(JumpUnlessLocalGreaterEqualConstant, RunJumpLocalConstant, GreaterEqual, false)
        ZEV_JUMP_STEP(JumpUnlessLocalLessConstant, RunJumpLocalConstant, Less, false)
        ZEV_JUMP_STEP(JumpUnlessLocalLessEqualConstant, RunJumpLocalConstant, LessEqual, false)
        ZEV_JUMP_STEP(JumpUnlessLocalNotEqualConstant, RunJumpLocalConstant, NotEqual, false)
        ZEV_JUMP_STEP(JumpIfLocalEqualLocal, RunJumpLocalLocal, Equal, true)
        ZEV_JUMP_STEP(JumpIfLocalGreaterLocal, RunJumpLocalLocal, Greater, true)
        ZEV_JUMP_STEP(JumpIfLocalGreaterEqualLocal, RunJumpLocalLocal, GreaterEqual, true)
        ZEV_JUMP_STEP(JumpIfLocalLessLocal, RunJumpLocalLocal, Less, true)
        ZEV_JUMP_STEP(JumpIfLocalLessEqualLocal, RunJumpLocalLocal, LessEqual, true)
        ZEV_JUMP_STEP(JumpIfLocalNotEqualLocal, RunJumpLocalLocal, NotEqual, true)
        ZEV_JUMP_STEP(JumpUnlessLocalEqualLocal, RunJumpLocalLocal, Equal, false)
        ZEV_JUMP_STEP(JumpUnlessLocalGreaterLocal, RunJumpLocalLocal, Greater, false)
        ZEV_JUMP_STEP(JumpUnlessLocalGreaterEqualLocal, RunJumpLocalLocal, GreaterEqual, false)
        ZEV_JUMP_STEP(JumpUnlessLocalLessLocal, RunJumpLocalLocal, Less, false)
        ZEV_JUMP_STEP(JumpUnlessLocalLessEqualLocal, RunJumpLocalLocal, LessEqual, false)
        ZEV_JUMP_STEP(JumpUnlessLocalNotEqualLocal, RunJumpLocalLocal, NotEqual, false)
#undef ZEV_JUMP_STEP
#define ZEV_COUNT_JUMP(name, operation, relation)                                                                      \
    L_##name : RunCountJump<Arithmetic::operation, Relation::relation>(pc, fr, floatTop);                              \
    ZEV_NEXT();
        ZEV_COUNT_JUMP(IncrementJumpIfLocalEqualConstant, Add, Equal)
        ZEV_COUNT_JUMP(IncrementJumpIfLocalGreaterConstant, Add, Greater)
        ZEV_COUNT_JUMP(IncrementJumpIfLocalGreaterEqualConstant, Add, GreaterEqual)
        ZEV_COUNT_JUMP(IncrementJumpIfLocalLessConstant, Add, Less)
        ZEV_COUNT_JUMP(IncrementJumpIfLocalLessEqualConstant, Add, LessEqual)
        ZEV_COUNT_JUMP(IncrementJumpIfLocalNotEqualConstant, Add, NotEqual)
        ZEV_COUNT_JUMP(DecrementJumpIfLocalEqualConstant, Subtract, Equal)
        ZEV_COUNT_JUMP(DecrementJumpIfLocalGreaterConstant, Subtract, Greater)
        ZEV_COUNT_JUMP(DecrementJumpIfLocalGreaterEqualConstant, Subtract, GreaterEqual)
        ZEV_COUNT_JUMP(DecrementJumpIfLocalLessConstant, Subtract, Less)
        ZEV_COUNT_JUMP(DecrementJumpIfLocalLessEqualConstant, Subtract, LessEqual)
        ZEV_COUNT_JUMP(DecrementJumpIfLocalNotEqualConstant, Subtract, NotEqual)
#undef ZEV_COUNT_JUMP
    L_IncrementJumpIfLocalLessLocal:
        if (!RunIncrementJumpIfLocalLessLocal(pc, fr, floatTop)) [[unlikely]]
            goto L_IncrementLocal;
        ZEV_NEXT();
    L_JumpUnlessFloatRemainderEqual:
        if (!RunRemainderJump<Relation::Equal>(pc, fr, intTop, floatTop)) [[unlikely]]
            goto L_FloatToInt;
        ZEV_NEXT();
    L_JumpUnlessFloatRemainderNotEqual:
        if (!RunRemainderJump<Relation::NotEqual>(pc, fr, intTop, floatTop)) [[unlikely]]
            goto L_FloatToInt;
        ZEV_NEXT();

        // ---- Combined text instructions (CombinedTexts.inl) ----
        ZEV_STEP(LoadLocalText, RunLoadLocalText(pc, fr))
#define ZEV_APPEND(name, joinerWords, pieceIsLocal, keepsText)                                                         \
    L_##name : if (!RunAppend<joinerWords, pieceIsLocal, keepsText>(pc, fr)) goto L_SelectVariable;                    \
    ZEV_NEXT();
        ZEV_APPEND(AppendCharLocal, 2, true, true)
        ZEV_APPEND(AppendLocal, 1, true, true)
        ZEV_APPEND(AppendCharConstant, 2, false, true)
        ZEV_APPEND(AppendConstant, 1, false, true)
        ZEV_APPEND(AppendCharLocalUnread, 2, true, false)
        ZEV_APPEND(AppendLocalUnread, 1, true, false)
        ZEV_APPEND(AppendCharConstantUnread, 2, false, false)
        ZEV_APPEND(AppendConstantUnread, 1, false, false)
#undef ZEV_APPEND

        // ---- Combined field instructions (CombinedFields.inl) ----
    L_LoadLocalObjectFieldFloat:
        RunLoadLocalObjectFieldFloat(pc, fr, intTop, floatTop, currentObject, currentField);
        ZEV_NEXT();
        ZEV_STEP(StoreLocalObjectField, RunStoreLocalObjectField(pc, fr, intTop, floatTop, currentObject, currentField))
    L_StoreFloatLocalObjectField:
        if (!RunStoreFloatLocalObjectField(pc, fr, intTop, floatTop, currentObject, currentField)) [[unlikely]]
            goto L_StoreLocalObjectField;
        ZEV_NEXT();
#define ZEV_CONSTANT_FIELD(name, operation)                                                                            \
    L_##name : RunConstantField<Arithmetic::operation>(pc, fr, intTop, floatTop, currentObject, currentField);         \
    ZEV_NEXT();
        ZEV_CONSTANT_FIELD(AddConstantField, Add)
        ZEV_CONSTANT_FIELD(SubtractConstantField, Subtract)
        ZEV_CONSTANT_FIELD(MultiplyConstantField, Multiply)
        ZEV_CONSTANT_FIELD(DivideConstantField, Divide)
#undef ZEV_CONSTANT_FIELD
    L_StoreNewObjectField:
        if (!RunStoreNewObjectField(pc, fr, intTop, floatTop, construction, currentObject, currentField)) [[unlikely]]
            goto L_StringAdvance;
        ZEV_NEXT();

        // ---- Combined calls and returns (CombinedCalls.inl) ----
    L_ReturnLocal:
        RunReturnLocal(pc, fr);
        goto L_Return;
    L_ReturnFloat:
        RunReturnFloat(pc, fr, floatTop);
        goto L_Return;
    L_AddReturnFloat:
        if (!RunAddReturnFloat(pc, fr, floatTop)) [[unlikely]]
            goto L_FloatAdd;
        goto L_Return;
        ZEV_STEP(PushLocalArgument, RunPushLocalArgument(pc, fr))
        ZEV_STEP(PushFloatArgument, RunPushFloatArgument(pc, fr, floatTop))
        ZEV_STEP(PushConstantArgument, RunPushConstantArgument(pc, fr))
        ZEV_STEP(AdvanceFloat, RunAdvanceFloat(pc, fr, floatTop))
        ZEV_STEP(FrameArgumentAddLocalConstant, RunFrameArgument<Arithmetic::Add>(pc, fr, floatTop))
        ZEV_STEP(FrameArgumentSubtractLocalConstant, RunFrameArgument<Arithmetic::Subtract>(pc, fr, floatTop))
        ZEV_STEP(FrameArgumentMultiplyLocalConstant, RunFrameArgument<Arithmetic::Multiply>(pc, fr, floatTop))
        ZEV_STEP(FrameArgumentDivideLocalConstant, RunFrameArgument<Arithmetic::Divide>(pc, fr, floatTop))
        // The same followed by a call of a function with that argument alone: once the call is
        // resolved (and while no breakpoint holds its place), frame_argument_call runs it;
        // otherwise the frame and the argument are pushed.
#define ZEV_FRAME_ARGUMENT_CALL(name, operation)                                                                       \
    L_##name : frameArgument = FrameArgumentValue<Arithmetic::operation>(pc, fr, floatTop);                            \
    if (pc[8] == Op::Call)                                                                                             \
        goto frame_argument_call;                                                                                      \
    goto frame_argument_frame_push;
        ZEV_FRAME_ARGUMENT_CALL(FrameArgumentAddLocalConstantCall, Add)
        ZEV_FRAME_ARGUMENT_CALL(FrameArgumentSubtractLocalConstantCall, Subtract)
        ZEV_FRAME_ARGUMENT_CALL(FrameArgumentMultiplyLocalConstantCall, Multiply)
        ZEV_FRAME_ARGUMENT_CALL(FrameArgumentDivideLocalConstantCall, Divide)
#undef ZEV_FRAME_ARGUMENT_CALL
    frame_argument_call:
        if (!CallWithFrameArgument(pc, fr, intTop, floatTop, frameArgument, noCalls, construction))
            [[unlikely]]
            goto frame_argument_frame_push;
        ZEV_NEXT();
        // The same followed by locals pushed as arguments and a call of a function with those
        // arguments: once the call is resolved, frame_locals_call runs it.
#define ZEV_FRAME_ARGUMENT_LOCALS_CALL(name, operation)                                                                \
    L_##name : frameArgument = FrameArgumentValue<Arithmetic::operation>(pc, fr, floatTop);                            \
    goto frame_locals_call;
        ZEV_FRAME_ARGUMENT_LOCALS_CALL(FrameArgumentAddLocalConstantLocalsCall, Add)
        ZEV_FRAME_ARGUMENT_LOCALS_CALL(FrameArgumentSubtractLocalConstantLocalsCall, Subtract)
        ZEV_FRAME_ARGUMENT_LOCALS_CALL(FrameArgumentMultiplyLocalConstantLocalsCall, Multiply)
        ZEV_FRAME_ARGUMENT_LOCALS_CALL(FrameArgumentDivideLocalConstantLocalsCall, Divide)
#undef ZEV_FRAME_ARGUMENT_LOCALS_CALL
    frame_locals_call:
        if (!CallWithFrameLocals(pc, fr, intTop, floatTop, frameArgument, noCalls, construction))
            [[unlikely]]
            goto frame_argument_frame_push;
        ZEV_NEXT();
    returned_arguments_call:
        CallWithReturnedArguments(pc, fr, intTop, floatTop, noCalls, construction);
        ZEV_NEXT();
    frame_argument_frame_push:
        PushFrameArgument(pc, frameArgument);
        ZEV_NEXT();
    L_FrameLocalMethodCall:
        switch (RunFrameLocalMethodCall(pc, fr, intTop, floatTop, noCalls, construction))
        {
        case MethodCallStep::Entered:
            ZEV_NEXT();
        case MethodCallStep::Returned:
            ZEV_AFTER_CALL(true);
        case MethodCallStep::Declined:
            break;
        }
        // Its words run as they are: the frame is pushed and the object's local is pushed as
        // PushLocalArgument pushes it (its name word is the word after the run's SelectVariable).
        gStringStack.PushFrame();
        ++pc;
        goto L_PushLocalArgument;

        // ---- Return, and the codes outside the instruction set ----
    L_Return:
    L_Invalid:
        if (gInlineDepth != inlineBase)
        {
            const bool method = ReturnFromInlineCall(pc, fr, intTop, floatTop, construction);
            ZEV_AFTER_CALL(method);
        }
        ZEV_SPILL();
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
#undef ZEV_STEP
#undef ZEV_AFTER_CALL
#undef ZEV_NEXT
#undef ZEV_DISPATCH
#undef ZEV_LABEL_ADDRESS
#undef ZEV_INSTRUCTION_LABELS
#undef ZEV_COMBINED_LABELS
#undef ZEV_FLOAT_ROOM
#undef ZEV_SELECT_AT
#undef ZEV_SLOT_AT
#undef ZEV_TOP_FLOAT
#undef ZEV_POP_FLOAT
#undef ZEV_TOP_INT
#undef ZEV_POP_INT
#undef ZEV_PUSH_FLOAT
#undef ZEV_PUSH_INT
#undef ZEV_RELOAD
#undef ZEV_SPILL
#undef ZEV_SAVE
#undef ZEV_HERE
