// Critical sections: a lock that the thread holding it may take again (recursive), on the C++
// standard library. Nothing in the system takes one yet: the program runs on one thread.
#pragma once

#include <mutex>

class CCriticalSection
{
  public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    // Waits until no other thread holds the section; the holder may enter again, and must leave
    // as often as it entered.
    void Enter() { m_mutex.lock(); }
    // Enters only when that needs no waiting; false when another thread holds the section.
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

  private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for the lifetime of the guard.
class CCriticalSectionGuard
{
  public:
    explicit CCriticalSectionGuard(CCriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~CCriticalSectionGuard() { m_section.Leave(); }
    CCriticalSectionGuard(const CCriticalSectionGuard&) = delete;
    CCriticalSectionGuard& operator=(const CCriticalSectionGuard&) = delete;

  private:
    CCriticalSection& m_section;
};
