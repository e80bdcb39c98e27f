// Threads: start with a handshake, join.
#include "Platform/Thread.h"

#include <system_error>

CThread::~CThread()
{
    Join();
}

bool CThread::Start()
{
    if (m_thread.joinable())
        return false;
    try
    {
        m_thread = std::thread(&CThread::Main, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    m_started.Wait();
    return true;
}

void CThread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void CThread::Main()
{
    m_started.Signal();
    Run();
}
