// The execution loop's handlers of the variable and field instructions: selecting a variable, an object and a field,
// and loading and storing their values.

namespace
{
// The common pairs of instructions run as one when the second follows in the code (a
// breakpoint in its place, or a jump to it, runs it on its own as usual): a LoadVariableFloat
// after the selection of entry.
[[gnu::always_inline]] inline void LoadFloatNext(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop, CVariableEntry* entry)
{
    if (*pc == Op::LoadVariableFloat)
    {
        ++pc;
        ZEV_PUSH_FLOAT(entry ? static_cast<RHXf64>(entry->AsFloat()) : 0.0);
    }
}

// SelectVariable and SelectVariableCreate: a local found once is found again in the execution's
// slot; a miss is not kept, so a variable that comes into being later is found then.
template <bool kCreate>
[[gnu::always_inline]] inline void RunSelectVariable(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    const RHXu32 slot = ZEV_SLOT_AT(pc);
    CVariableEntry* entry = fr->slots[slot];
    if (!entry)
    {
        entry = SelectVariable(WordToIdentifier(*pc), kCreate);
        if (slot)
            fr->slots[slot] = entry;
    }
    gEvalState.m_currentVariable = entry;
    ++pc;
    LoadFloatNext(pc, fr, floatTop, entry);
}

[[gnu::always_inline]] inline void RunLoadVariableInt(CodeWord* pc, ExecFrame* fr, RHXu32& intTop)
{
    CVariableEntry* v = gEvalState.m_currentVariable;
    ZEV_PUSH_INT(v ? static_cast<RHXu32>(v->AsInt()) : 0);
}

[[gnu::always_inline]] inline void RunLoadVariableFloat(CodeWord* pc, ExecFrame* fr, RHXu32& floatTop)
{
    CVariableEntry* v = gEvalState.m_currentVariable;
    ZEV_PUSH_FLOAT(v ? static_cast<RHXf64>(v->AsFloat()) : 0.0);
}

[[gnu::always_inline]] inline void RunLoadVariableString(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    SetVariableText(gEvalState.m_currentVariable);
}

// A DiscardInt right after the store runs with it.
[[gnu::always_inline]] inline void RunStoreVariableInt(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop)
{
    if (CVariableEntry* v = gEvalState.m_currentVariable)
        v->SetInt(static_cast<RHXi32>(ZEV_TOP_INT()));
    if (*pc == Op::DiscardInt)
    {
        ++pc;
        ZEV_POP_INT();
    }
}

// A DiscardFloat right after the store runs with it.
[[gnu::always_inline]] inline void RunStoreVariableFloat(CodeWord*& pc, ExecFrame* fr, RHXu32& floatTop)
{
    if (CVariableEntry* v = gEvalState.m_currentVariable)
        v->SetFloat(static_cast<RHXf32>(ZEV_TOP_FLOAT()));
    if (*pc == Op::DiscardFloat)
    {
        ++pc;
        ZEV_POP_FLOAT();
    }
}

[[gnu::always_inline]] inline void RunSelectField(CodeWord*& pc, const char*& currentField)
{
    currentField = WordToIdentifier(*pc++);
    gFieldIndex[0] = 0;
}

[[gnu::always_inline]] inline void RunSelectFieldIndex(CodeWord* pc, ExecFrame* fr)
{
    ZEV_SAVE();
    if (gStringStack.Length() >= sizeof gFieldIndex)
        Interpreter::Overflow("field index text");
    std::memcpy(gFieldIndex, gStringStack.Text(), gStringStack.Length() + 1);
}

// The text of the selected field (and index) of the selected object.
[[gnu::always_inline]] inline const char* FieldText(CObjectBase* currentObject, const char* currentField)
{
    return currentObject->GetFieldText(currentField, gFieldIndex[0] ? gFieldIndex : nullptr);
}

// The current text stored into the selected field (and index) of the selected object.
[[gnu::always_inline]] inline void StoreFieldText(CObjectBase* currentObject, const char* currentField)
{
    currentObject->SetFieldText(currentField, gFieldIndex[0] ? gFieldIndex : nullptr, gStringStack.Text(),
                                gStringStack.Length());
}

// Whether the text of a float value (FloatToString's "%g") reads back as the value itself: a
// whole number of magnitude below a million prints as its digits, and -0 as "-0", which
// TextToFloat reads exactly. Other values keep no number with a field's text.
[[gnu::always_inline]] inline bool TextReadsBack(RHXf64 value)
{
    return IsShortWholeNumber(value) || value == 0.0;
}

[[gnu::always_inline]] inline void RunLoadFieldInt(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                   CObjectBase* currentObject, const char* currentField)
{
    ZEV_SPILL();
    const RHXu32 value = currentObject ? TextToInt(FieldText(currentObject, currentField)) : 0;
    ZEV_RELOAD();
    ZEV_PUSH_INT(value);
}

[[gnu::always_inline]] inline void RunLoadFieldFloat(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                     CObjectBase* currentObject, const char* currentField)
{
    ZEV_SPILL();
    const RHXf64 value = !currentObject   ? 0.0
                         : gFieldIndex[0] ? TextToFloat(FieldText(currentObject, currentField))
                                          : currentObject->GetFieldNumber(currentField, TextToFloat);
    ZEV_RELOAD();
    ZEV_PUSH_FLOAT(value);
}

[[gnu::always_inline]] inline void RunLoadFieldString(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                      CObjectBase* currentObject, const char* currentField)
{
    ZEV_SAVE();
    ZEV_SPILL();
    gStringStack.SetText(currentObject ? FieldText(currentObject, currentField) : "");
    ZEV_RELOAD();
}

// The current text stored into the selected field, where StoreFieldString and the combined
// stores store it.
[[gnu::always_inline]] inline void StoreCurrentText(RHXu32& intTop, RHXu32& floatTop, CObjectBase* currentObject,
                                                    const char* currentField)
{
    if (currentObject)
    {
        ZEV_SPILL();
        StoreFieldText(currentObject, currentField);
        ZEV_RELOAD();
    }
}

[[gnu::always_inline]] inline void RunStoreFieldInt(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                    CObjectBase* currentObject, const char* currentField)
{
    ZEV_SAVE();
    gStringStack.SetInt(static_cast<RHXi32>(ZEV_TOP_INT()));
    StoreCurrentText(intTop, floatTop, currentObject, currentField);
}

[[gnu::always_inline]] inline void RunStoreFieldFloat(CodeWord* pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                      CObjectBase* currentObject, const char* currentField)
{
    ZEV_SAVE();
    const RHXf64 value = ZEV_TOP_FLOAT();
    gStringStack.SetFloat(value);
    if (currentObject)
    {
        ZEV_SPILL();
        if (gFieldIndex[0])
            StoreFieldText(currentObject, currentField);
        else
            currentObject->SetFieldNumberText(currentField, gStringStack.Text(), gStringStack.Length(),
                                              TextReadsBack(value), value);
        ZEV_RELOAD();
    }
}
} // namespace
