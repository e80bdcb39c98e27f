// Threads: a class whose Run operation runs on a thread of its own, started with a handshake so
// that Start returns only once the new thread runs. Nothing in the system creates one yet.
#pragma once

#include <thread>

#include "Platform/Semaphore.h"

class CThread
{
  public:
    CThread() = default;
    // A thread still running is waited for: derived classes must make Run end before their own
    // members go, by calling Join in their destructors.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts a new thread, which calls Run, and returns once that thread runs (it signals just
    // before calling Run); false when this object's thread was started already or cannot be created.
    bool Start();
    // Waits for Run to end; nothing when the thread was never started or has been joined.
    void Join();
    bool IsStarted() const { return m_thread.joinable(); }

  protected:
    virtual void Run() = 0;

  private:
    void Main();

    std::thread m_thread;
    CSemaphore m_started{0, 1};
};
