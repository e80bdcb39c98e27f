// The execution loop's handlers of the array element instructions: the plain selection by the current text, and the
// combined selections and stores of an element a[v] that the load step forms.

namespace
{
// SelectArrayVariable and SelectArrayVariableCreate: the variable the current text names.
template <bool kCreate>
[[gnu::always_inline]] inline void RunSelectArrayVariable()
{
    gEvalState.m_currentVariable = SelectVariable(gStringTable->Intern(gStringStack.Text()), kCreate);
}

// A StoreVariableInt (Float) and its DiscardInt (DiscardFloat) after the creating selection of
// entry, run with it.
[[gnu::always_inline]] inline void StoreNumberNext(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                   CVariableEntry* entry)
{
    if (*pc == Op::StoreVariableInt)
    {
        ++pc;
        if (entry)
            entry->SetInt(static_cast<RHXi32>(ZEV_TOP_INT()));
        if (*pc == Op::DiscardInt)
        {
            ++pc;
            ZEV_POP_INT();
        }
    }
    else if (*pc == Op::StoreVariableFloat)
    {
        ++pc;
        if (entry)
            entry->SetFloat(static_cast<RHXf32>(ZEV_TOP_FLOAT()));
        if (*pc == Op::DiscardFloat)
        {
            ++pc;
            ZEV_POP_FLOAT();
        }
    }
}

// PushIdentifier a, StringAdvance, SelectVariable v, LoadVariableString, StringRewind,
// SelectArrayVariable (Create): the element a[v] (see SelectElement); a LoadVariableFloat that
// follows the selection, or a StoreVariableInt (Float) and its DiscardInt (DiscardFloat) that
// follow the creating one, run with it.
template <bool kCreate>
[[gnu::always_inline]] inline void RunSelectElement(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    ZEV_SAVE();
    ZEV_SELECT_AT(index, pc + 3, false);
    CVariableEntry* const element = SelectElement(WordToIdentifier(*pc), index, kCreate);
    gEvalState.m_currentVariable = element;
    pc += 7;
    if constexpr (kCreate)
        StoreNumberNext(pc, fr, intTop, floatTop, element);
    else
        LoadFloatNext(pc, fr, floatTop, element);
}

// RemainderLocalConstant's run, then SelectElementCreate's with its StoreVariableInt and
// DiscardInt (`%a[%w] = %v % k`): the remainder is stored into the element without passing
// through the integer stack. The remainder's own conditions (v in the execution's slots, k
// other than zero, the integer stack's room) or else the plain words from the first (false); the
// element is selected as SelectElementCreate selects it.
[[gnu::always_inline]] inline bool RunStoreRemainderElement(CodeWord*& pc, ExecFrame* fr, RHXu32 intTop)
{
    const RHXu32 divisor = static_cast<RHXu32>(*pc);
    CVariableEntry* const counted = fr->slots[ZEV_SLOT_AT(pc + 2)];
    if (!counted || divisor == 0 || intTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
        return false;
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
    return true;
}

// SelectElement's run, LoadVariableFloat, then AddLocalStore's run into the local it reads
// (`%s = %s + %a[%w]`). With s a float local in the execution's slots whose reading is known
// and the float stack's room for the run's two pushes, the element is selected as
// SelectElement selects it and the sum stored without the stack; anything else runs
// SelectElement's own handler and the plain words after it (false).
[[gnu::always_inline]] inline bool RunAddElementStore(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    CVariableEntry* const sum = fr->slots[ZEV_SLOT_AT(pc + 9)];
    if (!sum || sum->m_type != kVariableFloat || !sum->HoldsFloatReading() ||
        floatTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
        return false;
    ZEV_SAVE();
    ZEV_SELECT_AT(index, pc + 3, false);
    CVariableEntry* const element = SelectElement(WordToIdentifier(*pc), index, false);
    const RHXf64 right = element ? static_cast<RHXf64>(element->AsFloat()) : 0.0;
    // Read after the element's: the element may be the sum itself.
    const RHXf64 left = static_cast<RHXf64>(sum->AsFloat());
    gEvalState.m_currentVariable = sum;
    sum->SetFloat(static_cast<RHXf32>(right + left));
    pc += 16;
    return true;
}
} // namespace
