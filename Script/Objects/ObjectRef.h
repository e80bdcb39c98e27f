// The safe object reference: a pointer to a registered object that becomes null when the object
// leaves the registry.
#pragma once

#include "Script/Objects/ObjectBase.h"

template <class T> class CObjectRef
{
  public:
    CObjectRef() = default;
    explicit CObjectRef(T* object) { Set(object); }
    CObjectRef(const CObjectRef& other) { Set(other.Get()); }
    CObjectRef& operator=(const CObjectRef& other)
    {
        Set(other.Get());
        return *this;
    }
    CObjectRef& operator=(T* object)
    {
        Set(object);
        return *this;
    }
    ~CObjectRef() { Set(nullptr); }

    // Points at object (or nothing), moving the pointer watch.
    void Set(T* object)
    {
        CObjectBase* base = object;
        if (base == m_object)
            return;
        if (m_object)
            m_object->RemovePointerWatch(&m_object);
        m_object = base;
        if (m_object)
            m_object->AddPointerWatch(&m_object);
    }
    T* Get() const { return static_cast<T*>(m_object); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const T* object) const { return m_object == object; }

  private:
    CObjectBase* m_object = nullptr;
};
