// The dispatch of the execution loop: the label of every instruction, in the order of their codes, and the jump to
// the next instruction's label. Each list names the labels of CCodeBlock::Exec (X(Name) stands for L_Name there), so
// that the loop builds its table from them; a code the lists leave out ends the execution like Return (L_Invalid).

// The instructions of the instruction set (Op::Code), from code 0 to Op::kCodeCount (Invalid).
#define ZEV_INSTRUCTION_LABELS(X)                                                                                      \
    X(DeclareFunction)                                                                                                 \
    X(CreateObject)                                                                                                    \
    X(NoOperation2)                                                                                                    \
    X(NoOperation3)                                                                                                    \
    X(AddObject)                                                                                                       \
    X(EndObject)                                                                                                       \
    X(JumpIfFloatZero)                                                                                                 \
    X(JumpIfIntZero)                                                                                                   \
    X(JumpIfFloatNonZero)                                                                                              \
    X(JumpIfIntNonZero)                                                                                                \
    X(JumpIfIntZeroKeep)                                                                                               \
    X(JumpIfIntNonZeroKeep)                                                                                            \
    X(Jump)                                                                                                            \
    X(Return)                                                                                                          \
    X(CompareEqual)                                                                                                    \
    X(CompareGreater)                                                                                                  \
    X(CompareGreaterEqual)                                                                                             \
    X(CompareLess)                                                                                                     \
    X(CompareLessEqual)                                                                                                \
    X(CompareNotEqual)                                                                                                 \
    X(BitXor)                                                                                                          \
    X(Remainder)                                                                                                       \
    X(BitAnd)                                                                                                          \
    X(BitOr)                                                                                                           \
    X(LogicalNot)                                                                                                      \
    X(FloatLogicalNot)                                                                                                 \
    X(BitNot)                                                                                                          \
    X(ShiftRight)                                                                                                      \
    X(ShiftLeft)                                                                                                       \
    X(LogicalAnd)                                                                                                      \
    X(LogicalOr)                                                                                                       \
    X(FloatAdd)                                                                                                        \
    X(FloatSubtract)                                                                                                   \
    X(FloatMultiply)                                                                                                   \
    X(FloatDivide)                                                                                                     \
    X(FloatNegate)                                                                                                     \
    X(SelectVariable)                                                                                                  \
    X(SelectVariableCreate)                                                                                            \
    X(SelectArrayVariable)                                                                                             \
    X(SelectArrayVariableCreate)                                                                                       \
    X(LoadVariableInt)                                                                                                 \
    X(LoadVariableFloat)                                                                                               \
    X(LoadVariableString)                                                                                              \
    X(StoreVariableInt)                                                                                                \
    X(StoreVariableFloat)                                                                                              \
    X(StoreVariableString)                                                                                             \
    X(SelectObject)                                                                                                    \
    X(SelectNewObject)                                                                                                 \
    X(SelectField)                                                                                                     \
    X(SelectFieldIndex)                                                                                                \
    X(LoadFieldInt)                                                                                                    \
    X(LoadFieldFloat)                                                                                                  \
    X(LoadFieldString)                                                                                                 \
    X(StoreFieldInt)                                                                                                   \
    X(StoreFieldFloat)                                                                                                 \
    X(StoreFieldString)                                                                                                \
    X(StringToInt)                                                                                                     \
    X(StringToFloat)                                                                                                   \
    X(DiscardString)                                                                                                   \
    X(FloatToInt)                                                                                                      \
    X(FloatToString)                                                                                                   \
    X(DiscardFloat)                                                                                                    \
    X(IntToFloat)                                                                                                      \
    X(IntToString)                                                                                                     \
    X(DiscardInt)                                                                                                      \
    X(PushIntConstant)                                                                                                 \
    X(PushFloatConstant)                                                                                               \
    X(PushTaggedString)                                                                                                \
    X(PushStringConstant)                                                                                              \
    X(PushIdentifier)                                                                                                  \
    X(CallResolve)                                                                                                     \
    X(Call)                                                                                                            \
    X(NoOperation72)                                                                                                   \
    X(StringAdvance)                                                                                                   \
    X(StringAdvanceChar)                                                                                               \
    X(StringAdvanceUnderscore)                                                                                         \
    X(StringAdvanceTerminate)                                                                                          \
    X(StringRewind)                                                                                                    \
    X(StringTerminateRewind)                                                                                           \
    X(StringCompare)                                                                                                   \
    X(PushArgument)                                                                                                    \
    X(PushArgumentFrame)                                                                                               \
    X(Breakpoint)                                                                                                      \
    X(Invalid)

// The combined instructions (Op::Combined), from Op::kFirstCombined on.
#define ZEV_COMBINED_LABELS(X)                                                                                         \
    X(AddLocalConstant)                                                                                                \
    X(SubtractLocalConstant)                                                                                           \
    X(MultiplyLocalConstant)                                                                                           \
    X(DivideLocalConstant)                                                                                             \
    X(AddLocal)                                                                                                        \
    X(SubtractLocal)                                                                                                   \
    X(MultiplyLocal)                                                                                                   \
    X(DivideLocal)                                                                                                     \
    X(AddLocalStore)                                                                                                   \
    X(SubtractLocalStore)                                                                                              \
    X(MultiplyLocalStore)                                                                                              \
    X(DivideLocalStore)                                                                                                \
    X(AddIntoLocal)                                                                                                    \
    X(SubtractIntoLocal)                                                                                               \
    X(MultiplyIntoLocal)                                                                                               \
    X(DivideIntoLocal)                                                                                                 \
    X(StoreLocalFloat)                                                                                                 \
    X(StoreLocalInt)                                                                                                   \
    X(StoreLocalText)                                                                                                  \
    X(IncrementLocal)                                                                                                  \
    X(DecrementLocal)                                                                                                  \
    X(IncrementJumpIfLocalEqualConstant)                                                                               \
    X(IncrementJumpIfLocalGreaterConstant)                                                                             \
    X(IncrementJumpIfLocalGreaterEqualConstant)                                                                        \
    X(IncrementJumpIfLocalLessConstant)                                                                                \
    X(IncrementJumpIfLocalLessEqualConstant)                                                                           \
    X(IncrementJumpIfLocalNotEqualConstant)                                                                            \
    X(DecrementJumpIfLocalEqualConstant)                                                                               \
    X(DecrementJumpIfLocalGreaterConstant)                                                                             \
    X(DecrementJumpIfLocalGreaterEqualConstant)                                                                        \
    X(DecrementJumpIfLocalLessConstant)                                                                                \
    X(DecrementJumpIfLocalLessEqualConstant)                                                                           \
    X(DecrementJumpIfLocalNotEqualConstant)                                                                            \
    X(JumpIfLocalEqualConstant)                                                                                        \
    X(JumpIfLocalGreaterConstant)                                                                                      \
    X(JumpIfLocalGreaterEqualConstant)                                                                                 \
    X(JumpIfLocalLessConstant)                                                                                         \
    X(JumpIfLocalLessEqualConstant)                                                                                    \
    X(JumpIfLocalNotEqualConstant)                                                                                     \
    X(JumpUnlessLocalEqualConstant)                                                                                    \
    X(JumpUnlessLocalGreaterConstant)                                                                                  \
    X(JumpUnlessLocalGreaterEqualConstant)                                                                             \
    X(JumpUnlessLocalLessConstant)                                                                                     \
    X(JumpUnlessLocalLessEqualConstant)                                                                                \
    X(JumpUnlessLocalNotEqualConstant)                                                                                 \
    X(LoadLocalText)                                                                                                   \
    X(ReturnLocal)                                                                                                     \
    X(ReturnFloat)                                                                                                     \
    X(PushLocalArgument)                                                                                               \
    X(PushFloatArgument)                                                                                               \
    X(AdvanceFloat)                                                                                                    \
    X(LoadLocalObjectFieldFloat)                                                                                       \
    X(StoreLocalObjectField)                                                                                           \
    X(StoreFloatLocalObjectField)                                                                                      \
    X(AddConstantField)                                                                                                \
    X(SubtractConstantField)                                                                                           \
    X(MultiplyConstantField)                                                                                           \
    X(DivideConstantField)                                                                                             \
    X(MultiplyAddLocals)                                                                                               \
    X(MultiplyAddConstantStore)                                                                                        \
    X(JumpUnlessFloatRemainderEqual)                                                                                   \
    X(JumpUnlessFloatRemainderNotEqual)                                                                                \
    X(AppendCharLocal)                                                                                                 \
    X(AppendLocal)                                                                                                     \
    X(AppendCharConstant)                                                                                              \
    X(AppendConstant)                                                                                                  \
    X(AppendCharLocalUnread)                                                                                           \
    X(AppendLocalUnread)                                                                                               \
    X(AppendCharConstantUnread)                                                                                        \
    X(AppendConstantUnread)                                                                                            \
    X(JumpIfLocalEqualLocal)                                                                                           \
    X(JumpIfLocalGreaterLocal)                                                                                         \
    X(JumpIfLocalGreaterEqualLocal)                                                                                    \
    X(JumpIfLocalLessLocal)                                                                                            \
    X(JumpIfLocalLessEqualLocal)                                                                                       \
    X(JumpIfLocalNotEqualLocal)                                                                                        \
    X(JumpUnlessLocalEqualLocal)                                                                                       \
    X(JumpUnlessLocalGreaterLocal)                                                                                     \
    X(JumpUnlessLocalGreaterEqualLocal)                                                                                \
    X(JumpUnlessLocalLessLocal)                                                                                        \
    X(JumpUnlessLocalLessEqualLocal)                                                                                   \
    X(JumpUnlessLocalNotEqualLocal)                                                                                    \
    X(SelectElement)                                                                                                   \
    X(SelectElementCreate)                                                                                             \
    X(IncrementJumpIfLocalLessLocal)                                                                                   \
    X(RemainderLocalConstant)                                                                                          \
    X(FrameArgumentAddLocalConstant)                                                                                   \
    X(FrameArgumentSubtractLocalConstant)                                                                              \
    X(FrameArgumentMultiplyLocalConstant)                                                                              \
    X(FrameArgumentDivideLocalConstant)                                                                                \
    X(AddReturnFloat)                                                                                                  \
    X(StoreRemainderElement)                                                                                           \
    X(AddElementStore)                                                                                                 \
    X(FrameArgumentAddLocalConstantCall)                                                                               \
    X(FrameArgumentSubtractLocalConstantCall)                                                                          \
    X(FrameArgumentMultiplyLocalConstantCall)                                                                          \
    X(FrameArgumentDivideLocalConstantCall)                                                                            \
    X(FrameArgumentAddLocalConstantLocalsCall)                                                                         \
    X(FrameArgumentSubtractLocalConstantLocalsCall)                                                                    \
    X(FrameArgumentMultiplyLocalConstantLocalsCall)                                                                    \
    X(FrameArgumentDivideLocalConstantLocalsCall)                                                                      \
    X(CreateConstantObject)                                                                                            \
    X(AddEndRootObject)                                                                                                \
    X(StoreNewObjectField)                                                                                             \
    X(FrameLocalMethodCall)                                                                                            \
    X(PushConstantArgument)

// The address of the loop's label of an instruction, for the lists above.
#define ZEV_LABEL_ADDRESS(name) &&L_##name,

// Threaded dispatch: each instruction jumps straight to the next one's code through the loop's
// table (kLabels), which has room for every value of a code's low byte, so that no code word can
// index outside it.
#ifdef ZEV_INSTRUCTION_BUDGET
// Fuzzing builds: every instruction spends one of the budget, and one more for each 128
// characters of the current text (instructions that copy, join, compare or intern a text take
// time in its length); once it is spent each instruction stops the execution as an overflow
// does, so that generated scripts that never end do end, and soon.
#define ZEV_DISPATCH(word)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        const RHXu64 cost = 1 + (gStringStack.Length() >> 7);                                                          \
        if (gInstructionBudget < cost)                                                                                 \
        {                                                                                                              \
            gInstructionBudget = 0;                                                                                    \
            ZEV_SAVE(), Interpreter::Overflow("instruction budget");                                                   \
        }                                                                                                              \
        gInstructionBudget -= cost;                                                                                    \
        goto* kLabels[(word) & (kDispatchSize - 1)];                                                                   \
    } while (0)
#else
#define ZEV_DISPATCH(word)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        goto* kLabels[(word) & (kDispatchSize - 1)];                                                                   \
    } while (0)
#endif
#define ZEV_NEXT() ZEV_DISPATCH(*pc++)
