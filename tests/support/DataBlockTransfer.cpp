// DataBlockTransfer: datablock events posted in a window of 16, each delivery opening the next.
#include "DataBlockTransfer.h"

#include "GamePlay/Events/DataBlockEvent.h"
#include "Network/NetConn.h"
#include "Script/Objects/DataBlockObject.h"

namespace
{
// Reports its delivery to the transfer; on the wire it is a CDataBlockEvent.
class TransferEvent : public CDataBlockEvent
{
  public:
    TransferEvent(DataBlockTransfer* transfer, CDataBlockObject* dataBlock, RHXi32 index, RHXi32 total, RHXi32 sequence)
        : CDataBlockEvent(dataBlock, index, total, sequence), m_transfer(transfer)
    {
    }
    void NotifyDelivered(CNetConn*, bool) override { m_transfer->Delivered(GetIndex(), GetSequence()); }

  private:
    DataBlockTransfer* m_transfer;
};
} // namespace

DataBlockTransfer::DataBlockTransfer(CNetConn* connection, std::vector<CDataBlockObject*> group)
    : m_connection(connection), m_group(std::move(group))
{
}

void DataBlockTransfer::Start(RHXi32 sequence)
{
    m_sequence = sequence;
    RHXi32 first = 0;
    const RHXi32 total = static_cast<RHXi32>(m_group.size());
    while (first < total && m_group[static_cast<std::size_t>(first)]->GetModifyKey() <= m_deliveredKey)
        ++first;
    if (first == total)
    {
        if (onDone)
            onDone(sequence);
        return;
    }
    m_sentKey = m_deliveredKey;
    for (RHXi32 i = first; i < first + kWindow && i < total; ++i)
        Post(i);
}

void DataBlockTransfer::Post(RHXi32 index)
{
    CDataBlockObject* dataBlock = m_group[static_cast<std::size_t>(index)];
    if (dataBlock->GetModifyKey() > m_sentKey)
        m_sentKey = dataBlock->GetModifyKey();
    m_connection->PostNetEvent(
        new TransferEvent(this, dataBlock, index, static_cast<RHXi32>(m_group.size()), m_sequence));
}

void DataBlockTransfer::Delivered(RHXi32 index, RHXi32 sequence)
{
    if (sequence != m_sequence || m_connection->IsDeleted() || m_connection->IsRemoved())
        return;
    const RHXi32 total = static_cast<RHXi32>(m_group.size());
    if (index + 1 == total)
    {
        m_deliveredKey = m_sentKey;
        if (onDone)
            onDone(sequence);
    }
    if (index + kWindow < total)
        Post(index + kWindow);
}
