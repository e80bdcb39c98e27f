// Namespaces: inheritance through parent links, lookup tables, callbacks and their argument counts,
// and package overlays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"

namespace
{
using ConsoleTest::ConsoleFixture;

const char* Name(const char* text)
{
    return gStringTable->Intern(text);
}

// Callbacks that say which definition answered.
const char* ReturnsBase(CObjectBase*, RHXi32, const char**)
{
    return "base";
}
const char* ReturnsDerived(CObjectBase*, RHXi32, const char**)
{
    return "derived";
}
const char* ReturnsPackageA(CObjectBase*, RHXi32, const char**)
{
    return "packageA";
}
const char* ReturnsPackageB(CObjectBase*, RHXi32, const char**)
{
    return "packageB";
}
const char* ReturnsRedefined(CObjectBase*, RHXi32, const char**)
{
    return "redefined";
}
RHXi32 gLastArgc = 0;
const char* CountsArgs(CObjectBase*, RHXi32 argc, const char**)
{
    gLastArgc = argc;
    return "called";
}

std::string CallIn(CNamespace* ns, const char* function, RHXi32 argc = 1)
{
    CNamespaceEntry* entry = ns->FindEntry(Name(function));
    if (!entry)
        return "<none>";
    std::vector<const char*> argv(static_cast<std::size_t>(argc), function);
    return entry->Call(argc, argv.data(), nullptr);
}

class NamespaceTest : public ConsoleFixture
{
};

TEST_F(NamespaceTest, aMethodOfTheBaseIsFoundThroughTheDerivedUntilItDefinesItsOwn)
{
    CNamespace* base = Con::findNamespace("BaseClass");
    CNamespace* derived = Con::findNamespace("DerivedClass");
    ASSERT_TRUE(derived->SetParent(base));
    base->DefineCallback(Name("describe"), ReturnsBase, "obj.describe()", 0, 0);
    EXPECT_EQ(CallIn(derived, "describe"), "base");
    EXPECT_EQ(derived->m_lookupTable, base->m_lookupTable) << "a namespace that only inherits shares the table";

    derived->DefineCallback(Name("describe"), ReturnsDerived, "obj.describe()", 0, 0);
    EXPECT_EQ(CallIn(derived, "describe"), "derived");
    EXPECT_EQ(CallIn(base, "describe"), "base");
    EXPECT_EQ(CallIn(derived, "noSuchMethod"), "<none>");
}

TEST_F(NamespaceTest, lookupTablesHoldEachVisibleNameOnceAndAreSizedOneAndAHalfTimesOdd)
{
    CNamespace* base = Con::findNamespace("SizeBase");
    CNamespace* derived = Con::findNamespace("SizeDerived");
    derived->SetParent(base);
    for (const char* n : {"a", "b", "c"})
        base->DefineCallback(Name(n), ReturnsBase, "", 0, 0);
    derived->DefineCallback(Name("a"), ReturnsDerived, "", 0, 0);
    derived->DefineCallback(Name("d"), ReturnsDerived, "", 0, 0);
    ASSERT_NE(derived->FindEntry(Name("a")), nullptr);
    // Four distinct names: 4 + 2 + 1 = 7 slots.
    EXPECT_EQ(derived->m_lookupSize, 7u);
    base->FindEntry(Name("a"));
    // Three names: 3 + 1 + 1 = 5.
    EXPECT_EQ(base->m_lookupSize, 5u);
    CDynamicArray<CNamespaceEntry*> entries;
    derived->CollectEntries(entries);
    ASSERT_EQ(entries.Count(), 4u);
    EXPECT_EQ(entries[0]->m_namespace, derived) << "the nearest definition of a wins";
}

// Tables built before a link must not hide what the new parent (or a later grandparent) holds.
TEST_F(NamespaceTest, linkingAfterALookupShowsTheNewAncestorsEntries)
{
    CNamespace* child = Con::findNamespace("LateChild");
    CNamespace* parent = Con::findNamespace("LateParent");
    CNamespace* grandparent = Con::findNamespace("LateGrandparent");
    child->DefineCallback(Name("own"), ReturnsDerived, "", 0, 0);
    parent->DefineCallback(Name("inherited"), ReturnsBase, "", 0, 0);
    grandparent->DefineCallback(Name("distant"), ReturnsPackageA, "", 0, 0);
    ASSERT_EQ(CallIn(child, "own"), "derived");
    ASSERT_EQ(CallIn(child, "inherited"), "<none>");
    ASSERT_TRUE(child->SetParent(parent));
    EXPECT_EQ(CallIn(child, "inherited"), "base");
    EXPECT_EQ(CallIn(child, "distant"), "<none>");
    ASSERT_TRUE(parent->SetParent(grandparent));
    EXPECT_EQ(CallIn(child, "distant"), "packageA");
    EXPECT_EQ(CallIn(parent, "distant"), "packageA");
    // Linking again to the same parent keeps the tables: nothing became visible.
    CNamespaceEntry** table = child->m_lookupTable;
    ASSERT_TRUE(child->SetParent(parent));
    EXPECT_EQ(CallIn(child, "inherited"), "base");
    EXPECT_EQ(child->m_lookupTable, table);
}

TEST_F(NamespaceTest, collectedEntriesAreSortedWithoutRegardToCase)
{
    CNamespace* ns = Con::findNamespace("SortedNs");
    for (const char* n : {"zeta", "Alpha", "beta", "Gamma"})
        ns->DefineCallback(Name(n), ReturnsBase, "", 0, 0);
    CDynamicArray<CNamespaceEntry*> entries;
    ns->CollectEntries(entries);
    std::vector<std::string> names;
    for (CNamespaceEntry* e : entries)
        names.push_back(e->m_functionName);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Gamma", "zeta"}));
}

TEST_F(NamespaceTest, relinkingToAnotherParentIsRefusedAndKeepsTheOldOne)
{
    CNamespace* child = Con::findNamespace("LinkChild");
    CNamespace* first = Con::findNamespace("LinkFirst");
    CNamespace* second = Con::findNamespace("LinkSecond");
    EXPECT_TRUE(child->SetParent(first));
    EXPECT_TRUE(child->SetParent(first)) << "the same parent again is accepted";
    EXPECT_EQ(child->m_linkCount, 2);
    EXPECT_FALSE(child->SetParent(second));
    EXPECT_EQ(child->m_parent, first);
    EXPECT_EQ(child->m_linkCount, 2);
    EXPECT_EQ(Joined(), "Attempting to re-link namespace LinkChild from LinkFirst to LinkSecond with non-zero "
                        "refcount.");
    EXPECT_EQ(Messages().back().level, 2);
}

TEST_F(NamespaceTest, aLinkThatWouldCloseACycleIsRefused)
{
    CNamespace* a = Con::findNamespace("CycleA");
    CNamespace* b = Con::findNamespace("CycleB");
    ASSERT_TRUE(a->SetParent(b));
    EXPECT_FALSE(b->SetParent(a));
    EXPECT_EQ(b->m_parent, nullptr);
    EXPECT_EQ(CallIn(a, "anything"), "<none>") << "lookups still end";
}

struct CountCase
{
    RHXi32 minArgs, maxArgs, argc;
    bool accepted;
};

class ArgumentCountTest : public ConsoleFixture, public testing::WithParamInterface<CountCase>
{
};

TEST_P(ArgumentCountTest, callbacksRunOnlyWithinTheirCounts)
{
    const CountCase c = GetParam();
    CNamespace* ns = Con::findNamespace("CountsNs");
    ns->DefineCallback(Name("counted"), CountsArgs, "counted(a)", c.minArgs, c.maxArgs);
    gLastArgc = -1;
    const std::string result = CallIn(ns, "counted", c.argc);
    if (c.accepted)
    {
        EXPECT_EQ(result, "called");
        EXPECT_EQ(gLastArgc, c.argc);
        EXPECT_TRUE(Messages().empty());
    }
    else
    {
        EXPECT_EQ(result, "");
        EXPECT_EQ(gLastArgc, -1) << "refused calls never reach the callback";
        EXPECT_EQ(Joined(), "CountsNs::counted - wrong number of arguments. | Usage:\ncounted(a)");
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages()[0].level, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ArgumentCountTest,
                         testing::Values(CountCase{2, 2, 2, true}, CountCase{2, 2, 1, false}, CountCase{2, 2, 3, false},
                                         CountCase{3, 0, 3, true}, CountCase{3, 0, 40, true}, CountCase{3, 0, 2, false},
                                         CountCase{0, 0, 1, true}, CountCase{0, 2, 3, false},
                                         CountCase{0, 2, 1, true}));

RHXi32 IntResult(CObjectBase*, RHXi32, const char**)
{
    return -42;
}
RHXf32 FloatResult(CObjectBase*, RHXi32, const char**)
{
    return 1.5f;
}
bool BoolResult(CObjectBase*, RHXi32, const char**)
{
    return true;
}
bool gVoidCalled = false;
void VoidResult(CObjectBase*, RHXi32, const char**)
{
    gVoidCalled = true;
}

TEST_F(NamespaceTest, resultsOfEveryKindBecomeText)
{
    CNamespace* ns = Con::findNamespace(nullptr);
    ns->DefineCallback(Name("intResult"), IntResult, "", 0, 0);
    ns->DefineCallback(Name("floatResult"), FloatResult, "", 0, 0);
    ns->DefineCallback(Name("boolResult"), BoolResult, "", 0, 0);
    ns->DefineCallback(Name("voidResult"), VoidResult, "", 0, 0);
    ns->DefineCallback(Name("stringResult"), ReturnsBase, "", 0, 0);
    EXPECT_EQ(CallIn(ns, "intResult"), "-42");
    EXPECT_EQ(CallIn(ns, "floatResult"), "1.5");
    EXPECT_EQ(CallIn(ns, "boolResult"), "1");
    EXPECT_EQ(CallIn(ns, "voidResult"), "");
    EXPECT_TRUE(gVoidCalled);
    EXPECT_EQ(CallIn(ns, "stringResult"), "base");
    EXPECT_EQ(ns->FindEntry(Name("intResult"))->m_kind, EntryIntCallback);
}

TEST_F(NamespaceTest, aPackageOverlaysWhileActiveAndDeactivationRestores)
{
    const char* packageA = Name("PackageA");
    CNamespace* global = Con::findNamespace(nullptr);
    global->DefineCallback(Name("greet"), ReturnsBase, "", 0, 0);
    CNamespace::FindOrCreate(nullptr, packageA)->DefineCallback(Name("greet"), ReturnsPackageA, "", 0, 0);
    EXPECT_EQ(CallIn(global, "greet"), "base") << "inactive packages stay out of the search";
    EXPECT_TRUE(IsPackage(packageA));

    ActivatePackage(packageA);
    EXPECT_EQ(CallIn(global, "greet"), "packageA");
    ActivatePackage(packageA);
    EXPECT_EQ(ActivePackageCount(), 1u) << "a second activation changes nothing";

    DeactivatePackage(packageA);
    EXPECT_EQ(CallIn(global, "greet"), "base");
    EXPECT_EQ(ActivePackageCount(), 0u);
    DeactivatePackage(packageA);
    EXPECT_EQ(CallIn(global, "greet"), "base") << "an inactive package is ignored";
}

TEST_F(NamespaceTest, deactivatingAPackageAlsoDeactivatesThoseActivatedAfterIt)
{
    const char* packageA = Name("StackA");
    const char* packageB = Name("StackB");
    CNamespace* cls = Con::findNamespace("StackedClass");
    cls->DefineCallback(Name("greet"), ReturnsBase, "", 0, 0);
    cls->DefineCallback(Name("onlyBase"), ReturnsBase, "", 0, 0);
    CNamespace::FindOrCreate(cls->m_name, packageA)->DefineCallback(Name("greet"), ReturnsPackageA, "", 0, 0);
    CNamespace::FindOrCreate(cls->m_name, packageB)->DefineCallback(Name("greet"), ReturnsPackageB, "", 0, 0);

    ActivatePackage(packageA);
    ActivatePackage(packageB);
    EXPECT_EQ(CallIn(cls, "greet"), "packageB");
    EXPECT_EQ(CallIn(cls, "onlyBase"), "base") << "names the packages leave alone stay visible";
    DeactivatePackage(packageB);
    EXPECT_EQ(CallIn(cls, "greet"), "packageA");
    ActivatePackage(packageB);
    DeactivatePackage(packageA);
    EXPECT_EQ(ActivePackageCount(), 0u);
    EXPECT_EQ(CallIn(cls, "greet"), "base");
}

TEST_F(NamespaceTest, aFunctionRedefinedWhilePackagesAreActiveLandsUnderTheOverlay)
{
    const char* package = Name("OverlayPackage");
    CNamespace* global = Con::findNamespace(nullptr);
    global->DefineCallback(Name("shown"), ReturnsBase, "", 0, 0);
    CNamespace::FindOrCreate(nullptr, package)->DefineCallback(Name("shown"), ReturnsPackageA, "", 0, 0);
    ActivatePackage(package);

    // As the interpreter does around every function definition.
    SuspendPackages();
    global->DefineCallback(Name("shown"), ReturnsRedefined, "", 0, 0);
    ResumePackages();
    EXPECT_EQ(ActivePackageCount(), 1u);
    EXPECT_EQ(CallIn(global, "shown"), "packageA") << "the active package still wins";

    DeactivatePackage(package);
    EXPECT_EQ(CallIn(global, "shown"), "redefined");
}

TEST_F(NamespaceTest, theFiveHundredThirteenthPackageIsRefused)
{
    for (RHXu32 i = 0; i < kMaxActivePackages; ++i)
        ActivatePackage(Name(("LimitPackage" + std::to_string(i)).c_str()));
    ASSERT_EQ(ActivePackageCount(), kMaxActivePackages);
    ActivatePackage(Name("OneTooMany"));
    EXPECT_EQ(ActivePackageCount(), kMaxActivePackages);
    EXPECT_EQ(ActivePackage(kMaxActivePackages - 1), Name("LimitPackage511"));
}

TEST_F(NamespaceTest, completionWalksVisibleNamesInOrderBothWays)
{
    CNamespace* ns = Con::findNamespace("CompletionNs");
    for (const char* n : {"setAlpha", "setBeta", "SetGamma", "other"})
        ns->DefineCallback(Name(n), ReturnsBase, "", 0, 0);
    auto complete = [&](const char* text, bool forward)
    {
        const char* r = ns->CompleteName(text, 3, forward);
        return std::string(r ? r : "<none>");
    };
    EXPECT_EQ(complete("set", true), "setAlpha");
    EXPECT_EQ(complete("setAlpha", true), "setBeta");
    EXPECT_EQ(complete("setBeta", true), "SetGamma");
    EXPECT_EQ(complete("SetGamma", true), "<none>");
    EXPECT_EQ(complete("set", false), "SetGamma") << "backward from the bare prefix starts at the last";
    EXPECT_EQ(complete("SetGamma", false), "setBeta");
    EXPECT_EQ(complete("setAlpha", false), "<none>");
}

TEST_F(NamespaceTest, redefiningReusesTheEntryAndInvalidatesTables)
{
    CNamespace* ns = Con::findNamespace("Redefined");
    ns->DefineCallback(Name("f"), ReturnsBase, "", 0, 0);
    CNamespaceEntry* first = ns->FindEntry(Name("f"));
    ns->DefineCallback(Name("f"), IntResult, "", 0, 0);
    EXPECT_EQ(ns->FindEntry(Name("f")), first);
    EXPECT_EQ(CallIn(ns, "f"), "-42");
    ns->DefineFunction(Name("f"), nullptr, 0);
    EXPECT_EQ(first->m_kind, EntryScriptFunction);
    EXPECT_EQ(CallIn(ns, "f"), "") << "a script function without code returns the empty text";
}
} // namespace
