// The game connection: creation, the client packet, the control object, the camera and the
// effects, the connection error and the disconnect.
#include "Network/GameConn.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Network/ControlObject.h"
#include "Network/GameConnHost.h"
#include "Network/GhostHooks.h"
#include "Network/NetObject.h"
#include "Network/PacketStream.h"
#include "Network/SocketLayer.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/RootSets.h"

CClass<CGameConn> CGameConn::sClassRecord("CGameConn");

RHXf32 CGameConn::sCameraPitch = 2.094f;
RHXf32 CGameConn::sCameraYaw = 0.0f;
RHXf32 CGameConn::sCameraZoom = 0.5f;
RHXi32 CGameConn::sLagThreshold = 0;
bool CGameConn::sSpecialFog = false;

namespace
{
constexpr RHXf32 kMinPitch = 2.094f;
constexpr RHXf32 kMaxPitch = 4.538f;
constexpr RHXf32 kMinZoom = 0.5f;
constexpr RHXf32 kMaxZoom = 17.0f;
constexpr RHXi32 kMinFov = 1;
constexpr RHXi32 kMaxFov = 120;

// The chase-camera ring (one for the program, as the camera is).
struct ChaseRing
{
    std::vector<CMatrixF> matrices;
    RHXi32 write = 0;
    RHXi32 read = 0;
} gChaseRing;

RHXf32 ClampF(RHXf32 value, RHXf32 low, RHXf32 high)
{
    if (!(value >= low)) // NaN takes the low end
        return low;
    return value > high ? high : value;
}

RHXi32 ClampFov(RHXf32 fov)
{
    if (!(fov >= static_cast<RHXf32>(kMinFov)))
        return kMinFov;
    if (fov > static_cast<RHXf32>(kMaxFov))
        return kMaxFov;
    return static_cast<RHXi32>(fov);
}

// Gives a packet a string buffer and a cleared compression point for as long as it lives.
class PacketScope
{
  public:
    explicit PacketScope(CPacketStream* stream) : m_stream(stream)
    {
        m_stream->SetStringBuffer(m_buffer);
        m_stream->ClearCompressionPoint();
    }
    ~PacketScope()
    {
        m_stream->SetStringBuffer(nullptr);
        m_stream->ClearCompressionPoint();
    }
    PacketScope(const PacketScope&) = delete;
    PacketScope& operator=(const PacketScope&) = delete;

  private:
    CPacketStream* m_stream;
    char m_buffer[CPacketStream::kStringBufferBytes] = {};
};
} // namespace

CGameConn::CGameConn() : CNetConn(false, true, true) {}

CGameConn::~CGameConn()
{
    m_monsters.clear();
    m_controlObject.Set(nullptr);
}

CClassBase* CGameConn::GetClassRecord() const
{
    return &sClassRecord;
}

void CGameConn::InitPersistFields()
{
    CNetConn::InitPersistFields();
    Con::bindVariable("CameraPitch", TypeF32, &sCameraPitch);
    Con::bindVariable("CameraYaw", TypeF32, &sCameraYaw);
    Con::bindVariable("CameraZoom", TypeF32, &sCameraZoom);
    Con::bindVariable("Config::CNetworkManager::LagThreshold", TypeS32, &sLagThreshold);
    Con::bindVariable("specialFog", TypeBool, &sSpecialFog);
}

CGameConn* CGameConn::CreateServerConnection(const NetAddress& address, RHXu32 clientSequence, RHXu32 serverId)
{
    auto* connection = new CGameConn;
    if (!connection->Register())
    {
        delete connection;
        return nullptr;
    }
    SetServerConnection(connection);
    connection->SetConnectionKind(6);
    connection->SetConnectIdentifiers(serverId, clientSequence);
    connection->SetConnectSequence(clientSequence ^ serverId);
    connection->SetNetAddress(address);
    connection->AssignName("ServerConnection");
    GetRootGroup()->AddObject(connection);
    return connection;
}

// ---- Disconnect and errors ----

void CGameConn::WriteDisconnectMessage(CPacketStream& stream, RHXu32 serverId, RHXu32 clientSequence, bool mapEntered,
                                       const char* reason)
{
    stream.WriteInt(2, 8);
    stream.WriteInt(kDisconnectMessage, 8);
    stream.WriteInt(serverId, 32);
    stream.WriteInt(clientSequence, 32);
    stream.WriteInt(mapEntered ? 1 : 0, 8);
    stream.WriteString(reason, 255);
}

void CGameConn::OnRemove()
{
    IGameConnHost& host = IGameConnHost::Get();
    host.ShowSystemCursor();
    Con::printf("Issuing Disconnect packet.");
    Con::callFunction(2, "ShutdownAllSubWindow", "1");
    if (host.IsApplicationRunning() && !IsLocalConnection())
    {
        CPacketStream* stream = GetPacketStream();
        WriteDisconnectMessage(*stream, GetServerId(), GetConnectSequenceId(), host.IsMapEntered(),
                               m_disconnectReason);
        SendPacketStreamTo(GetNetAddress());
    }
    host.ResetGameplayRecords();
    if (CControlObject* control = GetControlObjectInterface())
        if (control->GetControllingConnection() == this)
            control->SetControllingConnection(nullptr);
    CNetConn::OnRemove();
}

void CGameConn::ConnectionError(const char* text)
{
    // Copied first: the text is the shared last-error buffer, which the script may overwrite.
    char copy[kLastErrorSize];
    std::snprintf(copy, sizeof copy, "%s", text ? text : "");
    Con::printf("Connection error: %s.", copy);
    Con::callMethod(this, 2, "onConnectionError", copy);
    DeleteWhenSafe();
}

void CGameConn::ProcessRawPacket(CPacketStream* stream)
{
    if (m_deletePending)
        return;
    m_inPacket = true;
    CNetConn::ProcessRawPacket(stream);
    m_inPacket = false;
    if (m_deletePending)
        DeleteObject();
}

// ---- Packets ----

CPacketNotify* CGameConn::AllocNotify()
{
    return new CGameConnNotify;
}

void CGameConn::WritePacket(CPacketStream* stream, CPacketNotify* notice)
{
    PacketScope scope(stream);
    auto* note = static_cast<CGameConnNotify*>(notice);
    if (stream->WriteFlag(m_controlCounter != m_controlCounterAcked))
    {
        stream->WriteInt(m_controlCounter, 5);
        note->controlCounter = m_controlCounter;
        m_controlCounterSent = m_controlCounter;
    }
    WriteMoves(*stream);
    if (stream->WriteFlag(m_fovChanged))
    {
        const RHXi32 fov = ClampFov(m_cameraFov);
        stream->WriteInt(static_cast<RHXu32>(fov), 8);
        note->fov = fov;
        m_fovChanged = false;
    }
    else
        note->fov = -1;
    CNetConn::WritePacket(stream, notice);
}

void CGameConn::ReadPacket(CPacketStream* stream)
{
    PacketScope scope(stream);
    ReadMoveAck(*stream);

    m_damageFlash = 0;
    m_whiteOut = 0;
    if (stream->ReadFlag())
    {
        if (stream->ReadFlag())
            m_damageFlash = static_cast<RHXf32>(stream->ReadInt(7)) / 127.0f;
        if (stream->ReadFlag())
            m_whiteOut = static_cast<RHXf32>(stream->ReadInt(7)) / 127.0f * 1.5f;
    }

    if (stream->ReadFlag())
    {
        if (stream->ReadFlag())
        {
            m_processedMove = m_ackedMove;
            const RHXi32 index = static_cast<RHXi32>(stream->ReadInt(kControlGhostIndexBits));
            CNetObject* ghost = ResolveGhost(index);
            auto* control = dynamic_cast<CControlObject*>(ghost);
            if (!control)
            {
                // Reading on would leave the events of this packet unread yet acknowledged.
                SetLastNetError("Invalid packet: the control object %d is not a game object.", index);
                return;
            }
            const bool hadControl = GetControlObjectInterface() != nullptr;
            if (ghost != m_controlObject.Get())
                SetControlObject(ghost);
            control->ReadControlState(this, stream);
            if (GetLastError()[0] != '\0')
                return;
            stream->SetCompressionPoint(control->GetPosition());
            if (!hadControl)
                RunInitialControl();
            // The script may have deleted the connection's control object or declared an error.
            if (GetLastError()[0] != '\0')
                return;
        }
        else
        {
            CPoint3F point;
            stream->ReadFloat(point.x);
            stream->ReadFloat(point.y);
            stream->ReadFloat(point.z);
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            {
                SetLastNetError("Invalid packet: the compression point is not finite.");
                return;
            }
            stream->SetCompressionPoint(point);
        }
    }

    if (stream->ReadFlag())
    {
        const RHXf32 fov = static_cast<RHXf32>(stream->ReadInt(8));
        SetControlCameraFov(fov);
        RHXf32 back = 0;
        if (GetControlCameraFov(back) && back == fov)
            m_fovChanged = false;
    }
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet: the game connection's fields are cut short.");
        return;
    }
    CNetConn::ReadPacket(stream);
}

void CGameConn::PacketReceived(CPacketNotify* notice)
{
    m_lastPacketTime = GetEventClock();
    auto* note = static_cast<CGameConnNotify*>(notice);
    if (note->controlCounter != 0)
        m_controlCounterAcked = note->controlCounter;
    CNetConn::PacketReceived(notice);
}

void CGameConn::PacketDropped(CPacketNotify* notice)
{
    CNetConn::PacketDropped(notice);
    if (static_cast<CGameConnNotify*>(notice)->fov != -1)
        m_fovChanged = true;
}

void CGameConn::RunInitialControl()
{
    Con::callMethod(this, 1, "initialControlSet");
    IGameConnHost::Get().InitialControlSet();
}

// ---- The control object ----

CControlObject* CGameConn::GetControlObjectInterface() const
{
    return dynamic_cast<CControlObject*>(m_controlObject.Get());
}

CControlObject* CGameConn::GetControlPlayer() const
{
    CObjectBase* object = m_controlObject.Get();
    if (!object || (object->GetTypeMask() & kGhostTypePlayer) == 0)
        return nullptr;
    return dynamic_cast<CControlObject*>(object);
}

void CGameConn::SetControlObject(CObjectBase* object)
{
    auto* control = dynamic_cast<CControlObject*>(object);
    if (!control)
        object = nullptr;
    if (object == m_controlObject.Get())
        return;
    // Only a server's side advances the control-change counter; the client never does.
    if (CControlObject* old = GetControlObjectInterface())
        old->SetControllingConnection(nullptr);
    if (control)
    {
        if (CControlObject* mount = control->GetMountedObject())
            mount->MountOn(nullptr);
        CGameConn* other = control->GetControllingConnection();
        if (other && other != this)
            other->SetControlObject(nullptr);
        control->SetControllingConnection(this);
    }
    m_controlObject.Set(object);
}

CControlObject* CGameConn::InnermostMount() const
{
    CControlObject* object = GetControlObjectInterface();
    // A mount chain that loops would never end: it is followed at most this far.
    for (int depth = 0; object && depth < 64; ++depth)
    {
        CControlObject* next = object->GetMountedObject();
        if (!next)
            break;
        object = next;
    }
    return object;
}

bool CGameConn::GetControlCameraTransform(RHXf32 dt, CMatrixF& out)
{
    CControlObject* control = GetControlObjectInterface();
    if (!control)
        return false;
    // The variables may have been set from script, past their setters' clamps.
    const RHXf32 pitch = ClampF(sCameraPitch, kMinPitch, kMaxPitch);
    const RHXf32 zoom = ClampF(sCameraZoom, kMinZoom, kMaxZoom);
    const RHXi32 count = static_cast<RHXi32>(gChaseRing.matrices.size());
    if (count == 0 || m_cameraFlag != 0)
    {
        control->GetCameraTransform(m_cameraFlag, pitch, sCameraYaw, zoom, out);
        return true;
    }
    control->GetCameraTransform(m_cameraFlag, pitch, sCameraYaw, zoom,
                                gChaseRing.matrices[static_cast<std::size_t>(gChaseRing.write)]);
    out = gChaseRing.matrices[static_cast<std::size_t>(gChaseRing.read)];
    if (dt != 0)
    {
        gChaseRing.write = (gChaseRing.write + 1) % count;
        if (gChaseRing.write == gChaseRing.read)
            gChaseRing.read = (gChaseRing.read + 1) % count;
    }
    return true;
}

bool CGameConn::SetChaseCam(RHXi32 count)
{
    if (count == static_cast<RHXi32>(gChaseRing.matrices.size()))
        return false;
    // A negative size or a huge one would ask for absurd memory: refused.
    if (count < 0 || count > 1024)
        return false;
    gChaseRing.matrices.clear();
    gChaseRing.matrices.shrink_to_fit();
    gChaseRing.write = gChaseRing.read = 0;
    if (count == 0)
        return false;
    gChaseRing.matrices.resize(static_cast<std::size_t>(count));
    return true;
}

bool CGameConn::GetControlCameraFov(RHXf32& out)
{
    CControlObject* object = InnermostMount();
    if (!object)
        return false;
    out = object->GetCameraFov();
    return true;
}

void CGameConn::SetControlCameraFov(RHXf32 fov)
{
    const RHXf32 clamped = ClampF(fov, static_cast<RHXf32>(kMinFov), static_cast<RHXf32>(kMaxFov));
    RHXf32 value = clamped;
    if (CControlObject* object = InnermostMount())
    {
        object->SetCameraFov(clamped);
        value = object->GetCameraFov();
    }
    if (static_cast<RHXi32>(value) != static_cast<RHXi32>(m_cameraFov))
        m_fovChanged = true;
    m_cameraFov = value;
}

bool CGameConn::IsValidControlCameraFov(RHXf32 fov)
{
    CControlObject* object = InnermostMount();
    return object && object->IsValidCameraFov(fov);
}

bool CGameConn::GetControlObjectVelocity(CPoint3F* out)
{
    CControlObject* control = GetControlObjectInterface();
    if (!control || !out)
        return false;
    *out = control->GetVelocity();
    return true;
}

// ---- Effects and camera variables ----

void CGameConn::SetBlackOut(bool fadeToBlack, RHXi32 durationMs)
{
    m_fadeToBlack = fadeToBlack;
    m_blackOutDuration = durationMs;
    m_blackOutStart = GetEventClock();
    if (durationMs < 1)
        m_blackOut = fadeToBlack ? 1.0f : 0.0f;
}

RHXf32 CGameConn::GetBlackOutLevel()
{
    const RHXu32 elapsed = GetEventClock() - m_blackOutStart;
    if (m_blackOutDuration > 0 && elapsed < static_cast<RHXu32>(m_blackOutDuration))
    {
        const RHXf32 level = static_cast<RHXf32>(elapsed) / static_cast<RHXf32>(m_blackOutDuration);
        m_blackOut = m_fadeToBlack ? level : 1.0f - level;
    }
    else
        m_blackOut = m_fadeToBlack ? 1.0f : 0.0f;
    return m_blackOut;
}

void CGameConn::SetCameraPitch(RHXf32 pitch)
{
    sCameraPitch = ClampF(pitch, kMinPitch, kMaxPitch);
}

void CGameConn::SetCameraZoom(RHXf32 zoom)
{
    sCameraZoom = ClampF(zoom, kMinZoom, kMaxZoom);
}

CGameConn* GetServerGameConn()
{
    return dynamic_cast<CGameConn*>(CNetConn::GetServerConnection());
}
