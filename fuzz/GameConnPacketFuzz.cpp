// Fuzz target: the payload of a data packet read by the game connection (the move
// acknowledgement, the effects, the control state or compression point, the field of view, then
// the events and ghosts), with every event class of the program and one ghostable control object
// class. The connection holds a few queued moves. A bad packet goes to the connection error,
// which deletes the connection.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzConsoleStart.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "Network/GameConn.h"
#include "Network/NetObject.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"
#include "StubControlObject.h"

namespace
{
// Its update: the player bit; its control state: a flag, then 12 bits when the flag is set; it is
// mounted on nothing.
class FuzzControl : public CNetObject, public StubControlObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<FuzzControl> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}
    void UnpackUpdate(CNetConn*, CPacketStream* stream) override { m_typeMask = stream->ReadFlag() ? 0x8000u : 0u; }

    void ReadControlState(CGameConn*, CPacketStream* stream) override
    {
        if (stream->ReadFlag())
            m_state = stream->ReadInt(12);
    }
    void MountOn(CControlObject*) override {}
    CPoint3F GetPosition() const override { return {static_cast<RHXf32>(m_state), 0, 0}; }

  private:
    RHXu32 m_state = 0;
};
CClass<FuzzControl> FuzzControl::sClassRecord("FuzzControl", kClassIdGroupObject);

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
    Start();
    auto* conn = new CGameConn;
    if (!conn->Register())
        std::abort();
    GetRootGroup()->AddObject(conn);
    CNetConn::SetServerConnection(conn);
    for (int i = 0; i < 5; ++i)
        conn->PushMove(CMove{});

    // An exact copy, so that any read past the payload is caught by the sanitizer.
    std::vector<RHXu8> payload(data, data + size);
    CPacketStream stream(payload.data(), static_cast<RHXi32>(payload.size()));
    SetLastNetError("%s", "");
    conn->ReadPacket(&stream);
    const RHXu32 queued = static_cast<RHXu32>(conn->GetMoveQueue().size());
    if (conn->GetAckedMove() < conn->GetMoveBase() || conn->GetProcessedMove() > conn->GetMoveBase() + queued)
        std::abort();
    if (CNetConn::GetLastError()[0] != '\0')
        conn->ConnectionError(CNetConn::GetLastError()); // deletes the connection
    else
        conn->DeleteObject();
    CNetConn::SetServerConnection(nullptr);
    return 0;
}
