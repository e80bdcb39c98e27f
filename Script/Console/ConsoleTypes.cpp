// Console types: the type table, its entry points and the built-in types 0 to 14.
#include "Script/Console/ConsoleTypes.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Common/DynamicArray.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Math/Color.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleObjects.h"

namespace
{
struct TypeSlot
{
    const char* name;
    RHXu32 size;
    ConsoleGetConverter get;
    ConsoleSetConverter set;
};
TypeSlot gTypes[kConsoleTypeSlots];

// The texts of the get converters; each stays valid until the next conversion.
char gValueText[kValueTextSize];
static_assert(kValueTextSize >= kNumberTextRoom);
char gListText[kListTextSize];

// Expanded file names of the filename type.
constexpr std::size_t kFilenameSize = 1024;

bool SlotUsable(RHXi32 id)
{
    return id >= 0 && id < kConsoleTypeSlots && gTypes[id].get && gTypes[id].set;
}

// The span of a number at p (after leading white space): [sign] digits, and for floats an optional
// fraction and exponent. Returns the end, or null when no number starts there.
const char* ScanNumber(const char* p, bool allowFloat, const char*& start)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        ++p;
        digits = true;
    }
    if (allowFloat)
    {
        if (*p == '.')
        {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p)))
            {
                ++p;
                digits = true;
            }
        }
        if (digits && (*p == 'e' || *p == 'E'))
        {
            const char* q = p + 1;
            if (*q == '+' || *q == '-')
                ++q;
            if (std::isdigit(static_cast<unsigned char>(*q)))
            {
                while (std::isdigit(static_cast<unsigned char>(*q)))
                    ++q;
                p = q;
            }
        }
    }
    return digits ? p : nullptr;
}

bool ReadIntAt(const char* p, RHXi32& value)
{
    const char* start;
    if (!ScanNumber(p, false, start))
        return false;
    value = Con::readInt(start);
    return true;
}

bool ReadFloatAt(const char* p, RHXf32& value)
{
    const char* start;
    if (!ScanNumber(p, true, start))
        return false;
    value = static_cast<RHXf32>(Con::readNumber(start));
    return true;
}

// Numbers of one list text: read at the current position, then continue after the first space at
// or after it, so two spaces in a row read the following number twice.
template <class T, class Read> void ReadListText(const char* text, CDynamicArray<T>& list, Read read)
{
    const char* p = text;
    for (;;)
    {
        T value;
        if (!read(p, value))
            return;
        list.PushBack(value);
        const char* space = std::strchr(p, ' ');
        if (!space)
            return;
        p = space + 1;
    }
}

// Appends element texts with a space after each and drops the last space; the text is cut after
// the last element that fits the list buffer.
template <class T, class Format> const char* ListText(const CDynamicArray<T>& list, Format format)
{
    std::size_t length = 0;
    gListText[0] = 0;
    char element[64];
    for (const T& value : list)
    {
        format(element, sizeof element, value);
        const std::size_t n = std::strlen(element);
        if (length + n + 1 > sizeof gListText)
            break;
        std::memcpy(gListText + length, element, n + 1);
        length += n;
    }
    if (length && gListText[length - 1] == ' ')
        gListText[length - 1] = 0;
    return gListText;
}

// ---- 0 char ----
const char* GetU8(void* data, const CEnumTable*, RHXu32)
{
    FormatString(gValueText, sizeof gValueText, "%d", *static_cast<RHXu8*>(data));
    return gValueText;
}
void SetU8(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<RHXu8*>(data) = static_cast<RHXu8>(Con::readInt(argv[0]));
    else
        Con::printf("(TypeU8) Cannot set multiple args to a single RHXi32.");
}

// ---- 1 int ----
const char* GetS32(void* data, const CEnumTable*, RHXu32)
{
    FormatDecimal(gValueText, *static_cast<RHXi32*>(data));
    return gValueText;
}
void SetS32(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<RHXi32*>(data) = Con::readInt(argv[0]);
    else
        Con::printf("(TypeS32) Cannot set multiple args to a single RHXi32.");
}

// ---- 2 intList ----
const char* GetS32Vector(void* data, const CEnumTable*, RHXu32)
{
    return ListText(*static_cast<CDynamicArray<RHXi32>*>(data),
                    [](char* out, std::size_t size, RHXi32 v) { FormatString(out, size, "%d ", v); });
}
void SetS32Vector(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto& list = *static_cast<CDynamicArray<RHXi32>*>(data);
    if (argc == 1)
    {
        list.Clear();
        ReadListText(argv[0], list, ReadIntAt);
    }
    else if (argc > 1)
    {
        list.Clear();
        for (RHXi32 i = 0; i < argc; ++i)
            list.PushBack(Con::readInt(argv[i]));
    }
    else
        Con::printf("CDynamicArray<RHXi32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

// ---- 3 bool ----
const char* GetBool(void* data, const CEnumTable*, RHXu32)
{
    return *static_cast<bool*>(data) ? "1" : "0";
}
void SetBool(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<bool*>(data) = Con::textIsTrue(argv[0]);
    else
        Con::printf("(TypeBool) Cannot set multiple args to a single bool.");
}

// ---- 4 boolList ----
const char* GetBoolVector(void* data, const CEnumTable*, RHXu32)
{
    return ListText(*static_cast<CDynamicArray<RHXu8>*>(data),
                    [](char* out, std::size_t size, RHXu8 v) { FormatString(out, size, "%d ", v == 1 ? 1 : 0); });
}
void SetBoolVector(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto& list = *static_cast<CDynamicArray<RHXu8>*>(data);
    if (argc == 1)
    {
        list.Clear();
        ReadListText(argv[0], list,
                     [](const char* p, RHXu8& v)
                     {
                         RHXi32 n;
                         if (!ReadIntAt(p, n))
                             return false;
                         v = n != 0 ? 1 : 0;
                         return true;
                     });
    }
    else if (argc > 1)
    {
        list.Clear();
        for (RHXi32 i = 0; i < argc; ++i)
            list.PushBack(Con::textIsTrue(argv[i]) ? 1 : 0);
    }
    else
        Con::printf("CDynamicArray<bool> must be set as { a, b, c, ... } or \"a b c ...\"");
}

// ---- 5 float ----
const char* GetF32(void* data, const CEnumTable*, RHXu32)
{
    FormatGeneral(gValueText, static_cast<double>(*static_cast<RHXf32*>(data)));
    return gValueText;
}
void SetF32(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<RHXf32*>(data) = static_cast<RHXf32>(Con::readNumber(argv[0]));
    else
        Con::printf("(TypeF32) Cannot set multiple args to a single RHXf32.");
}

// ---- 6 floatList ----
const char* GetF32Vector(void* data, const CEnumTable*, RHXu32)
{
    return ListText(*static_cast<CDynamicArray<RHXf32>*>(data), [](char* out, std::size_t size, RHXf32 v)
                    { FormatString(out, size, "%f ", static_cast<double>(v)); });
}
void SetF32Vector(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto& list = *static_cast<CDynamicArray<RHXf32>*>(data);
    if (argc == 1)
    {
        list.Clear();
        ReadListText(argv[0], list, ReadFloatAt);
    }
    else if (argc > 1)
    {
        list.Clear();
        for (RHXi32 i = 0; i < argc; ++i)
            list.PushBack(static_cast<RHXf32>(Con::readNumber(argv[i])));
    }
    else
        Con::printf("CDynamicArray<RHXf32> must be set as { a, b, c, ... } or \"a b c ...\"");
}

// ---- 7 string, 8 caseString, 9 filename ----
const char* GetString(void* data, const CEnumTable*, RHXu32)
{
    const char* text = *static_cast<const char**>(data);
    return text ? text : "";
}
void SetString(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<const char**>(data) = gStringTable->Intern(argv[0]);
    else
        Con::printf("(TypeString) Cannot set multiple args to a single string.");
}
void SetCaseString(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<const char**>(data) = gStringTable->Intern(argv[0], true);
    else
        Con::printf("(TypeCaseString) Cannot set multiple args to a single string.");
}
void SetFilename(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc != 1)
    {
        Con::printf("(TypeFilename) Cannot set multiple args to a single filename.");
        return;
    }
    char expanded[kFilenameSize];
    if (!Con::expandScriptFileName(expanded, sizeof expanded, argv[0]))
    {
        Con::warn("(TypeFilename) illegal filename detected: %s", argv[0]);
        return;
    }
    *static_cast<const char**>(data) = gStringTable->Intern(expanded);
}

// ---- 10 enumval ----
const char* GetEnum(void* data, const CEnumTable* table, RHXu32)
{
    const RHXi32 value = *static_cast<RHXi32*>(data);
    if (table)
        for (RHXi32 i = 0; i < table->count; ++i)
            if (table->rows[i].value == value)
                return table->rows[i].text;
    return "";
}
void SetEnum(void* data, RHXi32 argc, const char** argv, const CEnumTable* table, RHXu32)
{
    if (argc != 1)
        return;
    RHXi32 value = 0;
    if (table)
        for (RHXi32 i = 0; i < table->count; ++i)
            if (strcasecmp(table->rows[i].text, argv[0]) == 0)
            {
                value = table->rows[i].value;
                break;
            }
    *static_cast<RHXi32*>(data) = value;
}

// ---- 11 flag ----
const char* GetFlag(void* data, const CEnumTable*, RHXu32 mask)
{
    return (*static_cast<RHXu32*>(data) & mask) ? "true" : "false";
}
void SetFlag(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32 mask)
{
    bool on = true;
    if (argc == 1)
        on = Con::textIsTrue(argv[0]);
    else
        Con::printf("flag must be true or false");
    if (on)
        *static_cast<RHXu32*>(data) |= mask;
    else
        *static_cast<RHXu32*>(data) &= ~mask;
}

// ---- 12 CColorI, 13 CColorF ----
const char* GetColorI(void* data, const CEnumTable*, RHXu32)
{
    const auto* c = static_cast<CColorI*>(data);
    FormatString(gValueText, sizeof gValueText, "%d %d %d %d", c->r, c->g, c->b, c->a);
    return gValueText;
}
void SetColorI(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* c = static_cast<CColorI*>(data);
    if (argc == 1)
    {
        // Components the text does not supply keep 0, 0, 0 and full alpha.
        RHXi32 parts[4] = {0, 0, 0, 255};
        const char* p = argv[0];
        for (RHXi32& part : parts)
        {
            const char* start;
            const char* end = ScanNumber(p, false, start);
            if (!end)
                break;
            part = Con::readInt(start);
            p = end;
        }
        c->Set(static_cast<RHXu8>(parts[0]), static_cast<RHXu8>(parts[1]), static_cast<RHXu8>(parts[2]),
               static_cast<RHXu8>(parts[3]));
    }
    else if (argc == 3 || argc == 4)
        c->Set(static_cast<RHXu8>(Con::readInt(argv[0])), static_cast<RHXu8>(Con::readInt(argv[1])),
               static_cast<RHXu8>(Con::readInt(argv[2])), argc == 4 ? static_cast<RHXu8>(Con::readInt(argv[3])) : 255);
    else
        Con::printf("Color must be set as { r, g, b [,a] }");
}

const char* GetColorF(void* data, const CEnumTable*, RHXu32)
{
    const auto* c = static_cast<CColorF*>(data);
    FormatString(gValueText, sizeof gValueText, "%f %f %f %f", static_cast<double>(c->r), static_cast<double>(c->g),
                 static_cast<double>(c->b), static_cast<double>(c->a));
    return gValueText;
}
void SetColorF(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* c = static_cast<CColorF*>(data);
    if (argc == 1)
    {
        RHXf32 parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const char* p = argv[0];
        for (RHXf32& part : parts)
        {
            const char* start;
            const char* end = ScanNumber(p, true, start);
            if (!end)
                break;
            part = static_cast<RHXf32>(Con::readNumber(start));
            p = end;
        }
        c->Set(parts[0], parts[1], parts[2], parts[3]);
    }
    else if (argc == 3 || argc == 4)
    {
        auto read = [&](RHXi32 i) { return static_cast<RHXf32>(Con::readNumber(argv[i])); };
        c->Set(read(0), read(1), read(2), argc == 4 ? read(3) : 1.0f);
    }
    else
        Con::printf("Color must be set as { r, g, b [,a] }");
}

// ---- 14 CObjectBasePointer ----
const char* GetObjectPtr(void* data, const CEnumTable*, RHXu32)
{
    const char* name = Con::getObjectName(*static_cast<CObjectBase**>(data));
    return name ? name : "";
}
void SetObjectPtr(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<CObjectBase**>(data) = Con::lookupObject(argv[0]);
    else
        Con::printf("(TypeObjectBasePtr) Cannot set multiple args to a single RHXi32.");
}
} // namespace

namespace Con
{
void registerType(const char* name, RHXi32 typeId, RHXu32 elementSize, ConsoleGetConverter get, ConsoleSetConverter set)
{
    if (typeId < 0 || typeId >= kConsoleTypeSlots)
        return;
    gTypes[typeId] = TypeSlot{name, elementSize, get, set};
}

const char* getTypedData(RHXi32 typeId, void* base, RHXu32 index, const CEnumTable* enumTable, RHXu32 flagMask)
{
    if (!SlotUsable(typeId) || !base)
        return "";
    const char* text = gTypes[typeId].get(
        static_cast<RHXu8*>(base) + static_cast<std::size_t>(index) * gTypes[typeId].size, enumTable, flagMask);
    return text ? text : "";
}

void setTypedData(RHXi32 typeId, void* base, RHXu32 index, RHXi32 argc, const char** argv, const CEnumTable* enumTable,
                  RHXu32 flagMask)
{
    if (!SlotUsable(typeId) || !base)
        return;
    gTypes[typeId].set(static_cast<RHXu8*>(base) + static_cast<std::size_t>(index) * gTypes[typeId].size, argc, argv,
                       enumTable, flagMask);
}

const char* getTypeName(RHXi32 typeId)
{
    return typeId >= 0 && typeId < kConsoleTypeSlots ? gTypes[typeId].name : nullptr;
}

RHXu32 getTypeSize(RHXi32 typeId)
{
    return typeId >= 0 && typeId < kConsoleTypeSlots ? gTypes[typeId].size : 0;
}

bool isTypeRegistered(RHXi32 typeId)
{
    return SlotUsable(typeId);
}

void registerBuiltinTypes()
{
    // Element sizes are the engine's own (they index arrays of the native type); the list types
    // hold a whole CDynamicArray per element.
    registerType("char", TypeU8, sizeof(RHXu8), GetU8, SetU8);
    registerType("int", TypeS32, sizeof(RHXi32), GetS32, SetS32);
    registerType("intList", TypeS32Vector, sizeof(CDynamicArray<RHXi32>), GetS32Vector, SetS32Vector);
    registerType("bool", TypeBool, sizeof(bool), GetBool, SetBool);
    registerType("boolList", TypeBoolVector, sizeof(CDynamicArray<RHXu8>), GetBoolVector, SetBoolVector);
    registerType("float", TypeF32, sizeof(RHXf32), GetF32, SetF32);
    registerType("floatList", TypeF32Vector, sizeof(CDynamicArray<RHXf32>), GetF32Vector, SetF32Vector);
    registerType("string", TypeString, sizeof(const char*), GetString, SetString);
    registerType("caseString", TypeCaseString, sizeof(const char*), GetString, SetCaseString);
    registerType("filename", TypeFilename, sizeof(const char*), GetString, SetFilename);
    registerType("enumval", TypeEnum, sizeof(RHXi32), GetEnum, SetEnum);
    registerType("flag", TypeFlag, sizeof(RHXu32), GetFlag, SetFlag);
    registerType("CColorI", TypeColorI, sizeof(CColorI), GetColorI, SetColorI);
    registerType("CColorF", TypeColorF, sizeof(CColorF), GetColorF, SetColorF);
    registerType("CObjectBasePointer", TypeObjectBasePtr, sizeof(CObjectBase*), GetObjectPtr, SetObjectPtr);
}

void clearTypes()
{
    for (TypeSlot& slot : gTypes)
        slot = TypeSlot{};
}

bool textIsTrue(const char* text)
{
    return text && (strcasecmp(text, "true") == 0 || readNumber(text) != 0.0);
}

RHXf64 readNumber(const char* text)
{
    if (!text)
        return 0.0;
    const char* start;
    const char* end = ScanNumber(text, true, start);
    if (!end)
        return 0.0;
    char span[128];
    const std::size_t length = static_cast<std::size_t>(end - start);
    if (length >= sizeof span)
        return std::strtod(start, nullptr); // a very long digit run: strtod reads the same number
    std::memcpy(span, start, length);
    span[length] = 0;
    return std::strtod(span, nullptr);
}

RHXi32 readInt(const char* text)
{
    if (!text)
        return 0;
    const char* start;
    if (!ScanNumber(text, false, start))
        return 0;
    errno = 0;
    const long long value = std::strtoll(start, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<RHXi32>(value);
}
} // namespace Con
