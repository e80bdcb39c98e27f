// A control object for test doubles that steer nothing: it answers as an object without a camera
// of its own, a mount or motion would, and keeps the connection that controls it. Doubles derive
// from it beside their object base and override what their test looks at.
#pragma once

#include "Network/ControlObject.h"

class StubControlObject : public CControlObject
{
  public:
    explicit StubControlObject(const char* playerName = "") : m_playerName(playerName) {}

    void ReadControlState(CGameConn*, CPacketStream*) override {}
    void WriteControlState(CGameConn*, CPacketStream*) override {}
    void SetControllingConnection(CGameConn* connection) override { m_controller = connection; }
    CGameConn* GetControllingConnection() const override { return m_controller; }
    bool GetCameraTransform(RHXu8, RHXf32, RHXf32, RHXf32, CMatrixF&) override { return false; }
    RHXf32 GetCameraFov() override { return m_fov; }
    void SetCameraFov(RHXf32 fov) override { m_fov = fov; }
    bool IsValidCameraFov(RHXf32) override { return true; }
    CPoint3F GetVelocity() const override { return {0, 0, 0}; }
    CControlObject* GetMountedObject() override { return m_mount; }
    void MountOn(CControlObject* object) override { m_mount = object; }
    bool IsImmobile() const override { return false; }
    RHXi32 GetLifeState() const override { return kAlive; }
    bool IsInSpecialAction() const override { return false; }
    bool IsAutoForward() const override { return false; }
    CPoint3F GetPosition() const override { return {0, 0, 0}; }
    const char* GetPlayerName() const override { return m_playerName; }

    CGameConn* m_controller = nullptr;
    CControlObject* m_mount = nullptr;
    RHXf32 m_fov = 90.0f;

  private:
    const char* m_playerName;
};
