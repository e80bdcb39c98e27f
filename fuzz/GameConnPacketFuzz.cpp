// Fuzz target: the payload of a data packet read by the game connection (the move
// acknowledgement, the effects, the control state or compression point, the field of view, then
// the events and ghosts), with every event class of the program and one ghostable control object
// class. The connection holds a few queued moves. A bad packet goes to the connection error,
// which deletes the connection.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Network/NetObject.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/GroupBase.h"
#include "Script/RootSets.h"

namespace
{
// Its update: the player bit; its control state: a flag, then 12 bits when the flag is set; it is
// mounted on nothing.
class FuzzControl : public CNetObject, public CControlObject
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
    void WriteControlState(CGameConn*, CPacketStream*) override {}
    void SetControllingConnection(CGameConn* connection) override { m_controller = connection; }
    CGameConn* GetControllingConnection() const override { return m_controller; }
    bool GetCameraTransform(RHXu8, RHXf32, RHXf32, RHXf32, CMatrixF&) override { return false; }
    RHXf32 GetCameraFov() override { return m_fov; }
    void SetCameraFov(RHXf32 fov) override { m_fov = fov; }
    bool IsValidCameraFov(RHXf32) override { return true; }
    CPoint3F GetVelocity() const override { return {0, 0, 0}; }
    CControlObject* GetMountedObject() override { return nullptr; }
    void MountOn(CControlObject*) override {}
    bool IsImmobile() const override { return false; }
    RHXi32 GetLifeState() const override { return kAlive; }
    bool IsInSpecialAction() const override { return false; }
    bool IsAutoForward() const override { return false; }
    CPoint3F GetPosition() const override { return {static_cast<RHXf32>(m_state), 0, 0}; }
    const char* GetPlayerName() const override { return ""; }

  private:
    RHXu32 m_state = 0;
    RHXf32 m_fov = 90.0f;
    CGameConn* m_controller = nullptr;
};
CClass<FuzzControl> FuzzControl::sClassRecord("FuzzControl", kClassIdGroupObject);

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    LinkEventClasses();
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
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
