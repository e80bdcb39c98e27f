// The elementary math script functions and the polynomial solvers for scripts.
#include "Script/Library/MathFunctions.h"

#include <climits>
#include <cmath>

#include "Common/StringUtil.h"
#include "Math/PolySolve.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"

namespace MathFunctions
{
RHXi32 Modulo(RHXi32 value, RHXi32 divisor)
{
    if (divisor == 0 || (value == INT_MIN && divisor == -1))
        return 0;
    return value % divisor;
}

RHXi32 RoundHalfAway(RHXf32 value)
{
    const RHXf64 a = std::fabs(static_cast<RHXf64>(value));
    const RHXf64 f = std::floor(a);
    RHXi32 result = Con::truncToInt(a);
    if (a - f >= 0.5 && result < INT_MAX)
        ++result;
    return value < 0.0f ? -result : result;
}

namespace
{
constexpr RHXu32 kMathTextSize = 256;
// mFloatLength prints at most this many decimals.
constexpr RHXu32 kMaxDecimals = 9;
constexpr RHXf32 kDegreesToRadians = 3.1415927f * 0.0055555557f;
constexpr RHXf64 kRadiansToDegrees = 180.0 * 0.31830987732601135;

RHXf32 Arg(const char* text)
{
    return static_cast<RHXf32>(Con::readNumber(text));
}

// The count, then every root field; fields beyond the count print 0.
const char* RootsText(RHXi32 count, const RHXf32* roots, RHXi32 fields)
{
    char* text = Con::returnBuffer(kMathTextSize);
    int length = FormatString(text, kMathTextSize, "%d", count);
    for (RHXi32 i = 0; i < fields && length >= 0 && static_cast<RHXu32>(length) < kMathTextSize; ++i)
        length += FormatString(text + length, kMathTextSize - length, " %g", i < count ? roots[i] : 0.0f);
    return text;
}

const char* SolveQuadraticFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXf32 roots[2];
    const RHXi32 count = gPolySolvers.Quadratic(Arg(argv[1]), Arg(argv[2]), Arg(argv[3]), roots);
    return RootsText(count, roots, 2);
}

const char* SolveCubicFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXf32 roots[3];
    const RHXi32 count = gPolySolvers.Cubic(Arg(argv[1]), Arg(argv[2]), Arg(argv[3]), Arg(argv[4]), roots);
    return RootsText(count, roots, 3);
}

const char* SolveQuarticFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXf32 roots[4];
    const RHXi32 count =
        gPolySolvers.Quartic(Arg(argv[1]), Arg(argv[2]), Arg(argv[3]), Arg(argv[4]), Arg(argv[5]), roots);
    return RootsText(count, roots, 4);
}

RHXi32 FloorFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Con::truncToInt(std::floor(Con::readNumber(argv[1])));
}

RHXi32 CeilFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Con::truncToInt(std::ceil(Con::readNumber(argv[1])));
}

const char* FloatLengthFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXu32 decimals = static_cast<RHXu32>(Con::readInt(argv[2]));
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;
    char format[8] = "%.0f";
    format[2] = static_cast<char>('0' + decimals);
    char* text = Con::returnBuffer(kMathTextSize);
    FormatString(text, kMathTextSize - 1, format, static_cast<RHXf64>(Arg(argv[1])));
    return text;
}

RHXi32 IntFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Con::readInt(argv[1]);
}

RHXf32 AbsFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::fabs(Arg(argv[1]));
}

RHXf32 SqrtFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::sqrt(Arg(argv[1]));
}

RHXf32 PowFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::pow(Arg(argv[1]), Arg(argv[2]));
}

RHXf32 LogFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::log(Arg(argv[1]));
}

RHXf32 SinFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::sin(Arg(argv[1]));
}

RHXf32 CosFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::cos(Arg(argv[1]));
}

RHXf32 TanFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::tan(Arg(argv[1]));
}

RHXf32 AsinFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::asin(Arg(argv[1]));
}

RHXf32 AcosFunction(CObjectBase*, RHXi32, const char** argv)
{
    return std::acos(Arg(argv[1]));
}

RHXf32 Atan2Function(CObjectBase*, RHXi32, const char** argv)
{
    return std::atan2(Arg(argv[1]), Arg(argv[2]));
}

RHXf32 RadianToDegreeFunction(CObjectBase*, RHXi32, const char** argv)
{
    return static_cast<RHXf32>(Arg(argv[1]) * kRadiansToDegrees);
}

RHXf32 DegreeToRadianFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Arg(argv[1]) * kDegreesToRadians;
}

RHXi32 RoundFunction(CObjectBase*, RHXi32, const char** argv)
{
    return RoundHalfAway(Arg(argv[1]));
}

RHXi32 ModFunction(CObjectBase*, RHXi32, const char** argv)
{
    return Modulo(Con::readInt(argv[1]), Con::readInt(argv[2]));
}

CConsoleFunctionDecl gSolveQuadraticDecl(nullptr, "PEMSolveQuadratic", SolveQuadraticFunction,
                                         "PEMSolveQuadratic(a,b,c)", 4, 4);
CConsoleFunctionDecl gSolveCubicDecl(nullptr, "PEMSolveCubic", SolveCubicFunction, "PEMSolveCubic(a,b,c,d)", 5, 5);
CConsoleFunctionDecl gSolveQuarticDecl(nullptr, "PEMSolveQuartic", SolveQuarticFunction, "PEMSolveQuartic(a,b,c,d,e)",
                                       6, 6);
CConsoleFunctionDecl gFloorDecl(nullptr, "RHXfloor", FloorFunction, "RHXfloor(float)", 2, 2);
CConsoleFunctionDecl gCeilDecl(nullptr, "RHXceil", CeilFunction, "RHXceil(float)", 2, 2);
CConsoleFunctionDecl gFloatLengthDecl(nullptr, "mFloatLength", FloatLengthFunction, "mFloatLength(float, numDecimals)",
                                      3, 3);
CConsoleFunctionDecl gIntDecl(nullptr, "cInt", IntFunction, "cInt(%value)", 2, 2);
CConsoleFunctionDecl gAbsDecl(nullptr, "RHXabs", AbsFunction, "RHXabs(float)", 2, 2);
CConsoleFunctionDecl gSqrtDecl(nullptr, "RHXsqrt", SqrtFunction, "RHXsqrt(float)", 2, 2);
CConsoleFunctionDecl gPowDecl(nullptr, "RHXpow", PowFunction, "RHXpow(float, float)", 3, 3);
CConsoleFunctionDecl gLogDecl(nullptr, "RHXlog", LogFunction, "RHXlog(float)", 2, 2);
CConsoleFunctionDecl gSinDecl(nullptr, "RHXsin", SinFunction, "RHXsin(float)", 2, 2);
CConsoleFunctionDecl gCosDecl(nullptr, "RHXcos", CosFunction, "RHXcos(float)", 2, 2);
CConsoleFunctionDecl gTanDecl(nullptr, "RHXtan", TanFunction, "RHXtan(float)", 2, 2);
CConsoleFunctionDecl gAsinDecl(nullptr, "RHXasin", AsinFunction, "RHXasin(float)", 2, 2);
CConsoleFunctionDecl gAcosDecl(nullptr, "RHXacos", AcosFunction, "RHXacos(float)", 2, 2);
CConsoleFunctionDecl gAtan2Decl(nullptr, "RHXatan2", Atan2Function, "RHXatan2(float, float)", 3, 3);
CConsoleFunctionDecl gRadianToDegreeDecl(nullptr, "EMRadianToDegree", RadianToDegreeFunction,
                                         "EMRadianToDegree(float)", 2, 2);
CConsoleFunctionDecl gDegreeToRadianDecl(nullptr, "EMDegreeToRadian", DegreeToRadianFunction,
                                         "EMDegreeToRadian(float)", 2, 2);
CConsoleFunctionDecl gRoundDecl(nullptr, "cRound", RoundFunction, "cRound(%f);", 2, 2);
CConsoleFunctionDecl gModDecl(nullptr, "cMod", ModFunction, "cMod(%val,%mod);", 3, 3);
} // namespace

void LinkMathFunctions() {}
} // namespace MathFunctions
