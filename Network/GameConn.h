// CGameConn: the client's game connection to the map server, with the control object, the move
// queue and the script methods of a connection.
#pragma once

#include <set>
#include <vector>

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Network/Move.h"
#include "Network/NetConn.h"
#include "Script/Objects/ObjectRef.h"

class CControlObject;
class CObjectBase;

// The game connection's packet notice: the base's plus the control-change counter carried (0 when
// none) and the field of view carried (-1 when none).
struct CGameConnNotify : CPacketNotify
{
    RHXu32 controlCounter = 0;
    RHXi32 fov = -1;
};

// Exactly one exists while a map is entered: made by CreateServerConnection when the map server
// accepts, registered as "ServerConnection" and the global server connection. Each packet it
// writes carries the control-change flag, the moves and the field of view before the events;
// each it reads carries the move acknowledgement, the flash and white-out, the control state (or
// the compression point) and the field of view before the events and ghosts.
//
// The server's paths of this class (sending datablocks, starting ghosting, scoping, the move
// credit) are not built: the client never runs them. Main thread only.
class CGameConn : public CNetConn
{
  public:
    // No move is gathered while the queue holds more than this many.
    static constexpr RHXu32 kMaxQueuedMoves = 45;
    // At most this many moves go in one packet; the queue counts as full from this many.
    static constexpr RHXu32 kMaxMovesPerPacket = 30;
    // A move goes out in this many packets before only the newest is resent.
    static constexpr RHXu32 kMoveSendCount = 4;
    static constexpr RHXi32 kControlGhostIndexBits = 14;
    static constexpr RHXu32 kDisconnectReasonSize = 256;
    // The connectionless message that says the connection is gone.
    static constexpr RHXu8 kDisconnectMessage = 25;

    // A client connection (no ghost-from, ghost-to, events).
    CGameConn();
    ~CGameConn() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CGameConn> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetConn::sClassRecord; }
    // Binds "CameraPitch", "CameraYaw", "CameraZoom", "Config::CNetworkManager::LagThreshold" and
    // "specialFog".
    static void InitPersistFields();

    // Constructs, registers and names the client's connection "ServerConnection" in the root
    // group, makes it the server connection and stores the map server's address and the
    // connect-sequence pair (the key is their exclusive-or). Null when it cannot be registered.
    static CGameConn* CreateServerConnection(const NetAddress& address, RHXu32 clientSequence, RHXu32 serverId);

    // The disconnect: the cursor, "Issuing Disconnect packet.", "ShutdownAllSubWindow", message 25
    // while the application runs, the gameplay records, the control object released; then the base.
    void OnRemove() override;

    // ---- Packets ----
    CPacketNotify* AllocNotify() override;
    void ReadPacket(CPacketStream* stream) override;
    void WritePacket(CPacketStream* stream, CPacketNotify* notice) override;
    void PacketReceived(CPacketNotify* notice) override;
    void PacketDropped(CPacketNotify* notice) override;
    // "Connection error: %s.", "onConnectionError" with the text, and the connection deleted once
    // the packet is done (it is never deleted under its own reader).
    void ConnectionError(const char* text) override;
    // The base's receive; a deletion asked for while the packet was read happens afterwards, and
    // a connection waiting for it reads nothing more.
    void ProcessRawPacket(CPacketStream* stream) override;
    // Deletes the connection now, or once the packet being read is done.
    void DeleteWhenSafe();

    // ---- Demos ----
    // Before the base's block: every datablock of id 3..1026 as flag 1 and its datablock event's
    // packed form, then flag 0; "CameraPitch", "CameraYaw" and "CameraZoom" as raw floats; the
    // acknowledged, processed and base move indexes and the moves (count, then each in wire form).
    void WriteDemoStartBlock(CPacketStream* stream) override;
    bool ReadDemoStartBlock(CPacketStream* stream) override;
    // A recorded move (112 bytes) joins the queue (and is recorded again while recording); other
    // blocks go to the base.
    void HandleDemoBlock(RHXu8 type, RHXu32 size, const RHXu8* data) override;
    // Queues a call of "demoPlaybackComplete" at the current event time, then the base.
    void DemoPlaybackDone() override;
    // The message 25 as it goes on the wire (byte 2, byte 25, server id, client sequence, the
    // map-entered byte, the reason as a string of at most 255 characters).
    static void WriteDisconnectMessage(CPacketStream& stream, RHXu32 serverId, RHXu32 clientSequence, bool mapEntered,
                                       const char* reason);

    // ---- The control object ----
    // The control object, null when none (or when it was deleted).
    CControlObject* GetControlObjectInterface() const;
    CObjectBase* GetControlObject() const { return m_controlObject.Get(); }
    // The control object when its type mask has the player bit, else null.
    CControlObject* GetControlPlayer() const;
    // Null is allowed. The old object loses its controlling connection; the new one is released
    // from its mount, taken from any other connection and controlled by this one.
    void SetControlObject(CObjectBase* object);
    // False without a control object; else the camera (through the chase-camera ring when there
    // is one and the camera flag is clear).
    bool GetControlCameraTransform(RHXf32 dt, CMatrixF& out);
    bool GetControlCameraFov(RHXf32& out);
    // Clamps to 1..120 and sets it on the innermost mounted object.
    void SetControlCameraFov(RHXf32 fov);
    bool IsValidControlCameraFov(RHXf32 fov);
    bool GetControlObjectVelocity(CPoint3F* out);
    RHXf32 GetCameraFov() const { return m_cameraFov; }
    bool IsFovChanged() const { return m_fovChanged; }
    // The chase-camera ring of count matrices; false when the count is unchanged or 0.
    static bool SetChaseCam(RHXi32 count);
    void SetCameraFlag(RHXu8 flag, RHXu8 companion)
    {
        m_cameraFlag = flag;
        m_cameraCompanion = companion;
    }
    // First-person view: the control object's camera is its eye.
    void SetFirstPerson(bool on) { m_firstPerson = on; }
    bool IsFirstPerson() const { return m_firstPerson; }

    // ---- Effects ----
    RHXf32 GetDamageFlash() const { return m_damageFlash; }
    RHXf32 GetWhiteOut() const { return m_whiteOut; }
    void SetBlackOut(bool fadeToBlack, RHXi32 durationMs);
    RHXf32 GetBlackOutLevel();

    // ---- Moves ----
    // Once per 32 ms tick: gathers a move and queues it.
    void CollectMove(RHXu32 tickTimeMs);
    bool GatherMove(CMove& move);
    void PushMove(const CMove& move);
    void WriteMoves(CPacketStream& stream);
    // The server's acknowledged move id: clamped to base .. base + queue length.
    void ReadMoveAck(CPacketStream& stream);
    virtual void GetMoves(const CMove*& first, RHXu32& count);
    virtual void ClearMoves(RHXu32 count);
    virtual bool HasMoves();
    bool IsMoveQueueFull() const;
    bool IsBacklogged() const { return IsMoveQueueFull(); }
    // Set only on the server side of a connection: false.
    bool AreMovesSuspended() const { return false; }
    RHXu32 GetMoveBase() const { return m_moveBase; }
    RHXu32 GetAckedMove() const { return m_ackedMove; }
    RHXu32 GetProcessedMove() const { return m_processedMove; }
    const std::vector<CMove>& GetMoveQueue() const { return m_moves; }

    // ---- Script state ----
    void SetDisconnectReason(const char* reason);
    const char* GetDisconnectReason() const { return m_disconnectReason; }
    bool IsScopingCommanderMap() const { return m_scopingCommanderMap; }
    void SetScopingCommanderMap(bool on) { m_scopingCommanderMap = on; }
    bool IsAIControlled() const { return m_aiControlled; }
    RHXu32 GetLastPacketTime() const { return m_lastPacketTime; }
    // The mission's checksum as the server sent it (SetMissionCRCEvent); -1 before.
    void SetMissionCRC(RHXi32 checksum) { m_missionCRC = checksum; }
    RHXi32 GetMissionCRC() const { return m_missionCRC; }
    // Every monster object joins the server connection's set while it lives.
    std::set<CObjectBase*>& GetMonsterSet() { return m_monsters; }

    // The camera variables.
    static void SetCameraYaw(RHXf32 yaw) { sCameraYaw = yaw; }
    static void SetCameraPitch(RHXf32 pitch);
    static void SetCameraZoom(RHXf32 zoom);
    static RHXf32 GetCameraYaw() { return sCameraYaw; }
    static RHXf32 GetCameraPitch() { return sCameraPitch; }
    static RHXf32 GetCameraZoom() { return sCameraZoom; }
    static bool IsSpecialFog() { return sSpecialFog; }

  private:
    CControlObject* InnermostMount() const;
    void RunInitialControl();

    CObjectRef<CObjectBase> m_controlObject;
    bool m_scopingCommanderMap = false;
    char m_disconnectReason[kDisconnectReasonSize] = {};
    std::vector<CMove> m_moves;
    RHXu32 m_moveBase = 0;
    RHXu32 m_ackedMove = 0;
    RHXu32 m_processedMove = 0;
    RHXu32 m_controlCounter = 0;
    RHXu32 m_controlCounterSent = 0;
    RHXu32 m_controlCounterAcked = 0;
    bool m_aiControlled = false;
    RHXu32 m_lastPacketTime = 0;
    RHXf32 m_damageFlash = 0;
    RHXf32 m_whiteOut = 0;
    RHXf32 m_blackOut = 0;
    RHXi32 m_blackOutDuration = 0;
    RHXu32 m_blackOutStart = 0;
    bool m_fadeToBlack = false;
    RHXu8 m_cameraFlag = 0;
    bool m_firstPerson = false;
    RHXu8 m_cameraCompanion = 0;
    RHXf32 m_cameraFov = 90.0f;
    bool m_fovChanged = false;
    RHXi32 m_missionCRC = -1;
    bool m_deletePending = false;
    bool m_inPacket = false;
    // The trigger counters at the previous move.
    RHXi32 m_lastTriggerCount[4] = {0, 0, 0, 0};
    std::set<CObjectBase*> m_monsters;

    static RHXf32 sCameraPitch;
    static RHXf32 sCameraYaw;
    static RHXf32 sCameraZoom;
    static RHXi32 sLagThreshold;
    static bool sSpecialFog;
};

// The server connection when it is a game connection; null before connecting, after the
// disconnect and for any other connection.
CGameConn* GetServerGameConn();
