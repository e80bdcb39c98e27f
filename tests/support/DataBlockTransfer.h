// DataBlockTransfer: the server's side of the datablock transfer, for tests and the stand-in map
// server: a window of 16 datablock events in flight and the completion callback.
#pragma once

#include <functional>
#include <vector>

#include "Common/Types.h"

class CDataBlockObject;
class CNetConn;

// Posts a CDataBlockEvent for each datablock whose modify key is above the delivered key, at
// most 16 at a time; each delivery of index n opens the slot for index n + 16, and the delivery
// of the last index raises the delivered key and calls onDone(sequence). A newer Start makes the
// deliveries of an older transfer inert. It must outlive the connection's events.
class DataBlockTransfer
{
  public:
    static constexpr RHXi32 kWindow = 16;

    DataBlockTransfer(CNetConn* connection, std::vector<CDataBlockObject*> group);
    void Start(RHXi32 sequence);
    void Delivered(RHXi32 index, RHXi32 sequence);

    std::function<void(RHXi32 sequence)> onDone;
    RHXi32 GetDeliveredKey() const { return m_deliveredKey; }

  private:
    void Post(RHXi32 index);

    CNetConn* m_connection;
    std::vector<CDataBlockObject*> m_group;
    RHXi32 m_sequence = -1;
    RHXi32 m_deliveredKey = -1;
    RHXi32 m_sentKey = -1;
};
