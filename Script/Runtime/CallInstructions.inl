// The execution loop's handlers of calls and returns: resolving and running a Call, the opening of the inline frame
// that every call of a script function runs in, what a call leaves for the instruction after it, and the return of
// a script function to its caller.

namespace
{
// Whether entry is a script function with code, which a call runs in an inline frame.
[[gnu::always_inline]] inline bool IsScriptFunction(const CNamespaceEntry* entry)
{
    return entry && entry->m_kind == EntryScriptFunction && entry->m_functionOffset && entry->m_codeBlock;
}

// What a call site remembers of its entry (CCodeBlock::CallSite::scriptFunction): the entry when
// IsScriptFunction, else null.
[[gnu::always_inline]] inline CNamespaceEntry* ScriptFunctionOf(CNamespaceEntry* entry)
{
    return IsScriptFunction(entry) ? entry : nullptr;
}

// The call site in the code word siteWord, for the function named by nameWord: its entry looked
// up again when the namespaces have changed since.
[[gnu::always_inline]] inline const CCodeBlock::CallSite& CurrentCallSite(CodeWord siteWord, CodeWord nameWord)
{
    auto* site = reinterpret_cast<CCodeBlock::CallSite*>(siteWord);
    if (site->sequence != NamespaceCacheSequence())
    {
        site->entry = site->ns->FindEntry(WordToIdentifier(nameWord));
        site->scriptFunction = ScriptFunctionOf(site->entry);
        site->sequence = NamespaceCacheSequence();
    }
    return *site;
}

// The entry of that call site.
[[gnu::always_inline]] inline CNamespaceEntry* CallSiteEntry(CodeWord siteWord, CodeWord nameWord)
{
    return CurrentCallSite(siteWord, nameWord).entry;
}

// The entry of that call site when it is a script function with code (IsScriptFunction), else null.
[[gnu::always_inline]] inline CNamespaceEntry* CallSiteScriptFunction(CodeWord siteWord, CodeWord nameWord)
{
    return CurrentCallSite(siteWord, nameWord).scriptFunction;
}

// Whether the caller's next instruction reads a script function's result as a number, stores it
// into a local or passes it to another call as an argument (see ExecFrame::numberWanted), or, for
// kReturnToo, returns it at once.
template <bool kReturnToo>
[[gnu::always_inline]] inline bool WantsNumber(CodeWord next)
{
    return next == Op::StringToFloat || next == Op::StringToInt || next == Op::StoreLocalText ||
           next == Op::PushArgument || (kReturnToo && next == Op::Return);
}

// The script function entry, called as name, runs here, in the next inline frame (pc at the word
// after the call): the caller's registers stay as they are until it returns (L_Return), and it
// enters and binds its variable frame as a nested execution would, through bind(callee) (one of
// the Enter...Function steps). Afterwards fr is the callee's and pc at its first instruction.
// Every way into a script function takes this one path; where they differ is fixed where each is
// written (kReturnToo: see WantsNumber; kCheckDepth: the Call checks the recursion limit here, the
// combined calls before they start), so that each keeps only its own steps.
template <bool kReturnToo, bool kCheckDepth, typename Bind>
[[gnu::always_inline]] inline void OpenInlineCall(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop, RHXu32& floatTop,
                                                  const CNamespaceEntry* entry, const char* name, bool method,
                                                  ObjectUnderConstruction& construction, Bind bind)
{
    const CodeWord next = *pc;
    fr->pc = pc;
    ExecFrame* const callee = &gInlineFrames[gInlineDepth++];
    callee->caller = fr;
    fr = callee;
    CCodeBlock* const calledBlock = entry->m_codeBlock;
    CodeWord* const calledCode = calledBlock->Code();
    const RHXu32 offset = entry->m_functionOffset;
    fr->block = calledBlock;
    fr->code = calledCode;
    fr->failedPc = calledCode + offset;
    fr->position = offset;
    fr->functionName = name;
    fr->ns = entry->m_namespace;
    fr->numberWanted = WantsNumber<kReturnToo>(next);
    fr->functionCall = true;
    fr->method = method;
    fr->callerFailure = construction.failure;
    construction.failure = 0;
    calledBlock->AddRef();
    ++gExecDepth;
    gStringStack.m_functionOffset = 0;
    if constexpr (kCheckDepth)
    {
        if (gExecDepth > Interpreter::kMaxExecDepth)
            Interpreter::Overflow("nested executions (recursion too deep)");
    }
    const RHXu32 declared = static_cast<RHXu32>(calledCode[offset + 5]);
    fr->slotBase = SlotBase(calledBlock->LocalSlotTable(), calledCode);
    fr->strings = calledBlock->FunctionStrings().data();
    fr->floats = calledBlock->FunctionFloats().data();
    bind(fr);
    CCodeBlock::SetRunning(calledBlock);
    ZEV_RELOAD();
    pc = calledCode + offset + 6 + declared;
}

// CallResolve: the call is resolved in place once, to a call site of the unit that remembers the
// namespace and the entry (looked up again when the namespaces have changed since), and resolved
// is its entry. A breakpoint holding the instruction's place saved the unresolved code for later:
// there the call stays unresolved and is looked up each time. False when no function has the
// name: that is warned about and the call skipped, its result the empty text.
[[gnu::always_inline]] inline bool RunCallResolve(CodeWord*& pc, ExecFrame* fr, CNamespaceEntry*& resolved)
{
    ZEV_SAVE();
    const char* name = WordToIdentifier(*pc);
    const char* nsName = WordToIdentifier(pc[1]);
    CNamespace* callNs = CNamespace::FindOrCreate(nsName, nullptr);
    CNamespaceEntry* entry = callNs->FindEntry(name);
    if (!entry)
    {
        Con::warn("%s: Unable to find function %s%s%s", fr->block->GetFileLine(ZEV_HERE() - 1), nsName ? nsName : "",
                  nsName ? "::" : "", name ? name : "");
        RHXi32 droppedArgc = 0;
        const char** droppedArgv = nullptr;
        gStringStack.TakeArguments(name, droppedArgc, droppedArgv);
        gStringStack.SetText("");
        pc += 3;
        return false;
    }
    if (pc[-1] == Op::CallResolve)
    {
        pc[1] = reinterpret_cast<CodeWord>(
            fr->block->AddCallSite(callNs, entry, ScriptFunctionOf(entry), NamespaceCacheSequence()));
        pc[-1] = Op::Call;
    }
    resolved = entry;
    return true;
}

// The entry a resolved Call of a function runs (from its call site), null for the other calls.
[[gnu::always_inline]] inline CNamespaceEntry* ResolvedEntry(const CodeWord* pc)
{
    if (static_cast<RHXu32>(pc[2]) != CallFunction)
        return nullptr;
    return CallSiteEntry(pc[1], *pc);
}

// The object a method call's first argument names (null when there is none), its text's length
// in firstLength. The object's text ends where the next argument starts (or the arguments end),
// unless it was left as a number: then it is written here.
[[gnu::always_inline]] inline CObjectBase* FindMethodObject(RHXi32 callArgc, const char** callArgv, RHXu32& numbered,
                                                            const RHXf64* numbers, RHXu32& firstLength)
{
    if (callArgc <= 1)
        return nullptr;
    CObjectBase* object = nullptr;
    char* text = const_cast<char*>(callArgv[1]);
    std::size_t length;
    if (numbered & 1)
    {
        const RHXi32 id = static_cast<RHXi32>(numbers[0]);
        numbered &= ~1u;
        // The text of a number that is no less than 0 is all digits: it names the object with
        // that id and nothing else.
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
        length = static_cast<std::size_t>((callArgc > 2 ? callArgv[2] : gStringStack.ArgumentsEnd()) - text - 1);
        // The object the local the text came from named when it was pushed holds while no lookup
        // answer has changed since.
        const ScriptStringStack::FirstArgument& note = gStringStack.TakenFirstArgument();
        if (note.source && note.object && note.lookupGeneration == ObjectRegistry::LookupGeneration() && gStringTable &&
            gStringTable->Serial() == note.tableSerial)
            object = note.object;
        else
        {
            object = LookupObject(text, length);
            if (note.source && object)
                RememberObject(*note.source, object, text, length);
        }
    }
    firstLength = static_cast<RHXu32>(length);
    return object;
}

// A call whose function is missing or undefined (name, kind, at callPosition): warned about
// unless calls are off; its result is the empty text.
[[gnu::always_inline]] inline void SkipUnknownCommand(const ExecFrame* fr, RHXu32 callPosition, const char* name,
                                                      RHXu32 kind, CObjectBase* object, bool noCalls)
{
    if (!noCalls)
    {
        Con::warn("%s: Unknown command %s.", fr->block->GetFileLine(callPosition), name ? name : "");
        if (kind == CallMethod)
        {
            char chain[512];
            NamespaceChain(object->GetNamespace(), chain, sizeof chain);
            Con::warn("  Object %s(%d) %s", object->GetName() ? object->GetName() : "", object->GetId(), chain);
        }
    }
    gStringStack.SetText("");
    gEvalState.m_thisObject = nullptr;
}

// The entry a call of kind runs: resolved for a function; for a method, the method the namespace
// of the object its first argument names gives (the object becomes %this, see
// FindMethodObject); else the function of the running namespace's parent. Null when there is
// none, which has been warned about (the call is skipped).
[[gnu::always_inline]] inline CNamespaceEntry* FindCalledEntry(const ExecFrame* fr, RHXu32 callPosition,
                                                               const char* name, RHXu32 kind, CNamespaceEntry* resolved,
                                                               RHXi32 callArgc, const char** callArgv, RHXu32& numbered,
                                                               const RHXf64* numbers, RHXu32& firstLength, bool noCalls)
{
    CNamespaceEntry* entry = nullptr;
    CObjectBase* object = nullptr;
    if (kind == CallFunction)
        entry = resolved;
    else if (kind == CallMethod)
    {
        object = FindMethodObject(callArgc, callArgv, numbered, numbers, firstLength);
        if (!object)
        {
            Con::warn("%s: Unable to find object: '%s' attempting to call function '%s'",
                      fr->block->GetFileLine(callPosition), callArgc > 1 ? callArgv[1] : "", name ? name : "");
            gStringStack.SetText("");
            return nullptr;
        }
        gEvalState.m_thisObject = object;
        CNamespace* objectNs = object->GetNamespace();
        entry = objectNs ? FindMethod(objectNs, name) : nullptr;
    }
    else if (fr->ns && fr->ns->m_parent)
        entry = fr->ns->m_parent->FindEntry(name);
    if (!entry || entry->m_kind == EntryUndefined)
    {
        SkipUnknownCommand(fr, callPosition, name, kind, object, noCalls);
        return nullptr;
    }
    return entry;
}

// Call (pc at its operands; resolved: the entry of a resolved function call, see ResolvedEntry):
// takes the arguments and runs the function the call finds, a script function in the next inline
// frame (OpenInlineCall), a native one at once (see CallNative). Arguments pushed as numbers stay
// so for a script function, which binds the numbers; everything else gets their texts. True when
// the call has returned here (see CallReturned); false when the next instruction is to run, the
// callee's first or the one after a call that was skipped.
[[gnu::always_inline]] inline bool RunCall(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop, RHXu32& floatTop,
                                           CNamespaceEntry* resolved, ObjectUnderConstruction& construction,
                                           bool& calledMethod, bool noCalls)
{
    ZEV_SAVE();
    const RHXu32 callPosition = ZEV_HERE() - 1;
    if (fr->functionCall)
        gEvalState.SetTopFramePosition(fr->block, callPosition);
    const char* name = WordToIdentifier(*pc);
    const RHXu32 kind = static_cast<RHXu32>(pc[2]);
    RHXi32 callArgc = 0;
    const char** callArgv = nullptr;
    RHXu32 numbered = 0;
    const RHXf64* numbers = nullptr;
    gStringStack.TakeCallArguments(name, callArgc, callArgv, numbered, numbers);
    pc += 3;
    RHXu32 firstLength = kUnknownLength;
    CNamespaceEntry* const entry = FindCalledEntry(fr, callPosition, name, kind, resolved, callArgc, callArgv, numbered,
                                                   numbers, firstLength, noCalls);
    if (!entry)
        return false;
    if (noCalls)
    {
        gStringStack.SetText("");
        gEvalState.m_thisObject = nullptr;
        return false;
    }
    ZEV_SPILL();
    calledMethod = kind == CallMethod;
    if (entry->m_kind == EntryScriptFunction)
    {
        if (!entry->m_functionOffset || !entry->m_codeBlock)
            gStringStack.SetText("");
        else
        {
            OpenInlineCall<false, true>(pc, fr, intTop, floatTop, entry, name, calledMethod, construction,
                                        [&](ExecFrame* callee) __attribute__((always_inline)) {
                                            EnterFunction(callee, callArgc, callArgv, numbered, numbers, firstLength);
                                        });
            return false;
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
    return true;
}

// Where the execution goes on after a call has returned (see CallReturned).
enum class AfterCall
{
    // The instruction at pc.
    Next,
    // The Call at pc, whose last argument is the number the call returned (returned_arguments_call).
    ReturnedArgumentsCall,
    // The StoreLocalText before pc, of the number returned (RunStoreLocalNumber).
    StoreLocalNumber,
    // The Return before pc, which gives the number on (`return f()`): L_Return, without the
    // dispatch of the word.
    Return
};

// The function gave its result as a number (returnedNumber): the next instruction takes it as it
// would have taken the text.
[[gnu::always_inline]] inline AfterCall TakeReturnedNumber(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                           RHXu32& floatTop, RHXf64 returnedNumber)
{
    // pc moves past the instruction only where it is taken, so that pc stays one value here.
    switch (*pc)
    {
    case Op::StringToFloat:
        ++pc;
        ZEV_PUSH_FLOAT(returnedNumber);
        break;
    case Op::StringToInt:
        ++pc;
        ZEV_PUSH_INT(static_cast<RHXu32>(static_cast<RHXi32>(returnedNumber)));
        break;
    case Op::PushArgument:
        // The result is an argument of another call (tak's calls as arguments), maybe its last one.
        if (!gStringStack.PushWholeNumberArgument(returnedNumber))
        {
            GiveReturnedNumberText(returnedNumber);
            break;
        }
        ++pc;
        if (*pc == Op::Call)
            return AfterCall::ReturnedArgumentsCall;
        break;
    case Op::StoreLocalText:
        ++pc;
        return AfterCall::StoreLocalNumber;
    default:
        // The result returned at once (`return f()`) goes on as the number to a caller that wants
        // one too, unless the trace line needs the text; the Return then runs.
        if (*pc == Op::Return && fr->numberWanted && !Con::getTraceFlag())
        {
            ReturnNumber(returnedNumber);
            ++pc;
            return AfterCall::Return;
        }
        GiveReturnedNumberText(returnedNumber);
    }
    return AfterCall::Next;
}

// The seldom steps after a call has returned: the executions unwind after an overflow, or the
// debugger's hook runs, with the number the call returned (if any) put aside while it may run
// script, and given back for the instruction after the call. Out of line, so that no register of
// the execution loop has to outlive a call on the way back from every call.
[[gnu::cold, gnu::noinline]] void AfterCallUnwindOrHook()
{
    const bool numberReturned = gNumberReturned;
    const RHXf64 returnedNumber = gReturnedNumber;
    gNumberReturned = false;
    if (gAborting)
        Interpreter::Overflow(nullptr);
    gHooks.callReturned();
    gNumberReturned = numberReturned;
    gReturnedNumber = returnedNumber;
}

// A call has returned to the code of fr (pc after the call): its result is the current text, or
// the number returnedNumber when the function gave one.
[[gnu::always_inline]] inline AfterCall CallReturned(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                     CObjectBase*& currentObject, bool calledMethod,
                                                     RHXf64& returnedNumber)
{
    CCodeBlock::SetRunning(fr->block);
    // The call may have deleted the selected object. Compiled script selects an object right
    // before its field is used, never across a call; a damaged file could, and then finds none.
    currentObject = nullptr;
    if (calledMethod)
        gEvalState.m_thisObject = nullptr;
    if (gAborting || gHooks.callReturned) [[unlikely]]
        AfterCallUnwindOrHook();
    if (!gNumberReturned)
        return AfterCall::Next;
    gNumberReturned = false;
    returnedNumber = gReturnedNumber;
    return TakeReturnedNumber(pc, fr, intTop, floatTop, returnedNumber);
}

// A script function this execution called returns: it ends as a nested execution would, and its
// caller goes on after the call (see CallReturned). Whether it was called as a method.
[[gnu::always_inline]] inline bool ReturnFromInlineCall(CodeWord*& pc, ExecFrame*& fr, RHXu32& intTop, RHXu32& floatTop,
                                                        ObjectUnderConstruction& construction)
{
    TraceReturn(fr, intTop, floatTop);
    const ExecFrame* const returning = fr;
    fr = EndInlineCall(fr, construction, true);
    pc = fr->pc;
    return returning->method;
}
} // namespace
