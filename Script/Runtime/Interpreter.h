// The byte-code interpreter's machine state: the string stack with its argument frames, the
// integer and float stacks, and the buffers native callbacks write their results into.
#pragma once

#include <cstddef>
#include <cstring>

#include "Common/StringUtil.h"
#include "Common/Types.h"

class CCodeBlock;
class CObjectBase;
struct CVariableEntry;

// The string stack: texts of running code in one buffer that never moves, so the argument texts
// handed to a native callback stay valid while the callback runs nested script code.
class ScriptStringStack
{
  public:
    // Room of the text buffer. Fixed so that pointers into it never dangle; pages are only
    // touched as scripts reach them. Writing past it is an overflow.
    static constexpr RHXu32 kBufferSize = 8u << 20;
    // Saved starts and argument frames: one per nested text or argument being built.
    static constexpr RHXu32 kMaxSavedStarts = 1024;
    static constexpr RHXu32 kMaxFrames = 1024;
    // Argument-vector rows: one per nesting of evaluated text inside a native call.
    static constexpr RHXu32 kMaxRows = 1024;
    // A call takes at most this many arguments besides its name.
    static constexpr RHXu32 kMaxArguments = 20;
    // An argument frame reserves this much room for the return value of the call it builds.
    static constexpr RHXu32 kReturnRoom = 512;

    ScriptStringStack();
    ~ScriptStringStack();
    ScriptStringStack(const ScriptStringStack&) = delete;
    ScriptStringStack& operator=(const ScriptStringStack&) = delete;

    // The current text and its length.
    char* Text() { return m_buffer + m_start; }
    RHXu32 Length() const { return m_length; }
    RHXu32 Start() const { return m_start; }

    // Every operation below checks its limit; on overflow it reports and unwinds the running
    // execution (see Interpreter::Overflow).
    void SetText(const char* text);
    void SetText(const char* text, RHXu32 length);
    // SetText of a text shorter than kShortCopy characters whose first kShortCopy bytes can be
    // read (it lies in a buffer at least that large): copied with one fixed-size move.
    static constexpr RHXu32 kShortCopy = 16;
    void SetShortText(const char* text, RHXu32 length);
    void SetInt(RHXi32 value);
    void SetFloat(RHXf64 value);
    void Advance();
    void AdvanceChar(char c);
    void AdvanceTerminate();
    void Rewind();
    void TerminateRewind();
    bool Compare();
    void PushFrame();
    // Pushes a whole number (IsShortWholeNumber) as the next argument of the latest frame without
    // writing its text yet: a script function binds the number as it is, and anything else gets
    // the text when the arguments are taken. False (nothing pushed) when the value does not
    // qualify or the argument cannot be held so; the caller then pushes the text.
    bool PushNumberArgument(RHXf64 value)
    {
        return IsShortWholeNumber(value) && PushWholeNumberArgument(value);
    }
    // The same for a value known to be such a whole number.
    bool PushWholeNumberArgument(RHXf64 value);
    // Pushes an argument frame, count texts that lie outside the string stack (constants of the
    // running code) as its arguments, and takes it as TakeArguments(name) would, without writing
    // the texts: the string stack is left as those steps would leave it (the current text empty,
    // argc noted, no argument text pending) and the vector lists the texts themselves, name first.
    // Null (nothing done) where one of those steps would reach a limit.
    const char** TakeConstantArguments(const char* name, const char* const* texts, RHXu32 count)
    {
        RHXu64 end = static_cast<RHXu64>(m_start) + kReturnRoom + 2 * count + 2;
        for (RHXu32 i = 0; i < count; ++i)
            end += texts[i][0] ? std::strlen(texts[i]) : 0;
        if (m_frameCount >= kMaxFrames || m_savedCount + count + 1 > kMaxSavedStarts || count > kMaxArguments ||
            m_rowDepth >= kMaxRows || end > kBufferSize)
            return nullptr;
        m_numberedArguments[m_frameCount] = 0;
        m_firstArguments[m_frameCount].source = nullptr;
        const char** row = m_rows[m_rowDepth];
        row[0] = name;
        for (RHXu32 i = 0; i < count; ++i)
            row[i + 1] = texts[i];
        m_lastArgumentsEnd = m_start;
        m_length = 0;
        m_buffer[m_start] = 0;
        m_lastArgc = count + 1;
        return row;
    }
    // Advance followed at once by TerminateRewind: the current text ends at its length and its
    // length is counted again. False (nothing done) where Advance would reach its limit.
    bool AdvanceTerminateRewind()
    {
        if (m_savedCount >= kMaxSavedStarts)
            return false;
        m_buffer[m_start + m_length] = 0;
        m_length = static_cast<RHXu32>(std::strlen(m_buffer + m_start));
        return true;
    }
    // Takes the latest argument frame, of one argument pushed as a number or of two to four
    // arguments, for a call of a script function that binds them without a vector: count, numbered
    // and numbers as TakeCallArguments gives them (bit i of numbered for argument i + 1), and
    // texts[i] the text of each other argument, valid until the next push. The string stack is left
    // as TakeCallArguments leaves it. False (nothing done) for any other frame, and where
    // TakeCallArguments would reach a limit.
    bool TakeFewArguments(RHXu32& count, RHXu32& numbered, const RHXf64*& numbers, const char** texts)
    {
        if (m_frameCount == 0 || m_rowDepth >= kMaxRows)
            return false;
        const RHXu32 first = m_frames[m_frameCount - 1];
        const RHXu32 taken = m_savedCount - first - 1;
        const RHXu32 bits = m_numberedArguments[m_frameCount - 1];
        if (taken - 1 > 3 || (taken == 1 && !bits))
            return false;
        for (RHXu32 i = 0; i < taken; ++i)
            texts[i] = m_buffer + m_saved[first + 1 + i];
        --m_frameCount;
        count = taken;
        numbered = bits;
        numbers = m_savedNumbers + first + 1;
        m_lastArgumentsEnd = m_start;
        m_savedCount = first;
        m_start = m_saved[first];
        m_length = 0;
        m_buffer[m_start] = 0;
        m_lastArgc = taken + 1;
        return true;
    }
    // For an argument frame not pushed at all, for a call of a script function that binds its
    // argc - 1 arguments without it: leaves the string stack as PushFrame, pushing the arguments
    // (as numbers, or as texts that take room bytes of the string stack at most) and
    // TakeCallArguments would leave it (the current text empty, no argument text pending, argc
    // noted). False (nothing done) where those steps would reach a limit.
    bool PassNumberFrame(RHXu32 argc, RHXu64 room = 0)
    {
        // PushFrame's limits, then those of the pushes after it (argc is at most 5).
        const RHXu64 start = static_cast<RHXu64>(m_start) + kReturnRoom;
        if (m_frameCount >= kMaxFrames || m_savedCount + 1 >= kMaxSavedStarts + 2 - argc || m_rowDepth >= kMaxRows ||
            start + (room > (argc - 1) * 2 * kShortCopy ? room : (argc - 1) * 2 * kShortCopy) + 2 > kBufferSize)
            return false;
        m_numberedArguments[m_frameCount] = 0;
        m_firstArguments[m_frameCount].source = nullptr;
        m_lastArgumentsEnd = m_start;
        m_length = 0;
        m_buffer[m_start] = 0;
        m_lastArgc = argc;
        return true;
    }
    // Takes the latest argument frame as a vector: argv[0] is name, then the argument texts.
    void TakeArguments(const char* name, RHXi32& argc, const char**& argv);
    // The same for a call, leaving the arguments pushed as numbers unwritten: bit i - 1 of
    // numbered is set when argv[i] is such an argument (its room holds no text yet), and
    // numbers[i - 1] is its value. The numbers stay valid until the next push.
    void TakeCallArguments(const char* name, RHXi32& argc, const char**& argv, RHXu32& numbered,
                           const RHXf64*& numbers);
    // Where the texts of the arguments taken last end (one past the last one's terminator).
    const char* ArgumentsEnd() const { return m_buffer + m_lastArgumentsEnd; }
    // Writes the texts of the arguments TakeCallArguments left as numbers.
    static void WriteNumberArguments(const char** argv, RHXu32 numbered, const RHXf64* numbers);
    // What the first argument of an argument frame was taken from when it is a local's text (see
    // the interpreter's PushLocalArgument): the local (null: anything else), and the object the
    // text named then, with the lookup stamps of that answer (null object: not known).
    struct FirstArgument
    {
        CVariableEntry* source;
        CObjectBase* object;
        RHXu64 lookupGeneration;
        RHXu64 tableSerial;
        // Where the pushed text was written, and the serial of the local's text when the pushed
        // text is a copy of all of it (0: it is not).
        const char* text = nullptr;
        RHXu64 textSerial = 0;
    };
    // Notes where the text about to be pushed comes from, when it is the latest frame's first
    // argument.
    void NoteFirstArgument(const FirstArgument& note)
    {
        if (m_frameCount && m_savedCount == m_frames[m_frameCount - 1] + 1)
            m_firstArguments[m_frameCount - 1] = note;
    }
    // The note of the frame taken last by TakeCallArguments; valid until the next frame is pushed.
    const FirstArgument& TakenFirstArgument() const { return m_firstArguments[m_frameCount]; }
    // For a native callback given argv: when argv is the vector taken last and its argument 1 is
    // a copy of a local's whole text made as it was pushed, the serial of that text (see
    // CVariableEntry::m_textSerial), so that a callback that saw the serial before knows the
    // text without reading it; 0 otherwise.
    RHXu64 FirstArgumentTextSerial(const char* const* argv) const
    {
        if (m_frameCount >= kMaxFrames || argv != m_rows[m_rowDepth])
            return 0;
        const FirstArgument& note = m_firstArguments[m_frameCount];
        return note.source && note.text == argv[1] ? note.textSerial : 0;
    }
    // Makes the current text empty.
    void Clear()
    {
        m_length = 0;
        m_buffer[m_start] = 0;
    }
    // Whether a text of length characters can be set, advanced past and joined with a number's
    // text here without reaching a limit (so those steps cannot overflow).
    bool HasRoomToJoin(RHXu32 length) const
    {
        return m_savedCount + 1 < kMaxSavedStarts &&
               static_cast<RHXu64>(m_start) + length + 2 * kNumberTextRoom < kBufferSize;
    }
    // Recounts the current text's length (a callback wrote into the buffer at the start).
    void Recount();
    // Room for a native result or argument: start + size must fit.
    char* Reserve(RHXu32 offset, RHXu32 size);

    // State that an execution restores when it ends or unwinds.
    struct Mark
    {
        RHXu32 start;
        RHXu32 savedStarts;
        RHXu32 frames;
        RHXu32 rowDepth;
        RHXu32 functionOffset;
    };
    Mark GetMark() const { return {m_start, m_savedCount, m_frameCount, m_rowDepth, m_functionOffset}; }
    void Restore(const Mark& mark);

    // Set-frame adjustment of an execution entered from a native call: the pending argument
    // texts are kept below the new start and a new row is used.
    bool EnterNativeFrame(RHXu32& savedStart);
    void LeaveNativeFrame(RHXu32 savedStart);

    RHXu32 m_functionOffset = 0;
    RHXu32 m_lastArgc = 0;

  private:
    void Ensure(RHXu64 end);

    char* m_buffer;
    RHXu32 m_start = 0;
    RHXu32 m_length = 0;
    RHXu32 m_saved[kMaxSavedStarts];
    RHXu32 m_savedCount = 0;
    RHXu32 m_frames[kMaxFrames];
    RHXu32 m_frameCount = 0;
    // Per argument frame, the arguments pushed as numbers (bit i: argument i), and the numbers by
    // the index of their saved start.
    RHXu32 m_numberedArguments[kMaxFrames];
    FirstArgument m_firstArguments[kMaxFrames];
    RHXf64 m_savedNumbers[kMaxSavedStarts];
    const char* m_rows[kMaxRows][kMaxArguments + 1];
    RHXu32 m_rowDepth = 0;
    // End of the argument texts of the latest vector taken.
    RHXu32 m_lastArgumentsEnd = 0;
};

extern ScriptStringStack gStringStack;

namespace Interpreter
{
// The integer and float stacks hold this many entries each (entry 0 is never used).
constexpr RHXu32 kValueStackSize = 1024;
// Executions nested deeper than this (script recursion, or native code running script that
// calls native code again) are stopped like an overflow.
constexpr RHXu32 kMaxExecDepth = 512;
// The index text of a field, terminator included.
constexpr RHXu32 kFieldIndexSize = 256;
// The trace line's size.
constexpr RHXu32 kTraceLineSize = 1024;

// Reports an overflow of a fixed limit with the running file and line, and unwinds every running
// execution to an empty result. Does not return.
[[noreturn]] void Overflow(const char* what);
// The depth of nested executions (0: none is running); only the interpreter changes it.
extern RHXu32 gExecDepth;
// Whether an execution is running (depth of nested executions). Inline: every object declaration
// asks for it a few times.
inline RHXu32 ExecDepth()
{
    return gExecDepth;
}
// The debugger's hooks (telnet debugger): told of breakpoints and of returning calls. Null hooks
// are not called.
struct DebuggerHooks
{
    void (*breakpoint)(CCodeBlock* block, RHXu32 line);
    void (*callReturned)();
};
void SetDebuggerHooks(const DebuggerHooks& hooks);
#ifdef ZEV_INSTRUCTION_BUDGET
// Only in the interpreter compiled for fuzzing: once count more instructions have run (each
// instruction counting one more for every 128 characters of the current text), executions stop as
// on an overflow (an error with file and line, every running execution unwound), and any later one
// stops at its first instruction, until the budget is set again.
void SetInstructionBudget(RHXu64 count);
#endif
// The latest trace line ("Entering ns::fn(args)" / "Leaving ns::fn - return text"), built while the
// trace flag is set; it goes to the console's plain print, which the client discards.
const char* LastTraceLine();
// Empties the stacks (tests, console restart). Never while an execution runs.
void ResetStacks();
// Entries in use on the integer and float stacks.
RHXu32 IntStackDepth();
RHXu32 FloatStackDepth();
} // namespace Interpreter

// ---- The string stack's steps that every call takes, inline ----

inline void ScriptStringStack::Ensure(RHXu64 end)
{
    if (end > kBufferSize)
        Interpreter::Overflow("string stack");
}

[[gnu::always_inline]] inline void ScriptStringStack::SetShortText(const char* text, RHXu32 length)
{
    Ensure(static_cast<RHXu64>(m_start) + kShortCopy + 2);
    std::memcpy(m_buffer + m_start, text, kShortCopy);
    m_buffer[m_start + length] = 0;
    m_length = length;
}

inline void ScriptStringStack::AdvanceTerminate()
{
    if (m_savedCount >= kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    Ensure(static_cast<RHXu64>(m_start) + m_length + 2);
    m_saved[m_savedCount++] = m_start;
    m_start += m_length + 1;
    m_length = 0;
    m_buffer[m_start] = 0;
}

inline void ScriptStringStack::PushFrame()
{
    if (m_frameCount >= kMaxFrames)
        Interpreter::Overflow("argument frames");
    if (m_savedCount >= kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    Ensure(static_cast<RHXu64>(m_start) + kReturnRoom + 2);
    m_numberedArguments[m_frameCount] = 0;
    m_firstArguments[m_frameCount].source = nullptr;
    m_frames[m_frameCount++] = m_savedCount;
    m_saved[m_savedCount++] = m_start;
    m_start += kReturnRoom;
    m_length = 0;
    m_buffer[m_start] = 0;
}

// The room an argument pushed as a number keeps for its text: a sign, six digits and the
// terminator, and the fixed-size copy FormatDecimal makes.
constexpr RHXu32 kNumberArgumentRoom = 16;

inline bool ScriptStringStack::PushWholeNumberArgument(RHXf64 value)
{
    if (m_frameCount == 0)
        return false;
    const RHXu32 index = m_savedCount - m_frames[m_frameCount - 1] - 1;
    if (index >= kMaxArguments)
        return false;
    if (m_savedCount >= kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    Ensure(static_cast<RHXu64>(m_start) + kNumberArgumentRoom + 2);
    m_numberedArguments[m_frameCount - 1] |= 1u << index;
    m_savedNumbers[m_savedCount] = value;
    m_saved[m_savedCount++] = m_start;
    m_start += kNumberArgumentRoom;
    m_length = 0;
    m_buffer[m_start] = 0;
    return true;
}

inline void ScriptStringStack::TakeCallArguments(const char* name, RHXi32& argc, const char**& argv,
                                                 RHXu32& numbered, const RHXf64*& numbers)
{
    if (m_frameCount == 0)
        Interpreter::Overflow("argument frames (underflow)");
    const RHXu32 first = m_frames[--m_frameCount];
    const RHXu32 count = m_savedCount - first - 1;
    if (count > kMaxArguments)
        Interpreter::Overflow("arguments of a call");
    if (m_rowDepth >= kMaxRows)
        Interpreter::Overflow("argument vectors");
    const char** row = m_rows[m_rowDepth];
    row[0] = name;
    for (RHXu32 i = 0; i < count; ++i)
        row[i + 1] = m_buffer + m_saved[first + 1 + i];
    numbered = m_numberedArguments[m_frameCount];
    numbers = m_savedNumbers + first + 1;
    // The pending texts end where the text being built would have started.
    m_lastArgumentsEnd = m_start;
    m_savedCount = first;
    m_start = m_saved[first];
    // The current text is now empty: a function that returns without a value gives "", not
    // what an earlier expression left in the frame's room.
    m_length = 0;
    m_buffer[m_start] = 0;
    m_lastArgc = count + 1;
    argc = static_cast<RHXi32>(count + 1);
    argv = row;
}

inline void ScriptStringStack::WriteNumberArguments(const char** argv, RHXu32 numbered, const RHXf64* numbers)
{
    for (; numbered; numbered &= numbered - 1)
    {
        const RHXu32 i = static_cast<RHXu32>(__builtin_ctz(numbered));
        FormatDecimal(const_cast<char*>(argv[i + 1]), static_cast<RHXi32>(numbers[i]));
    }
}

inline void ScriptStringStack::TakeArguments(const char* name, RHXi32& argc, const char**& argv)
{
    RHXu32 numbered = 0;
    const RHXf64* numbers = nullptr;
    TakeCallArguments(name, argc, argv, numbered, numbers);
    if (numbered)
        WriteNumberArguments(argv, numbered, numbers);
}

namespace Con
{
// Writable room for a callback's text result, valid until the next script operation: up to 512
// bytes at the string stack's start, larger sizes in a separate buffer.
char* returnBuffer(RHXu32 size);
// Writable room of size bytes above the start and the room given out since the latest execution
// entry; valid until the next execution entry.
char* argBuffer(RHXu32 size);
// 32 bytes of argBuffer holding the value as "%g" / "%d".
char* floatToArg(RHXf32 value);
char* intToArg(RHXi32 value);
} // namespace Con
