// The execution loop's handlers of the declaration instructions: function declarations, and the object declarations
// with their combined forms.

namespace
{
// The function whose name word is at pc is defined (unless calls are off), and its body skipped.
[[gnu::always_inline]] inline void RunDeclareFunction(CodeWord*& pc, const ExecFrame* fr, bool noCalls)
{
    if (!noCalls)
    {
        const char* name = WordToIdentifier(*pc);
        const char* nsName = WordToIdentifier(pc[1]);
        const char* package = WordToIdentifier(pc[2]);
        SuspendPackages();
        CNamespace::FindOrCreate(nsName, package)->DefineFunction(name, fr->block, pc[3] ? ZEV_HERE() : 0);
        ResumePackages();
    }
    pc = fr->code + static_cast<RHXu32>(pc[4]);
}

// CreateObject's argument vector taken; false when calls are off, which skip the declaration.
[[gnu::always_inline]] inline bool TakeObjectArguments(CodeWord*& pc, ExecFrame* fr, bool noCalls, RHXi32& objectArgc,
                                                       const char**& objectArgv)
{
    ZEV_SAVE();
    if (noCalls)
    {
        pc = fr->code + static_cast<RHXu32>(pc[2]);
        return false;
    }
    gStringStack.TakeArguments(nullptr, objectArgc, objectArgv);
    return true;
}

// PushArgumentFrame, PushIdentifier c, PushArgument, PushStringConstant n, PushArgument,
// CreateObject p d f (a combined instruction): the class name and the object name are handed
// to the declaration where they lie (an identifier and a string constant of the code) instead
// of being copied onto the string stack and taken back. Where one of those steps would reach a
// limit, or calls are off, the words run one by one (false).
[[gnu::always_inline]] inline bool TakeConstantObjectArguments(CodeWord*& pc, ExecFrame* fr, bool noCalls,
                                                               RHXi32& objectArgc, const char**& objectArgv)
{
    const char* className = WordToIdentifier(pc[1]);
    const char* const texts[2] = {className ? className : "", fr->strings + pc[4]};
    objectArgv = noCalls ? nullptr : gStringStack.TakeConstantArguments(nullptr, texts, 2);
    if (!objectArgv) [[unlikely]]
        return false;
    objectArgc = 3;
    pc += 7;
    ZEV_SAVE();
    return true;
}

// CreateObject's operands at pc, its argument vector taken (CreateConstantObject's too).
[[gnu::always_inline]] inline void RunCreateObject(CodeWord*& pc, const ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                   ObjectUnderConstruction& construction, RHXi32 objectArgc,
                                                   const char** objectArgv)
{
    ZEV_SPILL();
    const bool created = construction.Create(WordToIdentifier(*pc), pc[1] != 0, static_cast<RHXu32>(pc[2]), objectArgc,
                                             objectArgv, CodePlace{fr->block, ZEV_HERE() - 1});
    ZEV_RELOAD();
    if (created)
        pc += 3;
    else
        pc = fr->code + static_cast<RHXu32>(pc[2]);
}

[[gnu::always_inline]] inline void RunAddObject(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                ObjectUnderConstruction& construction, CObjectBase*& currentObject)
{
    ZEV_SAVE();
    const bool placeAtRoot = *pc++ != 0;
    const RHXu32 enclosing = placeAtRoot ? 0 : ZEV_TOP_INT();
    ZEV_SPILL();
    const bool added = construction.Add(placeAtRoot, CodePlace{fr->block, ZEV_HERE() - 2}, enclosing);
    ZEV_RELOAD();
    // A failed declaration destroys its object, which SelectNewObject may have selected. The
    // field assignments of compiled script come before AddObject and select the object again.
    currentObject = nullptr;
    if (!added)
    {
        if (construction.failure)
            pc = fr->code + construction.failure;
        return;
    }
    if (placeAtRoot)
        ZEV_TOP_INT() = static_cast<RHXu32>(construction.AddedId());
    else
        ZEV_PUSH_INT(static_cast<RHXu32>(construction.AddedId()));
}

[[gnu::always_inline]] inline void RunEndObject(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop,
                                                ObjectUnderConstruction& construction, CObjectBase*& currentObject)
{
    construction.End();
    currentObject = nullptr; // as after AddObject: End may destroy the object
    if (*pc++ == 0)
        ZEV_POP_INT();
}

// AddObject 1, EndObject 1 (a combined instruction): the object of a declaration at the root
// without sub-objects added, its id left on the integer stack, and the declaration closed. A
// failed add continues as AddObject's does (at the EndObject word when there is no failure
// position).
[[gnu::always_inline]] inline void RunAddEndRootObject(CodeWord*& pc, ExecFrame* fr, RHXu32& intTop, RHXu32& floatTop,
                                                       ObjectUnderConstruction& construction,
                                                       CObjectBase*& currentObject)
{
    ZEV_SAVE();
    ++pc;
    ZEV_SPILL();
    RHXi32 addedId = 0;
    const bool added = construction.AddAndEnd(CodePlace{fr->block, ZEV_HERE() - 2}, addedId);
    ZEV_RELOAD();
    currentObject = nullptr;
    if (!added)
    {
        if (construction.failure)
            pc = fr->code + construction.failure;
        return;
    }
    ZEV_TOP_INT() = static_cast<RHXu32>(addedId);
    pc += 2;
}
} // namespace
