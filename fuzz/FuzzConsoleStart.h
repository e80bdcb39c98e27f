// What the fuzz targets of object and packet readers share: the console started once per process
// (string table, built-in and math types, the console and its root sets) and the invariant check.
#pragma once

#include <cstdlib>

#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace FuzzConsole
{
// A broken invariant is a finding: the process stops where libFuzzer sees it.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// True the first time only, after starting the console; later calls do nothing.
inline bool StartOnce()
{
    static bool started = false;
    if (started)
        return false;
    started = true;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    CreateRootSets();
    return true;
}
} // namespace FuzzConsole
