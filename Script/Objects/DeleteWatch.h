// DeleteWatch: whether an object is still alive after code that may delete it.
#pragma once

#include "Script/Objects/ObjectBase.h"

// Watches a registered object for the length of a scope: after running code that may delete it
// (scripts, event handlers), Alive() tells whether it still exists. An object that is not
// registered cannot be deleted by a script, and is taken as alive.
class DeleteWatch
{
  public:
    explicit DeleteWatch(CObjectBase* object) : m_object(object), m_watched(object->IsAdded())
    {
        if (m_watched)
            m_object->AddPointerWatch(&m_object);
    }
    ~DeleteWatch()
    {
        if (m_watched && m_object)
            m_object->RemovePointerWatch(&m_object);
    }
    DeleteWatch(const DeleteWatch&) = delete;
    DeleteWatch& operator=(const DeleteWatch&) = delete;
    bool Alive() const { return m_object != nullptr; }

  private:
    CObjectBase* m_object;
    bool m_watched;
};
