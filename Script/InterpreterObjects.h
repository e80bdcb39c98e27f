// Object construction for the interpreter: the object under construction of one execution.
#pragma once

#include "Common/Types.h"

class CObjectBase;

struct ObjectUnderConstruction
{
    // The object being declared, or null.
    CObjectBase* object = nullptr;
    // Where execution continues when the latest declaration fails.
    RHXu32 failure = 0;

    // CreateObject: makes (or, for an existing datablock of the same class, reuses) the object
    // from the argument vector (argv[1] class name, argv[2] object name, further arguments).
    // False when the declaration fails; the reason has been reported.
    bool Create(const char* parentName, bool datablock, RHXu32 failurePosition, RHXi32 argc, const char** argv,
                const char* fileLine);
    // AddObject: registers the object, preloads a datablock and puts the object into its group
    // (enclosingId is the id of the enclosing declaration for a sub-object). False when it fails.
    bool Add(bool placeAtRoot, const char* fileLine, RHXu32 enclosingId);
    RHXi32 AddedId() const;
    // Destroys an object that was never registered (an execution that unwinds).
    void Abandon();
};
