// The console type of a field that points at a datablock of one class: it reads as the datablock's
// name ("" for none) and is set from one name or id, which must name an object of that class; any
// other text leaves the field empty with "Object '%s' is not a member of the '%s' data block class".
#pragma once

#include <algorithm>
#include <cstddef>

#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

// A class name given as a template argument.
template <std::size_t N> struct DataBlockClassName
{
    char text[N];
    constexpr DataBlockClassName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <class T, DataBlockClassName ClassName> struct DataBlockPtrType
{
    static const char* Get(void* data, const CEnumTable*, RHXu32)
    {
        const T* dataBlock = *static_cast<T**>(data);
        return dataBlock && dataBlock->GetName() ? dataBlock->GetName() : "";
    }

    static void Set(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
    {
        if (argc != 1)
        {
            Con::warn("Cannot set multiple args to a single pointer.");
            return;
        }
        T*& slot = *static_cast<T**>(data);
        slot = nullptr;
        if (!argv[0] || !*argv[0])
            return;
        slot = dynamic_cast<T*>(LookupObject(argv[0]));
        if (!slot)
            Con::error("Object '%s' is not a member of the '%s' data block class", argv[0], ClassName.text);
    }
};
