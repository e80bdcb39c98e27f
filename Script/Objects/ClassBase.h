// Class records: one per scriptable class, creating instances by name or by network class id,
// holding the persistent fields and owning the class's namespace.
#pragma once

#include <type_traits>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Script/Objects/FieldRecord.h"

class CClassBase;
class CDataBlockObject;
class CNamespace;
class CObjectBase;

// The root of every script-visible class: it can name its class record.
class CScriptBase
{
  public:
    virtual CClassBase* GetClassRecord() const { return nullptr; }
    virtual ~CScriptBase() = default;
};

// Id groups: classes outside networking stay unnumbered; the others are numbered from the
// group's first id.
constexpr RHXi32 kClassIdGroupNone = -1;
constexpr RHXi32 kClassIdGroupObject = 0;      // ghostable objects: ids 0-127
constexpr RHXi32 kClassIdGroupDataBlock = 128; // datablocks: ids 128-254
constexpr RHXi32 kClassIdGroupEvent = 255;     // network events: ids 255-318
constexpr RHXi32 kClassIdTableSize = 319;
// Every class of the system is in class group 1, the second sort key of the numbering.
constexpr RHXi32 kClassGroupDefault = 1;

// Direction of a network event class.
constexpr RHXi32 kEventDirectionAny = 0;
constexpr RHXi32 kEventDirectionServerToClient = 1;
constexpr RHXi32 kEventDirectionClientToServer = 2;

class CClassBase
{
  public:
    // Pushes the record on the class list (static initialisation).
    CClassBase(const char* name, RHXi32 idGroup, RHXi32 classGroup, RHXi32 direction);
    virtual ~CClassBase();
    CClassBase(const CClassBase&) = delete;
    CClassBase& operator=(const CClassBase&) = delete;

    // A new, unregistered instance of the class; the caller owns it.
    virtual CScriptBase* CreateInstance() = 0;
    // Links the class's namespace to its base's and registers the fields into the builder.
    virtual void InitClass() = 0;

    static void LinkClass(CClassBase* record);
    // Head of the class list (the record constructed last).
    static CClassBase* First();

    // ---- Field builder: used while one class's InitClass runs ----
    static void AddField(const char* name, RHXi32 type, RHXi32 offset, RHXi32 count = 1,
                         const CEnumTable* enumTable = nullptr);
    // A flag field (console type flag) on the given bits.
    static void AddFlagField(const char* name, RHXi32 offset, RHXu32 flagMask);
    // The validator stores the field's index, so each registration needs a validator of its own
    // (a derived class that re-registers its base's fields makes new ones).
    static void AddFieldWithValidator(const char* name, RHXi32 type, RHXi32 offset, CFieldValidator* validator);
    // Reserves the name: assignments to it are ignored and it reads as "".
    static void AddNameOnlyField(const char* name);
    // Removes the first builder record of that name (letter case ignored); false when none.
    static bool RemoveField(const char* name);

    // The first field record with that interned name, or null. Answered from the name index that
    // InitAllClasses builds (most names that are not fields of the class are refused by its filter
    // word alone); a field list changed after that is searched in full.
    const CFieldRecord* FindField(const char* internedName) const
    {
        if (m_fieldIndexFor != m_fields.Data() || m_fieldIndexCount != m_fields.Count())
            return FindFieldByScan(internedName);
        const RHXu64 hash = NameHash(internedName);
        if (!(m_fieldFilter & (RHXu64(1) << (hash >> kFilterShift))))
            return nullptr;
        for (RHXu32 slot = static_cast<RHXu32>(hash >> m_fieldIndexShift);; slot = (slot + 1) & m_fieldIndexMask)
        {
            const RHXi32 i = m_fieldIndex[slot];
            if (i < 0)
                return nullptr;
            const CFieldRecord& field = m_fields.Data()[i];
            if (field.m_name == internedName)
                return &field;
        }
    }

    // The first record whose name equals text exactly (case counts), or null.
    static CClassBase* FindByName(const char* text);
    // Whether the class is base or derives from it (its namespace chain reaches base's), without
    // making an instance; false before the classes are initialised.
    bool DerivesFrom(const CClassBase& base) const;
    // The record FindByName finds creates an instance; null when no class has the name.
    static CScriptBase* CreateByName(const char* text);
    // The record numbered id creates an instance; null for an empty or impossible id.
    static CScriptBase* CreateByClassId(RHXi32 id);
    // The record numbered id, or null.
    static CClassBase* FindByClassId(RHXi32 id);
    // The name of the record numbered id, or null when there is none.
    static const char* GetClassNameById(RHXi32 id);

    // Gives every record its namespace and fields and numbers the networked classes (console
    // start-up, last step). Class ids depend only on the classes, their groups and names: they
    // are what the network protocol sends for a class.
    static void InitAllClasses();
    // Forgets the namespaces (console shutdown frees them).
    static void ShutdownAllClasses();

    const char* m_className;
    RHXi32 m_classId = -1;
    CClassBase* m_next = nullptr;
    CNamespace* m_namespace = nullptr;
    CDynamicArray<CFieldRecord> m_fields;
    RHXi32 m_idGroup;
    RHXi32 m_classGroup;
    RHXi32 m_direction;
    // Whether the instances CreateInstance makes are CObjectBase objects, and data blocks (set by
    // CClass from its class), so that creation needs no run-time type check.
    bool m_makesObjects = false;
    bool m_makesDataBlocks = false;

  private:
    // (Re)builds the name index over m_fields.
    void BuildFieldIndex();
    const CFieldRecord* FindFieldByScan(const char* internedName) const;
    // Fibonacci hashing of the name's address: interned texts are packed byte after byte, so
    // every bit of the address varies and the top bits of the product spread them well. The top
    // six bits pick the name's bit of the filter word, the top bits of the table size its slot.
    static RHXu64 NameHash(const char* name) { return reinterpret_cast<RHXu64>(name) * 0x9E3779B97F4A7C15ull; }
    static constexpr RHXu32 kFilterShift = 58;

    // Open addressing over field indexes (-1 empty), at most half full so that a name the class
    // does not have (every dynamic-field access by name) meets an empty slot at once. It holds the
    // first record of each name and is valid while m_fields keeps the storage and count it was
    // built for (InitAllClasses alone sets the field list, and rebuilds the index with it).
    CDynamicArray<RHXi32> m_fieldIndex;
    RHXu64 m_fieldFilter = 0; // the filter bit of every field name
    const CFieldRecord* m_fieldIndexFor = nullptr;
    RHXu32 m_fieldIndexCount = ~0u; // no list has this count: not built yet
    RHXu32 m_fieldIndexMask = 0;
    RHXu32 m_fieldIndexShift = 63;
};

// The record of class T. T provides:
//   static CClassBase* ParentClassRecord();  // the base class's record, null for a root class
//   static void InitPersistFields();         // the base's fields first, then its own, through
//                                            // the CClassBase field builder
// InitClass links the namespaces, then registers the fields.
template <class T> class CClass : public CClassBase
{
  public:
    CClass(const char* name, RHXi32 idGroup = kClassIdGroupNone, RHXi32 classGroup = kClassGroupDefault,
           RHXi32 direction = kEventDirectionAny)
        : CClassBase(name, idGroup, classGroup, direction)
    {
        m_makesObjects = std::is_base_of_v<CObjectBase, T>;
        m_makesDataBlocks = std::is_base_of_v<CDataBlockObject, T>;
    }
    CScriptBase* CreateInstance() override { return new T; }
    void InitClass() override
    {
        if (CClassBase* parent = T::ParentClassRecord())
            LinkNamespaceToParent(parent);
        T::InitPersistFields();
    }

  private:
    void LinkNamespaceToParent(CClassBase* parent);
};

// Out of line so the template needs no console header.
void LinkClassNamespaces(CClassBase* parent, CClassBase* child);

template <class T> void CClass<T>::LinkNamespaceToParent(CClassBase* parent)
{
    LinkClassNamespaces(parent, this);
}
