// Class records: the class-id numbering the network relies on, creation by name and id, field
// registration, namespaces and the field range checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "ConsoleTestSupport.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleObjects.h"
#include "Script/Runtime/Namespace.h"

namespace
{
using ConsoleTest::ConsoleFixture;

// Test classes; names begin with "AA" so that they sort before the engine's own classes.
struct AABase : CScriptBase
{
    RHXi32 x = 0, y = 0, count = 0;
    static CClassBase* ParentClassRecord() { return nullptr; }
    static void InitPersistFields();
};
struct AADerived : AABase
{
    RHXf32 z = 0;
    static CClassBase* gRecord;
    static CClassBase* ParentClassRecord();
    static void InitPersistFields();
};
struct AAPlain : CScriptBase
{
    static CClassBase* ParentClassRecord() { return nullptr; }
    static void InitPersistFields() {}
};

CClassBase* gBaseRecord = nullptr;
CIntRangeValidator gCountRange(0, 10);

void AABase::InitPersistFields()
{
    CClassBase::AddField("x", TypeS32, offsetof(AABase, x));
    CClassBase::AddField("y", TypeS32, offsetof(AABase, y));
    CClassBase::AddFieldWithValidator("count", TypeS32, offsetof(AABase, count), &gCountRange);
    CClassBase::AddNameOnlyField("modal");
}
CClassBase* AADerived::ParentClassRecord()
{
    return gBaseRecord;
}
void AADerived::InitPersistFields()
{
    AABase::InitPersistFields();
    EXPECT_TRUE(CClassBase::RemoveField("X")) << "removal ignores letter case";
    EXPECT_FALSE(CClassBase::RemoveField("nothere"));
    CClassBase::AddField("z", TypeF32, offsetof(AADerived, z));
}

class ClassBaseTest : public ConsoleFixture
{
};

struct Numbered
{
    const char* name;
    RHXi32 idGroup;
    RHXi32 classGroup;
};

// The numbering of one set of classes, constructed in the given order.
std::vector<RHXi32> NumberInOrder(const std::vector<Numbered>& classes)
{
    std::vector<std::unique_ptr<CClass<AAPlain>>> records;
    for (const Numbered& c : classes)
        records.push_back(std::make_unique<CClass<AAPlain>>(c.name, c.idGroup, c.classGroup));
    CClassBase::InitAllClasses();
    std::vector<RHXi32> ids;
    for (const auto& r : records)
        ids.push_back(r->m_classId);
    return ids;
}

TEST_F(ClassBaseTest, classIdsAreFrozenByGroupClassGroupAndNameWhateverTheConstructionOrder)
{
    // The network sends these ids in place of class names: this numbering must never change.
    const std::vector<Numbered> classes = {
        {"AAGhostB", kClassIdGroupObject, 1}, {"AAGhostA", kClassIdGroupObject, 1},
        {"AAGhostZ", kClassIdGroupObject, 0}, {"AAData", kClassIdGroupDataBlock, 1},
        {"AAEventB", kClassIdGroupEvent, 1},  {"AAEventA", kClassIdGroupEvent, 1},
        {"AALocal", kClassIdGroupNone, 1},    {"AAGhosta", kClassIdGroupObject, 1},
    };
    const std::vector<RHXi32> expected = {2, 1, 0, 128, 256, 255, -1, 3};
    EXPECT_EQ(NumberInOrder(classes), expected);
    const std::vector<Numbered> reversed(classes.rbegin(), classes.rend());
    const std::vector<RHXi32> reversedExpected(expected.rbegin(), expected.rend());
    EXPECT_EQ(NumberInOrder(reversed), reversedExpected);
}

TEST_F(ClassBaseTest, theNetworkedClassesOfTheEngineKeepTheirIds)
{
    // The ids the network protocol sends for the engine's own classes linked into this program
    // (test programs add classes of their own, which this table leaves out). A change here
    // changes the protocol: update the table only together with the server.
    struct Frozen
    {
        const char* name;
        RHXi32 id;
    };
    const Frozen frozen[] = {
        {"CDataBlockObject", 128},
    };
    for (const Frozen& f : frozen)
    {
        const char* name = CClassBase::GetClassNameById(f.id);
        EXPECT_STREQ(name ? name : "(none)", f.name) << f.id;
    }
}

TEST_F(ClassBaseTest, recordsCreateInstancesByExactNameAndByClassId)
{
    CClass<AAPlain> plain("AAPlainClass", kClassIdGroupDataBlock);
    CClassBase::InitAllClasses();
    ASSERT_EQ(plain.m_classId, 128);
    std::unique_ptr<CScriptBase> byName(CClassBase::CreateByName("AAPlainClass"));
    EXPECT_NE(dynamic_cast<AAPlain*>(byName.get()), nullptr);
    EXPECT_EQ(CClassBase::CreateByName("aaplainclass"), nullptr) << "class names are compared with case";
    std::unique_ptr<CScriptBase> byId(CClassBase::CreateByClassId(128));
    EXPECT_NE(dynamic_cast<AAPlain*>(byId.get()), nullptr);
    EXPECT_STREQ(CClassBase::GetClassNameById(128), "AAPlainClass");
    for (RHXi32 id : {-1, 254, 318, 319, 100000})
    {
        std::unique_ptr<CScriptBase> none(CClassBase::CreateByClassId(id));
        EXPECT_EQ(none, nullptr) << id;
        EXPECT_EQ(CClassBase::GetClassNameById(id), nullptr) << id;
    }
}

TEST_F(ClassBaseTest, theFirstRecordOfANameIsFoundWhileRecordsComeAndGo)
{
    // A name found once is found again; a record of the same name that joins in front takes
    // over, and when it leaves the one behind it is found again.
    auto older = std::make_unique<CClass<AAPlain>>("AATwiceNamed");
    EXPECT_EQ(CClassBase::FindByName("AATwiceNamed"), older.get());
    EXPECT_EQ(CClassBase::FindByName("AATwiceNamed"), older.get());
    auto newer = std::make_unique<CClass<AABase>>("AATwiceNamed");
    EXPECT_EQ(CClassBase::FindByName("AATwiceNamed"), newer.get());
    newer.reset();
    EXPECT_EQ(CClassBase::FindByName("AATwiceNamed"), older.get());
    older.reset();
    EXPECT_EQ(CClassBase::FindByName("AATwiceNamed"), nullptr);
    EXPECT_EQ(CClassBase::FindByName(nullptr), nullptr);

    // What a record makes is known from its class.
    const CClassBase* object = CClassBase::FindByName("CScriptObject");
    const CClassBase* block = CClassBase::FindByName("CDataBlockObject");
    ASSERT_TRUE(object && block);
    EXPECT_TRUE(object->m_makesObjects);
    EXPECT_FALSE(object->m_makesDataBlocks);
    EXPECT_TRUE(block->m_makesObjects);
    EXPECT_TRUE(block->m_makesDataBlocks);
    CClass<AAPlain> plain("AAPlainMaker");
    EXPECT_FALSE(plain.m_makesObjects);
    EXPECT_FALSE(plain.m_makesDataBlocks);
}

// The interned form of the name found last finds its record at once; a case variant interned
// before the name, a record that joins in front or leaves, and a text equal to the name in another
// buffer give what comparing the names gives.
TEST_F(ClassBaseTest, anInternedNameFindsItsRecordAsTheTextWould)
{
    const char* interned = gStringTable->Intern("AAInternedName");
    auto older = std::make_unique<CClass<AAPlain>>("AAInternedName");
    EXPECT_EQ(CClassBase::FindByName("AAInternedName"), older.get());
    EXPECT_EQ(CClassBase::FindByName(interned), older.get());
    EXPECT_EQ(CClassBase::FindByName(interned), older.get());
    auto newer = std::make_unique<CClass<AABase>>("AAInternedName");
    EXPECT_EQ(CClassBase::FindByName(interned), newer.get());
    newer.reset();
    EXPECT_EQ(CClassBase::FindByName(interned), older.get());
    char copy[] = "AAInternedName";
    EXPECT_EQ(CClassBase::FindByName(copy), older.get());
    copy[2] = 'X';
    EXPECT_EQ(CClassBase::FindByName(copy), nullptr);
    older.reset();
    EXPECT_EQ(CClassBase::FindByName(interned), nullptr);

    // The table holds a variant in other case first: that text names no class.
    const char* variant = gStringTable->Intern("aavariantname");
    CClass<AAPlain> record("AAVariantName");
    EXPECT_EQ(CClassBase::FindByName("AAVariantName"), &record);
    EXPECT_EQ(gStringTable->Intern("AAVariantName"), variant);
    EXPECT_EQ(CClassBase::FindByName(variant), nullptr);
    EXPECT_EQ(CClassBase::FindByName("AAVariantName"), &record);
    EXPECT_EQ(CClassBase::FindByName(variant), nullptr);
}

TEST_F(ClassBaseTest, aGroupBeyondItsRangeLeavesTheExtraClassesUnnumbered)
{
    std::vector<std::string> names;
    for (int i = 0; i < 65; ++i)
        names.push_back(FormatTemp("AAEvent%03d", i));
    std::vector<std::unique_ptr<CClass<AAPlain>>> records;
    for (const std::string& n : names)
        records.push_back(std::make_unique<CClass<AAPlain>>(n.c_str(), kClassIdGroupEvent));
    CClassBase::InitAllClasses();
    EXPECT_EQ(records[63]->m_classId, 318);
    EXPECT_EQ(records[64]->m_classId, -1);
    EXPECT_EQ(Joined(), "Class AAEvent064: id 319 lies outside the range of id group 255.");
}

TEST_F(ClassBaseTest, fieldsComeBaseFirstAndADerivedClassCanDropOne)
{
    CClass<AABase> base("AABaseClass");
    gBaseRecord = &base;
    CClass<AADerived> derived("AADerivedClass");
    CClassBase::InitAllClasses();
    std::vector<std::string> names;
    for (const CFieldRecord& f : derived.m_fields)
        names.push_back(f.m_name);
    EXPECT_EQ(names, (std::vector<std::string>{"y", "count", "modal", "z"}));
    ASSERT_EQ(base.m_fields.Count(), 4u);
    const CFieldRecord* modal = base.FindField(gStringTable->Intern("MODAL"));
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->IsNameOnly());
    EXPECT_EQ(modal->m_count, 0);
    const CFieldRecord* z = derived.FindField(gStringTable->Intern("z"));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->m_type, TypeF32);
    EXPECT_EQ(z->m_offset, static_cast<RHXi32>(offsetof(AADerived, z)));
    EXPECT_EQ(derived.FindField(gStringTable->Intern("x")), nullptr);
    EXPECT_EQ(derived.FindField(gStringTable->Intern("count"))->m_validator, &gCountRange);
    gBaseRecord = nullptr;
}

// A class with more fields than one filter word tells apart, and one name registered twice.
constexpr int kWideFields = 70;
struct AAWide : CScriptBase
{
    RHXi32 v[kWideFields + 1] = {};
    static CClassBase* ParentClassRecord() { return nullptr; }
    static void InitPersistFields()
    {
        for (int i = 0; i < kWideFields; ++i)
            CClassBase::AddField(
                FormatTemp("wide%d", i), TypeS32,
                static_cast<RHXi32>(offsetof(AAWide, v) + sizeof(RHXi32) * static_cast<std::size_t>(i)));
        CClassBase::AddField("WIDE3", TypeS32, static_cast<RHXi32>(offsetof(AAWide, v) + sizeof(RHXi32) * kWideFields));
    }
};

// FindField answers from an index: it must find exactly what a walk of the list finds, the first
// record of a name, and nothing for the names the class does not have.
TEST_F(ClassBaseTest, findFieldAgreesWithAWalkOfTheFieldList)
{
    CClass<AAWide> wide("AAWideClass");
    CClass<AAPlain> plain("AAPlainFields");
    CClassBase::InitAllClasses();
    ASSERT_EQ(wide.m_fields.Count(), static_cast<RHXu32>(kWideFields + 1));
    auto walk = [](const CClassBase& record, const char* name) -> const CFieldRecord*
    {
        for (const CFieldRecord& field : record.m_fields)
            if (field.m_name == name)
                return &field;
        return nullptr;
    };
    std::vector<const char*> names;
    for (int i = 0; i < kWideFields; ++i)
        names.push_back(gStringTable->Intern(FormatTemp("WIDE%d", i)));
    for (int i = 0; i < 2000; ++i)
        names.push_back(gStringTable->Intern(FormatTemp("notAField%d", i)));
    for (const char* name : names)
    {
        EXPECT_EQ(wide.FindField(name), walk(wide, name)) << name;
        EXPECT_EQ(plain.FindField(name), nullptr) << name;
    }
    for (int i = 0; i < kWideFields; ++i)
        EXPECT_NE(wide.FindField(names[static_cast<std::size_t>(i)]), nullptr) << i;
    EXPECT_EQ(wide.FindField(gStringTable->Intern("wide3")), &wide.m_fields[3]) << "the first record of a name";
}

CIntRangeValidator gLaterRange(0, 1);
struct AAValidated : CScriptBase
{
    RHXi32 a = 0, b = 0;
    static CClassBase* ParentClassRecord() { return nullptr; }
    static void InitPersistFields()
    {
        CClassBase::AddField("a", TypeS32, offsetof(AAValidated, a));
        CClassBase::AddFieldWithValidator("b", TypeS32, offsetof(AAValidated, b), &gLaterRange);
        EXPECT_EQ(gLaterRange.m_fieldIndex, 1);
        CClassBase::RemoveField("A");
    }
};

TEST_F(ClassBaseTest, aValidatorFollowsItsFieldWhenAnEarlierOneIsRemoved)
{
    CClass<AAValidated> record("AAValidatedClass");
    CClassBase::InitAllClasses();
    ASSERT_EQ(record.m_fields.Count(), 1u);
    EXPECT_EQ(gLaterRange.m_fieldIndex, 0);
}

const char* DescribeMethod(CObjectBase*, RHXi32, const char**)
{
    return "described";
}

TEST_F(ClassBaseTest, eachRecordOwnsItsNamespaceLinkedToItsBase)
{
    // A method declared before the record is initialised creates the namespace first.
    Con::addStringMethod("AABaseClass", "describe", DescribeMethod, "obj.describe()", 2, 2);
    CClass<AABase> base("AABaseClass");
    gBaseRecord = &base;
    CClass<AADerived> derived("AADerivedClass");
    CClassBase::InitAllClasses();
    ASSERT_NE(base.m_namespace, nullptr);
    EXPECT_EQ(base.m_namespace, Con::findNamespace("AABaseClass"));
    EXPECT_EQ(base.m_namespace->m_classRecord, &base);
    EXPECT_EQ(derived.m_namespace->m_parent, base.m_namespace);
    CNamespaceEntry* entry = derived.m_namespace->FindEntry(gStringTable->Intern("describe"));
    ASSERT_NE(entry, nullptr);
    const char* argv[] = {"describe", "1027"};
    EXPECT_STREQ(entry->Call(2, argv, nullptr), "described");
    gBaseRecord = nullptr;
}

// A stand-in object model for the validators' warning.
struct FakeObject
{
    CClassBase* record;
    const char* name;
    RHXi32 id;
};
void InstallFakeObjects()
{
    Con::ObjectAccess access{};
    access.getClassRecord = [](CObjectBase* o) { return reinterpret_cast<FakeObject*>(o)->record; };
    access.getName = [](CObjectBase* o) { return reinterpret_cast<FakeObject*>(o)->name; };
    access.getId = [](CObjectBase* o) { return reinterpret_cast<FakeObject*>(o)->id; };
    Con::setObjectAccess(access);
}

TEST_F(ClassBaseTest, rangeValidatorsWarnAndClampToTheNearerBound)
{
    CClass<AABase> base("AABaseClass");
    CClassBase::InitAllClasses();
    InstallFakeObjects();
    FakeObject unnamed{&base, nullptr, 1030};
    FakeObject named{&base, "Panel", 1031};

    RHXi32 value = 15;
    gCountRange.Validate(reinterpret_cast<CObjectBase*>(&unnamed), &value);
    EXPECT_EQ(value, 10);
    value = -3;
    gCountRange.Validate(reinterpret_cast<CObjectBase*>(&named), &value);
    EXPECT_EQ(value, 0);
    value = 4;
    gCountRange.Validate(reinterpret_cast<CObjectBase*>(&named), &value);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(Joined(), "AABaseClass - unnamed(1030) - invalid value for count: Must be between 0 and 10 | "
                        "AABaseClass - Panel(1031) - invalid value for count: Must be between 0 and 10");

    ClearMessages();
    CFloatRangeValidator floats(0.5f, 2.0f);
    RHXf32 f = 3.0f;
    floats.Validate(reinterpret_cast<CObjectBase*>(&named), &f);
    EXPECT_FLOAT_EQ(f, 2.0f);
    CScaledIntRangeValidator scaled(1, 5, 10);
    RHXi32 s = 35;
    scaled.Validate(reinterpret_cast<CObjectBase*>(&named), &s);
    EXPECT_EQ(s, 3) << "an in-range value is stored divided";
    s = 90;
    scaled.Validate(reinterpret_cast<CObjectBase*>(&named), &s);
    EXPECT_EQ(s, 5);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].text, "AABaseClass - Panel(1031) - invalid value for : Must be between 0.5 and 2");
    EXPECT_EQ(Messages()[1].text,
              "AABaseClass - Panel(1031) - invalid value for : Scaled value must be between 1 and 5");
    EXPECT_EQ(Messages()[1].level, 1);
    Con::setObjectAccess(Con::ObjectAccess{});
}
} // namespace
