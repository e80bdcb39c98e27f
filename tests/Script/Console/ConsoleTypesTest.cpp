// Console types: the built-in converters with their refusals, the list texts and empty slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/DynamicArray.h"
#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Math/Color.h"
#include "Script/Console/ConsoleObjects.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
using ConsoleTest::ConsoleFixture;

const CEnumTable::Row kRows[] = {{1, "one"}, {2, "two"}, {2, "deux"}};
const CEnumTable kEnum = {3, kRows};
constexpr RHXu32 kFlagMask = 0x4;

// Sets one element from the arguments and reads it back, starting from zeroed storage or from the
// text of an earlier step.
struct ScalarCase
{
    const char* label;
    RHXi32 type;
    std::vector<const char*> before; // set first (one argument), when given
    std::vector<const char*> args;
    const char* expected;
};

void Set(RHXi32 type, void* data, const std::vector<const char*>& args)
{
    std::vector<const char*> argv(args);
    Con::setTypedData(type, data, 0, static_cast<RHXi32>(argv.size()), argv.data(), &kEnum, kFlagMask);
}

class ScalarTypeTest : public ConsoleFixture, public testing::WithParamInterface<ScalarCase>
{
};

TEST_P(ScalarTypeTest, setsFromArgumentsAndReadsBack)
{
    const ScalarCase& c = GetParam();
    alignas(16) unsigned char storage[32] = {};
    if (!c.before.empty())
        Set(c.type, storage, c.before);
    Set(c.type, storage, c.args);
    EXPECT_STREQ(Con::getTypedData(c.type, storage, 0, &kEnum, kFlagMask), c.expected) << c.label;
}

const char* const kLongName = []()
{
    static std::string name(2000, 'n');
    return name.c_str();
}();

INSTANTIATE_TEST_SUITE_P(
    Builtins, ScalarTypeTest,
    testing::Values(
        ScalarCase{"char keeps the low byte", TypeU8, {}, {"300"}, "44"},
        ScalarCase{"char refuses two arguments", TypeU8, {"7"}, {"1", "2"}, "7"},
        ScalarCase{"int reads the leading number", TypeS32, {}, {"12abc"}, "12"},
        ScalarCase{"int of a non-number", TypeS32, {"5"}, {"abc"}, "0"},
        ScalarCase{"int refuses no argument", TypeS32, {"5"}, {}, "5"},
        ScalarCase{"bool TRUE", TypeBool, {}, {"TRUE"}, "1"}, ScalarCase{"bool 0.0", TypeBool, {"1"}, {"0.0"}, "0"},
        ScalarCase{"bool yes", TypeBool, {"1"}, {"yes"}, "0"}, ScalarCase{"bool 2", TypeBool, {}, {"2"}, "1"},
        ScalarCase{"bool empty", TypeBool, {"1"}, {""}, "0"}, ScalarCase{"float", TypeF32, {}, {"1.5e2"}, "150"},
        ScalarCase{"float refuses two", TypeF32, {"0.25"}, {"1", "2"}, "0.25"},
        ScalarCase{"string", TypeString, {}, {"TypedStringValue"}, "TypedStringValue"},
        ScalarCase{"string refuses two", TypeString, {"kept"}, {"a", "b"}, "kept"},
        ScalarCase{"caseString keeps its case", TypeCaseString, {}, {"MiXeD"}, "MiXeD"},
        ScalarCase{"filename without running code", TypeFilename, {}, {"Data/ui/a.png"}, "Data/ui/a.png"},
        ScalarCase{"filename too long for its buffer", TypeFilename, {"old.png"}, {kLongName}, "old.png"},
        ScalarCase{"enum by text without case", TypeEnum, {}, {"TWO"}, "two"},
        ScalarCase{"enum without a row reads 0", TypeEnum, {"one"}, {"three"}, ""},
        ScalarCase{"enum ignores two arguments", TypeEnum, {"one"}, {"two", "two"}, "one"},
        ScalarCase{"flag true", TypeFlag, {}, {"true"}, "true"},
        ScalarCase{"flag 0 clears", TypeFlag, {"1"}, {"0"}, "false"},
        ScalarCase{"flag with two arguments sets", TypeFlag, {"0"}, {"0", "0"}, "true"},
        ScalarCase{"CColorI three numbers", TypeColorI, {}, {"10 20 30"}, "10 20 30 255"},
        ScalarCase{"CColorI four numbers", TypeColorI, {}, {"10 20 30 40"}, "10 20 30 40"},
        ScalarCase{"CColorI one number", TypeColorI, {"9 9 9 9"}, {"10"}, "10 0 0 255"},
        ScalarCase{"CColorI three arguments", TypeColorI, {}, {"1", "2", "3"}, "1 2 3 255"},
        ScalarCase{"CColorI four arguments", TypeColorI, {}, {"1", "2", "3", "4"}, "1 2 3 4"},
        ScalarCase{"CColorI refuses two arguments", TypeColorI, {"5 6 7 8"}, {"1", "2"}, "5 6 7 8"},
        ScalarCase{"CColorF", TypeColorF, {}, {"0.5 0.25 1"}, "0.500000 0.250000 1.000000 1.000000"},
        ScalarCase{
            "CColorF four arguments", TypeColorF, {}, {"1", "0", "0", "0.5"}, "1.000000 0.000000 0.000000 0.500000"},
        ScalarCase{"object pointer to nothing", TypeObjectBasePtr, {}, {"NoSuchObject"}, ""}),
    [](const testing::TestParamInfo<ScalarCase>& info) { return "case" + std::to_string(info.index); });

class ConsoleTypesTest : public ConsoleFixture
{
};

TEST_F(ConsoleTypesTest, stringsAreInternedWithoutCaseButCaseStringsWithIt)
{
    // A text no other test interns: the global table keeps the first form it ever saw.
    gStringTable->Intern("InternedFirstForm");
    const char* text = nullptr;
    const char* argv[] = {"INTERNEDFIRSTFORM"};
    Con::setTypedData(TypeString, &text, 0, 1, argv);
    EXPECT_STREQ(text, "InternedFirstForm") << "the form stored first";
    Con::setTypedData(TypeCaseString, &text, 0, 1, argv);
    EXPECT_STREQ(text, "INTERNEDFIRSTFORM");
    EXPECT_EQ(text, gStringTable->Intern("INTERNEDFIRSTFORM", true));
}

TEST_F(ConsoleTypesTest, aTooLongFilenameWarnsAndLeavesTheField)
{
    const char* field = nullptr;
    const char* argv[] = {kLongName};
    Con::setTypedData(TypeFilename, &field, 0, 1, argv);
    EXPECT_EQ(field, nullptr);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].level, 2);
    EXPECT_EQ(Messages()[0].text, std::string("Buffer overflow attempting to expand filename: ") + kLongName);
    EXPECT_EQ(Messages()[1].level, 1);
    EXPECT_EQ(Messages()[1].text, std::string("(TypeFilename) illegal filename detected: ") + kLongName);
}

struct ListCase
{
    RHXi32 type;
    std::vector<const char*> args;
    const char* expected;
};

template <class T> std::string SetList(RHXi32 type, const std::vector<const char*>& args, const char* before)
{
    CDynamicArray<T> list;
    if (before)
    {
        const char* argv[] = {before};
        Con::setTypedData(type, &list, 0, 1, argv);
    }
    std::vector<const char*> argv(args);
    Con::setTypedData(type, &list, 0, static_cast<RHXi32>(argv.size()), argv.data());
    return Con::getTypedData(type, &list, 0);
}

TEST_F(ConsoleTypesTest, listsReadOneTextOrOneValuePerArgument)
{
    const ListCase cases[] = {
        {TypeS32Vector, {"5 6 7"}, "5 6 7"},
        {TypeS32Vector, {"5", "6", "7"}, "5 6 7"},
        {TypeS32Vector, {"1  2"}, "1 2 2"}, // two spaces read the next number twice
        {TypeS32Vector, {"1 x 3"}, "1"},    // a non-number ends the list
        {TypeS32Vector, {""}, ""},
        {TypeS32Vector, {}, "9 8"}, // refused: unchanged
        {TypeF32Vector, {"1.5 2"}, "1.500000 2.000000"},
        {TypeF32Vector, {"0.5", "abc"}, "0.500000 0.000000"},
        {TypeBoolVector, {"1 0 5"}, "1 0 1"},
        {TypeBoolVector, {"true", "no", "3"}, "1 0 1"},
    };
    for (const ListCase& c : cases)
    {
        std::string got;
        if (c.type == TypeS32Vector)
            got = SetList<RHXi32>(c.type, c.args, "9 8");
        else if (c.type == TypeF32Vector)
            got = SetList<RHXf32>(c.type, c.args, nullptr);
        else
            got = SetList<RHXu8>(c.type, c.args, nullptr);
        EXPECT_EQ(got, c.expected) << "type " << c.type << ", first argument "
                                   << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

TEST_F(ConsoleTypesTest, aListLongerThanItsTextBufferIsCutAfterTheLastWholeElement)
{
    CDynamicArray<RHXi32> list;
    for (int i = 0; i < 400; ++i)
        list.PushBack(1000000 + i);
    const std::string text = Con::getTypedData(TypeS32Vector, &list, 0);
    ASSERT_LT(text.size(), kListTextSize);
    ASSERT_GT(text.size(), kListTextSize - 10);
    EXPECT_NE(text.back(), ' ');
    EXPECT_EQ(text.substr(text.size() - 7), std::to_string(1000000 + (text.size() + 1) / 8 - 1));
}

TEST_F(ConsoleTypesTest, anEmptySlotConvertsToNothing)
{
    RHXi32 value = 5;
    const char* argv[] = {"7"};
    EXPECT_FALSE(Con::isTypeRegistered(27));
    EXPECT_STREQ(Con::getTypedData(27, &value, 0), "");
    Con::setTypedData(27, &value, 0, 1, argv);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Con::getTypeName(27), nullptr);
    EXPECT_STREQ(Con::getTypedData(300, &value, 0), "") << "ids beyond the table";
    Con::setTypedData(-1, &value, 0, 1, argv);
    EXPECT_EQ(value, 5);
}

TEST_F(ConsoleTypesTest, elementsAreAddressedByIndexAndSize)
{
    RHXi32 values[3] = {};
    const char* argv[] = {"11"};
    Con::setTypedData(TypeS32, values, 2, 1, argv);
    EXPECT_EQ(values[2], 11);
    EXPECT_STREQ(Con::getTypedData(TypeS32, values, 2), "11");
    CColorI colours[2] = {};
    const char* colour[] = {"1 2 3 4"};
    Con::setTypedData(TypeColorI, colours, 1, 1, colour);
    EXPECT_EQ(colours[1].a, 4);
    EXPECT_EQ(colours[0].a, 0);
}

TEST_F(ConsoleTypesTest, builtinNamesAndALaterRegistrationReplaces)
{
    const char* names[] = {"char",    "int",       "intList", "bool",       "boolList",
                           "float",   "floatList", "string",  "caseString", "filename",
                           "enumval", "flag",      "CColorI", "CColorF",    "CObjectBasePointer"};
    for (RHXi32 id = 0; id < 15; ++id)
        EXPECT_STREQ(Con::getTypeName(id), names[id]) << id;
    Con::registerType(
        "replaced", TypeS32, 4, [](void*, const CEnumTable*, RHXu32) { return "always"; },
        [](void*, RHXi32, const char**, const CEnumTable*, RHXu32) {});
    RHXi32 v = 3;
    EXPECT_STREQ(Con::getTypedData(TypeS32, &v, 0), "always");
    EXPECT_STREQ(Con::getTypeName(TypeS32), "replaced");
}

// A stand-in object model: one named and one unnamed object.
struct FakeObject
{
    const char* name;
};
FakeObject gNamed{"MyWindow"};
FakeObject gUnnamed{nullptr};
CObjectBase* AsObject(FakeObject* o)
{
    return reinterpret_cast<CObjectBase*>(o);
}

TEST_F(ConsoleTypesTest, objectPointersReadAsTheNameNeverTheId)
{
    Con::ObjectAccess access{};
    access.lookupObject = [](const char* text) -> CObjectBase*
    {
        if (std::strcmp(text, "MyWindow") == 0)
            return AsObject(&gNamed);
        if (std::strcmp(text, "1234") == 0)
            return AsObject(&gUnnamed);
        return nullptr;
    };
    access.getName = [](CObjectBase* o) { return reinterpret_cast<FakeObject*>(o)->name; };
    Con::setObjectAccess(access);
    CObjectBase* field = nullptr;
    const char* named[] = {"MyWindow"};
    Con::setTypedData(TypeObjectBasePtr, &field, 0, 1, named);
    EXPECT_EQ(field, AsObject(&gNamed));
    EXPECT_STREQ(Con::getTypedData(TypeObjectBasePtr, &field, 0), "MyWindow");
    const char* byId[] = {"1234"};
    Con::setTypedData(TypeObjectBasePtr, &field, 0, 1, byId);
    EXPECT_STREQ(Con::getTypedData(TypeObjectBasePtr, &field, 0), "");
    const char* nothing[] = {"Nothing"};
    Con::setTypedData(TypeObjectBasePtr, &field, 0, 1, nothing);
    EXPECT_EQ(field, nullptr);
    Con::setObjectAccess(Con::ObjectAccess{});
}

TEST(ConsoleNumberReading, readsTheLeadingNumberOnly)
{
    EXPECT_DOUBLE_EQ(Con::readNumber("  2.5x"), 2.5);
    EXPECT_DOUBLE_EQ(Con::readNumber("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(Con::readNumber("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(Con::readNumber("1e"), 1.0);
    EXPECT_DOUBLE_EQ(Con::readNumber("0x10"), 0.0) << "decimal only";
    EXPECT_DOUBLE_EQ(Con::readNumber("nan"), 0.0);
    EXPECT_DOUBLE_EQ(Con::readNumber(""), 0.0);
    EXPECT_EQ(Con::readInt("99999999999"), 2147483647);
    EXPECT_EQ(Con::readInt("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(Con::readInt(" +12 "), 12);
    EXPECT_TRUE(Con::textIsTrue("TrUe"));
    EXPECT_FALSE(Con::textIsTrue("false"));
}
} // namespace
