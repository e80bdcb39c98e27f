// Counting semaphores with a maximum count and timed waits, on the C++ standard library.
// Nothing in the system uses one yet besides the thread start handshake.
#pragma once

#include <condition_variable>
#include <mutex>

#include "Common/Types.h"

class CSemaphore
{
  public:
    // A wait with this time-out waits for as long as it takes.
    static constexpr RHXu32 kWaitForever = 0xFFFFFFFFu;

    // The count starts at initial (cut to maximum); a maximum of 0 is taken as 1.
    CSemaphore(RHXu32 initial, RHXu32 maximum);
    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;

    // Takes one from the count, waiting up to timeoutMs milliseconds for it to be above 0; false
    // when the time ran out (the count is unchanged then).
    bool Wait(RHXu32 timeoutMs = kWaitForever);
    // Adds count, waking that many waiters; false (and nothing added) when the count would pass
    // the maximum.
    bool Signal(RHXu32 count = 1);
    RHXu32 Count();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    RHXu32 m_count;
    RHXu32 m_maximum;
};
