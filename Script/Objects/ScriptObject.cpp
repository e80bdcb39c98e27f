// Script objects: the class record with the class and superClass fields, and the namespace chain.
#if defined(__GNUC__) && !defined(__clang__)
// The class record's CreateInstance pairs this class's operator new with its operator delete; g++
// inlines the new, sees the global allocation it falls back to, and takes the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
#include "Script/Objects/ScriptObject.h"

#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Namespace.h"

// The fields are members of a polymorphic class; see OBJECT_FIELD_OFFSET.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CScriptObject> CScriptObject::sClassRecord("CScriptObject");

namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseMemory = false;
#else
constexpr bool kReuseMemory = true;
#endif
#else
constexpr bool kReuseMemory = true;
#endif
// At most this many deleted objects' memory is kept; the rest goes back to the heap.
constexpr RHXu32 kMaxKeptObjects = 64;

struct KeptMemory
{
    KeptMemory* next;
};
KeptMemory* gKept = nullptr;
RHXu32 gKeptCount = 0;
} // namespace

void* CScriptObject::operator new(std::size_t size)
{
    if (kReuseMemory && size == sizeof(CScriptObject) && gKept)
    {
        KeptMemory* memory = gKept;
        gKept = memory->next;
        --gKeptCount;
        return memory;
    }
    return ::operator new(size);
}

void CScriptObject::operator delete(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (kReuseMemory && size == sizeof(CScriptObject) && gKeptCount < kMaxKeptObjects)
    {
        auto* kept = static_cast<KeptMemory*>(memory);
        kept->next = gKept;
        gKept = kept;
        ++gKeptCount;
        return;
    }
    ::operator delete(memory);
}

CClassBase* CScriptObject::GetClassRecord() const
{
    return &sClassRecord;
}

void CScriptObject::InitPersistFields()
{
    CObjectBase::InitPersistFields();
    CClassBase::AddField("class", TypeString, OBJECT_FIELD_OFFSET(CScriptObject, m_class));
    CClassBase::AddField("superClass", TypeString, OBJECT_FIELD_OFFSET(CScriptObject, m_superClass));
}

bool CScriptObject::OnAdd()
{
    if (!CObjectBase::OnAdd())
        return false;
    if (!m_class || !*m_class)
        return true;
    if (m_superClass && *m_superClass)
    {
        Con::setParentNamespaceByName(m_superClass, m_class);
        Con::setParentNamespaceByName(sClassRecord.m_className, m_superClass);
    }
    else
    {
        Con::setParentNamespaceByName(sClassRecord.m_className, m_class);
    }
    SetNamespace(Con::findNamespace(m_class));
    return true;
}
