// CListMark: a working list that nested calls share as a stack. A call marks the list's end when it
// begins, appends its own entries after the mark and works through them by index (a nested call may
// append and so move the storage), and the list is cut back to the mark on every way out of the
// call, so that the storage stays from call to call and a steady loop allocates nothing for it.
#pragma once

#include <cstddef>

template <class List>
class CListMark
{
  public:
    explicit CListMark(List& list) : m_list(list), m_first(list.size()) {}
    ~CListMark() { m_list.resize(m_first); }
    CListMark(const CListMark&) = delete;
    CListMark& operator=(const CListMark&) = delete;

    // Where this call's entries begin.
    std::size_t First() const { return m_first; }

  private:
    List& m_list;
    std::size_t m_first;
};
