// The execution loop's handlers of the stack instructions: constants, conversions between the three stacks, and the
// string stack's steps.

namespace
{
// ---- Conversions ----

[[gnu::always_inline]] inline void RunStringToInt(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    ZEV_PUSH_INT(TextToInt(gStringStack.Text()));
}

[[gnu::always_inline]] inline void RunStringToFloat(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_PUSH_FLOAT(TextToFloat(gStringStack.Text()));
}

[[gnu::always_inline]] inline void RunFloatToInt(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    ZEV_PUSH_INT(FloatToInt(ZEV_POP_FLOAT()));
}

[[gnu::always_inline]] inline void RunFloatToString(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_SAVE();
    gStringStack.SetFloat(ZEV_POP_FLOAT());
}

[[gnu::always_inline]] inline void RunDiscardFloat(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_POP_FLOAT();
}

[[gnu::always_inline]] inline void RunIntToFloat(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    ZEV_PUSH_FLOAT(static_cast<RHXf64>(ZEV_POP_INT()));
}

[[gnu::always_inline]] inline void RunIntToString(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    ZEV_SAVE();
    gStringStack.SetInt(static_cast<RHXi32>(ZEV_POP_INT()));
}

[[gnu::always_inline]] inline void RunDiscardInt(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    ZEV_POP_INT();
}

// ---- Constants ----

[[gnu::always_inline]] inline void RunPushIntConstant(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    ZEV_PUSH_INT(static_cast<RHXu32>(*pc++));
}

[[gnu::always_inline]] inline void RunPushFloatConstant(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    ZEV_PUSH_FLOAT(fr->floats[*pc++]);
}

[[gnu::always_inline]] inline void RunPushTaggedString(CodeWord*& pc, ExecFrame* fr)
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
}

[[gnu::always_inline]] inline void RunPushStringConstant(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.SetText(fr->strings + *pc++);
}

[[gnu::always_inline]] inline void RunPushIdentifier(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SAVE();
    const char* identifier = WordToIdentifier(*pc++);
    gStringStack.SetText(identifier ? identifier : "");
}

// ---- The string stack ----

[[gnu::always_inline]] inline void RunStringAdvance(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.Advance();
}

[[gnu::always_inline]] inline void RunStringAdvanceChar(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.AdvanceChar(static_cast<char>(*pc++ & 0xFF));
}

[[gnu::always_inline]] inline void RunStringAdvanceUnderscore(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.AdvanceChar('_');
}

// StringAdvanceTerminate, and PushArgument, which does the same.
[[gnu::always_inline]] inline void RunStringAdvanceTerminate(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.AdvanceTerminate();
}

[[gnu::always_inline]] inline void RunStringRewind(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.Rewind();
}

[[gnu::always_inline]] inline void RunStringTerminateRewind(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.TerminateRewind();
}

[[gnu::always_inline]] inline void RunStringCompare(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    ZEV_SAVE();
    ZEV_PUSH_INT(gStringStack.Compare() ? 1 : 0);
}

[[gnu::always_inline]] inline void RunPushArgumentFrame(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    gStringStack.PushFrame();
}
} // namespace
