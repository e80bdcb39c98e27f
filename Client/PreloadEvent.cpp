// The preload event: a manual-reset event on the standard library.
#include "Client/PreloadEvent.h"

#include <memory>

namespace
{
std::unique_ptr<CPreloadEvent> gPreloadEvent;
} // namespace

void CPreloadEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void CPreloadEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool CPreloadEvent::Wait(RHXu32 milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
}

CPreloadEvent* CPreloadEvent::Get()
{
    return gPreloadEvent.get();
}

void CPreloadEvent::Create()
{
    gPreloadEvent = std::make_unique<CPreloadEvent>();
}

void CPreloadEvent::Close()
{
    gPreloadEvent.reset();
}
