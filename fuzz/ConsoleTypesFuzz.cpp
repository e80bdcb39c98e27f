// Feeds script texts to the console type converters, the variable readers and the file-name
// expansion. The first byte picks the type; the rest, split at new lines, are the arguments.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/DynamicArray.h"
#include "Common/StringTable.h"
#include "Math/Color.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
struct Storage
{
    RHXu8 u8 = 0;
    RHXi32 s32 = 0;
    bool flag = false;
    RHXf32 f32 = 0;
    const char* text = nullptr;
    RHXu32 bits = 0;
    CColorI colorI{};
    CColorF colorF{};
    CObjectBase* object = nullptr;
    CDynamicArray<RHXi32> ints;
    CDynamicArray<RHXu8> bools;
    CDynamicArray<RHXf32> floats;
};

void* Element(Storage& s, RHXi32 type)
{
    switch (type)
    {
    case TypeU8:
        return &s.u8;
    case TypeS32:
    case TypeEnum:
        return &s.s32;
    case TypeS32Vector:
        return &s.ints;
    case TypeBool:
        return &s.flag;
    case TypeBoolVector:
        return &s.bools;
    case TypeF32:
        return &s.f32;
    case TypeF32Vector:
        return &s.floats;
    case TypeString:
    case TypeCaseString:
    case TypeFilename:
        return &s.text;
    case TypeFlag:
        return &s.bits;
    case TypeColorI:
        return &s.colorI;
    case TypeColorF:
        return &s.colorF;
    default:
        return &s.object;
    }
}

const CEnumTable::Row kRows[] = {{1, "one"}, {2, "two"}};
const CEnumTable kEnum = {2, kRows};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool started = []
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        return true;
    }();
    (void)started;
    if (size == 0)
        return 0;
    const RHXi32 type = data[0] % 16; // 15 is an empty slot
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> args;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\n', start);
        args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());

    Storage storage;
    void* element = Element(storage, type);
    Con::setTypedData(type, element, 0, static_cast<RHXi32>(argv.size()), argv.data(), &kEnum, 0x5);
    Con::getTypedData(type, element, 0, &kEnum, 0x5);
    Con::setTypedData(type, element, 0, 1, argv.data(), &kEnum, 0x5);
    Con::getTypedData(type, element, 0, &kEnum, 0x5);

    Con::setVariable(argv[0], argv.size() > 1 ? argv[1] : "");
    Con::getVariable(argv[0]);
    Con::getBoolVariable(argv[0], true);
    Con::tabComplete(argv[0], static_cast<RHXu32>(args[0].size() / 2), (data[0] & 0x80) != 0);
    char expanded[64];
    Con::expandFileNameFrom(expanded, sizeof expanded, argv[0], argv.size() > 1 ? argv[1] : nullptr);
    return 0;
}
