// CControlObject: what the game connection needs of the object the player controls.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CGameConn;
class CPacketStream;

// The game object derives from it beside its renderable base, the player overrides it; the
// connection reaches the control object only through it, so the networking library needs neither.
// The defaults are those of an object that cannot be steered (no camera, no mount, no velocity).
class CControlObject
{
  public:
    virtual ~CControlObject() = default;

    // Life states of GetLifeState.
    static constexpr RHXi32 kAlive = 0;
    static constexpr RHXi32 kDead = 1;

    // The control state the server sends after the control object's ghost index; a reader that
    // finds it bad calls SetLastNetError.
    virtual void ReadControlState(CGameConn* connection, CPacketStream* stream) = 0;
    virtual void WriteControlState(CGameConn* connection, CPacketStream* stream) = 0;
    virtual void SetControllingConnection(CGameConn* connection) = 0;
    virtual CGameConn* GetControllingConnection() const = 0;
    // The camera matrix for the flag and the camera variables; false when the object has none.
    virtual bool GetCameraTransform(RHXu8 cameraFlag, RHXf32 pitch, RHXf32 yaw, RHXf32 zoom, CMatrixF& out) = 0;
    virtual RHXf32 GetCameraFov() = 0;
    virtual void SetCameraFov(RHXf32 fov) = 0;
    virtual bool IsValidCameraFov(RHXf32 fov) = 0;
    virtual CPoint3F GetVelocity() const = 0;
    // The object this one is mounted on, or null.
    virtual CControlObject* GetMountedObject() = 0;
    // Mounts this object on another (null: releases it).
    virtual void MountOn(CControlObject* object) = 0;
    virtual bool IsImmobile() const = 0;
    virtual RHXi32 GetLifeState() const = 0;
    virtual bool IsInSpecialAction() const = 0;
    virtual bool IsAutoForward() const = 0;
    // The reference of the packed positions of a packet.
    virtual CPoint3F GetPosition() const = 0;
    // The player's name, "" for an object that is not a player.
    virtual const char* GetPlayerName() const = 0;
};
