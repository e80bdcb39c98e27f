// CNetConn's event layer: posting, the event section of data packets, ordered delivery exactly
// once, delivery and loss notices, and the net strings a connection sends.
#include <cstring>

#include "Network/NetConn.h"
#include "Network/NetStringEvent.h"
#include "Network/NetworkEvent.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ClassBase.h"

const char* CNetConn::sLastEventClassName = "";

namespace
{
void ReleaseNote(EventNote* note)
{
    note->event->DecRef();
    EventNote::Free(note);
}

void ReleaseList(EventNote*& head)
{
    while (EventNote* note = head)
    {
        head = note->next;
        ReleaseNote(note);
    }
}

RHXu32 ListLength(const EventNote* head)
{
    RHXu32 n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

// Inserts note into a list in sequence order, before the first record of an equal or higher
// sequence, searching from *from onwards; returns the link after the inserted record.
EventNote** InsertBySequence(EventNote** from, EventNote* note)
{
    while (*from && (*from)->sequence < note->sequence)
        from = &(*from)->next;
    note->next = *from;
    *from = note;
    return &note->next;
}
} // namespace

bool CNetConn::PostNetEvent(CNetworkEvent* event)
{
    if (!event)
        return false;
    if (!m_eventsAllowed)
    {
        event->IncRef();
        event->DecRef();
        return false;
    }
    EventNote* note = EventNote::Alloc();
    note->event = event;
    event->IncRef();
    if (event->GetGuaranteeType() == CNetworkEvent::GuaranteedOrdered)
    {
        note->sequence = m_nextSendEventSeq++;
        if (m_sendEventQueueTail)
            m_sendEventQueueTail->next = note;
        else
            m_sendEventQueueHead = note;
        m_sendEventQueueTail = note;
    }
    else
    {
        note->sequence = -1;
        if (m_unorderedSendEventQueueTail)
            m_unorderedSendEventQueueTail->next = note;
        else
            m_unorderedSendEventQueueHead = note;
        m_unorderedSendEventQueueTail = note;
    }
    return true;
}

void CNetConn::EventWritePacket(CPacketStream* stream, CPacketNotify* notice)
{
    const RHXi32 limit = stream->GetByteSize() * 8;
    EventNote* packetList = nullptr;
    EventNote** packetTail = &packetList;
    const auto append = [&](EventNote* note) {
        note->next = nullptr;
        *packetTail = note;
        packetTail = &note->next;
    };

    while (m_unorderedSendEventQueueHead && stream->GetBitPosition() <= limit)
    {
        EventNote* note = m_unorderedSendEventQueueHead;
        m_unorderedSendEventQueueHead = note->next;
        if (!m_unorderedSendEventQueueHead)
            m_unorderedSendEventQueueTail = nullptr;
        stream->WriteFlag(true);
        stream->WriteInt(static_cast<RHXu32>(note->event->GetClassRecord()->m_classId - kClassIdGroupEvent),
                         CNetworkEvent::kClassIdBits);
        note->event->Pack(this, stream);
        append(note);
    }
    stream->WriteFlag(false);

    RHXi32 previous = -2;
    while (m_sendEventQueueHead && stream->GetBitPosition() <= limit &&
           m_sendEventQueueHead->sequence <= m_lastAckedEventSeq + kMaxOutstandingOrderedEvents)
    {
        EventNote* note = m_sendEventQueueHead;
        m_sendEventQueueHead = note->next;
        if (!m_sendEventQueueHead)
            m_sendEventQueueTail = nullptr;
        stream->WriteFlag(true);
        append(note);
        if (!stream->WriteFlag(note->sequence == previous + 1))
            stream->WriteInt(static_cast<RHXu32>(note->sequence), kEventSequenceBits);
        previous = note->sequence;
        stream->WriteInt(static_cast<RHXu32>(note->event->GetClassRecord()->m_classId - kClassIdGroupEvent),
                         CNetworkEvent::kClassIdBits);
        note->event->Pack(this, stream);
    }
    for (EventNote* note = packetList; note; note = note->next)
        note->event->NotifySent(this);
    if (notice)
        notice->eventList = packetList;
    else
        ReleaseList(packetList);
    stream->WriteFlag(false);
}

void CNetConn::eventReadPacket(CPacketStream* stream)
{
    bool unordered = true;
    RHXi32 previous = -2;
    RHXi32 previousWidened = -1;
    EventNote** waitInsert = &m_waitSeqEvents;

    for (;;)
    {
        // Past the read limit flags read clear, so a cut-short section ends by itself.
        if (!stream->ReadFlag())
        {
            if (!unordered)
                break;
            unordered = false;
            continue;
        }
        RHXi32 sequence = -1;
        if (!unordered)
        {
            if (stream->ReadFlag())
                sequence = (previous + 1) & ((1 << kEventSequenceBits) - 1);
            else
                sequence = static_cast<RHXi32>(stream->ReadInt(kEventSequenceBits));
            previous = sequence;
        }
        const RHXi32 classId = static_cast<RHXi32>(stream->ReadInt(CNetworkEvent::kClassIdBits)) + kClassIdGroupEvent;
        CClassBase* record = CClassBase::FindByClassId(classId);
        CScriptBase* object = record && record->m_idGroup == kClassIdGroupEvent ? record->CreateInstance() : nullptr;
        auto* event = dynamic_cast<CNetworkEvent*>(object);
        if (!event)
        {
            delete object;
            SetLastNetError("Invalid packet from eventReadPacket 1 ( last EVENT class is %s)", sLastEventClassName);
            break;
        }
        sLastEventClassName = record->m_className;
        const bool isServer = IsServerConnection();
        if ((record->m_direction == kEventDirectionServerToClient && !isServer) ||
            (record->m_direction == kEventDirectionClientToServer && isServer))
        {
            delete event;
            SetLastNetError("Invalid Packet from eventReadPacket 2 ( last EVENT class is %s)", sLastEventClassName);
            break;
        }
        event->SetSourceConnection(GetId());
        event->Unpack(this, stream);
        if (GetLastError()[0] != '\0')
        {
            delete event;
            break;
        }
        if (unordered)
        {
            event->Process(this);
            delete event;
            if (GetLastError()[0] != '\0')
                break;
            continue;
        }
        RHXi32 widened = sequence | (m_nextRecvEventSeq & ~((1 << kEventSequenceBits) - 1));
        if (widened < m_nextRecvEventSeq)
            widened += 1 << kEventSequenceBits;
        // A peer writes its ordered events in sequence order, no more than 126 past its last
        // acknowledged one, and sends one again only when the packet holding it was lost. Anything
        // else would leave the wait list unsorted or let it grow without bound.
        while (*waitInsert && (*waitInsert)->sequence < widened)
            waitInsert = &(*waitInsert)->next;
        if (widened <= previousWidened || widened - m_nextRecvEventSeq >= kMaxOutstandingOrderedEvents ||
            (*waitInsert && (*waitInsert)->sequence == widened))
        {
            delete event;
            SetLastNetError("Invalid packet from eventReadPacket 3 ( ordered event %d out of place, next is %d)",
                            widened, m_nextRecvEventSeq);
            break;
        }
        previousWidened = widened;
        EventNote* note = EventNote::Alloc();
        note->event = event;
        event->IncRef();
        note->sequence = widened;
        waitInsert = InsertBySequence(waitInsert, note);
    }

    // A record left behind a sequence already processed (a peer that sent one twice) would stall
    // the list: it is dropped.
    while (m_waitSeqEvents && GetLastError()[0] == '\0')
    {
        EventNote* note = m_waitSeqEvents;
        if (note->sequence > m_nextRecvEventSeq)
            break;
        m_waitSeqEvents = note->next;
        if (note->sequence == m_nextRecvEventSeq)
        {
            ++m_nextRecvEventSeq;
            note->event->Process(this);
        }
        ReleaseNote(note);
    }
}

void CNetConn::EventPacketReceived(CPacketNotify* notice)
{
    EventNote** insert = &m_notifyEventList;
    EventNote* note = notice->eventList;
    notice->eventList = nullptr;
    while (note)
    {
        EventNote* next = note->next;
        if (note->event->GetGuaranteeType() != CNetworkEvent::GuaranteedOrdered)
        {
            note->event->NotifyDelivered(this, true);
            ReleaseNote(note);
        }
        else
            insert = InsertBySequence(insert, note);
        note = next;
    }
    while (m_notifyEventList && m_notifyEventList->sequence == m_lastAckedEventSeq + 1)
    {
        EventNote* head = m_notifyEventList;
        m_notifyEventList = head->next;
        ++m_lastAckedEventSeq;
        head->event->NotifyDelivered(this, true);
        ReleaseNote(head);
    }
}

void CNetConn::EventPacketDropped(CPacketNotify* notice)
{
    EventNote** insert = &m_sendEventQueueHead;
    EventNote* note = notice->eventList;
    notice->eventList = nullptr;
    while (note)
    {
        EventNote* next = note->next;
        switch (note->event->GetGuaranteeType())
        {
        case CNetworkEvent::GuaranteedOrdered:
            insert = InsertBySequence(insert, note);
            if (!note->next)
                m_sendEventQueueTail = note;
            break;
        case CNetworkEvent::Guaranteed:
            note->next = m_unorderedSendEventQueueHead;
            m_unorderedSendEventQueueHead = note;
            if (!m_unorderedSendEventQueueTail)
                m_unorderedSendEventQueueTail = note;
            break;
        default:
            note->event->NotifyDelivered(this, false);
            ReleaseNote(note);
            break;
        }
        note = next;
    }
}

void CNetConn::FreeEvents()
{
    ReleaseList(m_sendEventQueueHead);
    m_sendEventQueueTail = nullptr;
    ReleaseList(m_unorderedSendEventQueueHead);
    m_unorderedSendEventQueueTail = nullptr;
    ReleaseList(m_waitSeqEvents);
    ReleaseList(m_notifyEventList);
    for (CPacketNotify* notice = m_notifyQueueHead; notice; notice = notice->nextPacket)
        ReleaseList(notice->eventList);
}

RHXu32 CNetConn::GetOrderedSendQueueLength() const
{
    return ListLength(m_sendEventQueueHead);
}

const CNetworkEvent* CNetConn::GetOrderedSendEvent(RHXu32 index) const
{
    const EventNote* note = m_sendEventQueueHead;
    for (; note && index > 0; --index)
        note = note->next;
    return note ? note->event : nullptr;
}

RHXu32 CNetConn::GetUnorderedSendQueueLength() const
{
    return ListLength(m_unorderedSendEventQueueHead);
}

RHXu32 CNetConn::GetWaitingEventCount() const
{
    return ListLength(m_waitSeqEvents);
}

void CNetConn::CheckString(RHXu32 id)
{
    if (id == 0 || id >= 4096 || IsStringSent(id))
        return;
    MarkStringSent(id);
    PostNetEvent(new NetStringEvent(id));
}

namespace
{
void WriteRaw32(CPacketStream* stream, RHXu32 value)
{
    const RHXu8 bytes[4] = {static_cast<RHXu8>(value), static_cast<RHXu8>(value >> 8), static_cast<RHXu8>(value >> 16),
                            static_cast<RHXu8>(value >> 24)};
    stream->writeBits(32, bytes);
}

RHXu32 ReadRaw32(CPacketStream* stream)
{
    RHXu8 bytes[4] = {};
    stream->readBits(32, bytes);
    return RHXu32(bytes[0]) | RHXu32(bytes[1]) << 8 | RHXu32(bytes[2]) << 16 | RHXu32(bytes[3]) << 24;
}
} // namespace

void CNetConn::EventWriteStartBlock(CPacketStream* stream)
{
    WriteRaw32(stream, static_cast<RHXu32>(m_nextRecvEventSeq));
    for (EventNote* note = m_waitSeqEvents; note; note = note->next)
    {
        stream->WriteFlag(true);
        stream->WriteInt(static_cast<RHXu32>(note->event->GetClassRecord()->m_classId - kClassIdGroupEvent),
                         CNetworkEvent::kClassIdBits);
        note->event->Write(stream);
    }
    stream->WriteFlag(false);
}

void CNetConn::EventReadStartBlock(CPacketStream* stream)
{
    m_nextRecvEventSeq = static_cast<RHXi32>(ReadRaw32(stream));
    EventNote** tail = &m_waitSeqEvents;
    while (*tail)
        tail = &(*tail)->next;
    RHXi32 sequence = m_nextRecvEventSeq;
    while (stream->ReadFlag())
    {
        const RHXi32 classId = static_cast<RHXi32>(stream->ReadInt(CNetworkEvent::kClassIdBits)) + kClassIdGroupEvent;
        CScriptBase* made = CClassBase::CreateByClassId(classId);
        auto* event = dynamic_cast<CNetworkEvent*>(made);
        if (!event)
        {
            delete made;
            SetLastNetError("Invalid packet from eventReadStartBlock ( last EVENT class is %s)", sLastEventClassName);
            return;
        }
        event->SetSourceConnection(GetId());
        event->Unpack(this, stream);
        if (GetLastError()[0] != '\0')
        {
            delete event;
            return;
        }
        EventNote* note = EventNote::Alloc();
        note->event = event;
        event->IncRef();
        note->sequence = ++sequence;
        *tail = note;
        tail = &note->next;
    }
}
