// The engine start that the UI fuzz targets share: string table, resources, console and fonts.
#pragma once

#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIStyle.h"

// Creates the string table and the resource manager, registers the built-in, math and style
// console types, starts the console with its root sets and points the font cache at "fonts"
// (where the caller adds its synthetic fonts).
inline void StartUIScriptEngine()
{
    CStringTable::Create();
    CreateResourceManager();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    registerUIStyleType();
    Con::init();
    CreateRootSets();
    Con::setVariable("$GUI::fontCacheDirectory", "fonts");
}
