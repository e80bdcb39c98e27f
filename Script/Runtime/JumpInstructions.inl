// The execution loop's handlers of the plain jump instructions (the combined jumps and loop tests are in
// CombinedJumps.inl).

namespace
{
// The jump target at the operand word at.
[[gnu::always_inline]] inline CodeWord* JumpTarget(const ExecFrame* fr, const CodeWord* at)
{
    return fr->code + static_cast<RHXu32>(*at);
}

[[gnu::always_inline]] inline void RunJumpIfFloatZero(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    pc = ZEV_POP_FLOAT() == 0.0 ? JumpTarget(fr, pc) : pc + 1;
}

[[gnu::always_inline]] inline void RunJumpIfIntZero(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    pc = ZEV_POP_INT() == 0 ? JumpTarget(fr, pc) : pc + 1;
}

[[gnu::always_inline]] inline void RunJumpIfFloatNonZero(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    pc = ZEV_POP_FLOAT() != 0.0 ? JumpTarget(fr, pc) : pc + 1;
}

[[gnu::always_inline]] inline void RunJumpIfIntNonZero(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    pc = ZEV_POP_INT() != 0 ? JumpTarget(fr, pc) : pc + 1;
}

// JumpIfIntZeroKeep and JumpIfIntNonZeroKeep: the integer on top stays when the jump is taken
// (the value of a short-circuit && or ||), and goes when it is not.
template <bool kJumpWhenZero>
[[gnu::always_inline]] inline void RunJumpKeep(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    if ((ZEV_TOP_INT() == 0) == kJumpWhenZero)
        pc = JumpTarget(fr, pc);
    else
    {
        --intTop;
        ++pc;
    }
}

[[gnu::always_inline]] inline void RunJump(CodeWord*& pc, const ExecFrame* fr)
{
    pc = JumpTarget(fr, pc);
}
} // namespace
