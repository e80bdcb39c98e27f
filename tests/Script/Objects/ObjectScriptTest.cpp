// The object model seen from the console: script functions and methods, member fields through the
// class records, remembered fields and objects, script objects and their namespaces, and the
// scheduler's script calls.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Script/Console/Console.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/ScriptObject.h"
#include "Script/Runtime/VariableDictionary.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace
{
// A class with persistent fields of each shape: one element, three elements and a reserved name.
class FieldProbe : public CObjectBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<FieldProbe> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields()
    {
        CObjectBase::InitPersistFields();
        CClassBase::AddField("count", TypeS32, OBJECT_FIELD_OFFSET(FieldProbe, m_count));
        CClassBase::AddField("slots", TypeS32, OBJECT_FIELD_OFFSET(FieldProbe, m_slots), 3);
        CClassBase::AddNameOnlyField("modal");
    }
    void OnFieldModified(const char* name) override { m_modified.push_back(name); }

    RHXi32 m_count = 0;
    RHXi32 m_slots[3] = {};
    std::vector<std::string> m_modified;
};
CClass<FieldProbe> FieldProbe::sClassRecord("FieldProbe");

class MassData : public CDataBlockObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<MassData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDataBlockObject::sClassRecord; }
    static void InitPersistFields()
    {
        CDataBlockObject::InitPersistFields();
        CClassBase::AddField("mass", TypeF32, OBJECT_FIELD_OFFSET(MassData, m_mass));
    }
    RHXf32 m_mass = 1.0f;
};
CClass<MassData> MassData::sClassRecord("MassData", kClassIdGroupDataBlock);

const char* Name(const char* text)
{
    return gStringTable->Intern(text);
}

class ObjectScriptTest : public ConsoleTest::ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        CreateRootSets();
        sCalls.clear();
    }
    void TearDown() override
    {
        DeleteRootSets();
        ConsoleFixture::TearDown();
    }
    template <class T = CObjectBase> T* Make(const char* name = nullptr, CSetBase* group = nullptr)
    {
        auto* object = new T;
        EXPECT_TRUE(object->RegisterWithName(name));
        (group ? group : GetRootGroup())->AddObject(object);
        return object;
    }
    static std::string Global(const std::vector<const char*>& args)
    {
        return Con::executeGlobal(static_cast<RHXi32>(args.size()), const_cast<const char**>(args.data()));
    }
    // A method call: the texts after the method name.
    static std::string Method(CObjectBase* object, std::vector<const char*> args)
    {
        args.insert(args.begin() + 1, "");
        return Con::execute(object, static_cast<RHXi32>(args.size()), args.data());
    }

    // Calls of the test doubles: the current object's id (or -1) and the argument texts.
    struct Call
    {
        RHXi32 objectId;
        std::vector<std::string> args;
    };
    static inline std::vector<Call> sCalls;
    static void Record(CObjectBase* object, RHXi32 argc, const char** argv)
    {
        sCalls.push_back({object ? object->GetId() : -1, std::vector<std::string>(argv, argv + argc)});
    }
};

TEST_F(ObjectScriptTest, nameToIdAndIsObject)
{
    CObjectBase* window = Make("MainWindow", GetRootSet(RootSet::GuiGroup));
    const std::string id = std::to_string(window->GetId());
    struct Case
    {
        const char* text;
        std::string id;
        std::string isObject;
    };
    const Case cases[] = {
        {"MainWindow", id, "1"}, {"/GuiGroup/MainWindow", id, "1"},
        {id.c_str(), id, "1"},   {"Nothing", "-1", "0"},
        {"", "-1", "0"},         {"0", "-1", "0"},
        {"-1", "-1", "0"},       {"RootGroup", "-1", "1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Global({"nameToID", c.text}), c.id) << c.text;
        EXPECT_EQ(Global({"isObject", c.text}), c.isObject) << c.text;
    }
    EXPECT_EQ(Global({"nameToID"}), ""); // wrong argument count: refused
}

TEST_F(ObjectScriptTest, objectMethods)
{
    CObjectBase* object = Make("Thing", GetRootSet(RootSet::ClientGroup));
    EXPECT_EQ(Method(object, {"getId"}), std::to_string(object->GetId()));
    EXPECT_EQ(Method(object, {"GetName"}), "Thing");
    EXPECT_EQ(Method(object, {"getClassName"}), "CObjectBase");
    EXPECT_EQ(Method(object, {"getGroup"}), std::to_string(GetRootSet(RootSet::ClientGroup)->GetId()));
    EXPECT_EQ(Method(object, {"getType"}), "0");
    Method(object, {"setName", "Renamed"});
    EXPECT_EQ(LookupObject("Renamed"), object);
    Method(object, {"setName", ""});
    EXPECT_EQ(Method(object, {"GetName"}), "");
    EXPECT_EQ(Method(GetRootGroup(), {"getGroup"}), "-1");
    EXPECT_EQ(Method(GetRootSet(RootSet::GuiGroup), {"getClassName"}), "CGroupBase");
    EXPECT_EQ(Method(GetDataBlockGroup(), {"getClassName"}), "CDataBlockGroup");
    const RHXi32 id = object->GetId();
    Method(object, {"delete"});
    EXPECT_EQ(LookupObjectById(id), nullptr);
}

TEST_F(ObjectScriptTest, setMethods)
{
    CSetBase* set = Make<CSetBase>("Things");
    CObjectBase* a = Make("Apple");
    CObjectBase* b = Make("Banana");
    CObjectBase* c = Make("Cherry");
    Method(set, {"add", "Apple", "NoSuchThing", "Banana", "Cherry", "Apple"});
    EXPECT_EQ(Method(set, {"getCount"}), "3");
    EXPECT_EQ(Method(set, {"getObject", "0"}), std::to_string(a->GetId()));
    EXPECT_EQ(Method(set, {"getObject", "3"}), "-1");
    EXPECT_EQ(Method(set, {"getObject", "-1"}), "-1");
    EXPECT_EQ(Method(set, {"isMember", "Banana"}), "1");
    EXPECT_EQ(Method(set, {"isMember", "Things"}), "0");
    EXPECT_EQ(Method(set, {"isMember", "NoSuchThing"}), "0");
    Method(set, {"bringToFront", "Cherry"});
    EXPECT_EQ(set->At(0), c);
    EXPECT_EQ(set->At(1), a);
    Method(set, {"pushToBack", "Cherry"});
    EXPECT_EQ(set->At(2), c);
    Method(set, {"listObjects"});
    Method(set, {"remove", "Apple", "Apple", "Nowhere"});
    EXPECT_EQ(Method(set, {"getCount"}), "2");
    Method(set, {"clear"});
    EXPECT_EQ(Method(set, {"getCount"}), "0");
    EXPECT_EQ(LookupObject("Banana"), b); // members are not deleted
    // A group answers the set methods too, through the namespace chain.
    EXPECT_EQ(Method(GetRootSet(RootSet::GuiGroup), {"getCount"}), "0");
    // A method of sets on a plain object is not found.
    EXPECT_EQ(Method(a, {"getCount"}), "");
}

TEST_F(ObjectScriptTest, clearOnAGroupOrphansItsChildrenButLosesNone)
{
    CGroupBase* group = Make<CGroupBase>("Holder");
    CObjectBase* child = Make("Kid", group);
    Method(group, {"clear"});
    EXPECT_EQ(group->Count(), 0u);
    EXPECT_EQ(child->GetGroup(), nullptr);
    EXPECT_EQ(LookupObject("Kid"), child);
    child->DeleteObject();
}

TEST_F(ObjectScriptTest, rootGroupDeleteNamedGroupFromScript)
{
    Global({"RootGroupDeleteNamedGroup", "GuiGroup"});
    EXPECT_EQ(GetRootSet(RootSet::GuiGroup), nullptr);
    EXPECT_EQ(Global({"isObject", "GuiGroup"}), "0");
    Global({"RootGroupDeleteNamedGroup", "GuiGroup"}); // again: nothing left to find
}

TEST_F(ObjectScriptTest, memberFieldsThroughTheClassRecord)
{
    auto* probe = Make<FieldProbe>("Probe");
    probe->SetFlags(ObjectFlags::MemberFieldsOpen);
    probe->SetFieldText(Name("count"), nullptr, "12abc");
    EXPECT_EQ(probe->m_count, 12);
    EXPECT_STREQ(probe->GetFieldText(Name("COUNT"), nullptr), "12");
    probe->SetFieldText(Name("slots"), "2", "7");
    EXPECT_EQ(probe->m_slots[2], 7);
    EXPECT_STREQ(probe->GetFieldText(Name("slots"), "2"), "7");
    EXPECT_STREQ(probe->GetFieldText(Name("slots"), nullptr), ""); // several elements need an index
    EXPECT_STREQ(probe->GetFieldText(Name("slots"), "3"), "");
    probe->SetFieldText(Name("slots"), "3", "9"); // outside: nothing set, but still "modified"
    probe->SetFieldText(Name("slots"), "-1", "9");
    EXPECT_EQ(probe->m_slots[0], 0);
    probe->SetFieldText(Name("modal"), nullptr, "1"); // reserved name: no member, no dynamic field
    EXPECT_STREQ(probe->GetFieldText(Name("modal"), nullptr), "");
    EXPECT_EQ(probe->GetDynamicFields(), nullptr);
    const std::vector<std::string> modified = {"count", "slots", "slots", "slots"}; // the reserved name is ignored
    EXPECT_EQ(probe->m_modified, modified);
    // Other names go to the dynamic fields.
    probe->SetFieldText(Name("extra"), nullptr, "x");
    EXPECT_STREQ(probe->GetFieldText(Name("extra"), nullptr), "x");
    // "Object.field" reads through the console.
    EXPECT_STREQ(Con::getVariable("Probe.count"), "12");
    EXPECT_STREQ(Con::getVariable("Probe.extra"), "x");

    // With the member gate closed, field names reach the dynamic fields only.
    auto* closed = Make<FieldProbe>();
    closed->SetFieldText(Name("count"), nullptr, "5");
    EXPECT_EQ(closed->m_count, 0);
    EXPECT_STREQ(closed->GetFieldText(Name("count"), nullptr), "5");
}

TEST_F(ObjectScriptTest, setDataFieldAndCopyFieldsFrom)
{
    auto* probe = Make<FieldProbe>();
    EXPECT_TRUE(probe->SetDataField("count", "41")); // whatever the gates
    EXPECT_EQ(probe->m_count, 41);
    EXPECT_FALSE(probe->SetDataField("count", ""));
    EXPECT_FALSE(probe->SetDataField("", "1"));
    EXPECT_FALSE(probe->SetDataField("noSuchFieldEverInterned_k3", "1"));
    EXPECT_FALSE(probe->SetDataField("modal", "1"));
    EXPECT_FALSE(probe->SetDataField("extra", "1")); // not a persistent field
    EXPECT_EQ(probe->GetDynamicFields(), nullptr);

    probe->m_slots[1] = 8;
    probe->SetFieldText(Name("tag"), nullptr, "t");
    auto* copy = Make<FieldProbe>();
    copy->CopyFieldsFrom(probe);
    EXPECT_EQ(copy->m_count, 41);
    EXPECT_EQ(copy->m_slots[1], 8);
    EXPECT_STREQ(copy->GetFieldText(Name("tag"), nullptr), "t");
    // A different class copies only the dynamic fields.
    auto* other = Make<CScriptObject>();
    other->CopyFieldsFrom(probe);
    EXPECT_STREQ(other->GetFieldText(Name("tag"), nullptr), "t");
}

// A plain field name remembers the dynamic-field entry it was found at; opening or closing a
// gate, a removal (even straight through the dictionary, its entry then reused by another object)
// and a copy over the fields all send the next access the long way.
TEST_F(ObjectScriptTest, aRememberedDynamicFieldGivesWayToGatesRemovalsAndCopies)
{
    auto* probe = Make<FieldProbe>("GateProbe"); // made natively: dynamic fields only
    probe->SetFieldText(Name("count"), nullptr, "7");
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "7");
    ASSERT_NE(probe->FindDynamicEntry(Name("count")), nullptr);
    probe->SetFlags(ObjectFlags::MemberFieldsOpen);
    EXPECT_EQ(probe->FindDynamicEntry(Name("count")), nullptr);
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "0");
    probe->SetFieldText(Name("count"), nullptr, "5");
    EXPECT_EQ(probe->m_count, 5);
    probe->ClearFlags(ObjectFlags::MemberFieldsOpen);
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "7");

    probe->GetDynamicFields()->Set(Name("count"), "");
    auto* other = Make<FieldProbe>();
    other->SetFieldText(Name("other"), nullptr, "other's");
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "");
    EXPECT_EQ(probe->FindDynamicEntry(Name("count")), nullptr);
    probe->SetFieldText(Name("count"), nullptr, "8");
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "8");

    other->SetFieldText(Name("count"), nullptr, "9");
    EXPECT_STREQ(other->GetFieldText(Name("count"), nullptr), "9");
    other->CopyFieldsFrom(probe);
    EXPECT_STREQ(other->GetFieldText(Name("count"), nullptr), "8");
    other->SetFieldText(Name("count"), nullptr, "10");
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "8");

    probe->ClearFlags(ObjectFlags::DynamicFieldsOpen);
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "");
    probe->SetFieldText(Name("count"), nullptr, "11");
    probe->SetFlags(ObjectFlags::DynamicFieldsOpen);
    EXPECT_STREQ(probe->GetFieldText(Name("count"), nullptr), "8");
}

// A variable remembers the object its text named only while nothing that could change the answer
// has happened: every store into the variable and every change of the registry forgets it.
TEST_F(ObjectScriptTest, aVariableForgetsItsObjectWhenTheTextOrTheRegistryChanges)
{
    auto* object = Make<CScriptObject>("Remembered");
    CVariableDictionary variables(nullptr);
    CVariableEntry* variable = variables.FindOrAdd(Name("%o"));
    const auto remember = [&](const char* text)
    {
        variable->SetText(text);
        RememberObject(*variable, LookupObject(text), text, std::strlen(text));
    };
    const std::string id = object->GetIdString();
    const struct
    {
        const char* what;
        std::string text;
        std::function<void()> change;
    } cases[] = {
        {"the same text stored again", "Remembered", [&] { variable->SetText("Remembered"); }},
        {"another text stored", id, [&] { variable->SetText((id + "0").c_str()); }},
        {"a number stored", id, [&] { variable->SetFloat(static_cast<RHXf32>(object->GetId())); }},
        {"the object renamed", "Remembered", [&] { object->AssignName("Remembered"); }},
        {"another object registered", id, [&] { Make<CScriptObject>()->DeleteObject(); }},
        {"the id changed", id, [&] { object->SetId(object->GetId()); }},
        {"the object unregistered", "Remembered",
         [&]
         {
             object->Unregister();
             object->Register();
             GetRootGroup()->AddObject(object);
         }},
    };
    for (const auto& c : cases)
    {
        remember(c.text.c_str());
        ASSERT_EQ(RememberedObject(*variable), object) << c.what;
        c.change();
        EXPECT_EQ(RememberedObject(*variable), nullptr) << c.what;
    }
    // Paths are found through more than the dictionaries, and only the variable's own text counts.
    remember("/Remembered");
    EXPECT_EQ(RememberedObject(*variable), nullptr);
    variable->SetText("Remembered");
    RememberObject(*variable, object, "Other", 5);
    EXPECT_EQ(RememberedObject(*variable), nullptr);
}

// Many variables remember objects at once, more than the remembered answers have room for: a
// variable finds its own object or nothing (and then finds it again), never another's.
TEST_F(ObjectScriptTest, manyVariablesEachRememberTheirOwnObject)
{
    CScriptObject* objects[] = {Make<CScriptObject>("RememberedFirst"), Make<CScriptObject>("RememberedSecond"),
                                Make<CScriptObject>("RememberedThird")};
    const char* names[] = {"RememberedFirst", "RememberedSecond", "RememberedThird"};
    CVariableDictionary variables(nullptr);
    std::vector<CVariableEntry*> entries;
    constexpr int kVariables = 1000;
    for (int i = 0; i < kVariables; ++i)
    {
        CVariableEntry* variable = variables.FindOrAdd(Name(("%many" + std::to_string(i)).c_str()));
        variable->SetText(names[i % 3]);
        LookupAndRememberObject(variable, names[i % 3], std::strlen(names[i % 3]));
        entries.push_back(variable);
    }
    // Sweeps in both directions, so that some variables find the answer they remembered last.
    int remembered = 0;
    for (int round = 0; round < 2; ++round)
        for (int step = 0; step < kVariables; ++step)
        {
            const int i = round ? kVariables - 1 - step : step;
            CObjectBase* found = RememberedObject(*entries[i]);
            if (found)
                ++remembered;
            else
            {
                found = LookupAndRememberObject(entries[i], names[i % 3], std::strlen(names[i % 3]));
                EXPECT_EQ(RememberedObject(*entries[i]), found) << "variable " << i << " round " << round;
            }
            ASSERT_EQ(found, objects[i % 3]) << "variable " << i << " round " << round;
        }
    EXPECT_GT(remembered, 0);
}

TEST_F(ObjectScriptTest, settingADataBlockFieldByNameRenewsItsKey)
{
    auto* block = new MassData;
    block->AssignDataBlockId();
    ASSERT_TRUE(block->Register());
    EXPECT_EQ(block->GetGroup(), GetDataBlockGroup());
    const RHXi32 key = block->GetModifyKey();
    auto* later = new MassData;
    later->AssignDataBlockId();
    later->Register();
    block->SetFieldText(Name("mass"), nullptr, "2.5");
    EXPECT_FLOAT_EQ(block->m_mass, 2.5f);
    EXPECT_NE(block->GetModifyKey(), key);
    EXPECT_EQ(block->GetModifyKey(), later->GetModifyKey()); // the key given most recently
    Global({"deleteDataBlocks"});
    EXPECT_EQ(GetDataBlockGroup()->Count(), 0u);
}

TEST_F(ObjectScriptTest, scriptObjectNamespaceChains)
{
    Con::addStringMethod(
        "Inventory", "count", [](CObjectBase*, RHXi32, const char**) { return "inventory"; }, "", 2, 2);
    Con::addStringMethod(
        "Bag", "kind", [](CObjectBase*, RHXi32, const char**) { return "bag"; }, "", 2, 2);
    Con::addStringMethod(
        "Box", "kind", [](CObjectBase*, RHXi32, const char**) { return "box"; }, "", 2, 2);

    auto declare = [&](const char* cls, const char* super)
    {
        auto* object = new CScriptObject;
        object->SetFlags(ObjectFlags::MemberFieldsOpen);
        if (cls)
            object->SetFieldText(Name("class"), nullptr, cls);
        if (super)
            object->SetFieldText(Name("superClass"), nullptr, super);
        EXPECT_TRUE(object->Register());
        GetRootGroup()->AddObject(object);
        return object;
    };
    CScriptObject* first = declare("Inventory", "Bag");
    EXPECT_EQ(Method(first, {"count"}), "inventory");
    EXPECT_EQ(Method(first, {"kind"}), "bag");
    EXPECT_EQ(Method(first, {"getId"}), std::to_string(first->GetId()));
    EXPECT_EQ(Method(first, {"getClassName"}), "CScriptObject");
    EXPECT_STREQ(first->GetFieldText(Name("class"), nullptr), "Inventory");
    EXPECT_TRUE(Messages().empty()) << Joined();

    // Same class, another super class: the re-link is refused and Bag stays.
    CScriptObject* second = declare("inventory", "Box");
    EXPECT_NE(Joined().find("Attempting to re-link namespace"), std::string::npos) << Joined();
    EXPECT_EQ(Method(second, {"kind"}), "bag");
    EXPECT_EQ(Method(second, {"count"}), "inventory"); // class names ignore case
    EXPECT_EQ(second->GetNamespace(), first->GetNamespace());

    CScriptObject* plain = declare(nullptr, nullptr);
    EXPECT_EQ(plain->GetNamespace(), Con::findNamespace("CScriptObject"));
    EXPECT_EQ(Method(plain, {"count"}), "");
    EXPECT_EQ(Method(plain, {"getId"}), std::to_string(plain->GetId()));
}

TEST_F(ObjectScriptTest, scheduleRunsAGlobalFunctionForRootGroupOrATarget)
{
    Con::addVoidFunction("recordCall", Record, "", 1, 0);
    Make("Target");
    const RHXi32 viaRoot = std::stoi(Global({"schedule", "10", "0", "recordCall", "a", "b"}));
    const RHXi32 viaTarget = std::stoi(Global({"schedule", "2.9", "Target", "recordCall"}));
    EXPECT_GT(viaRoot, 0);
    EXPECT_EQ(viaTarget, viaRoot + 1);
    EXPECT_EQ(Global({"schedule", "5", "NoSuchTarget", "recordCall"}), "0");
    EXPECT_EQ(Global({"GetScheduleTime", std::to_string(viaRoot).c_str()}), "10");
    EXPECT_EQ(Global({"isEventPending", std::to_string(viaTarget).c_str()}), "1");

    AdvanceEventClockBy(2); // 2.9 waits 2 ms
    ASSERT_EQ(sCalls.size(), 1u);
    EXPECT_EQ(sCalls[0].args, std::vector<std::string>{"recordCall"});
    EXPECT_EQ(Global({"isEventPending", std::to_string(viaTarget).c_str()}), "0");
    EXPECT_EQ(Global({"GetScheduleTime", std::to_string(viaTarget).c_str()}), "0");
    AdvanceEventClockBy(8);
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[1].args, (std::vector<std::string>{"recordCall", "a", "b"}));
}

TEST_F(ObjectScriptTest, objectScheduleCallsTheMethodAndDiesWithTheObject)
{
    Con::addVoidMethod("CObjectBase", "recordMethod", Record, "", 2, 0);
    CObjectBase* object = Make("Owner");
    const RHXi32 id = std::stoi(Method(object, {"schedule", "5", "recordMethod", "x", "y"}));
    EXPECT_GT(id, 0);
    AdvanceEventClockBy(5);
    ASSERT_EQ(sCalls.size(), 1u);
    EXPECT_EQ(sCalls[0].objectId, object->GetId());
    EXPECT_EQ(sCalls[0].args, (std::vector<std::string>{"recordMethod", std::to_string(object->GetId()), "x", "y"}));

    const std::string pending = Method(object, {"schedule", "5", "recordMethod"});
    const std::string cancelled = Method(object, {"schedule", "5", "recordMethod"});
    Global({"cancel", cancelled.c_str()});
    EXPECT_EQ(Global({"isEventPending", cancelled.c_str()}), "0");
    EXPECT_EQ(Global({"isEventPending", pending.c_str()}), "1");
    object->DeleteObject();
    EXPECT_EQ(Global({"isEventPending", pending.c_str()}), "0");
    AdvanceEventClockBy(10);
    EXPECT_EQ(sCalls.size(), 1u);
}

TEST_F(ObjectScriptTest, aScheduledCallThatDeletesItsTargetIsSafe)
{
    Con::addVoidMethod(
        "CObjectBase", "selfDestruct", [](CObjectBase* object, RHXi32, const char**) { object->DeleteObject(); }, "", 2,
        2);
    CObjectBase* object = Make("Doomed");
    Method(object, {"schedule", "1", "selfDestruct"});
    Method(object, {"schedule", "1", "selfDestruct"});
    Method(object, {"schedule", "3", "getId"});
    AdvanceEventClockBy(5);
    EXPECT_EQ(LookupObject("Doomed"), nullptr);
    EXPECT_EQ(GetQueuedEventCount(), 0u);
}
} // namespace
