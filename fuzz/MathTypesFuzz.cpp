// Feeds script texts to the math console types' setters and getters and to the solver and math
// script functions. The first byte picks the type or function; the rest, split at new lines, are
// the arguments.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

namespace
{
struct Storage
{
    CPoint2I p2i{};
    CPoint2F p2f{};
    CPoint3F p3f{};
    CPoint4F p4f{};
    CRectI ri{};
    CRectF rf{};
    CMatrixF matrix{};
    CBox3F box{};
};

void* Element(Storage& s, RHXi32 type)
{
    switch (type)
    {
    case TypePoint2I: return &s.p2i;
    case TypePoint2F: return &s.p2f;
    case TypePoint3F: return &s.p3f;
    case TypePoint4F: return &s.p4f;
    case TypeRectI: return &s.ri;
    case TypeRectF: return &s.rf;
    case TypeMatrixPosition:
    case TypeMatrixRotation: return &s.matrix;
    default: return &s.box;
    }
}

const char* const kFunctions[] = {"PEMSolveQuadratic", "PEMSolveCubic", "PEMSolveQuartic", "mFloatLength", "cRound",
                                  "cMod", "RHXfloor", "RHXceil", "getWords", "setWord", "removeField",
                                  "collapseEscape", "expandEscape", "getSubStr", "strreplace", "strpos"};

struct Console
{
    Console()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Console console;
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size() && args.size() < 8; ++i)
        if (i == text.size() || text[i] == '\n')
        {
            args.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    const unsigned pick = data[0];
    if (pick < 128)
    {
        const RHXi32 type = TypePoint2I + static_cast<RHXi32>(pick % 9);
        Storage storage;
        void* element = Element(storage, type);
        Con::setTypedData(type, element, 0, static_cast<RHXi32>(argv.size()), argv.data());
        Con::getTypedData(type, element, 0);
        return 0;
    }
    constexpr std::size_t kCount = sizeof kFunctions / sizeof kFunctions[0];
    std::vector<const char*> call;
    call.push_back(kFunctions[pick % kCount]);
    call.insert(call.end(), argv.begin(), argv.end());
    Con::executeGlobal(static_cast<RHXi32>(call.size()), call.data());
    return 0;
}
