// The execution loop's debugger and trace steps: the Breakpoint instruction, and the trace line of a script function
// that returns.

namespace
{
// A Breakpoint holds the place of an instruction (saved with its line): the debugger stops there
// in a function call, and the saved instruction is the one to run next; gives its code.
[[gnu::always_inline]] inline CodeWord RunBreakpoint(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    const CCodeBlock::BreakLine where = fr->block->FindBreakLine(ZEV_HERE() - 1);
    if (fr->functionCall)
        gEvalState.SetTopFramePosition(fr->block, ZEV_HERE() - 1);
    if (fr->functionCall && where.line != 0 && gHooks.breakpoint)
    {
        ZEV_SPILL();
        gHooks.breakpoint(fr->block, where.line);
        ZEV_RELOAD();
    }
    return where.code == Op::Breakpoint ? static_cast<CodeWord>(Op::Invalid) : where.code;
}

// The trace line of the script function of fr that returns to the script function that called
// it, while the trace is on.
[[gnu::always_inline]] inline void TraceReturn(const ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    if (Con::getTraceFlag())
    {
        ZEV_SPILL();
        TraceLeaving(fr->ns, fr->functionName);
        ZEV_RELOAD();
    }
}
} // namespace
