// The execution loop's handlers of the combined field instructions that the load step forms (see Op::Combined): a
// field of the object a local names read, stored and counted, and a declaration's field stored.

namespace
{
// SelectVariable v (its name word at at), LoadVariableString, SelectObject, SelectField f, and
// the field's use. A local that remembers the object its text names (see RememberedObject) is not
// looked up again; the text is still made the current one where it may be read (copyName), and
// only its room is checked where it is not: a store that makes another text in its place first,
// or a number stored into a field next (which formats the number there before anything reads
// the text).
[[gnu::always_inline]] inline void SelectLocalObjectField(CodeWord* pc, ExecFrame* fr, const CodeWord* at,
                                                          bool copyName, CObjectBase*& currentObject,
                                                          const char*& currentField)
{
    ZEV_SAVE();
    ZEV_SELECT_AT(entry, at, false);
    CObjectBase* remembered = entry ? RememberedObject(*entry) : nullptr;
    if (remembered) [[likely]]
    {
        if (copyName)
            gStringStack.SetText(entry->m_stringValue, entry->m_textLength);
        else if (static_cast<RHXu64>(gStringStack.Start()) + entry->m_textLength + 2 >
                 ScriptStringStack::kBufferSize)
            Interpreter::Overflow("string stack");
        currentObject = remembered;
    }
    else
    {
        gStringStack.SetText(entry ? entry->AsText() : "");
        currentObject = LookupAndRememberObject(entry, gStringStack.Text(), gStringStack.Length());
    }
    currentField = WordToIdentifier(at[4]);
    gFieldIndex[0] = 0;
}

// The selected plain field read as a number: a number kept with a dynamic field needs no
// spill (nothing else runs).
[[gnu::always_inline]] inline RHXf64 FieldNumber(RHXu32& intTop, RHXu32& floatTop, CObjectBase* currentObject,
                                                 const char* currentField)
{
    RHXf64 value = 0.0;
    if (currentObject && !currentObject->GetKnownFieldNumber(currentField, value)) [[unlikely]]
    {
        ZEV_SPILL();
        value = currentObject->GetFieldNumber(currentField, TextToFloat);
        ZEV_RELOAD();
    }
    return value;
}

[[gnu::always_inline]] inline void RunLoadLocalObjectFieldFloat(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                                RHXu32& floatTop, CObjectBase*& currentObject,
                                                                const char*& currentField)
{
    SelectLocalObjectField(pc, fr, pc, pc[6] != Op::StoreFloatLocalObjectField, currentObject, currentField);
    const RHXf64 value = FieldNumber(intTop, floatTop, currentObject, currentField);
    ZEV_PUSH_FLOAT(value);
    pc += 6;
}

[[gnu::always_inline]] inline void RunStoreLocalObjectField(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                            RHXu32& floatTop, CObjectBase*& currentObject,
                                                            const char*& currentField)
{
    SelectLocalObjectField(pc, fr, pc, false, currentObject, currentField);
    gStringStack.TerminateRewind();
    if (currentObject)
    {
        ZEV_SPILL();
        currentObject->SetFieldText(currentField, nullptr, gStringStack.Text(), gStringStack.Length());
        ZEV_RELOAD();
    }
    pc += 8;
}

// FloatToString, StringAdvance, then StoreLocalObjectField's run: a number stored into a field
// of the object a local names. The number's text is made where FloatToString puts it and is the
// current text afterwards, as the run leaves it; when the local remembers its object, the
// name's text is not put above it (only its room and the string stack's nesting are checked,
// as StringAdvance and LoadVariableString would), and the field keeps the number with the text.
// A local that remembers no object goes on with StoreLocalObjectField's run (false).
[[gnu::always_inline]] inline bool RunStoreFloatLocalObjectField(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                                 RHXu32& floatTop, CObjectBase*& currentObject,
                                                                 const char*& currentField)
{
    ZEV_SAVE();
    const RHXf64 value = ZEV_POP_FLOAT();
    const bool readsBack = TextReadsBack(value);
    // "%g" of a whole number below a million is its "%d" (but for -0, which "%d" cannot give).
    if (IsShortWholeNumber(value))
        gStringStack.SetInt(static_cast<RHXi32>(value));
    else
        gStringStack.SetFloat(value);
    if (gStringStack.GetMark().savedStarts >= ScriptStringStack::kMaxSavedStarts)
        Interpreter::Overflow("string stack");
    ZEV_SELECT_AT(entry, pc + 2, false);
    CObjectBase* remembered = entry ? RememberedObject(*entry) : nullptr;
    if (!remembered) [[unlikely]]
    {
        gStringStack.Advance();
        pc += 2;
        return false;
    }
    if (static_cast<RHXu64>(gStringStack.Start()) + gStringStack.Length() + entry->m_textLength + 2 >
        ScriptStringStack::kBufferSize)
        Interpreter::Overflow("string stack");
    currentObject = remembered;
    currentField = WordToIdentifier(pc[6]);
    gFieldIndex[0] = 0;
    if (!remembered->SetDynamicFieldNumberText(currentField, gStringStack.Text(), gStringStack.Length(), readsBack,
                                               value)) [[unlikely]]
    {
        ZEV_SPILL();
        remembered->SetFieldText(currentField, nullptr, gStringStack.Text(), gStringStack.Length());
        ZEV_RELOAD();
    }
    pc += 10;
    return true;
}

// PushFloatConstant k, LoadLocalObjectFieldFloat's run, and the operation: a constant with a
// field of the object a local names ("%o.count + 1"), and with StoreFloatLocalObjectField on the
// same local and field after it ("%o.count = %o.count + 1") both at once when CountFieldInPlace can.
template <Arithmetic kOperation>
[[gnu::always_inline]] inline void RunConstantField(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                    CObjectBase*& currentObject, const char*& currentField)
{
    const RHXf64 right = fr->floats[*pc];
    ZEV_FLOAT_ROOM(1);
    if (pc[9] == Op::StoreFloatLocalObjectField && pc[12] == pc[2] && pc[16] == pc[6])
        if (CObjectBase* counted = CountField(fr, pc, floatTop, right, kOperation)) [[likely]]
        {
            currentObject = counted;
            currentField = WordToIdentifier(pc[6]);
            gFieldIndex[0] = 0;
            pc += 20;
            return;
        }
    SelectLocalObjectField(pc, fr, pc + 2, pc[9] != Op::StoreFloatLocalObjectField, currentObject, currentField);
    const RHXf64 left = FieldNumber(intTop, floatTop, currentObject, currentField);
    ZEV_FLOAT_ROOM(2);
    gFloatStack[++floatTop] = Apply<kOperation>(left, right);
    pc += 9;
}

// StringAdvance, SelectNewObject, SelectField f, StringTerminateRewind, StoreFieldString (a
// combined instruction): the text just made stored into the declaration's field f. Where the
// advance would reach the string stack's limit, the words run one by one (false).
[[gnu::always_inline]] inline bool RunStoreNewObjectField(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                          RHXu32& floatTop, ObjectUnderConstruction& construction,
                                                          CObjectBase*& currentObject, const char*& currentField)
{
    if (!gStringStack.AdvanceTerminateRewind()) [[unlikely]]
        return false;
    currentObject = construction.Current();
    currentField = WordToIdentifier(pc[2]);
    gFieldIndex[0] = 0;
    pc += 4;
    ZEV_SAVE(); // as StringTerminateRewind's
    ++pc;
    StoreCurrentText(intTop, floatTop, currentObject, currentField);
    return true;
}
} // namespace
