// The execution loop's handlers of the combined call and return instructions that the load step forms (see
// Op::Combined): arguments pushed as numbers, the calls that bind their arguments without an argument frame, and
// the returns of a local or a number.

namespace
{
// ---- Returns ----
// A caller that reads the result as a number gets a whole number as it is (see numberWanted),
// unless the trace line needs the text. The Return runs after each.

[[gnu::always_inline]] inline void RunReturnLocal(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    ZEV_SELECT_AT(entry, pc, false);
    RHXf64 number;
    if (fr->numberWanted && entry && HoldsShortWholeNumber(*entry, number) && !Con::getTraceFlag())
        ReturnNumber(number);
    else
        SetVariableText(entry);
}

// The number value returned (ReturnFloat and AddReturnFloat).
[[gnu::always_inline]] inline void ReturnFloatValue(const ExecFrame* fr, RHXf64 value)
{
    if (fr->numberWanted && IsShortWholeNumber(value) && !Con::getTraceFlag())
        ReturnNumber(value);
    else
        gStringStack.SetFloat(value);
}

[[gnu::always_inline]] inline void RunReturnFloat(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SAVE();
    const RHXf64 value = ZEV_POP_FLOAT();
    ReturnFloatValue(fr, value);
}

// FloatAdd, FloatToString, Return: the sum returned as ReturnFloat returns it. Fewer than two
// values on the float stack run the plain words (false).
[[gnu::always_inline]] inline bool RunAddReturnFloat(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    if (floatTop < 2) [[unlikely]]
        return false;
    ZEV_SAVE();
    const RHXf64 value = gFloatStack[floatTop - 1] + gFloatStack[floatTop];
    floatTop -= 2;
    ReturnFloatValue(fr, value);
    return true;
}

// ---- Arguments ----

// A whole number goes to the call as it is (see ScriptStringStack::PushNumberArgument).
[[gnu::always_inline]] inline void RunPushLocalArgument(CodeWord*& pc, ExecFrame* fr)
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
            if (entry->m_textLength < ScriptStringStack::kShortCopy &&
                entry->m_bufferSize >= ScriptStringStack::kShortCopy)
                gStringStack.SetShortText(entry->m_stringValue, entry->m_textLength);
            else
                gStringStack.SetText(entry->m_stringValue, entry->m_textLength);
        }
        else if (entry && entry->m_type == kVariableString)
            gStringStack.SetText(entry->m_stringValue, entry->m_textLength);
        else
            gStringStack.SetText(entry ? entry->AsText() : "");
        gStringStack.AdvanceTerminate();
    }
    pc += 3;
}

// A number pushed as an argument as PushFloatArgument pushes it: a short whole number stays a
// number, anything else gets its text.
[[gnu::always_inline]] inline void PushFloatValueArgument(RHXf64 value)
{
    if (!gStringStack.PushNumberArgument(value))
    {
        gStringStack.SetFloat(value);
        gStringStack.AdvanceTerminate();
    }
}

[[gnu::always_inline]] inline void RunPushFloatArgument(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SAVE();
    const RHXf64 value = ZEV_POP_FLOAT();
    PushFloatValueArgument(value);
    ++pc;
}

// A constant argument whose text is a short whole number in the form its own text takes ("18",
// "-3", not "018" or "-0"; see CVariableDictionary::ReadElementIndex) goes to the call as that
// number, as PushFloatArgument pushes one: a script function binds the number, which keeps its
// parameters numbers from the first call on, and anything else gets the very same text. Any
// other text, or an argument that cannot be held as a number, is pushed as the plain words push it.
[[gnu::always_inline]] inline void RunPushConstantArgument(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SAVE();
    const char* const text = fr->strings + *pc;
    RHXi32 value;
    if (!CVariableDictionary::ReadElementIndex(text, value) || !IsShortWholeNumber(static_cast<RHXf64>(value)) ||
        !gStringStack.PushWholeNumberArgument(static_cast<RHXf64>(value)))
    {
        gStringStack.SetText(text);
        gStringStack.AdvanceTerminate();
    }
    pc += 2;
}

[[gnu::always_inline]] inline void RunAdvanceFloat(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SAVE();
    gStringStack.SetFloat(ZEV_POP_FLOAT());
    gStringStack.Advance();
    ++pc;
}

// PushArgumentFrame, PushFloatConstant k, SelectVariable v, LoadVariableFloat, the operation,
// FloatToString, PushArgument: a call's first argument v op k, pushed as PushFloatArgument
// pushes it (a short whole number stays a number) without passing through the float stack,
// whose room is still checked as the plain words would check it.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline void RunFrameArgument(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    ZEV_SAVE();
    gStringStack.PushFrame();
    const RHXf64 right = fr->floats[pc[1]];
    ZEV_FLOAT_ROOM(1);
    ZEV_SELECT_AT(entry, pc + 3, false);
    ZEV_FLOAT_ROOM(2);
    const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;
    PushFloatValueArgument(Apply<kOperation>(left, right));
    pc += 8;
}

// ---- Calls bound without an argument frame ----

// The argument v op k of a FrameArgument...Call or ...LocalsCall instruction, worked out for the
// call that follows it (the frame is not pushed yet). The float stack's room those need is
// missing where the plain words would find it missing: after the argument frame is pushed (the
// direct calls skip the frame, which the plain steps push first).
template <Arithmetic kOperation>
[[gnu::always_inline]] inline RHXf64 FrameArgumentValue(CodeWord* pc, ExecFrame* fr, RHXu32 floatTop)
{
    ZEV_SAVE();
    if (floatTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
    {
        gStringStack.PushFrame();
        Interpreter::Overflow("float stack");
    }
    ZEV_SELECT_AT(entry, pc + 3, false);
    const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;
    // Read after the local, whose lookup and reading may call out: no number waits in memory
    // across a call.
    const RHXf64 right = fr->floats[pc[1]];
    return Apply<kOperation>(left, right);
}

// The FrameArgument instruction's frame is pushed (by the ...Call forms, which skip it when they
// call), and its argument is pushed as PushFloatArgument pushes it.
[[gnu::always_inline]] inline void PushFrameArgument(CodeWord*& pc, RHXf64 frameArgument)
{
    gStringStack.PushFrame();
    PushFloatValueArgument(frameArgument);
    pc += 8;
}

// Whether a combined call may run its function itself: calls are on, the trace is off (its lines
// need the arguments' texts) and the recursion limit is not reached.
[[gnu::always_inline]] inline bool CallsRunDirectly(bool noCalls)
{
    return !noCalls && !Con::getTraceFlag() && gExecDepth < Interpreter::kMaxExecDepth;
}

// The steps of the Call's function path that come before the function's frame is opened, for a
// combined call (pc at the Call's operands): the call's position is recorded and the stack tops
// spilled; gives the called name, pc after the operands.
[[gnu::always_inline]] inline const char* StartDirectCall(CodeWord*& pc, ExecFrame* fr, RHXu32 intTop, RHXu32 floatTop)
{
    ZEV_SAVE();
    if (fr->functionCall)
        gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
    const char* name = WordToIdentifier(*pc);
    pc += 3;
    ZEV_SPILL();
    return name;
}

// The resolved call of a FrameArgument...Call instruction (its argument in frameArgument): a
// script function runs here as the Call's function path runs it, binding the number without
// the argument frame, which is skipped (the string stack is left as pushing the frame and the
// argument and the call's taking would leave it, the current text empty). Whatever that path
// does not cover (an argument that is no short whole number, an entry that is no script
// function's, calls switched off, the trace on, the recursion limit reached, a string stack at
// a limit) pushes the frame and the argument and runs the Call as it is (false).
[[gnu::always_inline]] inline bool CallWithFrameArgument(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop,
                                                         RHXu32& floatTop, RHXf64 frameArgument, bool noCalls,
                                                         ObjectUnderConstruction& construction)
{
    if (!IsShortWholeNumber(frameArgument) || !CallsRunDirectly(noCalls)) [[unlikely]]
        return false;
    CNamespaceEntry* const entry = CallSiteScriptFunction(pc[10], pc[9]);
    if (!entry) [[unlikely]]
        return false;
    if (!gStringStack.PassNumberFrame(2)) [[unlikely]]
        return false;
    pc += 9;
    const char* const name = StartDirectCall(pc, fr, intTop, floatTop);
    OpenInlineCall<false, false>(pc, fr, intTop, floatTop, entry, name, false, construction,
                                 [&](ExecFrame* callee) __attribute__((always_inline)) {
                                     EnterNumberFunction(callee, frameArgument);
                                 });
    return true;
}

// The locals pushed as further arguments after a combined call's first (PushLocalArgument words
// from at on, up to four arguments in all), bound as the numbers or texts they hold (see
// MethodArguments for numbers, texts, count and numbered); at is left after them, last is the
// last local. kRoom adds what their pushes would need of the string stack's room. False for a
// local that is not in the execution's slots, or holds a number that is no short whole number
// (a fraction, -0) or is a global or bound variable.
template <bool kRoom>
[[gnu::always_inline]] inline bool TakeLocalArguments(const ExecFrame* fr, CodeWord*& at, RHXf64* numbers,
                                                      const char** texts, RHXu32& count, RHXu32& numbered,
                                                      CVariableEntry*& last, RHXu64& room)
{
    while (*at == Op::PushLocalArgument && count < 4)
    {
        CVariableEntry* const local = fr->slots[ZEV_SLOT_AT(at + 1)];
        if (!local) [[unlikely]]
            return false;
        if (HoldsShortWholeNumber(*local, numbers[count]))
        {
            numbered |= 1u << count;
            if constexpr (kRoom)
                room += 2 * ScriptStringStack::kShortCopy;
        }
        else if (local->m_type == kVariableString && !local->IsBound() && !IsGlobalName(local->m_name))
        {
            // A local's text is bound as a copy, as the text pushed would be; it stays where it
            // is while the callee's frame is entered.
            texts[count] = local->m_stringValue;
            if constexpr (kRoom)
                room += 2 * ScriptStringStack::kShortCopy + local->m_textLength;
        }
        else
            return false;
        last = local;
        ++count;
        at += 4;
    }
    return true;
}

// The call of a FrameArgument...LocalsCall instruction (its frame not pushed yet, its first
// argument in frameArgument), as CallWithFrameArgument runs it, the locals that follow
// (PushLocalArgument words) bound as the numbers or texts they hold. Besides what
// CallWithFrameArgument falls back on, a local TakeLocalArguments does not take, a word after the
// run that is no longer what the load step saw (a breakpoint holds its place) or a call not
// resolved yet push the frame and the first argument and run the words after the run as they
// are (false).
[[gnu::always_inline]] inline bool CallWithFrameLocals(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop, RHXu32& floatTop,
                                                       RHXf64 frameArgument, bool noCalls,
                                                       ObjectUnderConstruction& construction)
{
    if (!IsShortWholeNumber(frameArgument) || !CallsRunDirectly(noCalls)) [[unlikely]]
        return false;
    RHXf64 numbers[4];
    const char* texts[4];
    numbers[0] = frameArgument;
    RHXu32 count = 1;
    RHXu32 numbered = 1;
    CVariableEntry* last = nullptr;
    CodeWord* at = pc + 8;
    RHXu64 room = 0;
    if (!TakeLocalArguments<false>(fr, at, numbers, texts, count, numbered, last, room))
        return false;
    if (*at != Op::Call || !last) [[unlikely]]
        return false;
    CNamespaceEntry* const entry = CallSiteScriptFunction(at[2], at[1]);
    if (!entry) [[unlikely]]
        return false;
    if (!gStringStack.PassNumberFrame(count + 1)) [[unlikely]]
        return false;
    // The plain pushes leave the last local the current variable.
    gEvalState.m_currentVariable = last;
    pc = at + 1;
    const char* const name = StartDirectCall(pc, fr, intTop, floatTop);
    OpenInlineCall<false, false>(pc, fr, intTop, floatTop, entry, name, false, construction,
                                 [&](ExecFrame* callee) __attribute__((always_inline)) {
                                     EnterNumbersFunction(callee, count, numbers, numbered, texts);
                                 });
    return true;
}

// A resolved Call whose last argument is a number a call just returned (pc at the Call word):
// a script function called with one to four arguments (one: a number) runs here
// as the Call's function path runs it, binding the arguments without a vector (see
// ScriptStringStack::TakeFewArguments); a result it returns at once (`return f(...)`) comes
// back as a number when this function's caller wants one (see numberWanted). Whatever that
// does not cover (other arguments, a method, an entry that is no script function's, calls
// switched off, the trace on, the recursion limit reached, a string stack at a limit) runs the
// Call as it is (false).
[[gnu::always_inline]] inline bool CallWithReturnedArguments(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop,
                                                             RHXu32& floatTop, bool noCalls,
                                                             ObjectUnderConstruction& construction)
{
    if (static_cast<RHXu32>(pc[3]) != CallFunction || !CallsRunDirectly(noCalls)) [[unlikely]]
        return false;
    CNamespaceEntry* const entry = CallSiteScriptFunction(pc[2], pc[1]);
    if (!entry) [[unlikely]]
        return false;
    RHXu32 count;
    RHXu32 numbered;
    const RHXf64* numbers;
    const char* texts[4];
    if (!gStringStack.TakeFewArguments(count, numbered, numbers, texts)) [[unlikely]]
        return false;
    ++pc;
    const char* const name = StartDirectCall(pc, fr, intTop, floatTop);
    OpenInlineCall<true, false>(pc, fr, intTop, floatTop, entry, name, false, construction,
                                [&](ExecFrame* callee) __attribute__((always_inline)) {
                                    if (count == 1)
                                        EnterNumberFunction(callee, numbers[0]);
                                    else
                                        EnterNumbersFunction(callee, count, numbers, numbered, texts);
                                });
    return true;
}

// ---- Method calls of a local's object ----

// The object that the local self of a FrameLocalMethodCall names, its text (the local's) or id in
// call: a local that holds an id as a number (no less than 0) names the object with that id, any
// other the object it remembers (RememberedObject). Null when there is none, or for a negative id.
[[gnu::always_inline]] inline CObjectBase* MethodCallObject(CVariableEntry& self, MethodArguments& call)
{
    if (HoldsShortWholeNumber(self, call.numbers[0]))
    {
        if (call.numbers[0] < 0.0) [[unlikely]]
            return nullptr;
        call.objectText = nullptr;
        call.objectTextSerial = 0;
        call.objectLength = 0;
        call.objectId = static_cast<RHXi32>(call.numbers[0]);
        return LookupObjectById(call.objectId);
    }
    CObjectBase* const object = RememberedObject(self);
    call.objectText = self.m_stringValue;
    call.objectTextSerial = self.m_textSerial;
    call.objectLength = self.m_textLength;
    return object;
}

// A FrameLocalMethodCall's arguments (pc at its operands) pushed as its PushArgumentFrame and
// PushLocalArgument words push them.
[[gnu::always_inline]] inline void PushMethodArguments(CodeWord* pc, ExecFrame* fr, CVariableEntry* self,
                                                       CObjectBase* object, const MethodArguments& call)
{
    gStringStack.PushFrame();
    if (!call.objectText)
        gStringStack.PushWholeNumberArgument(call.numbers[0]);
    else
    {
        gStringStack.NoteFirstArgument(
            {self, object, ObjectRegistry::LookupGeneration(), gStringTable->Serial(), gStringStack.Text(), 0});
        if (call.objectLength < ScriptStringStack::kShortCopy && self->m_bufferSize >= ScriptStringStack::kShortCopy)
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
}

// A native method of a FrameLocalMethodCall (pc at its operands, at at its Call word) gets its
// arguments as the pushes and the Call's method path give them: pushed here as PushLocalArgument
// pushes them, then taken and passed on. Afterwards the call has returned (see CallReturned).
[[gnu::always_inline]] inline void CallNativeMethodDirectly(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                            RHXu32& floatTop, CNamespaceEntry* entry,
                                                            CVariableEntry* self, CObjectBase* object,
                                                            const MethodArguments& call, CVariableEntry* last,
                                                            CodeWord* at)
{
    PushMethodArguments(pc, fr, self, object, call);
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
    if (numbered)
        ScriptStringStack::WriteNumberArguments(callArgv, numbered, numbers);
    pc += CallNativeMethod(entry, object, callArgc, callArgv, *pc, fr->block, callPosition, fr->functionName);
    ZEV_RELOAD();
}

// How a FrameLocalMethodCall went (see RunFrameLocalMethodCall).
enum class MethodCallStep
{
    // Its words run as they are, from the frame's push.
    Declined,
    // A native method was called and has returned (see CallReturned).
    Returned,
    // A script method runs: its first instruction is next.
    Entered
};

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
[[gnu::always_inline]] inline MethodCallStep RunFrameLocalMethodCall(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop,
                                                                     RHXu32& floatTop, bool noCalls,
                                                                     ObjectUnderConstruction& construction)
{
    ZEV_SAVE();
    if (!CallsRunDirectly(noCalls)) [[unlikely]]
        return MethodCallStep::Declined;
    CVariableEntry* const self = fr->slots[ZEV_SLOT_AT(pc + 1)];
    if (!self) [[unlikely]]
        return MethodCallStep::Declined;
    MethodArguments call;
    CObjectBase* const object = MethodCallObject(*self, call);
    if (!object) [[unlikely]]
        return MethodCallStep::Declined;
    // What the pushes would need of the string stack's room above the frame's at most (see
    // SetText, SetShortText, PushWholeNumberArgument and AdvanceTerminate): each argument takes
    // its text and terminator, or a number's room.
    RHXu64 room = 2 * ScriptStringStack::kShortCopy + call.objectLength;
    call.count = 1;
    call.numbered = 0;
    CVariableEntry* last = self;
    CodeWord* at = pc + 4;
    if (!TakeLocalArguments<true>(fr, at, call.numbers, call.texts, call.count, call.numbered, last, room))
        return MethodCallStep::Declined;
    if (*at != Op::Call || static_cast<RHXu32>(at[3]) != CallMethod) [[unlikely]]
        return MethodCallStep::Declined;
    CNamespace* const objectNs = object->GetNamespace();
    CNamespaceEntry* const entry = objectNs ? FindMethod(objectNs, WordToIdentifier(at[1])) : nullptr;
    if (!entry || entry->m_kind == EntryUndefined) [[unlikely]]
        return MethodCallStep::Declined;
    if (entry->m_kind != EntryScriptFunction)
    {
        CallNativeMethodDirectly(pc, fr, intTop, floatTop, entry, self, object, call, last, at);
        return MethodCallStep::Returned;
    }
    if (!entry->m_functionOffset || !entry->m_codeBlock) [[unlikely]]
        return MethodCallStep::Declined;
    if (!gStringStack.PassNumberFrame(call.count + 1, room)) [[unlikely]]
        return MethodCallStep::Declined;
    // The plain pushes leave the last local the current variable.
    gEvalState.m_currentVariable = last;
    pc = at + 1;
    const char* const name = StartDirectCall(pc, fr, intTop, floatTop);
    gEvalState.m_thisObject = object;
    OpenInlineCall<false, false>(pc, fr, intTop, floatTop, entry, name, true, construction,
                                 [&](ExecFrame* callee) __attribute__((always_inline)) {
                                     EnterMethodFunction(callee, call);
                                 });
    return MethodCallStep::Entered;
}
} // namespace
