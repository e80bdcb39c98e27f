// The execution loop's handlers of the combined jumps that the load step forms (see Op::Combined): a local tested
// against a constant or another local, a loop's count and test in one step, and the test of a remainder.

namespace
{
// PushFloatConstant k, SelectVariable v, LoadVariableFloat, the comparison, and the jump
// when it holds (JumpIfIntNonZero; kJumpWhen true) or when it does not (JumpIfIntZero).
template <Relation kRelation, bool kJumpWhen>
[[gnu::always_inline]] inline void RunJumpLocalConstant(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    const RHXf64 right = fr->floats[*pc];
    ZEV_FLOAT_ROOM(1);
    ZEV_SELECT_AT(entry, pc + 2, false);
    ZEV_FLOAT_ROOM(2);
    const RHXf64 left = entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0;
    pc = Holds<kRelation>(left, right) == kJumpWhen ? fr->code + static_cast<RHXu32>(pc[6]) : pc + 7;
}

// A loop's count and test: the count's run (see CountLocal), then the test's from the word after
// it (see RunJumpLocalConstant). When the test reads the variable just counted (the usual loop),
// the value it reads is the one just stored, which an unbound variable holds as the 32-bit float.
// A float local found before, counted and tested (the loop's own test) with the stack's room,
// takes the short way: its count and test read and store the 32-bit float alone.
template <Arithmetic kOperation, Relation kRelation>
[[gnu::always_inline]] inline void RunCountJump(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    if (CVariableEntry* const counted = fr->slots[ZEV_SLOT_AT(pc + 2)];
        counted && counted->m_type == kVariableFloat && pc[10] == pc[2] && floatTop + 2 < Interpreter::kValueStackSize)
        [[likely]]
    {
        const RHXf64 right = fr->floats[*pc];
        const RHXf64 left = static_cast<RHXf64>(counted->m_floatValue);
        const RHXf32 stored = static_cast<RHXf32>(Apply<kOperation>(left, right));
        counted->SetFloatOfFloatVariable(stored);
        gEvalState.m_currentVariable = counted;
        pc = Holds<kRelation>(static_cast<RHXf64>(stored), fr->floats[pc[8]]) ? fr->code + static_cast<RHXu32>(pc[14])
                                                                              : pc + 15;
        return;
    }
    CVariableEntry* const entry = CountLocal<kOperation>(pc, fr, floatTop);
    if (entry && !entry->IsBound() && pc[10] == pc[2])
    {
        pc = Holds<kRelation>(static_cast<RHXf64>(entry->m_floatValue), fr->floats[pc[8]])
                 ? fr->code + static_cast<RHXu32>(pc[14])
                 : pc + 15;
        return;
    }
    pc += 7;
    ++pc;
    RunJumpLocalConstant<kRelation, true>(pc, fr, floatTop);
}

// SelectVariable r, LoadVariableFloat, SelectVariable l, LoadVariableFloat, the comparison
// of l with r, and the jump when it holds (JumpIfIntNonZero; kJumpWhen true) or when it does not
// (JumpIfIntZero): the stacks are as they were, the current variable is l.
template <Relation kRelation, bool kJumpWhen>
[[gnu::always_inline]] inline void RunJumpLocalLocal(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
{
    ZEV_SELECT_AT(rightEntry, pc, false);
    ZEV_FLOAT_ROOM(1);
    const RHXf64 right = rightEntry ? static_cast<RHXf64>(rightEntry->AsFloat()) : 0.0;
    ZEV_SELECT_AT(leftEntry, pc + 3, false);
    ZEV_FLOAT_ROOM(2);
    const RHXf64 left = leftEntry ? static_cast<RHXf64>(leftEntry->AsFloat()) : 0.0;
    pc = Holds<kRelation>(left, right) == kJumpWhen ? fr->code + static_cast<RHXu32>(pc[7]) : pc + 8;
}

// A loop's count (PushFloatConstant k, SelectVariableCreate v, ..., DiscardFloat) and its
// test of v against a local l (SelectVariable l, LoadVariableFloat, SelectVariable v,
// LoadVariableFloat, CompareLess, JumpIfIntNonZero t). A float counter and a limit whose
// number reading is known, both in the execution's slots, with the float stack's room, take
// the short way; anything else runs the count's own instruction and then the plain words (false).
[[gnu::always_inline]] inline bool RunIncrementJumpIfLocalLessLocal(CodeWord*& pc, ExecFrame* fr, RHXu32 floatTop)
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
        return true;
    }
    return false;
}

// FloatToInt, Remainder, IntToFloat, the comparison and JumpIfIntZero t: the float on top made
// an integer, its remainder by the integer on top (a remainder by zero, which warns, runs the
// instructions: false), compared with the float below it.
template <Relation kRelation>
[[gnu::always_inline]] inline bool RunRemainderJump(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    if (floatTop < 2 || intTop < 1 || intTop + 1 >= Interpreter::kValueStackSize || gIntStack[intTop] == 0) [[unlikely]]
        return false;
    const RHXu32 remainder = FloatToInt(gFloatStack[floatTop]) % gIntStack[intTop];
    --intTop;
    const RHXf64 left = static_cast<RHXf64>(remainder);
    const RHXf64 right = gFloatStack[floatTop - 1];
    floatTop -= 2;
    pc = Holds<kRelation>(left, right) ? pc + 5 : fr->code + static_cast<RHXu32>(pc[4]);
    return true;
}
} // namespace
