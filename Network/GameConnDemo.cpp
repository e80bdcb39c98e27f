// The game connection's part of a demo: the datablocks, the camera and the moves of the start
// block, recorded moves, and the script's notice when a playback ends.
#include "Network/GameConn.h"

#include <cstring>

#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Network/NetworkEvent.h"

namespace
{
// The fields of a datablock event's packed form (its wire layout: id - 3, class id - 128, index
// and total in the group).
constexpr RHXi32 kDataBlockIdBits = 10;
constexpr RHXi32 kDataBlockClassIdBits = 7;
constexpr RHXi32 kDataBlockIndexBits = 10;
constexpr RHXi32 kDataBlockTotalBits = 11;
// More moves than this in a start block mean a damaged block (the queue holds far fewer).
constexpr RHXu32 kMaxStartBlockMoves = 1024;

// The numbered datablock registered under the id, or null.
CDataBlockObject* DataBlockWithId(RHXi32 id)
{
    CObjectBase* object = ObjectRegistry::IdDictionary() ? ObjectRegistry::IdDictionary()->Find(id) : nullptr;
    auto* dataBlock = dynamic_cast<CDataBlockObject*>(object);
    if (!dataBlock || dataBlock->GetClassRecord()->m_classId < kClassIdGroupDataBlock)
        return nullptr;
    return dataBlock;
}
} // namespace

void CGameConn::WriteDemoStartBlock(CPacketStream* stream)
{
    RHXi32 total = 0;
    for (RHXi32 id = kFirstDataBlockId; id <= kLastDataBlockId; ++id)
        total += DataBlockWithId(id) ? 1 : 0;
    RHXi32 index = 0;
    for (RHXi32 id = kFirstDataBlockId; id <= kLastDataBlockId; ++id)
    {
        CDataBlockObject* dataBlock = DataBlockWithId(id);
        if (!dataBlock)
            continue;
        stream->WriteFlag(true);
        // The event's packed form: its has-data flag, then the fields and the datablock.
        stream->WriteFlag(true);
        stream->WriteInt(static_cast<RHXu32>(id - kFirstDataBlockId), kDataBlockIdBits);
        stream->WriteInt(static_cast<RHXu32>(dataBlock->GetClassRecord()->m_classId - kClassIdGroupDataBlock),
                         kDataBlockClassIdBits);
        stream->WriteInt(static_cast<RHXu32>(index++), kDataBlockIndexBits);
        stream->WriteInt(static_cast<RHXu32>(total), kDataBlockTotalBits);
        dataBlock->Pack(*stream);
    }
    stream->WriteFlag(false);
    stream->WriteRawFloat(sCameraPitch);
    stream->WriteRawFloat(sCameraYaw);
    stream->WriteRawFloat(sCameraZoom);
    stream->WriteInt(m_ackedMove, 32);
    stream->WriteInt(m_processedMove, 32);
    stream->WriteInt(m_moveBase, 32);
    stream->WriteInt(static_cast<RHXu32>(m_moves.size()), 32);
    for (const CMove& move : m_moves)
        move.Pack(*stream);
    CNetConn::WriteDemoStartBlock(stream);
}

bool CGameConn::ReadDemoStartBlock(CPacketStream* stream)
{
    while (stream->ReadFlag())
    {
        // The datablocks arrive as they would in packets: through the datablock event's class.
        CScriptBase* made = CClassBase::CreateByName("CDataBlockEvent");
        auto* event = dynamic_cast<CNetworkEvent*>(made);
        if (!event)
        {
            delete made;
            SetLastNetError("The demo's start block holds datablocks, but this program has no datablock event");
            return false;
        }
        event->SetSourceConnection(GetId());
        event->Unpack(this, stream);
        if (GetLastError()[0] == '\0' && !stream->GetError())
            event->Process(this);
        delete event;
        if (GetLastError()[0] != '\0' || stream->GetError())
            return false;
    }
    SetCameraPitch(stream->ReadRawFloat());
    SetCameraYaw(stream->ReadRawFloat());
    SetCameraZoom(stream->ReadRawFloat());
    m_ackedMove = stream->ReadInt(32);
    m_processedMove = stream->ReadInt(32);
    m_moveBase = stream->ReadInt(32);
    const RHXu32 count = stream->ReadInt(32);
    if (stream->GetError() || count > kMaxStartBlockMoves)
        return false;
    m_moves.clear();
    for (RHXu32 i = 0; i < count; ++i)
    {
        CMove move;
        move.Unpack(*stream);
        m_moves.push_back(move);
    }
    return !stream->GetError() && CNetConn::ReadDemoStartBlock(stream);
}

void CGameConn::HandleDemoBlock(RHXu8 type, RHXu32 size, const RHXu8* data)
{
    if (type != kDemoBlockMove)
    {
        CNetConn::HandleDemoBlock(type, size, data);
        return;
    }
    if (size != static_cast<RHXu32>(CMove::kDemoSize))
        return;
    RHXu8 bytes[CMove::kDemoSize];
    std::memcpy(bytes, data, sizeof bytes);
    CMove move;
    move.ReadDemo(bytes);
    m_moves.push_back(move);
    if (IsRecordingDemo())
        RecordDemoBlock(kDemoBlockMove, size, data, GetEventClock());
}

void CGameConn::DemoPlaybackDone()
{
    const char* const call[] = {"demoPlaybackComplete"};
    PostTimedEvent(GetRootGroup(), new CConsoleEvent(1, call, false), GetEventClock());
    CNetConn::DemoPlaybackDone();
}
