// The execution loop's handlers of the combined instructions on local variables that the load step forms (see
// Op::Combined): arithmetic with a local and a constant or the value below, stores into a local, counts, and the
// sums and remainders of locals.
//
// Each does what its run of instructions does, in the same order, with one dispatch. The run lies
// on one line, so a save point at its start gives the line of any instruction in it.

namespace
{
// PushFloatConstant k, SelectVariable v, LoadVariableFloat, and the operation.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline void RunLocalConstant(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    const RHXf64 right = fr->floats[*pc];
    ZEV_FLOAT_ROOM(1);
    ZEV_SELECT_AT(entry, pc + 2, false);
    ZEV_FLOAT_ROOM(2);
    const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;
    gFloatStack[++floatTop] = Apply<kOperation>(left, right);
    pc += 5;
}

// SelectVariable v, LoadVariableFloat, and the operation with the value below.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline void RunLocalTop(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SELECT_AT(entry, pc, false);
    ZEV_FLOAT_ROOM(1);
    const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;
    RHXf64& right = ZEV_TOP_FLOAT();
    right = Apply<kOperation>(left, right);
    pc += 3;
}

// SelectVariable v, LoadVariableFloat, the operation with the value below, and the result
// stored into the variable selected next (SelectVariableCreate w, StoreVariableFloat,
// DiscardFloat; kIntoItself false), or into v itself (v selected by SelectVariableCreate,
// StoreVariableFloat, DiscardFloat; kIntoItself true).
template <Arithmetic kOperation, bool kIntoItself>
[[gnu::always_inline]] inline void RunLocalStore(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SELECT_AT(entry, pc, kIntoItself);
    ZEV_FLOAT_ROOM(1);
    const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;
    const RHXf64 right = ZEV_TOP_FLOAT();
    const RHXf64 result = Apply<kOperation>(left, right);
    CVariableEntry* target = entry;
    if constexpr (!kIntoItself)
    {
        ZEV_SELECT_AT(selected, pc + 4, true);
        target = selected;
    }
    --floatTop;
    if (target)
        target->SetFloat(static_cast<RHXf32>(result));
    pc += kIntoItself ? 5 : 7;
}

[[gnu::always_inline]] inline void RunStoreLocalFloat(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SELECT_AT(entry, pc, true);
    const RHXf64 value = ZEV_POP_FLOAT();
    if (entry)
        entry->SetFloat(static_cast<RHXf32>(value));
    pc += 3;
}

[[gnu::always_inline]] inline void RunStoreLocalInt(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    ZEV_SELECT_AT(entry, pc, true);
    const RHXu32 value = ZEV_POP_INT();
    if (entry)
        entry->SetInt(static_cast<RHXi32>(value));
    pc += 3;
}

[[gnu::always_inline]] inline void RunStoreLocalText(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SELECT_AT(entry, pc, true);
    (void)entry;
    StoreVariableText(gStringStack.Text());
    pc += 3;
}

// The same run taking the number a script function returned instead of text (see the call
// instructions): a local stores the number, which reads and prints as its text would; a
// global takes the text.
[[gnu::always_inline]] inline void RunStoreLocalNumber(CodeWord*& pc, ExecFrame* fr, RHXf64 returnedNumber)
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
}

// PushFloatConstant k, SelectVariableCreate v, LoadVariableFloat, the operation,
// StoreVariableFloat, DiscardFloat (pc at the run's first operand): the stack is as it was.
// Gives the variable counted (null when there is none); pc stays where it is.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline CVariableEntry* CountLocal(CodeWord* pc, ExecFrame* fr, RHXu32 floatTop)
{
    const RHXf64 right = fr->floats[*pc];
    ZEV_FLOAT_ROOM(1);
    ZEV_SELECT_AT(entry, pc + 2, true);
    ZEV_FLOAT_ROOM(2);
    if (entry)
    {
        const RHXf64 left = static_cast<RHXf64>(entry->AsFloat());
        entry->SetFloat(static_cast<RHXf32>(Apply<kOperation>(left, right)));
    }
    return entry;
}

// IncrementLocal and DecrementLocal: CountLocal's run.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline void RunCountLocal(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    CountLocal<kOperation>(pc, fr, floatTop);
    pc += 7;
}

// ---- Arithmetic on local numbers ----
// These take their locals from the execution's slots only, and only when their numbers are
// known as AsFloat would read them (and a store finds a float variable, which SetFloat only
// changes in its value): otherwise (a local not found yet or without a slot, a text not yet
// read as a number, a stack without the room or the values the run needs) the run's compiled
// instructions run one by one from its first (false), which find, convert and report all as
// usual. The operands are taken in the order of the instructions' own operations.

// a * b + c for the locals of SelectVariable c, LoadVariableFloat, SelectVariable b,
// LoadVariableFloat, SelectVariable a, LoadVariableFloat, FloatMultiply, FloatAdd.
[[gnu::always_inline]] inline bool RunMultiplyAddLocals(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    CVariableEntry* const c = fr->slots[ZEV_SLOT_AT(pc)];
    CVariableEntry* const b = fr->slots[ZEV_SLOT_AT(pc + 3)];
    CVariableEntry* const a = fr->slots[ZEV_SLOT_AT(pc + 6)];
    if (!a || !b || !c || !a->HoldsFloatReading() || !b->HoldsFloatReading() || !c->HoldsFloatReading() ||
        floatTop + 3 >= Interpreter::kValueStackSize) [[unlikely]]
        return false;
    gEvalState.m_currentVariable = a;
    const RHXf64 product = static_cast<RHXf64>(a->m_floatValue) * static_cast<RHXf64>(b->m_floatValue);
    gFloatStack[++floatTop] = static_cast<RHXf64>(c->m_floatValue) + product;
    pc += 10;
    return true;
}

// u = w + v * k for PushFloatConstant k, SelectVariable v, LoadVariableFloat, FloatMultiply,
// SelectVariable w, LoadVariableFloat, FloatAdd, SelectVariableCreate u, StoreVariableFloat,
// DiscardFloat (an accumulating sum): the stack is as it was.
[[gnu::always_inline]] inline bool RunMultiplyAddConstantStore(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    CVariableEntry* const v = fr->slots[ZEV_SLOT_AT(pc + 2)];
    CVariableEntry* const w = fr->slots[ZEV_SLOT_AT(pc + 6)];
    CVariableEntry* const u = fr->slots[ZEV_SLOT_AT(pc + 10)];
    if (!v || !w || !u || !v->HoldsFloatReading() || !w->HoldsFloatReading() || u->m_type != kVariableFloat ||
        floatTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
        return false;
    const RHXf64 product = static_cast<RHXf64>(v->m_floatValue) * fr->floats[*pc];
    u->SetFloatOfFloatVariable(static_cast<RHXf32>(product + static_cast<RHXf64>(w->m_floatValue)));
    gEvalState.m_currentVariable = u;
    pc += 13;
    return true;
}

// PushIntConstant k, SelectVariable v, LoadVariableInt, Remainder: v's integer reading, taken
// as unsigned, modulo k. A local in the execution's slots, a divisor other than zero and the
// integer stack's room take the short way; anything else runs the plain words from the first
// (false).
[[gnu::always_inline]] inline bool RunRemainderLocalConstant(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 divisor = static_cast<RHXu32>(*pc);
    CVariableEntry* const entry = fr->slots[ZEV_SLOT_AT(pc + 2)];
    if (!entry || divisor == 0 || intTop + 2 >= Interpreter::kValueStackSize) [[unlikely]]
        return false;
    gEvalState.m_currentVariable = entry;
    gIntStack[++intTop] = static_cast<RHXu32>(entry->AsInt()) % divisor;
    pc += 5;
    return true;
}
} // namespace
