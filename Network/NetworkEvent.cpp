// CNetworkEvent's empty operations and the pool of queue records.
#include "Network/NetworkEvent.h"

#include <cstdlib>
#include <vector>

#include "Network/NetConn.h"

void CNetworkEvent::Pack(CNetConn*, CPacketStream*) {}
void CNetworkEvent::Unpack(CNetConn*, CPacketStream*) {}
void CNetworkEvent::Process(CNetConn*) {}
void CNetworkEvent::NotifySent(CNetConn*) {}
void CNetworkEvent::NotifyDelivered(CNetConn*, bool) {}

void CUnavailableEvent::Unpack(CNetConn*, CPacketStream*)
{
    const CClassBase* record = GetClassRecord();
    SetLastNetError("Invalid packet: the event class %s is not available", record ? record->m_className : "");
}

namespace
{
constexpr std::size_t kNoteBlockBytes = 16376;

struct NotePool
{
    EventNote* freeList = nullptr;
    std::vector<void*> blocks;

    ~NotePool()
    {
        for (void* block : blocks)
            std::free(block);
    }
};

NotePool& Pool()
{
    static NotePool pool;
    return pool;
}
} // namespace

EventNote* EventNote::Alloc()
{
    NotePool& pool = Pool();
    if (!pool.freeList)
    {
        constexpr std::size_t count = kNoteBlockBytes / sizeof(EventNote);
        auto* block = static_cast<EventNote*>(std::malloc(count * sizeof(EventNote)));
        pool.blocks.push_back(block);
        for (std::size_t i = 0; i < count; ++i)
        {
            block[i].next = pool.freeList;
            pool.freeList = &block[i];
        }
    }
    EventNote* note = pool.freeList;
    pool.freeList = note->next;
    note->event = nullptr;
    note->sequence = -1;
    note->next = nullptr;
    return note;
}

void EventNote::Free(EventNote* note)
{
    NotePool& pool = Pool();
    note->next = pool.freeList;
    pool.freeList = note;
}
