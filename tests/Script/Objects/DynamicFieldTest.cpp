// Dynamic fields and the field gates: set, replace, remove, number readings, indexed names, copies,
// locked and hidden.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Script/Objects/DynamicFieldDictionary.h"
#include "Script/Objects/ObjectBase.h"

namespace
{
const char* Name(const char* text)
{
    return gStringTable->Intern(text);
}

// A number's text in the room a formatted number has.
struct NumberText
{
    explicit NumberText(const char* text) { std::strncpy(room, text, sizeof room - 1); }
    char room[kNumberTextRoom] = {};
};

TEST(DynamicFieldTest, setReplaceAndRemoveByEmptyValue)
{
    CObjectBase object;
    EXPECT_EQ(object.GetDynamicFields(), nullptr);
    EXPECT_STREQ(object.GetFieldText(Name("speed"), nullptr), "");
    object.SetFieldText(Name("speed"), nullptr, "12");
    ASSERT_NE(object.GetDynamicFields(), nullptr);
    EXPECT_STREQ(object.GetFieldText(Name("SPEED"), nullptr), "12"); // names are interned case-insensitively
    object.SetFieldText(Name("speed"), nullptr, "13");
    EXPECT_STREQ(object.GetFieldText(Name("speed"), nullptr), "13");
    EXPECT_EQ(object.GetDynamicFields()->Count(), 1u);
    object.SetFieldText(Name("speed"), nullptr, object.GetFieldText(Name("speed"), nullptr)); // its own text
    EXPECT_STREQ(object.GetFieldText(Name("speed"), nullptr), "13");
    object.SetFieldText(Name("speed"), nullptr, "");
    EXPECT_STREQ(object.GetFieldText(Name("speed"), nullptr), "");
    EXPECT_EQ(object.GetDynamicFields()->Count(), 0u);
    object.SetFieldText(Name("never"), nullptr, ""); // removing what is not there
    EXPECT_EQ(object.GetDynamicFields()->Count(), 0u);
    object.SetFieldText(nullptr, nullptr, "x");
    EXPECT_STREQ(object.GetFieldText(nullptr, nullptr), "");
}

// The number reading a field keeps beside its text: read once and kept, given with a number's
// text, and forgotten by every other store; the text stays what every reader sees.
TEST(DynamicFieldTest, aFieldKeepsItsNumberReadingUntilItsTextChanges)
{
    CObjectBase object;
    int reads = 0;
    const auto read = [&reads](const char* text)
    {
        ++reads;
        return std::strtod(text, nullptr);
    };
    const char* name = Name("reading");
    EXPECT_EQ(object.GetFieldNumber(name, read), 0.0); // no such field: its text "" is read
    object.SetFieldText(name, nullptr, "2.5");
    EXPECT_EQ(object.GetFieldNumber(name, read), 2.5);
    EXPECT_EQ(object.GetFieldNumber(name, read), 2.5);
    EXPECT_EQ(reads, 2);
    object.SetFieldText(name, nullptr, "4");
    EXPECT_EQ(object.GetFieldNumber(name, read), 4.0);
    EXPECT_EQ(reads, 3);
    object.SetFieldNumberText(name, NumberText("12").room, 2, true, 12.0);
    EXPECT_EQ(object.GetFieldNumber(name, read), 12.0);
    EXPECT_EQ(reads, 3);
    EXPECT_STREQ(object.GetFieldText(name, nullptr), "12");
    object.SetFieldNumberText(name, NumberText("0.333333").room, 8, false, 1.0 / 3.0);
    EXPECT_EQ(object.GetFieldNumber(name, read), 0.333333);
    EXPECT_EQ(reads, 4);
    // A number's text into a buffer too large to keep: a new buffer, read again.
    const std::string longText(400, '9');
    object.SetFieldText(name, nullptr, longText.c_str());
    EXPECT_EQ(object.GetFieldNumber(name, read), std::strtod(longText.c_str(), nullptr));
    object.SetFieldNumberText(name, NumberText("7").room, 1, true, 7.0);
    EXPECT_STREQ(object.GetFieldText(name, nullptr), "7");
    EXPECT_EQ(object.GetFieldNumber(name, read), 7.0);
    object.SetFieldNumberText(name, NumberText("").room, 0, true, 0.0); // an empty text removes the field
    EXPECT_EQ(object.GetDynamicFields()->Count(), 0u);
    CObjectBase copy;
    object.SetFieldNumberText(name, NumberText("-0").room, 2, true, -0.0);
    copy.CopyFieldsFrom(&object);
    EXPECT_STREQ(copy.GetFieldText(name, nullptr), "-0");
    EXPECT_TRUE(std::signbit(copy.GetFieldNumber(name, read)));
}

// The interpreter counts a field up by one from its text while the field's decimal length says
// the text is its number's digits: the digits must come out as formatting the sum would, and
// every other store of a value must forget the length (or the next count would start from a text
// that is no longer the number's).
TEST(DynamicFieldTest, decimalTextsCountUpAndEveryOtherStoreForgetsThem)
{
    for (const RHXi32 number : {0, 1, 8, 9, 10, 19, 99, 100, 909, 999, 1099, 9999, 99999, 123456, 999998})
    {
        DynamicFieldDictionary fields;
        char text[kNumberTextRoom] = {};
        FormatDecimal(text, number);
        DynamicFieldDictionary::Entry* entry = fields.Set(Name("count"), text);
        ASSERT_NE(entry, nullptr);
        entry->decimalLength = static_cast<RHXu8>(std::strlen(text));
        char counted[DynamicFieldDictionary::kValueGranule];
        const RHXu32 length = DynamicFieldDictionary::CountDecimalUp(entry, counted);
        FormatDecimal(text, number + 1);
        EXPECT_EQ(length, std::strlen(text)) << number;
        EXPECT_STREQ(counted, text) << number;
        EXPECT_STREQ(entry->value, FormatTemp("%d", number)) << "the entry is not changed";
    }
    const char* name = Name("count");
    const std::vector<std::pair<const char*, void (*)(DynamicFieldDictionary&, const char*)>> stores = {
        {"text in place", [](DynamicFieldDictionary& d, const char* n) { d.Set(n, "019"); }},
        {"text in a bigger buffer", [](DynamicFieldDictionary& d, const char* n)
         { d.Set(n, "0000000000000000000000000000000000000012"); }},
        {"entry", [](DynamicFieldDictionary& d, const char* n) { d.SetEntry(d.FindEntry(n), "12", 2, true, 12.0); }},
        {"entry from a room", [](DynamicFieldDictionary& d, const char* n)
         { d.SetEntryFromRoom(d.FindEntry(n), NumberText("12").room, 2, true, 12.0); }},
        {"removed and added", [](DynamicFieldDictionary& d, const char* n)
         {
             d.Set(n, "");
             d.Set(n, "12");
         }},
    };
    for (const auto& [what, store] : stores)
    {
        DynamicFieldDictionary fields;
        DynamicFieldDictionary::Entry* entry = fields.Set(name, "11");
        entry->numberKnown = true;
        entry->number = 11.0;
        entry->decimalLength = 2;
        store(fields, name);
        ASSERT_NE(fields.FindEntry(name), nullptr) << what;
        EXPECT_EQ(fields.FindEntry(name)->decimalLength, 0) << what;
    }
    DynamicFieldDictionary original;
    original.Set(name, "11")->decimalLength = 2;
    DynamicFieldDictionary copy;
    copy.CopyFrom(original);
    EXPECT_EQ(copy.FindEntry(name)->decimalLength, 0) << "a copy";
}

TEST(DynamicFieldTest, anIndexTextIsAppendedToTheName)
{
    CObjectBase object;
    object.SetFieldText(Name("color"), "2", "red");
    EXPECT_STREQ(object.GetFieldText(Name("color2"), nullptr), "red");
    EXPECT_STREQ(object.GetFieldText(Name("Color"), "2"), "red");
    EXPECT_STREQ(object.GetFieldText(Name("color"), nullptr), "");
    object.SetFieldText(Name("cell"), "1_2", "grid");
    EXPECT_STREQ(object.GetFieldText(Name("cell1_2"), nullptr), "grid");
}

// Indexed names are remembered by name and index text: every pair must still give the field of
// its combined name, whatever pairs came before it (shared prefixes, other names, long indexes).
TEST(DynamicFieldTest, indexedNamesAlwaysReachTheFieldOfTheCombinedName)
{
    CObjectBase object;
    const std::string longIndex(20, '7');
    const struct
    {
        const char* name;
        std::string index;
        const char* combined;
    } cases[] = {
        {"slot", "1", "slot1"},     {"slot", "12", "slot12"},
        {"slo", "t1", "slot1"},     {"slot", "2", "slot2"},
        {"pos", "1", "pos1"},       {"SLOT", "1", "slot1"},
        {"slot", "1_2", "slot1_2"}, {"slot", longIndex, "slot77777777777777777777"},
        {"slot", "x", "slotx"},     {"slot", "X", "slotx"},
    };
    int value = 0;
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases)
        {
            const std::string text = std::to_string(++value);
            object.SetFieldText(Name(c.name), c.index.c_str(), text.c_str());
            EXPECT_EQ(object.GetFieldText(Name(c.combined), nullptr), text) << c.name << "[" << c.index << "]";
            for (const auto& other : cases)
                EXPECT_STREQ(object.GetFieldText(Name(other.name), other.index.c_str()),
                             object.GetFieldText(Name(other.combined), nullptr))
                    << other.name << "[" << other.index << "]";
        }
}

TEST(DynamicFieldTest, closedGateIgnoresAssignmentsAndReadsEmpty)
{
    CObjectBase object;
    object.SetFieldText(Name("kept"), nullptr, "yes");
    object.ClearFlags(ObjectFlags::DynamicFieldsOpen);
    EXPECT_STREQ(object.GetFieldText(Name("kept"), nullptr), "");
    object.SetFieldText(Name("other"), nullptr, "no");
    object.SetFlags(ObjectFlags::DynamicFieldsOpen);
    EXPECT_STREQ(object.GetFieldText(Name("kept"), nullptr), "yes");
    EXPECT_STREQ(object.GetFieldText(Name("other"), nullptr), "");
    // Flags that are no gate keep the field reachable; a change that includes a gate closes it.
    object.SetFlags(ObjectFlags::Added | ObjectFlags::Selected);
    EXPECT_STREQ(object.GetFieldText(Name("kept"), nullptr), "yes");
    object.ClearFlags(ObjectFlags::Selected | ObjectFlags::DynamicFieldsOpen);
    EXPECT_STREQ(object.GetFieldText(Name("kept"), nullptr), "");
    object.SetFieldText(Name("kept"), nullptr, "changed");
    object.SetFlags(ObjectFlags::DynamicFieldsOpen);
    EXPECT_STREQ(object.GetFieldText(Name("kept"), nullptr), "yes");
}

TEST(DynamicFieldTest, manyFieldsShareBucketsAndKeepTheirValues)
{
    CObjectBase object;
    for (int i = 0; i < 100; ++i)
        object.SetFieldText(Name(("f" + std::to_string(i)).c_str()), nullptr, std::to_string(i * 7).c_str());
    for (int i = 0; i < 100; i += 3)
        object.SetFieldText(Name(("f" + std::to_string(i)).c_str()), nullptr, "");
    RHXu32 chained = 0;
    for (RHXu32 b = 0; b < DynamicFieldDictionary::kBucketCount; ++b)
        for (const auto* e = object.GetDynamicFields()->Bucket(b); e; e = e->next)
            ++chained;
    EXPECT_EQ(chained, object.GetDynamicFields()->Count());
    for (int i = 0; i < 100; ++i)
    {
        const std::string expected = i % 3 == 0 ? "" : std::to_string(i * 7);
        EXPECT_EQ(object.GetFieldText(Name(("f" + std::to_string(i)).c_str()), nullptr), expected) << i;
    }
}

// Dictionaries and short value buffers of deleted objects are used again: a new object starts with
// no fields whatever its predecessors held, and every field of every object keeps its own text
// while objects come and go in any order. Buckets emptied and filled again are still freed with
// their dictionary (long values would be left to the leak checker otherwise).
TEST(DynamicFieldTest, fieldsOfObjectsThatComeAndGoStayTheirOwn)
{
    const auto text = [](int object, int field)
    { return (field % 2 ? "short" : "a value longer than a short buffer ") + std::to_string(object * 100 + field); };
    std::vector<std::unique_ptr<CObjectBase>> objects;
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 8; ++i)
        {
            auto object = std::make_unique<CObjectBase>();
            EXPECT_STREQ(object->GetFieldText(Name("f0"), nullptr), "");
            for (int f = 0; f < 40; ++f)
                object->SetFieldText(Name(("f" + std::to_string(f)).c_str()), nullptr, text(i, f).c_str());
            // Empty some buckets entirely and fill a few of them again.
            for (int f = 0; f < 40; f += 2)
                object->SetFieldText(Name(("f" + std::to_string(f)).c_str()), nullptr, "");
            for (int f = 0; f < 40; f += 8)
                object->SetFieldText(Name(("f" + std::to_string(f)).c_str()), nullptr, text(i, f).c_str());
            ASSERT_NE(object->GetDynamicFields(), nullptr);
            EXPECT_EQ(object->GetDynamicFields()->Count(), 25u);
            objects.push_back(std::move(object));
        }
        // Every other object goes (the oldest first in even rounds, the newest first in odd ones).
        for (std::size_t k = 0; k < objects.size(); k += 2)
            objects[round % 2 ? objects.size() - 1 - k : k].reset();
        std::erase(objects, nullptr);
        for (const auto& object : objects)
        {
            // Which object of its round it was is read back from one of its own fields.
            const std::string own = object->GetFieldText(Name("f1"), nullptr);
            const int i = std::atoi(own.c_str() + 5) / 100;
            for (int f = 0; f < 40; ++f)
            {
                const std::string expected = f % 2 || f % 8 == 0 ? text(i, f) : "";
                EXPECT_EQ(object->GetFieldText(Name(("f" + std::to_string(f)).c_str()), nullptr), expected);
            }
        }
    }
}

// A replaced value reuses the field's buffer when it fits: each step must read back exactly the
// text stored, never bytes of an earlier, longer one.
TEST(DynamicFieldTest, replacedValuesReadBackExactlyWhateverTheirLengths)
{
    const std::string big(1000, 'b');
    const std::string larger(1500, 'l');
    const std::vector<std::string> steps = {
        "a", "abcdefghijklmnopqrstuvwxyz", "xy", "", "restored", big, "tiny", big, larger, "12", "123", "9"};
    CObjectBase object;
    const char* name = Name("reused");
    for (const std::string& text : steps)
    {
        object.SetFieldText(name, nullptr, text.c_str());
        EXPECT_EQ(object.GetFieldText(name, nullptr), text) << "after storing " << text.size() << " bytes";
        EXPECT_EQ(object.GetDynamicFields()->Count(), text.empty() ? 0u : 1u);
    }
}

// An object's first field (a dictionary made for it) holds what Set into an empty dictionary
// holds, at every length of the inline copies and past them, and a later field and a removal find
// the dictionary as Set left it; an empty first value or an indexed first field makes the plain way.
TEST(DynamicFieldTest, aFirstFieldIsStoredAsAnyOtherWhateverItsLength)
{
    const char* name = Name("first");
    const char* other = Name("second");
    for (std::size_t length = 1; length <= 40; ++length)
    {
        std::string text(length, 'a');
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + (i * 7 + length) % 26);
        CObjectBase object;
        object.SetFieldText(name, nullptr, text.c_str(), text.size());
        DynamicFieldDictionary plain;
        plain.Set(name, text.c_str(), text.size());
        const DynamicFieldDictionary* fields = object.GetDynamicFields();
        ASSERT_NE(fields, nullptr);
        ASSERT_EQ(fields->Count(), 1u);
        for (RHXu32 b = 0; b < DynamicFieldDictionary::kBucketCount; ++b)
            EXPECT_EQ(fields->Bucket(b) != nullptr, plain.Bucket(b) != nullptr) << length;
        EXPECT_EQ(fields->FindEntry(name)->capacity, plain.FindEntry(name)->capacity) << length;
        EXPECT_EQ(object.GetFieldText(name, nullptr), text) << length;
        object.SetFieldText(other, nullptr, "2");
        EXPECT_EQ(object.GetFieldText(name, nullptr), text) << length;
        EXPECT_STREQ(object.GetFieldText(other, nullptr), "2");
        object.SetFieldText(name, nullptr, "");
        EXPECT_EQ(object.GetDynamicFields()->Count(), 1u);
        EXPECT_STREQ(object.GetFieldText(name, nullptr), "");
    }
    CObjectBase empty;
    empty.SetFieldText(name, nullptr, "");
    ASSERT_NE(empty.GetDynamicFields(), nullptr);
    EXPECT_EQ(empty.GetDynamicFields()->Count(), 0u);
    CObjectBase indexed;
    indexed.SetFieldText(name, "3", "x");
    EXPECT_STREQ(indexed.GetFieldText(Name("first3"), nullptr), "x");
    EXPECT_STREQ(indexed.GetFieldText(name, nullptr), "");
}

TEST(DynamicFieldTest, aValueTakenFromTheFieldsOwnTextIsStoredWhole)
{
    CObjectBase object;
    const char* name = Name("own");
    object.SetFieldText(name, nullptr, "prefix-and-rest");
    object.SetFieldText(name, nullptr, object.GetFieldText(name, nullptr) + 7); // a later part of itself
    EXPECT_STREQ(object.GetFieldText(name, nullptr), "and-rest");
    const std::string big = std::string(600, 'p') + "tail";
    object.SetFieldText(name, nullptr, big.c_str());
    object.SetFieldText(name, nullptr, object.GetFieldText(name, nullptr) + 600); // small part of a big buffer
    EXPECT_STREQ(object.GetFieldText(name, nullptr), "tail");
    CObjectBase copy;
    copy.CopyFieldsFrom(&object);
    EXPECT_STREQ(copy.GetFieldText(name, nullptr), "tail");
}

// Every tail of a field's own text, stored back through the write of known length: the short
// copies overlap their source at each size they treat apart.
TEST(DynamicFieldTest, everyTailOfTheFieldsOwnTextIsStoredWhole)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
    const char* name = Name("tail");
    for (std::size_t skip = 0; skip <= text.size(); ++skip)
    {
        CObjectBase object;
        object.SetFieldText(name, nullptr, text.c_str(), text.size());
        const char* own = object.GetFieldText(name, nullptr);
        object.SetFieldText(name, nullptr, own + skip, text.size() - skip);
        EXPECT_EQ(object.GetFieldText(name, nullptr), text.substr(skip)) << skip;
        EXPECT_EQ(object.GetDynamicFields()->Count(), skip == text.size() ? 0u : 1u);
    }
    CObjectBase object;
    object.SetFieldText(name, nullptr, "value", 5);
    object.SetFieldText(name, nullptr, nullptr, 0); // no text removes the field, as "" does
    EXPECT_EQ(object.GetDynamicFields()->Count(), 0u);
}

TEST(DynamicFieldTest, copyFieldsFromReplacesTheDictionaryWithCopies)
{
    CObjectBase parent;
    parent.SetFieldText(Name("shared"), nullptr, "parent");
    parent.SetFieldText(Name("only"), nullptr, "p");
    CObjectBase child;
    child.SetFieldText(Name("mine"), nullptr, "lost");
    child.CopyFieldsFrom(&parent);
    EXPECT_STREQ(child.GetFieldText(Name("shared"), nullptr), "parent");
    EXPECT_STREQ(child.GetFieldText(Name("only"), nullptr), "p");
    EXPECT_STREQ(child.GetFieldText(Name("mine"), nullptr), "");
    parent.SetFieldText(Name("shared"), nullptr, "changed");
    EXPECT_STREQ(child.GetFieldText(Name("shared"), nullptr), "parent");
    CObjectBase bare;
    child.CopyFieldsFrom(&bare); // a parent without dynamic fields leaves them
    EXPECT_STREQ(child.GetFieldText(Name("only"), nullptr), "p");
}

TEST(DynamicFieldTest, lockedAndHiddenFollowTheBoolRule)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"true", true}, {"TRUE", true}, {"1", true}, {"-2.5", true},  {"0", false},
                          {"0.0", false}, {"yes", false}, {"", false}, {"false", false}};
    for (const Case& c : cases)
    {
        CObjectBase object;
        object.SetFieldText(Name("locked"), nullptr, c.text);
        object.SetFieldText(Name("hidden"), nullptr, c.text);
        EXPECT_EQ(object.IsLocked(), c.expected) << c.text;
        EXPECT_EQ(object.IsHidden(), c.expected) << c.text;
    }
    CObjectBase object;
    object.SetLocked(true);
    EXPECT_STREQ(object.GetFieldText(Name("locked"), nullptr), "true");
    object.SetHidden(false);
    EXPECT_STREQ(object.GetFieldText(Name("hidden"), nullptr), "false");
    EXPECT_FALSE(object.IsHidden());
}
} // namespace
