// Fuzz target: the payload of a data packet (the event section, then the ghost section) read by
// a ghost-to connection that allows events, with every event class of the program and one
// ghostable class. The first byte's bit 0 makes the connection the server connection; the rest
// is the payload, read twice (a resent packet). After the reads the receive wait list must hold
// only sequences still to come, and no more of them than a peer may have outstanding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzConsoleStart.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "Network/NetConn.h"
#include "Network/NetObject.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
// Its update: a flag, then 12 bits when the flag is set.
class FuzzGhost : public CNetObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<FuzzGhost> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}
    void UnpackUpdate(CNetConn*, CPacketStream* stream) override
    {
        if (stream->ReadFlag())
            m_typeMask = stream->ReadInt(12) << 8;
    }
};
CClass<FuzzGhost> FuzzGhost::sClassRecord("FuzzGhost", kClassIdGroupObject);

void Start()
{
    if (!FuzzConsole::StartOnce())
        return;
    LinkEventClasses();
    CNetStringTable::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Start();
    auto* conn = new CNetConn(false, true, true);
    if (!conn->Register())
        std::abort();
    GetRootGroup()->AddObject(conn);
    if (data[0] & 1)
        CNetConn::SetServerConnection(conn);

    // An exact copy, so that any read past the payload is caught by the sanitizer.
    std::vector<RHXu8> payload(data + 1, data + size);
    CPacketStream stream(payload.data(), static_cast<RHXi32>(payload.size()));
    SetLastNetError("%s", "");
    conn->ReadPacket(&stream);
    if (conn->GetWaitingEventCount() > 0 && conn->GetNextReceiveEventSequence() < 0)
        std::abort();
    // The same packet again, as a forging server would send it: its ordered events are refused
    // the second time, and the wait list never outgrows a peer's send window.
    if (CNetConn::GetLastError()[0] == '\0')
    {
        std::vector<RHXu8> again(data + 1, data + size);
        CPacketStream second(again.data(), static_cast<RHXi32>(again.size()));
        conn->ReadPacket(&second);
    }
    if (conn->GetWaitingEventCount() > static_cast<RHXu32>(CNetConn::kMaxOutstandingOrderedEvents))
        std::abort();
    CNetConn::SetServerConnection(nullptr);
    conn->DeleteObject();
    return 0;
}
