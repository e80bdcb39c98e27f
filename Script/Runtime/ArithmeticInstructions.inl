// The execution loop's handlers of the arithmetic and comparison instructions on the number stacks, and the relations
// and operations the combined instructions share with them.

namespace
{
// The comparisons of the compare instructions and of the combined jumps.
enum class Relation
{
    Equal,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    NotEqual
};

template <Relation kRelation>
[[gnu::always_inline]] inline bool Holds(RHXf64 left, RHXf64 right)
{
    if constexpr (kRelation == Relation::Equal)
        return left == right;
    else if constexpr (kRelation == Relation::Greater)
        return left > right;
    else if constexpr (kRelation == Relation::GreaterEqual)
        return left >= right;
    else if constexpr (kRelation == Relation::Less)
        return left < right;
    else if constexpr (kRelation == Relation::LessEqual)
        return left <= right;
    else
        return left != right;
}

// The operation of a combined arithmetic instruction on its left operand (the variable's or the
// field's value) and its right one, in the operand order of the plain instructions it stands for.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline RHXf64 Apply(RHXf64 left, RHXf64 right)
{
    if constexpr (kOperation == Arithmetic::Add)
        return right + left;
    else if constexpr (kOperation == Arithmetic::Subtract)
        return left - right;
    else if constexpr (kOperation == Arithmetic::Multiply)
        return left * right;
    else
        return left / right;
}

// A comparison of the two floats on top; a JumpIfIntNonZero or JumpIfIntZero right after it jumps
// on the result at once instead of pushing it.
template <Relation kRelation>
[[gnu::always_inline]] inline void RunCompare(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    const RHXf64 left = ZEV_POP_FLOAT();
    const RHXf64 right = ZEV_POP_FLOAT();
    const bool holds = Holds<kRelation>(left, right);
    if (*pc == Op::JumpIfIntNonZero)
        pc = holds ? fr->code + static_cast<RHXu32>(pc[1]) : pc + 2;
    else if (*pc == Op::JumpIfIntZero)
        pc = holds ? pc + 2 : fr->code + static_cast<RHXu32>(pc[1]);
    else
        ZEV_PUSH_INT(holds ? 1 : 0);
}

// ---- Integers ----

[[gnu::always_inline]] inline void RunBitXor(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    ZEV_TOP_INT() ^= left;
}

[[gnu::always_inline]] inline void RunRemainder(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    RHXu32& right = ZEV_TOP_INT();
    if (right == 0)
    {
        Con::warn("%s: Remainder by zero; the result is 0.", fr->block->GetFileLine(ZEV_HERE() - 1));
        right = 0;
    }
    else
        right = left % right;
}

[[gnu::always_inline]] inline void RunBitAnd(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    ZEV_TOP_INT() &= left;
}

[[gnu::always_inline]] inline void RunBitOr(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    ZEV_TOP_INT() |= left;
}

[[gnu::always_inline]] inline void RunLogicalNot(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    RHXu32& top = ZEV_TOP_INT();
    top = top == 0 ? 1 : 0;
}

[[gnu::always_inline]] inline void RunFloatLogicalNot(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop)
{
    ZEV_PUSH_INT(ZEV_POP_FLOAT() == 0.0 ? 1 : 0);
}

[[gnu::always_inline]] inline void RunBitNot(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    RHXu32& top = ZEV_TOP_INT();
    top = ~top;
}

[[gnu::always_inline]] inline void RunShiftRight(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    RHXu32& right = ZEV_TOP_INT();
    right = left >> (right & 31);
}

[[gnu::always_inline]] inline void RunShiftLeft(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    RHXu32& right = ZEV_TOP_INT();
    right = left << (right & 31);
}

[[gnu::always_inline]] inline void RunLogicalAnd(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    RHXu32& right = ZEV_TOP_INT();
    right = (left && right) ? 1 : 0;
}

[[gnu::always_inline]] inline void RunLogicalOr(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    const RHXu32 left = ZEV_POP_INT();
    RHXu32& right = ZEV_TOP_INT();
    right = (left || right) ? 1 : 0;
}

// ---- Floats ----

// FloatAdd, FloatSubtract, FloatMultiply and FloatDivide: the value on top (left) with the one
// below it (right), the result in its place.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline void RunFloatOperation(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    const RHXf64 left = ZEV_POP_FLOAT();
    RHXf64& right = ZEV_TOP_FLOAT();
    right = Apply<kOperation>(left, right);
}

[[gnu::always_inline]] inline void RunFloatNegate(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    RHXf64& top = ZEV_TOP_FLOAT();
    top = -top;
}
} // namespace
