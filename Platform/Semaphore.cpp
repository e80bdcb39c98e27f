// Counting semaphores: a count under a mutex, waiters woken through a condition variable.
#include "Platform/Semaphore.h"

// The durations come with <condition_variable>; <chrono> itself is not included, as a literal in
// it does not convert to the GBK execution character set.

CSemaphore::CSemaphore(RHXu32 initial, RHXu32 maximum) : m_maximum(maximum > 0 ? maximum : 1)
{
    m_count = initial < m_maximum ? initial : m_maximum;
}

bool CSemaphore::Wait(RHXu32 timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto available = [this] { return m_count > 0; };
    if (timeoutMs == kWaitForever)
        m_changed.wait(lock, available);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), available))
        return false;
    --m_count;
    return true;
}

bool CSemaphore::Signal(RHXu32 count)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (count > m_maximum - m_count)
            return false;
        m_count += count;
    }
    if (count == 1)
        m_changed.notify_one();
    else if (count > 1)
        m_changed.notify_all();
    return true;
}

RHXu32 CSemaphore::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}
