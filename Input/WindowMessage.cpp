// The main window's message records and its posted-message queue.
#include "Input/WindowMessage.h"

#include <deque>

namespace
{
std::deque<WindowMessage>& Queue()
{
    static std::deque<WindowMessage> queue;
    return queue;
}
void (*gSource)() = nullptr;
} // namespace

void PostWindowMessage(RHXu32 message, RHXu32 wParam, RHXu32 lParam)
{
    Queue().push_back({message, wParam, lParam});
}

bool TakeWindowMessage(WindowMessage* out)
{
    auto& queue = Queue();
    if (queue.empty())
        return false;
    *out = queue.front();
    queue.pop_front();
    return true;
}

bool TakeWindowMessageInRange(WindowMessage* out, RHXu32 first, RHXu32 last)
{
    FillWindowMessages();
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it)
    {
        if (it->message >= first && it->message <= last)
        {
            *out = *it;
            queue.erase(it);
            return true;
        }
    }
    return false;
}

void ClearWindowMessages()
{
    Queue().clear();
}

void SetWindowMessageSource(void (*source)())
{
    gSource = source;
}

void FillWindowMessages()
{
    if (gSource)
        gSource();
}
