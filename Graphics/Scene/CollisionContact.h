// CCollisionContact and CCollisionContactList: the contacts that collision queries report, in a
// list of fixed capacity that lives in the caller's memory.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CRenderableObject;

struct CCollisionContact
{
    CRenderableObject* object = nullptr;
    CPoint3F point{0.0f, 0.0f, 0.0f};  // world space
    CPoint3F normal{0.0f, 0.0f, 1.0f}; // unit, from the hit object towards the querying convex
    RHXu32 material = 0;
    RHXi32 face = 0;      // set by the swept tests
    RHXf32 faceDot = 0.0f; // set by the swept tests
    RHXf32 distance = 0.0f;
};

struct CCollisionContactList
{
    static constexpr RHXu32 kMaxContacts = 64;

    RHXu32 count = 0;
    CCollisionContact contacts[kMaxContacts];
    // The fraction of the motion at the first contact (the swept tests start it at 2).
    RHXf32 t = 0.0f;
    RHXf32 maxHeight = 0.0f;

    bool IsFull() const { return count >= kMaxContacts; }
    // The next record, reset, or null when the list is full (a 65th contact is never written).
    CCollisionContact* Add()
    {
        if (IsFull())
            return nullptr;
        CCollisionContact* contact = &contacts[count++];
        *contact = CCollisionContact{};
        return contact;
    }
    void Clear() { count = 0; }
};
