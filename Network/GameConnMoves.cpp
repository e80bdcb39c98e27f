// The game connection's move queue: gathering, sending and the server's acknowledgement.
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Network/MoveSource.h"
#include "Network/PacketStream.h"

void CGameConn::CollectMove(RHXu32 tickTimeMs)
{
    // A played-back connection takes its moves from the demo.
    if (IsPlayingDemo())
        return;
    CMove move;
    if (!GatherMove(move))
        return;
    PushMove(move);
    if (IsRecordingDemo())
    {
        RHXu8 bytes[CMove::kDemoSize];
        move.WriteDemo(bytes);
        RecordDemoBlock(kDemoBlockMove, CMove::kDemoSize, bytes, tickTimeMs + 1);
    }
}

bool CGameConn::GatherMove(CMove& move)
{
    if (m_moves.size() > kMaxQueuedMoves)
        return false;
    CControlObject* player = GetControlPlayer();
    const bool dead = player && player->GetLifeState() == CControlObject::kDead;
    if (dead)
        return false;

    IMoveSource& source = IMoveSource::Get();
    source.Prepare();
    const IMoveSource::Input input = source.Read();

    RHXf32 turn = input.yawLeftSpeed - input.yawRightSpeed;
    if (player && player->IsInSpecialAction())
        turn = 0;

    move = CMove{};
    move.x = input.right - input.left;
    move.y = player && player->IsAutoForward() ? 1.0f : input.forward - input.backward;
    move.z = input.up;
    move.yawF = input.yaw + turn;
    move.pitchF = input.pitch;
    move.rollF = input.roll;
    sCameraYaw += turn;
    source.ConsumeAngles();

    CControlObject* control = GetControlObjectInterface();
    if (control && control->IsImmobile())
    {
        move.x = move.y = move.z = 0;
        source.ClearTriggerCounts();
        source.Immobilise();
    }

    move.action = player && IGameConnHost::Get().IsCurrentSkillActive() ? 1 : 0;

    for (RHXi32 i = 0; i < 4; ++i)
    {
        const RHXi32 count = source.GetTriggerCount(i);
        const RHXi32 last = m_lastTriggerCount[i];
        move.trigger[i] = ((count & 1) != 0 || (count != last && (last & 1) == 0)) ? 1 : 0;
        m_lastTriggerCount[i] = count;
    }

    move.Quantize();
    source.ClearTriggerCounts();
    return true;
}

void CGameConn::PushMove(const CMove& move)
{
    CMove copy = move;
    copy.id = m_moveBase + static_cast<RHXu32>(m_moves.size());
    copy.sendCount = 0;
    m_moves.push_back(copy);
}

void CGameConn::WriteMoves(CPacketStream& stream)
{
    std::size_t skipped = 0;
    while (skipped < m_moves.size() && m_moves[skipped].sendCount >= kMoveSendCount)
        ++skipped;
    // The newest move always goes out once more, so the server learns of it even late.
    if (skipped != 0 && skipped == m_moves.size())
        --skipped;
    stream.WriteInt(m_ackedMove + static_cast<RHXu32>(skipped), 32);
    std::size_t count = m_moves.size() - skipped;
    if (count > kMaxMovesPerPacket)
        count = kMaxMovesPerPacket;
    stream.WriteInt(static_cast<RHXu32>(count), 5);
    for (std::size_t i = skipped; i < skipped + count; ++i)
    {
        m_moves[i].sendCount += 1;
        m_moves[i].Pack(stream);
    }
}

void CGameConn::ReadMoveAck(CPacketStream& stream)
{
    const RHXu32 read = stream.ReadInt(32);
    if (stream.GetError())
        return;
    const RHXu32 end = m_moveBase + static_cast<RHXu32>(m_moves.size());
    // An id beyond the queue would make the count of unapplied moves negative: it is clamped.
    RHXu32 acked = read < m_moveBase ? m_moveBase : read;
    if (acked > end)
        acked = end;
    m_ackedMove = acked;
    if (m_processedMove < m_ackedMove)
        m_processedMove = m_ackedMove;
    const RHXu32 drop = m_ackedMove - m_moveBase;
    m_moves.erase(m_moves.begin(), m_moves.begin() + static_cast<std::ptrdiff_t>(drop));
    m_moveBase += drop;
}

void CGameConn::GetMoves(const CMove*& first, RHXu32& count)
{
    const RHXu32 end = m_moveBase + static_cast<RHXu32>(m_moves.size());
    if (m_processedMove < m_moveBase || m_processedMove >= end)
    {
        first = nullptr;
        count = 0;
        return;
    }
    first = &m_moves[m_processedMove - m_moveBase];
    count = end - m_processedMove;
}

void CGameConn::ClearMoves(RHXu32 count)
{
    const RHXu32 end = m_moveBase + static_cast<RHXu32>(m_moves.size());
    m_processedMove += count;
    if (m_processedMove > end)
        m_processedMove = end;
}

bool CGameConn::HasMoves()
{
    return m_moveBase + static_cast<RHXu32>(m_moves.size()) != m_processedMove;
}

bool CGameConn::IsMoveQueueFull() const
{
    return IsServerConnection() && m_processedMove - m_moveBase == m_moves.size() &&
           m_moves.size() >= kMaxMovesPerPacket;
}
