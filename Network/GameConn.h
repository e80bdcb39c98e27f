// The game connection to the map server, with its move queue. Not built yet: this is the least form
// the application shell and the client process list call; the game connection issue replaces it.
#pragma once

#include "Common/Types.h"
#include "Network/Move.h"
#include "Network/NetConn.h"

class CObjectBase;

class CGameConn : public CNetConn
{
  public:
    // True when every queued move has been applied and 30 or more wait for the server's
    // acknowledgement. Not built yet: no queue, false.
    bool IsMoveQueueFull() const { return false; }
    // Not built yet: no moves.
    virtual bool HasMoves() { return false; }
    virtual void GetMoves(const CMove*& first, RHXu32& count);
    virtual void ClearMoves(RHXu32 count);
    // Gathers the move of the tick at tickTimeMs. Not built yet: no move is made.
    void CollectMove(RHXu32 tickTimeMs);
    // The object the player steers. Not built yet: none.
    CObjectBase* GetControlObject() const { return nullptr; }
    // Set only on the server side of a connection. Not built yet: false.
    bool AreMovesSuspended() const { return false; }
    // The mission's checksum as the server sent it (SetMissionCRCEvent); -1 before.
    void SetMissionCRC(RHXi32 checksum) { m_missionCRC = checksum; }
    RHXi32 GetMissionCRC() const { return m_missionCRC; }

  private:
    RHXi32 m_missionCRC = -1;
};

// The connection to the map server, or null before one exists. Not built yet: always null.
CGameConn* GetServerGameConn();

