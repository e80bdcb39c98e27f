// The macros through which the execution loop and its instruction handlers work the running code's registers.
// The loop keeps its registers in locals (pc, fr, intTop, floatTop); each handler takes the ones it uses by those same
// names, so that these macros read the same in both, and once a handler is inlined GCC keeps them in registers again.

// The position of the next code word, and the save point an overflow report takes its line from:
// instructions that call what may stop the execution record where they are first (keeping the
// position out of the unwinding path lets it stay in a register everywhere else).
#define ZEV_HERE() static_cast<RHXu32>(pc - fr->code)
#define ZEV_SAVE() (fr->failedPc = pc)
// The tops of the number stacks are kept in registers while instructions run; they are written
// back (spilled) before anything that may run other script or use the stacks, and read again after it.
#define ZEV_SPILL() (gIntTop = intTop, gFloatTop = floatTop)
#define ZEV_RELOAD() (intTop = gIntTop, floatTop = gFloatTop)
#define ZEV_PUSH_INT(value)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        const RHXu32 pushed = (value);                                                                                 \
        if (intTop + 1 >= Interpreter::kValueStackSize)                                                                \
            ZEV_SAVE(), Interpreter::Overflow("integer stack");                                                        \
        gIntStack[++intTop] = pushed;                                                                                  \
    } while (0)
#define ZEV_PUSH_FLOAT(value)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        const RHXf64 pushed = (value);                                                                                 \
        if (floatTop + 1 >= Interpreter::kValueStackSize)                                                              \
            ZEV_SAVE(), Interpreter::Overflow("float stack");                                                          \
        gFloatStack[++floatTop] = pushed;                                                                              \
    } while (0)
#define ZEV_POP_INT() (intTop == 0 ? (ZEV_SAVE(), UnderflowInt()) : gIntStack[intTop--])
#define ZEV_TOP_INT() (*(intTop == 0 ? (ZEV_SAVE(), &UnderflowInt()) : &gIntStack[intTop]))
#define ZEV_POP_FLOAT() (floatTop == 0 ? (ZEV_SAVE(), UnderflowFloat()) : gFloatStack[floatTop--])
#define ZEV_TOP_FLOAT() (*(floatTop == 0 ? (ZEV_SAVE(), &UnderflowFloat()) : &gFloatStack[floatTop]))
// The slot of the name word at namePc in the running code (see SlotBase).
#define ZEV_SLOT_AT(namePc) (*fr->SlotsOf(namePc))
// The variable at the name word namePc points at, selected as SelectVariable selects it: a local
// found once is found again in the execution's slot; a miss is not kept, so a variable that comes
// into being later is found then.
#define ZEV_SELECT_AT(entry, namePc, create)                                                                           \
    CVariableEntry* entry = fr->slots[ZEV_SLOT_AT(namePc)];                                                            \
    if (!entry)                                                                                                        \
    {                                                                                                                  \
        entry = SelectVariable(WordToIdentifier(*(namePc)), create);                                                   \
        if (const RHXu32 slot = ZEV_SLOT_AT(namePc))                                                                   \
            fr->slots[slot] = entry;                                                                                   \
    }                                                                                                                  \
    gEvalState.m_currentVariable = entry
// Room for a combined instruction's pushes: the push that makes the stack hold more floats than
// it did fails where its own instruction would.
#define ZEV_FLOAT_ROOM(more)                                                                                           \
    if (floatTop + (more) >= Interpreter::kValueStackSize)                                                             \
    ZEV_SAVE(), Interpreter::Overflow("float stack")
