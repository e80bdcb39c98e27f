// Actor repository: the shapes of the file table known by path and base name, loaded once by name.
#pragma once

#include <string>

#include "Common/Types.h"

class CActorGeometry;

// Knows every ".dts" file of the resource manager's file table by its path and by its base name
// (the file name without folder and extension), letter case ignored, and loads an actor's shape
// once, holding it until the repository is reset. A name is resolved as prefix + name + suffix
// (the two path settings, both empty after the load step): first as a path, then as a base name.
// Package entries whose names the file table has not learnt yet (they are found by path only) are
// known by their full path. The lists are built on first use and again after a reset.
//
// The import-animations flag is kept with each actor. Shapes of this project carry their
// sequences in the shape file, so nothing is imported from elsewhere; the flag only records what
// the caller asked for. Main thread only; uses gResourceManager.
class ActorRepository
{
  public:
    // Loads the actor's shape by its name or shape path, lower-cased first. False when the name is
    // not a shape of the file table or its file does not load.
    static bool InitializeActor(const char* name, bool importAnimations = true);
    // The index of the named sequence in the shape of that path (initialised when needed), -1 when
    // the shape is unknown or has no such sequence.
    static RHXi32 FindSequence(const char* animationName, const char* shapePath);
    // The loaded shape of an initialised actor (name or path as above); null when none.
    static const CActorGeometry* FindShape(const char* name);
    // The file-table path of the shape the name resolves to (as InitializeActor resolves it);
    // empty when the repository does not know the name.
    static std::string FindShapePath(const char* name);
    // The folder of that path, where the shape's textures are looked for; empty when the
    // repository does not know the name or the path names no folder.
    static std::string FindShapeFolder(const char* name);
    // Whether the actor was last initialised with its animations asked for; false when unknown.
    static bool AnimationsImported(const char* name);

    // The two path settings used when a name is resolved.
    static void SetPathPrefix(const char* prefix);
    static void SetPathSuffix(const char* suffix);
    static const char* GetPathPrefix();
    static const char* GetPathSuffix();

    // For tests and diagnostics: the number of shape files the lists hold (builds them first).
    static RHXu32 KnownShapeCount();
};

// Releases every loaded shape, clears the lists and marks them to be built again at the next use.
void ResetActorRepository();
