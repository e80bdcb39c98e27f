// CDataBlockEvent and SetMissionCRCEvent: the datablocks the map server copies to the client,
// and the mission's checksum.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

class CDataBlockObject;

// One datablock. Server to client. Wire: a flag (a datablock follows), the id - 3 (10 bits), the
// class id - 128 (7 bits), the index (10 bits) and total (11 bits) of the sender's group, then
// the datablock's own packed fields. The receiver creates the datablock and registers it under
// its id in the connection's group, or refreshes the one it already has in place.
class CDataBlockEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(CDataBlockEvent);

  public:
    static constexpr RHXi32 kFirstId = 3;
    static constexpr RHXi32 kIdBits = 10;
    static constexpr RHXi32 kClassIdBits = 7;
    static constexpr RHXi32 kIndexBits = 10;
    static constexpr RHXi32 kTotalBits = 11;
    // A datablock refreshed in place is copied through a stream this large.
    static constexpr RHXi32 kRefreshBytes = 1500;

    CDataBlockEvent() = default;
    // The sender's form; the event does not own the datablock.
    CDataBlockEvent(CDataBlockObject* dataBlock, RHXi32 index, RHXi32 total, RHXi32 sequence);
    // Deletes a received datablock it still holds.
    ~CDataBlockEvent() override;

    // The sender's write: the flag set when there is a datablock, the fields and its Pack.
    void Pack(CNetConn* connection, CPacketStream* stream) override;
    // Demo start blocks: the has-data flag, the fields and the event's own datablock.
    void Write(CPacketStream* stream) override;
    // A class that is not a datablock: "Invalid packet in CDataBlockEvent::Unpack()".
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Calls "onDataBlockObjectReceived"(index, total), then refreshes the existing datablock of
    // the id or registers the received one; either preloads with the last-error buffer.
    void Process(CNetConn* connection) override;

    bool HasData() const { return m_hasData; }
    RHXi32 GetDataBlockId() const { return m_id; }
    RHXi32 GetIndex() const { return m_index; }
    RHXi32 GetTotal() const { return m_total; }
    RHXi32 GetSequence() const { return m_sequence; }
    CDataBlockObject* GetDataBlock() const { return m_dataBlock; }

  private:
    void WriteFields(CPacketStream* stream, CDataBlockObject* dataBlock);

    RHXi32 m_id = 0;
    CDataBlockObject* m_dataBlock = nullptr;
    RHXi32 m_index = 0;
    RHXi32 m_total = 0;
    RHXi32 m_sequence = 0;
    bool m_hasData = false;
    bool m_ownsDataBlock = false;
};

// The mission's checksum. Server to client. Wire: 32 bits (four raw bytes, little-endian).
class SetMissionCRCEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(SetMissionCRCEvent);

  public:
    SetMissionCRCEvent() = default;
    explicit SetMissionCRCEvent(RHXi32 checksum) : m_checksum(checksum) {}

    void Pack(CNetConn* connection, CPacketStream* stream) override;
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // Stores the checksum as the game connection's mission checksum.
    void Process(CNetConn* connection) override;

    RHXi32 GetChecksum() const { return m_checksum; }

  private:
    RHXi32 m_checksum = -1;
};
