// CNetworkEvent: the base of every event a connection carries, and the pooled queue records.
#pragma once

#include "Common/Types.h"
#include "Script/Objects/ClassBase.h"

class CNetConn;
class CPacketStream;

// An event is posted on one side of a connection and unpacked and processed on the other. Its
// class is registered in the event group (ids 255-318) with a direction; the wire carries the
// class id - 255 in 6 bits. Reference counted: every queue record holding it owns one reference,
// and the event deletes itself when the last goes. Main thread only.
class CNetworkEvent : public CScriptBase
{
  public:
    enum GuaranteeType : RHXi32
    {
        GuaranteedOrdered = 0,
        Guaranteed = 1,
        Unguaranteed = 2,
    };
    // Event class ids start at the event group's first id; the wire value is 6 bits.
    static constexpr RHXi32 kClassIdBits = 6;

    CNetworkEvent() = default;
    ~CNetworkEvent() override = default;
    CNetworkEvent(const CNetworkEvent&) = delete;
    CNetworkEvent& operator=(const CNetworkEvent&) = delete;

    // Writes the event into a demo start block; Pack by default.
    virtual void Write(CPacketStream* stream) { Pack(nullptr, stream); }
    virtual void Pack(CNetConn* connection, CPacketStream* stream);
    // A reader that finds the event bad calls SetLastNetError; reading then stops.
    virtual void Unpack(CNetConn* connection, CPacketStream* stream);
    virtual void Process(CNetConn* connection);
    // Right after the event was written into a packet.
    virtual void NotifySent(CNetConn* connection);
    // The packet holding the event arrived (true) or an unguaranteed event's packet was lost.
    virtual void NotifyDelivered(CNetConn* connection, bool delivered);

    void IncRef() { ++m_refCount; }
    // Deletes the event at 0.
    void DecRef()
    {
        if (--m_refCount <= 0)
            delete this;
    }
    RHXi32 GetRefCount() const { return m_refCount; }
    RHXi32 GetGuaranteeType() const { return m_guaranteeType; }
    RHXi32 GetSourceConnection() const { return m_sourceConnection; }
    void SetSourceConnection(RHXi32 id) { m_sourceConnection = id; }

    // Event classes have no base record and no fields.
    static CClassBase* ParentClassRecord() { return nullptr; }
    static void InitPersistFields() {}

  protected:
    RHXi32 m_guaranteeType = GuaranteedOrdered;
    RHXi32 m_refCount = 0;
    RHXi32 m_sourceConnection = 0;
};

// A queue record: the event (one reference), its sequence (-1 for unordered events) and the next.
struct EventNote
{
    CNetworkEvent* event;
    RHXi32 sequence;
    EventNote* next;

    // From a free list over 16376-byte blocks that are kept for the run.
    static EventNote* Alloc();
    static void Free(EventNote* note);
};

// Declares the class record of an event class in its class body.
#define DECLARE_NET_EVENT(Class)                                                                 \
  public:                                                                                        \
    CClassBase* GetClassRecord() const override { return &sClassRecord; }                        \
    static CClass<Class> sClassRecord

// Defines it in the class's source with its direction.
#define IMPLEMENT_NET_EVENT(Class, direction)                                                    \
    CClass<Class> Class::sClassRecord(#Class, kClassIdGroupEvent, kClassGroupDefault, direction)

// The base of an event class whose work is not built yet: its record holds the class's place in
// the numbering, and receiving one declares the packet bad ("... is not available").
class CUnavailableEvent : public CNetworkEvent
{
  public:
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
};

#define DECLARE_UNAVAILABLE_NET_EVENT(Class)                                                     \
    class Class : public CUnavailableEvent                                                       \
    {                                                                                            \
        DECLARE_NET_EVENT(Class);                                                                \
    }
