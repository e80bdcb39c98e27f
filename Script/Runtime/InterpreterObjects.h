// Object construction for the interpreter: the declarations that are being run.
#pragma once

#include "Common/Types.h"

class CCodeBlock;
class CObjectBase;

// Where a declaration runs: its text ("file (line)") is worked out only when a report needs it,
// since finding the line and formatting it costs more than making a plain object.
struct CodePlace
{
    const CCodeBlock* block = nullptr;
    RHXu32 position = 0;
    const char* Text() const;
};

// The object declarations of one execution. Declarations nest: a sub-object's inside the one that
// encloses it, and a `new` expression inside the value of a field being assigned. The open ones of
// all running executions form one stack, innermost last; each entry belongs to the execution that
// pushed it (by execution depth), and an execution sees only its own. An object that is not yet
// registered is held by pointer, since nothing else can reach it; once registered (or when a
// datablock is declared again) it is held by id, since script may delete it at any time.
struct ObjectUnderConstruction
{
    // Where execution continues when the latest declaration fails (0: after the instruction, when
    // no declaration was open).
    RHXu32 failure = 0;

    // CreateObject: makes (or, for an existing datablock of the same class, reuses) the object
    // from the argument vector (argv[1] class name, argv[2] object name, further arguments), and
    // opens its declaration. False when the declaration fails; the reason has been reported.
    bool Create(const char* parentName, bool datablock, RHXu32 failurePosition, RHXi32 argc, const char** argv,
                CodePlace place);
    // AddObject: registers the innermost declaration's object, preloads a datablock and puts the
    // object into its group (enclosingId is the id of the enclosing declaration for a sub-object).
    // False when it fails: the declaration is closed and failure tells where to continue.
    bool Add(bool placeAtRoot, CodePlace place, RHXu32 enclosingId);
    // AddObject at the root followed at once by EndObject keeping the id (a declaration without
    // sub-objects): Add, then id receives what AddedId gives and the declaration is closed as End
    // closes it. False when Add fails (nothing else done).
    bool AddAndEnd(CodePlace place, RHXi32& id);
    // EndObject: closes the innermost declaration (destroying its object if it was never added,
    // which only a damaged file does).
    void End();
    // The innermost declaration's object (SelectNewObject), or null.
    CObjectBase* Current() const;
    // The id of the innermost declaration's object once it is registered, else 0.
    RHXi32 AddedId() const;
    // Closes every declaration of this execution that is still open (an execution that unwinds,
    // or code that never ends its declarations), destroying the objects never registered.
    void Abandon()
    {
        if (s_openCount != 0)
            AbandonOpen();
    }

    // Declarations open in all running executions.
    static RHXu32 s_openCount;

  private:
    void AbandonOpen();
};
