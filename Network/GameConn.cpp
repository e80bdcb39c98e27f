// The game connection's least form (not built yet): no connection exists and it holds no moves.
#include "Network/GameConn.h"

void CGameConn::GetMoves(const CMove*& first, RHXu32& count)
{
    first = nullptr;
    count = 0;
}

void CGameConn::ClearMoves(RHXu32) {}

void CGameConn::CollectMove(RHXu32) {}

CGameConn* GetServerGameConn()
{
    return nullptr;
}
