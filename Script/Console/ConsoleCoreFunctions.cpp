// Script functions of the core services: the console window, the math routine choice and the IME.
#include <strings.h>

#include "Math/MathRoutineTable.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ConsoleWindow.h"
#include "Platform/ImeControl.h"
#include "Platform/Processor.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

namespace Con
{
// Con::init calls this, so a program that starts the console always links these declarations.
void linkCoreFunctions() {}
} // namespace Con

namespace
{
void EnableWinConsoleFunction(CObjectBase*, RHXi32, const char** argv)
{
    EnableWinConsole(argv[1]);
}

struct MathExtension
{
    const char* name;
    RHXu32 flag;
};
// Extension names of the math routine choice with their processor feature bits.
constexpr MathExtension kMathExtensions[] = {
    {"C", ProcessorAlways},    {"FPU", ProcessorFPU}, {"MMX", ProcessorMMX},
    {"3DNOW", Processor3DNow}, {"SSE", ProcessorSSE},
};

void InitMathLibraryFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    if (argc == 1)
    {
        InitMathLibrary(0, gProcessor.features);
        return;
    }
    RHXu32 flags = ProcessorAlways;
    for (RHXi32 i = 1; i < argc; ++i)
    {
        if (strcasecmp(argv[i], "DETECT") == 0)
        {
            InitMathLibrary(0, gProcessor.features);
            return;
        }
        bool known = false;
        for (const MathExtension& extension : kMathExtensions)
            if (strcasecmp(argv[i], extension.name) == 0)
            {
                flags |= extension.flag;
                known = true;
                break;
            }
        if (!known)
            Con::printf("Error: MathInit(): ignoring unknown math extension '%s'", argv[i]);
    }
    InitMathLibrary(flags, gProcessor.features);
}

// The IME layer may be missing (it comes with the window); then these do nothing.
void ImeTurnOnOffFunction(CObjectBase*, RHXi32, const char** argv)
{
    ImeSetOpen(Con::textIsTrue(argv[1]));
}

void EnableImeFunction(CObjectBase*, RHXi32, const char**)
{
    ImeCheckLayouts();
}

void DisableImeFunction(CObjectBase*, RHXi32, const char**)
{
    ImeCheckLayouts();
}

CConsoleFunctionDecl gEnableWinConsoleDecl(nullptr, "enableWinConsole", EnableWinConsoleFunction,
                                           "enableWinConsole(bool);", 2, 2);
CConsoleFunctionDecl gInitMathLibraryDecl(nullptr, "InitMathLibrary", InitMathLibraryFunction,
                                          "InitMathLibrary(detect|C|FPU|MMX|3DNOW|SSE|...)", 1, 10);
CConsoleFunctionDecl gImeTurnOnOffDecl(nullptr, "ImeTurnOnOff", ImeTurnOnOffFunction, "ImeTurnOnOff(true/false)", 2, 2);
CConsoleFunctionDecl gEnableImeDecl(nullptr, "EnableIme", EnableImeFunction, "EnableIme()", 1, 1);
CConsoleFunctionDecl gDisableImeDecl(nullptr, "DisableIme", DisableImeFunction, "DisableIme()", 1, 1);
} // namespace
