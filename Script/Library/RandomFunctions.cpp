// The random-number script functions: seeding and drawing from the global generator.
#include <utility>

#include "Math/RandomGen.h"
#include "Platform/Clock.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

namespace RandomFunctions
{
namespace
{
RHXf32 Arg(const char* text)
{
    return static_cast<RHXf32>(Con::readNumber(text));
}

// min + draw mod (max - min + 1), taken as unsigned; a width that wraps to 0 (the whole 32-bit
// range) takes the draw as it is instead of dividing by zero.
RHXi32 DrawInRange(RHXi32 min, RHXi32 max)
{
    const RHXu32 draw = static_cast<RHXu32>(GetGlobalRandomGen().RandI());
    const RHXu32 width = static_cast<RHXu32>(max) - static_cast<RHXu32>(min) + 1u;
    return static_cast<RHXi32>(static_cast<RHXu32>(min) + (width ? draw % width : draw));
}

void SetRandomSeedFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    SetRandomSeed(argc > 1 ? Con::readInt(argv[1]) : static_cast<RHXi32>(GetRealTimeMs()));
}

RHXi32 GetRandomSeedFunction(CObjectBase*, RHXi32, const char**)
{
    return GetGlobalRandomGen().GetState();
}

RHXf32 GetRandomFFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXf32 lo = Arg(argv[1]);
    RHXf32 hi = Arg(argv[2]);
    if (hi < lo)
        std::swap(lo, hi);
    return lo + GetGlobalRandomGen().RandF() * (hi - lo);
}

RHXi32 GetRandomIFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXi32 lo = Con::readInt(argv[1]);
    RHXi32 hi = Con::readInt(argv[2]);
    if (hi < lo)
        std::swap(lo, hi);
    return GetRandomIntRange(lo, hi);
}

RHXf32 GenerateRandomNumberFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    if (argc < 2)
        return GetGlobalRandomGen().RandF();
    if (argc == 2)
        return static_cast<RHXf32>(DrawInRange(0, Con::readInt(argv[1])));
    RHXi32 lo = Con::readInt(argv[1]);
    RHXi32 hi = Con::readInt(argv[2]);
    if (hi < lo)
        std::swap(lo, hi);
    return static_cast<RHXf32>(DrawInRange(lo, hi));
}

CConsoleFunctionDecl gSetRandomSeedDecl(nullptr, "setRandomSeed", SetRandomSeedFunction, "setRandomSeed([seed])", 1,
                                        2);
CConsoleFunctionDecl gGetRandomSeedDecl(nullptr, "getRandomSeed", GetRandomSeedFunction, "getRandomSeed()", 1, 1);
CConsoleFunctionDecl gGetRandomFDecl(nullptr, "getRandomF", GetRandomFFunction, "getRandomF(%f1,%f2);", 3, 3);
CConsoleFunctionDecl gGetRandomIDecl(nullptr, "getRandomI", GetRandomIFunction, "getRandomI(%I1,%I2);", 3, 3);
CConsoleFunctionDecl gGenerateRandomNumberDecl(nullptr, "GenerateRandomNumber", GenerateRandomNumberFunction,
                                               "GenerateRandomNumber([[max]||[min,max]])", 1, 3);
} // namespace

void LinkRandomFunctions() {}
} // namespace RandomFunctions
