// Object registry: ids, the name dictionaries, lookup by id, name and path, renaming and id changes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "ObjectTestSupport.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/ObjectRegistry.h"

using namespace ObjectTest;

namespace
{
class ObjectRegistryTest : public ObjectModelTest
{
  protected:
    // A registered object owned by RootGroup, so the fixture's teardown deletes it.
    CObjectBase* Make(const char* name = nullptr, RHXi32 id = 0)
    {
        auto* object = new CObjectBase;
        if (id)
            object->SetId(id);
        object->AssignName(name);
        EXPECT_TRUE(object->Register());
        GetRootGroup()->AddObject(object);
        return object;
    }
};

TEST_F(ObjectRegistryTest, newObjectStartsUnregisteredWithDynamicFieldsOpen)
{
    CObjectBase object;
    EXPECT_EQ(object.GetFlags(), static_cast<RHXu32>(ObjectFlags::DynamicFieldsOpen));
    EXPECT_EQ(object.GetId(), 0);
    EXPECT_EQ(object.GetName(), nullptr);
    EXPECT_EQ(object.GetGroup(), nullptr);
    EXPECT_EQ(object.GetTypeMask(), 0u);
}

TEST_F(ObjectRegistryTest, dynamicIdsCountUpFrom1027AndAreNotReused)
{
    // The root sets took the first dynamic ids; new objects continue from the counter, never back.
    const RHXi32 first = ObjectRegistry::PeekDynamicId();
    EXPECT_GE(first, kFirstDynamicId);
    CObjectBase* a = Make();
    CObjectBase* b = Make();
    EXPECT_EQ(a->GetId(), first);
    EXPECT_EQ(b->GetId(), first + 1);
    b->DeleteObject();
    EXPECT_EQ(Make()->GetId(), first + 2);
}

TEST_F(ObjectRegistryTest, rootSetsTakeTheFirstDynamicIdsInTableOrder)
{
    EXPECT_EQ(GetRootGroup()->GetId(), kRootGroupId);
    for (RHXu32 i = 0; i < static_cast<RHXu32>(RootSet::Count); ++i)
    {
        CSetBase* set = GetRootSet(static_cast<RootSet>(i));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetId(), kFirstDynamicId + static_cast<RHXi32>(i));
        EXPECT_STREQ(set->GetName(), GetRootSetName(static_cast<RootSet>(i)));
        EXPECT_EQ(set->GetGroup(), GetRootGroup());
    }
    EXPECT_NE(dynamic_cast<CGroupBase*>(GetRootSet(RootSet::GuiGroup)), nullptr);
    EXPECT_EQ(dynamic_cast<CGroupBase*>(GetRootSet(RootSet::GrassGroup)), nullptr);
    EXPECT_EQ(static_cast<CSetBase*>(GetDataBlockGroup()), GetRootSet(RootSet::DataBlockGroup));
}

TEST_F(ObjectRegistryTest, givenIdIsKeptAndALookupFindsTheObjectRegisteredLast)
{
    CObjectBase* first = Make("Twin", 5000);
    CObjectBase* second = Make("Twin", 5000);
    EXPECT_EQ(LookupObjectById(5000), second);
    EXPECT_EQ(LookupObject("5000"), second);
    EXPECT_EQ(LookupObject("Twin"), second);
    EXPECT_EQ(LookupObject("twin"), second); // names are case-insensitive
    second->DeleteObject();
    EXPECT_EQ(LookupObjectById(5000), first);
    EXPECT_EQ(LookupObject("TWIN"), first);
}

TEST_F(ObjectRegistryTest, idsSharingABucketAreToldApart)
{
    CObjectBase* a = Make(nullptr, 10);
    CObjectBase* b = Make(nullptr, 10 + static_cast<RHXi32>(ObjectIdDictionary::kBucketCount));
    EXPECT_EQ(LookupObjectById(10), a);
    EXPECT_EQ(LookupObjectById(10 + static_cast<RHXi32>(ObjectIdDictionary::kBucketCount)), b);
    a->DeleteObject();
    EXPECT_EQ(LookupObjectById(10), nullptr);
    EXPECT_EQ(LookupObjectById(10 + static_cast<RHXi32>(ObjectIdDictionary::kBucketCount)), b);
}

TEST_F(ObjectRegistryTest, nameDictionaryGrowsAndKeepsNewestFirstForEqualNames)
{
    ObjectNameDictionary* names = ObjectRegistry::NameDictionary();
    std::vector<CObjectBase*> same;
    for (int i = 0; i < 3; ++i)
        same.push_back(Make("Same"));
    for (int i = 0; i < 200; ++i)
        Make(("Filler" + std::to_string(i)).c_str());
    EXPECT_GE(names->BucketCount(), names->EntryCount());
    EXPECT_NE(names->BucketCount(), ObjectNameDictionary::kInitialBuckets);
    EXPECT_EQ(LookupObject("Same"), same[2]);
    same[2]->DeleteObject();
    EXPECT_EQ(LookupObject("Same"), same[1]);
    same[1]->DeleteObject();
    EXPECT_EQ(LookupObject("Same"), same[0]);
    EXPECT_EQ(LookupObject("Filler199")->GetName(), gStringTable->Intern("Filler199"));
}

TEST_F(ObjectRegistryTest, lookupRules)
{
    CObjectBase* window = new CObjectBase;
    window->RegisterWithNameAndId("MainWindow", 12);
    GetRootSet(RootSet::GuiGroup)->AddObject(window);
    const std::string guiId = std::to_string(GetRootSet(RootSet::GuiGroup)->GetId());

    struct Case
    {
        std::string text;
        CObjectBase* expected;
    };
    const Case cases[] = {
        {"12", window},
        {"12abc", window}, // digits up to the first non-digit
        {"MainWindow", window},
        {"mainwindow", window},
        {"/GuiGroup/MainWindow", window}, // from RootGroup
        {"GuiGroup/MainWindow", window},  // a name, then a path below it
        {guiId + "/MainWindow", window},  // an id, then a path below it
        {"RootGroup", GetRootGroup()},
        {"/GuiGroup", GetRootSet(RootSet::GuiGroup)},
        {"-1", nullptr}, // not a digit: a name nobody has
        {"", nullptr},
        {"/", nullptr},
        {"Main", nullptr}, // a whole name, not a prefix
        {"MainWindowX", nullptr},
        {"NeverInternedName_q8z", nullptr},
        {"GuiGroup//MainWindow", nullptr}, // empty element
        {"GuiGroup/", nullptr},            // trailing "/"
        {"/GuiGroup/MainWindow/", nullptr},
        {"MainWindow/Child", nullptr},     // a plain object has no children
        {"99999999999999999999", nullptr}, // beyond any id
        {"4294967295", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupObject(c.text.c_str()), c.expected) << c.text;
    EXPECT_EQ(LookupObject(nullptr), nullptr);
}

TEST_F(ObjectRegistryTest, pathsLongerThan255CharactersAreMatchedWhole)
{
    const std::string longName(300, 'x');
    const std::string prefix(255, 'x');
    CObjectBase* shortOne = new CObjectBase;
    shortOne->RegisterWithName(prefix.c_str());
    GetRootSet(RootSet::GuiGroup)->AddObject(shortOne);
    // Only the 255-character name exists: a 300-character element must not find it.
    EXPECT_EQ(LookupObject(("/GuiGroup/" + longName).c_str()), nullptr);
    EXPECT_EQ(LookupObject(("GuiGroup/" + longName + "/x").c_str()), nullptr);
    EXPECT_EQ(LookupObject(("/GuiGroup/" + prefix).c_str()), shortOne);

    CObjectBase* longOne = new CObjectBase;
    longOne->RegisterWithName(longName.c_str());
    GetRootSet(RootSet::GuiGroup)->AddObject(longOne);
    EXPECT_EQ(LookupObject(("/GuiGroup/" + longName).c_str()), longOne);
    EXPECT_EQ(LookupObject(longName.c_str()), longOne);
    EXPECT_EQ(LookupObject(std::string(5000, '/').c_str()), nullptr);
}

TEST_F(ObjectRegistryTest, renamingMovesTheObjectBetweenNames)
{
    CObjectBase* object = Make("Before");
    object->AssignName("After");
    EXPECT_EQ(LookupObject("Before"), nullptr);
    EXPECT_EQ(LookupObject("After"), object);
    EXPECT_EQ(LookupObject("/After"), object); // RootGroup's child dictionary follows
    object->AssignName("");
    EXPECT_EQ(object->GetName(), nullptr);
    EXPECT_EQ(LookupObject("After"), nullptr);
    EXPECT_EQ(LookupObject("/After"), nullptr);
    object->AssignName("After");
    EXPECT_EQ(LookupObject("After"), object);
    EXPECT_EQ(LookupObject("/After"), object);
}

// A name looked up again and again must follow every change of the dictionaries in between.
TEST_F(ObjectRegistryTest, aRepeatedLookupFollowsRenamesNewerObjectsAndDeletion)
{
    CObjectBase* first = Make("Repeated");
    ASSERT_EQ(LookupObject("Repeated"), first);
    ASSERT_EQ(LookupObject("Repeated"), first);
    CObjectBase* newer = Make("Repeated");
    EXPECT_EQ(LookupObject("Repeated"), newer) << "the newest object of a name wins";
    newer->AssignName("Elsewhere");
    EXPECT_EQ(LookupObject("Repeated"), first);
    EXPECT_EQ(LookupObject("repeated"), first) << "names match without case";
    first->DeleteObject();
    EXPECT_EQ(LookupObject("Repeated"), nullptr);
    EXPECT_EQ(LookupObject("Elsewhere"), newer);
    newer->DeleteObject();
    EXPECT_EQ(LookupObject("Elsewhere"), nullptr);
}

// Lookups that alternate between more names than are remembered, with changes in between.
TEST_F(ObjectRegistryTest, alternatingLookupsOfManyNamesStayExact)
{
    const char* names[] = {"Alt0", "Alt1", "Alt2", "Alt3", "Alt4", "Alt5"};
    std::vector<CObjectBase*> objects;
    for (const char* name : names)
        objects.push_back(Make(name));
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            EXPECT_EQ(LookupObject(names[i]), objects[i]) << names[i];
            EXPECT_EQ(LookupObject(names[(i + 3) % objects.size()]), objects[(i + 3) % objects.size()]);
        }
    EXPECT_EQ(LookupObject("ALT1"), objects[1]);
    objects[1]->AssignName("Moved");
    objects[2]->DeleteObject();
    EXPECT_EQ(LookupObject("Alt1"), nullptr);
    EXPECT_EQ(LookupObject("ALT1"), nullptr);
    EXPECT_EQ(LookupObject("Moved"), objects[1]);
    EXPECT_EQ(LookupObject("Alt2"), nullptr);
    EXPECT_EQ(LookupObject("Alt3"), objects[3]);
    // Ids as text take their own path and are never confused with a remembered name.
    const std::string id = std::to_string(objects[3]->GetId());
    EXPECT_EQ(LookupObject(id.c_str()), objects[3]);
    EXPECT_EQ(LookupObject((id + "/Alt0").c_str()), nullptr);
}

// The lookup of a text of known length answers repeated names from a short compare: names that
// differ in one character (first, middle or last, at every length the compare treats apart), in
// letter case, ids and paths must all give what the plain lookup gives, across changes.
TEST_F(ObjectRegistryTest, lookupsOfAKnownLengthAgreeWithPlainLookups)
{
    std::vector<std::string> texts;
    for (std::size_t length : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 11u, 15u, 16u, 17u, 40u})
    {
        std::string name(length, 'n');
        for (std::size_t i = 0; i < length; ++i)
            name[i] = static_cast<char>('a' + i % 26);
        texts.push_back(name);
        for (std::size_t at : {std::size_t(0), length / 2, length - 1})
        {
            std::string other = name;
            other[at] = '_';
            if (std::find(texts.begin(), texts.end(), other) == texts.end())
                texts.push_back(other);
        }
    }
    std::vector<CObjectBase*> objects;
    for (const std::string& text : texts)
        objects.push_back(Make(text.c_str()));
    CObjectBase* child = Make("Leaf");
    auto* group = new CGroupBase;
    group->AssignName("Parent");
    ASSERT_TRUE(group->Register());
    GetRootGroup()->AddObject(group);
    group->AddObject(child);
    const std::string idText = std::to_string(child->GetId());
    const std::string groupId = std::to_string(group->GetId());
    const std::vector<std::string> others = {idText,
                                             idText + "abc",
                                             "000" + idText,
                                             "0000000000" + idText,
                                             "99999999999",
                                             "0",
                                             groupId + "/Leaf",
                                             "Parent/Leaf",
                                             "/Parent/Leaf",
                                             "PARENT",
                                             "nothing",
                                             "leaf"};

    auto check = [](const std::string& text)
    { EXPECT_EQ(LookupObject(text.c_str(), text.size()), LookupObject(text.c_str())) << text; };
    // Each text right after each other one, so that every near miss meets the remembered name.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j)
        {
            EXPECT_EQ(LookupObject(texts[i].c_str(), texts[i].size()), objects[i]) << texts[i];
            EXPECT_EQ(LookupObject(texts[j].c_str(), texts[j].size()), objects[j]) << texts[j] << " after " << texts[i];
            check(others[(i + j) % others.size()]);
        }
    const std::size_t five = static_cast<std::size_t>(std::find(texts.begin(), texts.end(), "abcde") - texts.begin());
    ASSERT_LT(five, texts.size());
    EXPECT_EQ(LookupObject("abcde", 5), objects[five]);
    EXPECT_EQ(LookupObject("ABCDE", 5), objects[five]) << "names match without case";
    objects[five]->AssignName("Renamed");
    EXPECT_EQ(LookupObject("abcde", 5), nullptr);
    EXPECT_EQ(LookupObject("Renamed", 7), objects[five]);
    CObjectBase* reused = Make("abcde");
    EXPECT_EQ(LookupObject("abcde", 5), reused);
    reused->DeleteObject();
    EXPECT_EQ(LookupObject("abcde", 5), nullptr);
    EXPECT_EQ(LookupObject((groupId + "/Leaf").c_str(), groupId.size() + 5), child);
    EXPECT_EQ(LookupObject(("000" + idText).c_str(), idText.size() + 3), child);
    EXPECT_EQ(LookupObject("", 0), nullptr);
    EXPECT_EQ(LookupObject(nullptr, 0), nullptr);
}

TEST_F(ObjectRegistryTest, renamingAnObjectThatIsNotAddedChangesNoDictionary)
{
    CObjectBase object;
    object.AssignName("Loose");
    EXPECT_EQ(LookupObject("Loose"), nullptr);
    EXPECT_EQ(ObjectRegistry::NameDictionary()->Find(object.GetName()), nullptr);
}

TEST_F(ObjectRegistryTest, setIdMovesAnAddedObjectAndOnlyStoresOtherwise)
{
    CObjectBase* object = Make();
    const RHXi32 old = object->GetId();
    object->SetId(7000);
    EXPECT_EQ(LookupObjectById(old), nullptr);
    EXPECT_EQ(LookupObjectById(7000), object);
    const RHXi32 next = ObjectRegistry::PeekDynamicId();
    object->SetId(0); // 0 takes the next dynamic id
    EXPECT_EQ(object->GetId(), next);
    EXPECT_EQ(LookupObjectById(next), object);

    CObjectBase loose;
    loose.SetId(0);
    EXPECT_EQ(loose.GetId(), 0);
    loose.SetId(8000);
    EXPECT_EQ(LookupObjectById(8000), nullptr);
}

// Renames itself and changes its id while it is being removed.
class Shapeshifter : public CObjectBase
{
  public:
    void OnRemove() override
    {
        CObjectBase::OnRemove(); // no longer added, but still in the dictionaries
        AssignName("ShiftedName");
        SetId(6543);
    }
};

TEST_F(ObjectRegistryTest, renamingOrRenumberingDuringRemovalLeavesNothingBehind)
{
    auto* object = new Shapeshifter;
    object->RegisterWithNameAndId("Shifter", 6000);
    object->DeleteObject();
    EXPECT_EQ(LookupObject("Shifter"), nullptr);
    EXPECT_EQ(LookupObject("ShiftedName"), nullptr);
    EXPECT_EQ(LookupObjectById(6000), nullptr);
    EXPECT_EQ(LookupObjectById(6543), nullptr);
    // The buckets the object lay in are intact.
    CObjectBase* neighbour = Make("Shifter", 6000);
    EXPECT_EQ(LookupObject("Shifter"), neighbour);
    EXPECT_EQ(LookupObjectById(6000), neighbour);
}

TEST_F(ObjectRegistryTest, refusedOnAddLeavesTheObjectUnregisteredButAlive)
{
    ProbeObject probe("P");
    probe.m_refuseAdd = true;
    EXPECT_FALSE(probe.RegisterWithNameAndId("Refused", 4242));
    EXPECT_EQ(Joined(), "onAdd P | onRemove P");
    EXPECT_EQ(LookupObjectById(4242), nullptr);
    EXPECT_EQ(LookupObject("Refused"), nullptr);
    EXPECT_TRUE(probe.IsRemoved());
    EXPECT_FALSE(probe.IsAdded());
    // It may be registered again.
    probe.m_refuseAdd = false;
    EXPECT_TRUE(probe.Register());
    EXPECT_EQ(LookupObjectById(4242), &probe);
    EXPECT_FALSE(probe.Register()); // twice is refused and corrupts nothing
    probe.Unregister();
    EXPECT_EQ(LookupObjectById(4242), nullptr);
}

TEST_F(ObjectRegistryTest, getIdStringIsSharedAndDecimal)
{
    CObjectBase* a = Make(nullptr, 321);
    CObjectBase* b = Make(nullptr, -5);
    EXPECT_STREQ(a->GetIdString(), "321");
    const char* shared = b->GetIdString();
    EXPECT_STREQ(shared, "-5");
    EXPECT_EQ(a->GetIdString(), shared);
}

TEST_F(ObjectRegistryTest, addToSetAndRemoveFromSetNeedAnAddedObjectAndASet)
{
    CObjectBase* object = Make("Member");
    CObjectBase* notASet = Make("Plain");
    CSetBase* lights = GetRootSet(RootSet::LightSet);
    EXPECT_TRUE(object->AddToSet("LightSet"));
    EXPECT_TRUE(lights->IsMember(object));
    EXPECT_TRUE(object->RemoveFromSet(lights->GetId()));
    EXPECT_FALSE(lights->IsMember(object));
    EXPECT_TRUE(object->AddToSet(lights->GetId()));
    EXPECT_TRUE(object->RemoveFromSet("/LightSet"));
    EXPECT_FALSE(object->AddToSet("Plain"));
    EXPECT_FALSE(object->AddToSet(notASet->GetId()));
    EXPECT_FALSE(object->AddToSet("NoSuchSet"));
    CObjectBase loose;
    EXPECT_FALSE(loose.AddToSet("LightSet"));
    EXPECT_FALSE(lights->IsMember(&loose));
}

TEST(ObjectRegistryWithoutDictionaries, lookupsFindNothing)
{
    EXPECT_EQ(ObjectRegistry::IdDictionary(), nullptr);
    EXPECT_EQ(LookupObject("RootGroup"), nullptr);
    EXPECT_EQ(LookupObject("/GuiGroup"), nullptr);
    EXPECT_EQ(LookupObjectById(-1), nullptr);
    EXPECT_EQ(GetRootGroup(), nullptr);
    EXPECT_EQ(GetDataBlockGroup(), nullptr);
}
} // namespace
