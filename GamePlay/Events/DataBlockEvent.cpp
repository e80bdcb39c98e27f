// CDataBlockEvent and SetMissionCRCEvent: reading, refreshing and registering datablocks, and
// the mission checksum.
#include "GamePlay/Events/DataBlockEvent.h"

#include <cstdio>

#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/ObjectRegistry.h"

IMPLEMENT_NET_EVENT(CDataBlockEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(SetMissionCRCEvent, kEventDirectionServerToClient);

CDataBlockEvent::CDataBlockEvent(CDataBlockObject* dataBlock, RHXi32 index, RHXi32 total, RHXi32 sequence)
    : m_id(dataBlock ? dataBlock->GetId() : 0), m_dataBlock(dataBlock), m_index(index), m_total(total),
      m_sequence(sequence)
{
}

CDataBlockEvent::~CDataBlockEvent()
{
    if (m_ownsDataBlock)
        delete m_dataBlock;
}

void CDataBlockEvent::WriteFields(CPacketStream* stream, CDataBlockObject* dataBlock)
{
    stream->WriteInt(static_cast<RHXu32>(m_id - kFirstId), kIdBits);
    stream->WriteInt(static_cast<RHXu32>(dataBlock->GetClassRecord()->m_classId - kClassIdGroupDataBlock), kClassIdBits);
    stream->WriteInt(static_cast<RHXu32>(m_index), kIndexBits);
    stream->WriteInt(static_cast<RHXu32>(m_total), kTotalBits);
    dataBlock->Pack(*stream);
}

void CDataBlockEvent::Pack(CNetConn*, CPacketStream* stream)
{
    // The game connection's modify keys (which datablocks the client already has) are not built
    // yet: every datablock is sent.
    if (stream->WriteFlag(m_dataBlock != nullptr))
        WriteFields(stream, m_dataBlock);
}

void CDataBlockEvent::Write(CPacketStream* stream)
{
    if (stream->WriteFlag(m_hasData && m_dataBlock))
        WriteFields(stream, m_dataBlock);
}

void CDataBlockEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    m_hasData = true;
    m_id = static_cast<RHXi32>(stream->ReadInt(kIdBits)) + kFirstId;
    const RHXi32 classId = static_cast<RHXi32>(stream->ReadInt(kClassIdBits)) + kClassIdGroupDataBlock;
    m_index = static_cast<RHXi32>(stream->ReadInt(kIndexBits));
    m_total = static_cast<RHXi32>(stream->ReadInt(kTotalBits));
    CScriptBase* made = CClassBase::CreateByClassId(classId);
    auto* dataBlock = dynamic_cast<CDataBlockObject*>(made);
    if (!dataBlock)
    {
        delete made;
        SetLastNetError("Invalid packet in CDataBlockEvent::Unpack()");
        return;
    }
    m_dataBlock = dataBlock;
    m_ownsDataBlock = true;
    dataBlock->Unpack(*stream);
}

void CDataBlockEvent::Process(CNetConn* connection)
{
    if (!m_hasData || !m_dataBlock)
        return;
    char index[16];
    char total[16];
    std::snprintf(index, sizeof index, "%d", m_index);
    std::snprintf(total, sizeof total, "%d", m_total);
    Con::callFunction(3, "onDataBlockObjectReceived", index, total);

    char* errorText = CNetConn::GetLastErrorBuffer();
    CObjectBase* found = ObjectRegistry::IdDictionary() ? ObjectRegistry::IdDictionary()->Find(m_id) : nullptr;
    if (auto* existing = dynamic_cast<CDataBlockObject*>(found))
    {
        // The client already has this datablock (from an earlier map): it keeps its identity and
        // takes the received fields.
        RHXu8 bytes[kRefreshBytes];
        CPacketStream copy(bytes, kRefreshBytes);
        m_dataBlock->Pack(copy);
        copy.SetBitPosition(0);
        existing->Unpack(copy);
        existing->PreLoad(false, errorText, CNetConn::kLastErrorSize);
        return;
    }
    if (!m_dataBlock->RegisterWithId(m_id))
    {
        // The id belongs to an object that is not a datablock: the received one stays with the
        // event and goes with it.
        SetLastNetError("Invalid packet in CDataBlockEvent::Process()");
        return;
    }
    m_ownsDataBlock = false;
    if (connection)
        connection->AddObject(m_dataBlock);
    m_dataBlock->PreLoad(false, errorText, CNetConn::kLastErrorSize);
    m_dataBlock = nullptr;
}

void SetMissionCRCEvent::Pack(CNetConn*, CPacketStream* stream)
{
    const RHXu32 value = static_cast<RHXu32>(m_checksum);
    const RHXu8 bytes[4] = {static_cast<RHXu8>(value), static_cast<RHXu8>(value >> 8), static_cast<RHXu8>(value >> 16),
                            static_cast<RHXu8>(value >> 24)};
    stream->writeBits(32, bytes);
}

void SetMissionCRCEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    RHXu8 bytes[4] = {};
    stream->readBits(32, bytes);
    m_checksum = static_cast<RHXi32>(RHXu32(bytes[0]) | RHXu32(bytes[1]) << 8 | RHXu32(bytes[2]) << 16 |
                                     RHXu32(bytes[3]) << 24);
}

void SetMissionCRCEvent::Process(CNetConn* connection)
{
    if (auto* game = dynamic_cast<CGameConn*>(connection))
        game->SetMissionCRC(m_checksum);
}
