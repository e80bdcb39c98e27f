// The script object: the base of every registered, named object, with its flags, dynamic fields and
// delete watches. Main thread only; nothing here is locked.
#pragma once

#include <cstddef>

#include "Common/StringUtil.h"
#include "Common/Types.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Objects/DynamicFieldDictionary.h"

class CNamespace;
class CGroupBase;
class CStream;
class CLightManager;
struct DeleteWatchRecord;

// The bits of CObjectBase's flag word.
namespace ObjectFlags
{
enum : RHXu32
{
    Deleted = 0x01,           // the object is being destroyed; its scheduled events no longer run
    Removed = 0x02,           // the object has left the registry
    IsGroup = 0x04,           // the object is a CGroupBase (set by its constructor, never cleared)
    Added = 0x08,             // OnAdd completed (cleared by OnRemove)
    Selected = 0x10,          // a selected-only write includes the object
    MemberFieldsOpen = 0x40,  // field access by name reaches the persistent fields
    DynamicFieldsOpen = 0x80, // field access by name reaches the dynamic fields
};
}

// The byte offset of a persistent field inside its object, for the class records' field lists.
// Every object class derives from CObjectBase alone, so the CObjectBase part starts the object and
// offsetof is exact; files that use it silence -Winvalid-offsetof (the classes are polymorphic).
#define OBJECT_FIELD_OFFSET(Class, member) static_cast<RHXi32>(offsetof(Class, member))

class CObjectBase : public CScriptBase
{
  public:
    // Unregistered: no name, id 0, no group, flags DynamicFieldsOpen.
    CObjectBase();
    // Frees the dynamic fields. Objects are destroyed through DeleteObject (or by their group).
    ~CObjectBase() override;
    CObjectBase(const CObjectBase&) = delete;
    CObjectBase& operator=(const CObjectBase&) = delete;

    CClassBase* GetClassRecord() const override;
    static CClass<CObjectBase> sClassRecord;
    static CClassBase* ParentClassRecord() { return nullptr; }
    static void InitPersistFields() {}

    // Extra arguments of a script declaration; false makes the interpreter delete the new object.
    virtual bool AcceptArguments(RHXi32 count, const char** texts);
    // Completes registration: sets the added flag and takes the class namespace. False refuses it.
    virtual bool OnAdd();
    virtual void OnRemove();
    // After the object joined a group, and before it leaves one.
    virtual void OnGroupAdd();
    virtual void OnGroupRemove();
    // After a persistent field was set by name.
    virtual void OnFieldModified(const char* fieldName);
    virtual void SpareHook(void* argument);
    virtual void SuspendHook();
    virtual void ResumeHook();
    // Called on a watcher when an object it watches leaves the registry.
    virtual void OnDeleteNotify(CObjectBase* object);
    virtual void ActivateHook();
    virtual void DeactivateHook();
    // Resolves a path below this object ("A/B"); null in this class.
    virtual CObjectBase* FindChildByPath(const char* path);
    // Writes the object text at an indentation level.
    virtual void Write(CStream& stream, RHXu32 indent, bool selectedOnly);
    // The field lines of the object text: member fields at indent, dynamic fields one level deeper.
    void WriteFieldLines(CStream& stream, RHXu32 indent);
    virtual void RegisterLights(CLightManager* lightManager, bool staticPass);

    // Registration: true when the object was added. A refused OnAdd leaves the object unregistered
    // but alive; the creator decides what to do with it. Registering an object that is already
    // registered is refused (false) and changes nothing.
    bool Register();
    bool RegisterWithId(RHXi32 id);
    bool RegisterWithName(const char* name);
    bool RegisterWithNameAndId(const char* name, RHXi32 id);
    // Leaves the registry, its group, every watch and the scheduler; the object stays alive.
    void Unregister();
    // Unregisters and destroys the object. An object that is already being deleted is left alone.
    void DeleteObject();

    // The empty text (or null) gives no name; any other text is interned case-insensitively.
    void AssignName(const char* name);
    // Id 0 takes the next dynamic id when the object is added (else at registration).
    void SetId(RHXi32 id);
    // Gives a datablock being declared the next datablock id when its id lies outside that range.
    void AssignDataBlockId();

    // Field access by name (interned name, index text or null). GetFieldText never returns null.
    const char* GetFieldText(const char* fieldName, const char* index);
    void SetFieldText(const char* fieldName, const char* index, const char* value);
    // The same for a value of known length (length == strlen(value); 0 for a null value), which
    // spares the dynamic-field write its own strlen.
    void SetFieldText(const char* fieldName, const char* index, const char* value, std::size_t length);
    // The dynamic-field entry that field access by name reaches for a plain (unindexed) field
    // name, for readers and writers of its value in place (the interpreter's field instructions).
    // Null when the class has a persistent field of that name (and member fields are open), the
    // dynamic fields are closed, or the object has no such dynamic field: GetFieldText and
    // SetFieldText then do what they do. The entry is valid until the next field store on the object.
    DynamicFieldDictionary::Entry* FindDynamicEntry(const char* fieldName)
    {
        if (DynamicFieldDictionary::Entry* entry = RememberedField(fieldName))
            return entry;
        return FindDynamicEntrySlowly(fieldName);
    }
    // FindDynamicEntry's answer when it needs no search (the entry remembered for the name), or
    // null when it would have to search.
    DynamicFieldDictionary::Entry* FindRememberedDynamicEntry(const char* fieldName) const
    {
        return RememberedField(fieldName);
    }
    // A plain field read as a number by read (the interpreter's float reading of a text): the
    // reading of GetFieldText's result. A dynamic field keeps the reading with its value, so a value
    // read again, or stored from a number with SetFieldNumberText, is not read again. Every caller
    // must pass the same reading.
    template <class Reader> RHXf64 GetFieldNumber(const char* fieldName, Reader read)
    {
        if (DynamicFieldDictionary::Entry* entry = FindDynamicEntry(fieldName))
        {
            if (!entry->numberKnown)
            {
                entry->number = read(entry->value);
                entry->numberKnown = true;
            }
            return entry->number;
        }
        return read(GetFieldText(fieldName, nullptr));
    }
    // SetFieldText (fieldName, no index, text) for the text of a number (length == strlen(text)),
    // with the number the text reads back as when numberKnown. The text lies at the start of
    // kNumberTextRoom readable bytes, as a formatted number does (FormatGeneral's room).
    void SetFieldNumberText(const char* fieldName, const char* text, std::size_t length, bool numberKnown,
                            RHXf64 number)
    {
        if (!SetDynamicFieldNumberText(fieldName, text, length, numberKnown, number))
            SetFieldText(fieldName, nullptr, text, length);
    }
    // SetFieldNumberText's store into a dynamic field that exists (which runs no other code);
    // false, with nothing stored, when the name does not reach one or the text is empty.
    bool SetDynamicFieldNumberText(const char* fieldName, const char* text, std::size_t length, bool numberKnown,
                                   RHXf64 number)
    {
        static_assert(kNumberTextRoom >= DynamicFieldDictionary::kValueGranule);
        DynamicFieldDictionary::Entry* entry = length != 0 ? FindDynamicEntry(fieldName) : nullptr;
        if (!entry)
            return false;
        m_dynamicFields->SetEntryFromRoom(entry, text, length, numberKnown, number);
        return true;
    }
    // SetDynamicFieldNumberText into the entry FindDynamicEntry just gave for the field (no field
    // of the object was stored since, so it is still the field's entry).
    void SetFoundEntryNumberText(DynamicFieldDictionary::Entry* entry, const char* text, std::size_t length,
                                 bool numberKnown, RHXf64 number)
    {
        m_dynamicFields->SetEntryFromRoom(entry, text, length, numberKnown, number);
    }
    // The number kept with a dynamic field's text (see GetFieldNumber), when the name reaches a
    // dynamic field whose number is known; false otherwise. Runs no other code.
    bool GetKnownFieldNumber(const char* fieldName, RHXf64& number)
    {
        const DynamicFieldDictionary::Entry* entry = FindDynamicEntry(fieldName);
        if (!entry || !entry->numberKnown)
            return false;
        number = entry->number;
        return true;
    }
    // Sets element 0 of a persistent field from text through the class's field list, whatever the
    // field gates; false when the name or the value is empty or the class has no such field.
    bool SetDataField(const char* fieldName, const char* value);
    // Copies member fields (same class only) and dynamic fields from another object.
    void CopyFieldsFrom(CObjectBase* parent);

    bool IsLocked();
    bool IsHidden();
    void SetLocked(bool locked);
    void SetHidden(bool hidden);

    // Start and end being told (OnDeleteNotify) when other leaves the registry.
    void WatchObject(CObjectBase* other);
    void UnwatchObject(CObjectBase* other);
    // The pointer at address is set to null when this object leaves the registry. Removing an
    // address that was never added changes nothing.
    void AddPointerWatch(CObjectBase** address);
    void RemovePointerWatch(CObjectBase** address);

    // When the object is added and the id or text names a set: join (leave) it and return true.
    bool AddToSet(RHXi32 setId);
    bool AddToSet(const char* setText);
    bool RemoveFromSet(RHXi32 setId);
    bool RemoveFromSet(const char* setText);

    // The id in decimal, in one buffer shared by all objects, valid until the next call.
    const char* GetIdString() const;
    // Console name completion over the functions visible in the object's namespace.
    const char* CompleteMethodName(const char* text, RHXi32 prefixLength, bool forward);

    const char* GetName() const { return m_name; }
    RHXi32 GetId() const { return m_id; }
    CGroupBase* GetGroup() const { return m_group; }
    RHXu32 GetFlags() const { return m_flags; }
    bool IsFlagSet(RHXu32 flags) const { return (m_flags & flags) != 0; }
    // Opening or closing a kind of field forgets the remembered field (the other flags do not
    // change what a field name reaches, so registering an object keeps it).
    void SetFlags(RHXu32 flags)
    {
        m_flags |= flags;
        if (flags & kFieldGates)
            m_lastFieldName = nullptr;
    }
    void ClearFlags(RHXu32 flags)
    {
        m_flags &= ~flags;
        if (flags & kFieldGates)
            m_lastFieldName = nullptr;
    }
    bool IsAdded() const { return IsFlagSet(ObjectFlags::Added); }
    bool IsDeleted() const { return IsFlagSet(ObjectFlags::Deleted); }
    bool IsRemoved() const { return IsFlagSet(ObjectFlags::Removed); }
    CNamespace* GetNamespace() const { return m_namespace; }
    void SetNamespace(CNamespace* ns) { m_namespace = ns; }
    RHXu32 GetTypeMask() const { return m_typeMask; }
    // The dynamic fields, or null before the first is set.
    DynamicFieldDictionary* GetDynamicFields() const { return m_dynamicFields; }

  protected:
    RHXu32 m_typeMask = 0;

  private:
    friend class ObjectNameDictionary;
    friend class ObjectIdDictionary;
    friend class CGroupBase;

    void Unregister(bool deleting);
    // The persistent-field part of field access by name, on the class's field of that name.
    const char* GetMemberFieldText(const CFieldRecord& field, const char* index);
    void SetMemberFieldText(const CFieldRecord& field, const char* fieldName, const char* index, const char* value);
    // The rare dynamic-field cases, out of line: a name with an index text, the first field.
    [[gnu::noinline]] const char* GetIndexedDynamicFieldText(const char* fieldName, const char* index);
    [[gnu::noinline]] void SetDynamicFieldSlowly(const char* fieldName, const char* index, const char* value,
                                                 std::size_t length);
    [[gnu::noinline]] DynamicFieldDictionary::Entry* FindDynamicEntrySlowly(const char* fieldName);
    // The entry remembered for a plain field name while it still holds (see m_lastFieldName), or null.
    DynamicFieldDictionary::Entry* RememberedField(const char* fieldName) const
    {
        return fieldName == m_lastFieldName && m_lastFieldGeneration == DynamicFieldDictionary::sEntryGeneration
                   ? m_lastFieldEntry
                   : nullptr;
    }
    // Remembers the dynamic-field entry a plain field name was found at (see FindDynamicEntry).
    void RememberField(const char* fieldName, DynamicFieldDictionary::Entry* entry)
    {
        m_lastFieldName = entry ? fieldName : nullptr;
        m_lastFieldEntry = entry;
        m_lastFieldGeneration = DynamicFieldDictionary::sEntryGeneration;
    }
    void CopyMemberFieldsFrom(CObjectBase* parent);
    void* FieldAddress(const CFieldRecord& field);
    void DropOwnWatches();
    void NotifyWatchers();

    const char* m_name = nullptr;
    CObjectBase* m_groupDictionaryLink;
    CObjectBase* m_globalDictionaryLink;
    CObjectBase* m_idLink = nullptr;
    CGroupBase* m_group = nullptr;
    RHXu32 m_flags = ObjectFlags::DynamicFieldsOpen;
    DeleteWatchRecord* m_watches = nullptr;
    RHXi32 m_id = 0;
    CNamespace* m_namespace = nullptr;
    DynamicFieldDictionary* m_dynamicFields = nullptr;
    // The plain field name last found at a dynamic-field entry, and that entry: it stays the
    // name's entry while the entry generation has not moved (no entry of any object left its
    // dictionary, no class field list was made) and the field gates have not changed (which forgets it).
    static constexpr RHXu32 kFieldGates = ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen;
    const char* m_lastFieldName = nullptr;
    DynamicFieldDictionary::Entry* m_lastFieldEntry = nullptr;
    RHXu64 m_lastFieldGeneration = 0;
    // Between entering the id dictionary at registration and leaving it again.
    bool m_registered = false;
    // While the unregistration steps run, so that a nested Unregister or DeleteObject of the same
    // object (from a callback the steps trigger) does not run them twice.
    bool m_unregistering = false;
};
