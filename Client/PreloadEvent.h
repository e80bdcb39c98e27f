// CPreloadEvent: the manual-reset event that the player model preload waits on between models.
#pragma once

#include <condition_variable>
#include <mutex>

#include "Common/Types.h"

// Starts not set; Set wakes every waiter and keeps it set until Reset. The load step creates the
// one event and the application's main operation closes it after the loop; nothing in the client
// sets it, so a wait lasts its full time and works as the preload's timer.
class CPreloadEvent
{
  public:
    CPreloadEvent() = default;
    CPreloadEvent(const CPreloadEvent&) = delete;
    CPreloadEvent& operator=(const CPreloadEvent&) = delete;

    void Set();
    void Reset();
    // Waits up to the time; true when the event is (or becomes) set.
    bool Wait(RHXu32 milliseconds);

    // The one event of the load step; null before it is created and after it is closed.
    static CPreloadEvent* Get();
    static void Create();
    static void Close();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};
