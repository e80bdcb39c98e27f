// The doubly linked list of effect pointers that the screen-effect manager keeps.
#pragma once

#include "Common/Types.h"

// Nodes hold the item pointers; the list owns the nodes, and the items only where an operation
// says so. Main thread only.
template <class T>
class CEffectList
{
  public:
    struct Node
    {
        Node* next;
        Node* previous;
        T* item;
    };

    CEffectList() = default;
    ~CEffectList() { Clear(); }
    CEffectList(const CEffectList&) = delete;
    CEffectList& operator=(const CEffectList&) = delete;

    // Puts item before the node of before; appends it when before is null or not in the list.
    void InsertBefore(T* item, T* before)
    {
        Node* at = before ? Find(before) : nullptr;
        Node* node = new Node{at, at ? at->previous : m_tail, item};
        if (node->previous)
            node->previous->next = node;
        else
            m_head = node;
        if (at)
            at->previous = node;
        else
            m_tail = node;
        ++m_count;
    }
    void Append(T* item) { InsertBefore(item, nullptr); }
    // Unlinks the first node of item (the item stays alive); false when it is not in the list.
    bool Remove(T* item)
    {
        Node* node = Find(item);
        if (!node)
            return false;
        Unlink(node);
        return true;
    }
    // Unlinks the node and deletes it with its item; returns the node that followed it.
    Node* RemoveAndDelete(Node* node)
    {
        Node* next = node->next;
        T* item = node->item;
        Unlink(node);
        delete item;
        return next;
    }
    // Drops every node; the items stay alive.
    void Clear()
    {
        while (m_head)
            Unlink(m_head);
    }
    // The item before item; the last item for null; null at the front or when absent.
    T* Previous(T* item) const
    {
        if (!item)
            return m_tail ? m_tail->item : nullptr;
        Node* node = Find(item);
        return node && node->previous ? node->previous->item : nullptr;
    }
    Node* Find(const T* item) const
    {
        for (Node* node = m_head; node; node = node->next)
            if (node->item == item)
                return node;
        return nullptr;
    }
    Node* Head() const { return m_head; }
    RHXu32 Count() const { return m_count; }

  private:
    void Unlink(Node* node)
    {
        (node->previous ? node->previous->next : m_head) = node->next;
        (node->next ? node->next->previous : m_tail) = node->previous;
        --m_count;
        delete node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    RHXu32 m_count = 0;
};
