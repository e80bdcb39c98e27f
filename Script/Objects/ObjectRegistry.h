// The object registry: the id and name dictionaries, the dynamic id counter, and lookup of objects
// by id, by name and by "/" path. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "Common/Types.h"
#include "Script/Runtime/VariableDictionary.h"

class CObjectBase;

// The name-dictionary link of an object that lies in no dictionary of that kind.
inline CObjectBase* NotInNameDictionary()
{
    return reinterpret_cast<CObjectBase*>(~std::uintptr_t(0));
}

// Ids: RootGroup has -1, datablocks take 3 to 1026, every other object registered with id 0 the next
// dynamic id. Ids 1 and 2 are never given out automatically.
constexpr RHXi32 kRootGroupId = -1;
constexpr RHXi32 kFirstDataBlockId = 3;
constexpr RHXi32 kLastDataBlockId = 1026;
constexpr RHXi32 kFirstDynamicId = 1027;

// Every registered object by id: it lies in bucket (id & 0xFFF), chained through its id link, newest
// first, so a lookup finds the object registered last under an id.
class ObjectIdDictionary
{
  public:
    static constexpr RHXu32 kBucketCount = 4096;

    void Insert(CObjectBase* object);
    // Nothing when the object is not in the dictionary.
    void Remove(CObjectBase* object);
    CObjectBase* Find(RHXi32 id) const;

  private:
    CObjectBase* m_buckets[kBucketCount] = {};
};

// Named objects by interned name: the global dictionary (chained through each object's
// global-dictionary link) and every group's child dictionary (through the group-dictionary link).
// Neither refuses duplicates: a lookup finds the object entered last under a name.
class ObjectNameDictionary
{
  public:
    enum class Link
    {
        Group,
        Global,
    };
    static constexpr RHXu32 kInitialBuckets = 29;

    explicit ObjectNameDictionary(Link link) : m_link(link) {}
    ~ObjectNameDictionary();
    ObjectNameDictionary(const ObjectNameDictionary&) = delete;
    ObjectNameDictionary& operator=(const ObjectNameDictionary&) = delete;

    // Puts a named object at the head of its bucket (the bucket array is made on the first
    // insertion); unnamed objects are never entered. Grows to 2n + 1 buckets when the entry count
    // exceeds the bucket count, keeping the order of objects of the same name.
    void Insert(CObjectBase* object);
    // Unlinks the object and marks its link as "in none"; nothing when it is in none.
    void Remove(CObjectBase* object);
    // The object entered last under the interned name, or null.
    CObjectBase* Find(const char* internedName) const;

    RHXu32 BucketCount() const { return m_bucketCount; }
    RHXu32 EntryCount() const { return m_entryCount; }

  private:
    CObjectBase*& LinkOf(CObjectBase* object) const;
    RHXu32 BucketOf(const char* name) const;
    void Grow();

    Link m_link;
    CObjectBase** m_buckets = nullptr;
    RHXu32 m_bucketCount = kInitialBuckets;
    RHXu32 m_entryCount = 0;
};

// The registry's dictionaries: made by CreateObjectDictionaries (the root sets) and freed at
// shutdown. While they do not exist, registration enters no dictionary and lookups find nothing.
namespace ObjectRegistry
{
// Makes both dictionaries and sets the next dynamic id to 1027.
void CreateDictionaries();
void FreeDictionaries();
ObjectIdDictionary* IdDictionary();
ObjectNameDictionary* NameDictionary();
// The next dynamic id (the counter only counts up).
RHXi32 TakeDynamicId();
RHXi32 PeekDynamicId();

// Bumped by every change of the id dictionary or of any name dictionary (and when they are made
// or freed): what LookupObject answers for a plain name or id holds while it has not moved and the
// string table is the same one.
extern RHXu64 gLookupGeneration;
inline RHXu64 LookupGeneration()
{
    return gLookupGeneration;
}

// The objects that variables' texts were found to name, remembered by the interpreter's field and
// method instructions so that a local holding an object's name or id finds it again without
// looking the text up. Each answer is kept with the serial of the variable's text (see
// CVariableEntry::m_textSerial), which no other text ever has, so every text stored forgets it,
// and with the lookup stamps it was found under. The table is direct-mapped by the variable's
// address (known before any of its fields is read): a newer answer takes the slot of an older
// one, which is then looked up again when its variable next needs it.
struct RememberedText
{
    RHXu64 textSerial = 0;
    CObjectBase* object = nullptr;
    RHXu64 generation = 0;
    RHXu64 tableSerial = 0;
};
constexpr RHXu32 kRememberedTexts = 256;
extern RememberedText gRememberedTexts[kRememberedTexts];
inline RememberedText& RememberedTextOf(const CVariableEntry& variable)
{
    // Entries are at least a cache line's part apart; neighbours take neighbouring slots.
    return gRememberedTexts[(reinterpret_cast<std::uintptr_t>(&variable) >> 6) & (kRememberedTexts - 1)];
}
} // namespace ObjectRegistry

// The object a variable's text was found to name, while that answer still holds (see
// ObjectRegistry::RememberedText); null when nothing is remembered or it may have changed. While
// it is not null, the text is the one it was found for: m_textLength characters.
inline CObjectBase* RememberedObject(const CVariableEntry& variable)
{
    const ObjectRegistry::RememberedText& slot = ObjectRegistry::RememberedTextOf(variable);
    // Nothing remembered is a null object, whatever the stamps.
    if (variable.m_type != kVariableString || slot.textSerial != variable.m_textSerial ||
        slot.generation != ObjectRegistry::gLookupGeneration || slot.tableSerial != gStringTableSerial)
        return nullptr;
    return slot.object;
}
// Remembers object as the one the variable's whole text (a plain name or id) names, under the
// lookup stamps of now; the caller has checked that the text is such a name.
inline void RememberTextObject(const CVariableEntry& variable, CObjectBase* object)
{
    ObjectRegistry::RememberedTextOf(variable) = {variable.m_textSerial, object, ObjectRegistry::gLookupGeneration,
                                                  gStringTable->Serial()};
}
// Remembers in the variable the object LookupObject found for its text (length characters), when
// the variable holds that text and the answer is one the lookup stamps cover: a plain name or id,
// not a "/" path (sets find their members by more than the dictionaries).
void RememberObject(const CVariableEntry& variable, CObjectBase* object, const char* text, std::size_t length);
// LookupObject (text, length) for the text of a variable (or null), remembering the answer in it.
CObjectBase* LookupAndRememberObject(const CVariableEntry* variable, const char* text, std::size_t length);

// The object with that id, or null.
CObjectBase* LookupObjectById(RHXi32 id);
// The object named by an id ("1027", "12/Child"), a name ("MainWindow", "GuiGroup/MainWindow") or a
// path from RootGroup ("/GuiGroup/MainWindow"); null when none (also for the empty text, null, and
// paths with empty elements).
CObjectBase* LookupObject(const char* text);
// The same for a text of known length (length == strlen(text)), as the interpreter has for the
// texts on its stack: a repeated lookup of a recent name then costs a length test and a few word
// compares instead of a string compare.
CObjectBase* LookupObject(const char* text, std::size_t length);

// One element of a path (the text up to the first "/" or the end) as the interned name it would be,
// found without interning (case-insensitive); null when no such name was ever interned or the element
// is empty. length receives the element's length.
const char* LookupPathElement(const char* path, std::size_t& length);
