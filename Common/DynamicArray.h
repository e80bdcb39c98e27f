// The growable array of count, capacity and elements, growing 16 elements at a time.
#pragma once

#include <cassert>
#include <cstring>
#include <type_traits>

#include "Common/Types.h"

// The one grow routine behind every array of every element type. newCount 0 frees the storage;
// otherwise the capacity becomes newCount rounded up to a multiple of 16 (the storage shrinks
// when that is fewer blocks than before) and count becomes newCount. Always true.
bool DynamicArrayResize(RHXu32& capacity, RHXu32& count, void*& data, RHXu32 newCount, RHXu32 elementSize);

// Elements are plain values moved by byte copy: the array never constructs or destroys them.
template <typename T> class CDynamicArray
{
    static_assert(std::is_trivially_copyable_v<T>, "CDynamicArray moves its elements by byte copy");

  public:
    static constexpr RHXu32 kGrowStep = 16;

    CDynamicArray() = default;
    CDynamicArray(const CDynamicArray& other) { *this = other; }
    CDynamicArray& operator=(const CDynamicArray& other)
    {
        if (this != &other)
        {
            Resize(other.m_count);
            if (other.m_count)
                std::memcpy(m_data, other.m_data, sizeof(T) * other.m_count);
        }
        return *this;
    }
    ~CDynamicArray() { Free(); }

    bool Resize(RHXu32 newCount)
    {
        void* data = m_data;
        DynamicArrayResize(m_capacity, m_count, data, newCount, sizeof(T));
        m_data = static_cast<T*>(data);
        return true;
    }
    void PushBack(const T& value)
    {
        const T copy = value; // value may live inside the storage that is about to move
        if (m_count + 1 > m_capacity)
            Resize(m_count + 1);
        else
            ++m_count;
        m_data[m_count - 1] = copy;
    }
    void PopBack()
    {
        assert(m_count > 0);
        --m_count;
    }
    // Inserts at index (0..count), moving later elements up.
    void Insert(RHXu32 index, const T& value)
    {
        assert(index <= m_count);
        const T copy = value;
        if (m_count + 1 > m_capacity)
            Resize(m_count + 1);
        else
            ++m_count;
        std::memmove(m_data + index + 1, m_data + index, sizeof(T) * (m_count - 1 - index));
        m_data[index] = copy;
    }
    // Removes the element at index, keeping the order of the others.
    void Erase(RHXu32 index)
    {
        assert(index < m_count);
        std::memmove(m_data + index, m_data + index + 1, sizeof(T) * (m_count - 1 - index));
        --m_count;
    }
    // Frees the storage: count and capacity 0, data null.
    void Free()
    {
        Resize(0);
    }
    void Clear() { m_count = 0; }
    // Sets the count as Resize does but never gives storage back: the capacity only grows (in the
    // same steps), so a list refilled every frame allocates only when it outgrows its peak. Free
    // releases the storage.
    void SetCount(RHXu32 newCount)
    {
        if (newCount > m_capacity)
            Resize(newCount);
        else
            m_count = newCount;
    }
    // The other array's elements, in this array's storage (grown when too small, never shrunk).
    void CopyFrom(const CDynamicArray& other)
    {
        if (this == &other)
            return;
        SetCount(other.m_count);
        if (other.m_count)
            std::memcpy(m_data, other.m_data, sizeof(T) * other.m_count);
    }
    // Storage for at least capacity elements; the count and the elements stay.
    void Reserve(RHXu32 capacity)
    {
        if (capacity <= m_capacity)
            return;
        const RHXu32 count = m_count;
        Resize(capacity);
        m_count = count;
    }

    RHXu32 Count() const { return m_count; }
    RHXu32 Capacity() const { return m_capacity; }
    bool Empty() const { return m_count == 0; }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    T& operator[](RHXu32 i)
    {
        assert(i < m_count);
        return m_data[i];
    }
    const T& operator[](RHXu32 i) const
    {
        assert(i < m_count);
        return m_data[i];
    }
    T& Last() { return (*this)[m_count - 1]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

  private:
    RHXu32 m_count = 0;
    RHXu32 m_capacity = 0;
    T* m_data = nullptr;
};

// The trim of a free-number stack (numbers given back, to be handed out again before fresh ones):
// while its last number is one below nextFresh, nextFresh steps down and that number is dropped,
// so the stack never holds the numbers just below the fresh range. Nothing in the system keeps
// such a stack yet.
void TrimFreeNumbers(CDynamicArray<RHXu32>& freeNumbers, RHXu32& nextFresh);
