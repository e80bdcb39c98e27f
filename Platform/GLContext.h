// Loading the GL and GLU libraries at run time and looking up their exports.
#pragma once

namespace Platform
{

using GLLibraryHandle = void*;

// Loads a GL or GLU library by the name the engine uses. "opengl32" and "glu32" (any case) are the
// system's libGL and libGLU; any other name is handed to the loader as given. Null on failure.
GLLibraryHandle OpenGLLibrary(const char* name);
void CloseGLLibrary(GLLibraryHandle library);
// An export of a loaded library; null when it has none (not an error).
void* GetGLLibrarySymbol(GLLibraryHandle library, const char* name);

} // namespace Platform
