// Sets and groups: member order, ownership, teardown order, paths, the set-tree iterator and root sets.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "ObjectTestSupport.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/ObjectRef.h"
#include "Script/Objects/ObjectRegistry.h"

using namespace ObjectTest;

namespace
{
class SetGroupTest : public ObjectModelTest
{
  protected:
    // Named, registered objects owned by RootGroup.
    CObjectBase* Make(const char* name, RHXi32 id = 0)
    {
        auto* object = new ProbeObject(name);
        object->RegisterWithNameAndId(name, id);
        GetRootGroup()->AddObject(object);
        return object;
    }
    template <class T> T* MakeSet(const char* name)
    {
        auto* set = new T;
        set->RegisterWithName(name);
        GetRootGroup()->AddObject(set);
        return set;
    }
    // The first letter of each member's name, upper case: the string table keeps the case first
    // interned anywhere in the test program.
    static std::string Names(const CSetBase* set)
    {
        std::string text;
        for (CObjectBase* member : *set)
            text += member->GetName() ? member->GetName()[0] : '?';
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

TEST_F(SetGroupTest, removeAndPushReorderAsTheLastMemberTakesThePlace)
{
    auto* set = MakeSet<CSetBase>("Letters");
    CObjectBase* a = Make("Alpha");
    CObjectBase* b = Make("Bravo");
    CObjectBase* c = Make("Charlie");
    CObjectBase* d = Make("Delta");
    for (CObjectBase* o : {a, b, c, d})
        set->AddObject(o);
    set->AddObject(b); // already a member: unchanged
    EXPECT_EQ(Names(set), "ABCD");
    set->RemoveObject(a);
    EXPECT_EQ(Names(set), "DBC");
    set->RemoveObject(a); // not a member: ignored
    EXPECT_EQ(Names(set), "DBC");

    set->RemoveObject(d);
    set->RemoveObject(b);
    set->RemoveObject(c);
    for (CObjectBase* o : {a, b, c, d})
        set->AddObject(o);
    set->PushObject(b);
    EXPECT_EQ(Names(set), "ADCB");
    set->PopObject();
    EXPECT_EQ(Names(set), "ADC");
    // Popped, b is no longer watched: deleting it leaves the set alone.
    b->DeleteObject();
    EXPECT_EQ(Names(set), "ADC");
}

TEST_F(SetGroupTest, moveBeforeKeepsTheOrderOfTheOthers)
{
    auto* set = MakeSet<CSetBase>("Letters");
    CObjectBase* a = Make("Alpha");
    CObjectBase* b = Make("Bravo");
    CObjectBase* c = Make("Charlie");
    CObjectBase* d = Make("Delta");
    CObjectBase* outsider = Make("Xray");
    for (CObjectBase* o : {a, b, c, d})
        set->AddObject(o);
    struct Case
    {
        CObjectBase* object;
        CObjectBase* target;
        bool result;
        const char* order;
    };
    const Case cases[] = {
        {c, a, true, "CABD"},       // bring to front
        {c, nullptr, true, "ABDC"}, // push to back
        {c, nullptr, true, "ABDC"}, // already last
        {b, b, true, "ABDC"},       // before itself
        {a, d, true, "BADC"},       {outsider, a, false, "BADC"}, {a, outsider, false, "BADC"},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(set->MoveBefore(k.object, k.target), k.result);
        EXPECT_EQ(Names(set), k.order);
    }
}

TEST_F(SetGroupTest, deletingAMemberEmptiesEverySetAndDeletingASetLeavesTheMembers)
{
    auto* one = MakeSet<CSetBase>("One");
    auto* two = MakeSet<CSetBase>("Two");
    CObjectBase* a = Make("Alpha");
    CObjectBase* b = Make("Bravo");
    one->AddObject(a);
    one->AddObject(b);
    two->AddObject(a);
    a->DeleteObject();
    EXPECT_EQ(Names(one), "B");
    EXPECT_EQ(Names(two), "");
    CObjectRef<CObjectBase> ref(b);
    one->DeleteObject();
    ASSERT_TRUE(ref);
    EXPECT_EQ(LookupObject("Bravo"), b);
    Log().clear();
    b->DeleteObject(); // the deleted set no longer watches it
    EXPECT_EQ(Joined(), "onRemove Bravo | groupRemove Bravo | destroy Bravo");
}

TEST_F(SetGroupTest, aGroupOwnsItsChildrenAndMovingOneLeavesTheOldGroup)
{
    auto* first = MakeSet<CGroupBase>("First");
    auto* second = MakeSet<CGroupBase>("Second");
    CObjectBase* child = Make("Child");
    EXPECT_EQ(child->GetGroup(), GetRootGroup());
    first->AddObject(child);
    EXPECT_EQ(child->GetGroup(), first);
    EXPECT_FALSE(GetRootGroup()->IsMember(child));
    EXPECT_EQ(LookupObject("/First/Child"), child);
    EXPECT_EQ(LookupObject("/Child"), nullptr);
    Log().clear();
    second->AddObject(child);
    EXPECT_EQ(Joined(), "groupRemove Child | groupAdd Child");
    EXPECT_EQ(first->FindChild(child->GetName()), nullptr);
    EXPECT_EQ(LookupObject("/First/Child"), nullptr);
    EXPECT_EQ(LookupObject("Second/Child"), child);
    second->AddObject(child); // already its group: nothing
    EXPECT_EQ(second->Count(), 1u);
    first->RemoveObject(child); // not a child of first: ignored
    EXPECT_EQ(child->GetGroup(), second);
    // Renaming a child moves it within its group's dictionary.
    child->AssignName("Renamed");
    EXPECT_EQ(LookupObject("/Second/Renamed"), child);
    EXPECT_EQ(LookupObject("/Second/Child"), nullptr);
}

// A group holding itself or a group above it would cut the cycle off the tree: nothing above would
// destroy it. Both are refused, and the tree stays as it was.
TEST_F(SetGroupTest, aGroupRefusesItselfAndItsAncestors)
{
    auto* outer = MakeSet<CGroupBase>("Outer");
    auto* middle = MakeSet<CGroupBase>("Middle");
    auto* inner = MakeSet<CGroupBase>("Inner");
    outer->AddObject(middle);
    middle->AddObject(inner);
    ConsoleCapture capture;
    for (CGroupBase* refused : {inner, middle, outer})
    {
        capture.Clear();
        inner->AddObject(refused);
        EXPECT_TRUE(capture.Contains("cannot hold its own ancestor")) << refused->GetName();
    }
    EXPECT_EQ(inner->Count(), 0u);
    EXPECT_EQ(inner->GetGroup(), middle);
    EXPECT_EQ(middle->GetGroup(), outer);
    EXPECT_EQ(outer->GetGroup(), GetRootGroup());
    // A sibling's subtree is no ancestor: it moves in.
    auto* other = MakeSet<CGroupBase>("Other");
    inner->AddObject(other);
    EXPECT_EQ(other->GetGroup(), inner);
}

TEST_F(SetGroupTest, groupTeardownUnregistersThenDestroysHighestIdFirst)
{
    auto* group = new ProbeGroup("G");
    group->Register();
    GetRootGroup()->AddObject(group);
    for (RHXi32 id : {2000, 1500, 1800})
    {
        auto* child = new ProbeObject(std::to_string(id));
        child->RegisterWithId(id);
        group->AddObject(child);
    }
    Log().clear();
    group->DeleteObject();
    EXPECT_EQ(Joined(), "groupRemove 2000 | onRemove 2000 | groupRemove 1800 | "
                        "onRemove 1800 | groupRemove 1500 | onRemove 1500 | destroy G | destroy 2000 | "
                        "destroy 1800 | destroy 1500");
    EXPECT_EQ(LookupObjectById(2000), nullptr);
}

// Groups nested count levels under RootGroup; the innermost holds children of ids 2000, 1500, 1800.
CGroupBase* MakeNestedGroups(RHXu32 count)
{
    auto* top = new CGroupBase;
    top->Register();
    GetRootGroup()->AddObject(top);
    CGroupBase* inner = top;
    for (RHXu32 i = 1; i < count; ++i)
    {
        auto* group = new CGroupBase;
        group->Register();
        inner->AddObject(group);
        inner = group;
    }
    for (RHXi32 id : {2000, 1500, 1800})
    {
        auto* child = new ProbeObject(std::to_string(id));
        child->RegisterWithId(id);
        inner->AddObject(child);
    }
    return top;
}

TEST_F(SetGroupTest, deeplyNestedGroupsAreTornDownWithABoundedStackHighestIdFirst)
{
    // 300 levels passes the depth up to which children are torn down inside their group's step;
    // 200000 levels overflowed the stack of an optimised build when each level recursed.
    for (RHXu32 levels : {300u, 200000u})
    {
        CGroupBase* top = MakeNestedGroups(levels);
        const RHXi32 topId = top->GetId();
        Log().clear();
        top->DeleteObject();
        EXPECT_EQ(Joined(), "groupRemove 2000 | onRemove 2000 | groupRemove 1800 | onRemove 1800 | "
                            "groupRemove 1500 | onRemove 1500 | destroy 2000 | destroy 1800 | destroy 1500")
            << levels;
        EXPECT_EQ(LookupObjectById(topId), nullptr);
        EXPECT_EQ(LookupObjectById(topId + static_cast<RHXi32>(levels) - 1), nullptr);
        EXPECT_EQ(LookupObjectById(2000), nullptr);
    }
}

TEST_F(SetGroupTest, childrenDeletingSiblingsDuringTeardownAreSafe)
{
    // 2000 deletes 1500 (not yet unregistered) and 1800 deletes 2000 (already unregistered).
    auto* group = new ProbeGroup("G");
    group->Register();
    GetRootGroup()->AddObject(group);
    ProbeObject* children[3];
    const RHXi32 ids[3] = {1500, 1800, 2000};
    for (int i = 0; i < 3; ++i)
    {
        children[i] = new ProbeObject(std::to_string(ids[i]));
        children[i]->RegisterWithId(ids[i]);
        group->AddObject(children[i]);
    }
    children[2]->m_deleteOnRemove = children[0];
    children[1]->m_deleteOnRemove = children[2];
    Log().clear();
    group->DeleteObject();
    for (RHXi32 id : ids)
        EXPECT_EQ(LookupObjectById(id), nullptr);
    const std::string log = Joined();
    for (const char* destroyed : {"destroy 1500", "destroy 1800", "destroy 2000", "destroy G"})
        EXPECT_NE(log.find(destroyed), std::string::npos) << destroyed << " in " << log;
    // Each child is destroyed once.
    EXPECT_EQ(log.find("destroy 2000"), log.rfind("destroy 2000"));
}

TEST_F(SetGroupTest, pathsResolveThroughSetsAndGroups)
{
    auto* outer = MakeSet<CGroupBase>("Outer");
    auto* inner = new CSetBase;
    inner->RegisterWithName("Inner");
    outer->AddObject(inner);
    CObjectBase* leaf = Make("Leaf");
    inner->AddObject(leaf);
    CObjectBase* twin = Make("Leaf"); // a second Leaf, later in the set
    inner->AddObject(twin);
    EXPECT_EQ(LookupObject("/Outer/Inner/Leaf"), leaf); // a set takes the first member of the name
    EXPECT_EQ(LookupObject("Outer/Inner/leaf"), leaf);
    EXPECT_EQ(LookupObject("/Outer/Inner/Leaf/"), nullptr);
    EXPECT_EQ(LookupObject("/Outer//Inner"), nullptr);
    EXPECT_EQ(LookupObject("/Outer/Nope/Leaf"), nullptr);
    EXPECT_EQ(LookupObject("/Leaf"), twin); // RootGroup's dictionary finds the one entered last
}

TEST_F(SetGroupTest, iteratorWalksPreOrderAndSkipsEmptySets)
{
    auto* top = MakeSet<CSetBase>("Top");
    auto* nested = MakeSet<CSetBase>("Nested");
    auto* empty = MakeSet<CSetBase>("Empty");
    auto* group = MakeSet<CGroupBase>("Grp");
    CObjectBase* a = Make("Alpha");
    CObjectBase* b = Make("Bravo");
    CObjectBase* c = Make("Charlie");
    auto* d = new ProbeObject("D");
    d->RegisterWithName("Delta");
    group->AddObject(d);
    top->AddObject(a);
    top->AddObject(nested);
    nested->AddObject(b);
    nested->AddObject(empty);
    top->AddObject(group);
    top->AddObject(c);
    top->AddObject(top); // a set that holds itself is not entered again

    auto walk = [](CSetBase* set, bool groupsOnly)
    {
        std::string text;
        CSetTreeIterator it(set, groupsOnly);
        while (CObjectBase* o = it.Next())
            text += std::string(o->GetName()) + " ";
        for (char& ch : text)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return text;
    };
    EXPECT_EQ(walk(top, false), "ALPHA NESTED BRAVO EMPTY GRP DELTA CHARLIE TOP ");
    EXPECT_EQ(walk(top, true), "ALPHA NESTED GRP DELTA CHARLIE TOP ");
    EXPECT_EQ(walk(empty, false), "");
    EXPECT_EQ(walk(nullptr, false), "");
}

TEST_F(SetGroupTest, iteratorSurvivesDeletionsDuringTheWalk)
{
    auto* top = MakeSet<CSetBase>("Top");
    auto* nested = MakeSet<CSetBase>("Nested");
    CObjectBase* a = Make("Alpha");
    CObjectBase* b = Make("Bravo");
    CObjectBase* c = Make("Charlie");
    top->AddObject(a);
    top->AddObject(nested);
    nested->AddObject(b);
    nested->AddObject(c);
    CObjectBase* tail = Make("Tail");
    top->AddObject(tail);

    CSetTreeIterator it(top);
    std::vector<CObjectBase*> seen;
    while (CObjectBase* o = it.Next())
    {
        seen.push_back(o);
        if (o == b)
            nested->DeleteObject(); // the set being walked goes away under the iterator
        else if (o == a)
            a->DeleteObject(); // the current object goes away
    }
    // After A goes, Tail takes its place and is passed over; after Nested goes, its frame is dropped.
    // Nothing freed is touched (the sanitizer build checks that).
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], nested);
    EXPECT_EQ(seen[2], b);
    EXPECT_EQ(LookupObject("Nested"), nullptr);
    EXPECT_EQ(LookupObject("Bravo"), b);
}

TEST_F(SetGroupTest, rootGroupDeleteNamedGroupClearsTheGlobalReference)
{
    auto* gui = GetRootSet(RootSet::GuiGroup);
    auto* window = new CObjectBase;
    window->RegisterWithName("Window");
    gui->AddObject(window);
    RootGroupDeleteNamedGroup("GuiGroup");
    EXPECT_EQ(GetRootSet(RootSet::GuiGroup), nullptr);
    EXPECT_EQ(LookupObject("GuiGroup"), nullptr);
    EXPECT_EQ(LookupObject("Window"), nullptr); // went with its group

    RootGroupDeleteNamedGroup("DataBlockGroup");
    EXPECT_EQ(GetDataBlockGroup(), nullptr);
    // Users cope: a datablock still registers, deleteDataBlocks has nothing to do.
    auto* block = new CDataBlockObject;
    block->AssignDataBlockId();
    EXPECT_TRUE(block->Register());
    EXPECT_EQ(block->GetGroup(), nullptr);
    DataBlocks::DeleteDataBlocks();
    EXPECT_EQ(LookupObjectById(block->GetId()), block);
    block->DeleteObject();

    RootGroupDeleteNamedGroup("NoSuchGroup");
    // Shutdown (the fixture's) deletes the rest without touching what is gone.
}

TEST_F(SetGroupTest, deletingRootGroupByNameTakesEveryRootSetWithIt)
{
    RootGroupDeleteNamedGroup("RootGroup");
    EXPECT_EQ(GetRootGroup(), nullptr);
    for (RHXu32 i = 0; i < static_cast<RHXu32>(RootSet::Count); ++i)
        EXPECT_EQ(GetRootSet(static_cast<RootSet>(i)), nullptr) << i;
    EXPECT_EQ(LookupObject("/GuiGroup"), nullptr);
}

TEST(RootSetLifecycle, shutdownLeavesNoReferenceAndAnEmptyScheduler)
{
    CreateRootSets();
    ASSERT_NE(GetRootGroup(), nullptr);
    auto* mission = new CGroupBase;
    mission->RegisterWithName("MissionGroup");
    GetRootSet(RootSet::qlMissionLightingFilterSet)->AddObject(mission);
    CObjectRef<CObjectBase> missionRef(mission);
    CObjectRef<CObjectBase> filterRef(GetRootSet(RootSet::qlMissionLightingFilterSet));
    DeleteRootSets();
    EXPECT_FALSE(missionRef);
    EXPECT_FALSE(filterRef);
    EXPECT_EQ(GetRootGroup(), nullptr);
    for (RHXu32 i = 0; i < static_cast<RHXu32>(RootSet::Count); ++i)
        EXPECT_EQ(GetRootSet(static_cast<RootSet>(i)), nullptr);
    // A second shutdown, and a restart, are safe.
    DeleteRootSets();
    CreateRootSets();
    EXPECT_EQ(GetRootSet(RootSet::ActiveActionMapSet)->GetId(), kFirstDynamicId);
    DeleteRootSets();
}
} // namespace
