// Loading the GL and GLU libraries at run time and looking up their exports (dlopen).
#include "Platform/GLContext.h"

#include <dlfcn.h>
#include <strings.h>

namespace Platform
{
namespace
{

struct LibraryAlias
{
    const char* engineName;
    const char* systemName;
};

constexpr LibraryAlias kAliases[] = {
    {"opengl32", "libGL.so.1"},
    {"glu32", "libGLU.so.1"},
};

} // namespace

GLLibraryHandle OpenGLLibrary(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (const LibraryAlias& alias : kAliases)
        if (strcasecmp(name, alias.engineName) == 0)
            name = alias.systemName;
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void CloseGLLibrary(GLLibraryHandle library)
{
    if (library)
        dlclose(library);
}

void* GetGLLibrarySymbol(GLLibraryHandle library, const char* name)
{
    return (library && name) ? dlsym(library, name) : nullptr;
}

} // namespace Platform
