// Doubles of the world-glue tests: a game connection with settable answers, a terrain, a control
// object that is a renderable ghost, and services that record every call.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/ShellWorldServices.h"
#include "Graphics/Scene/RenderableObject.h"
#include "StubControlObject.h"

namespace WorldTest
{
// The connection's answers and what it was asked.
class CameraConnectionDouble : public CCameraConnection
{
  public:
    CObjectBase* GetControlObject() override { return m_control; }
    bool GetControlCameraTransform(RHXf32 dt, CMatrixF& out) override;
    bool GetControlCameraFov(RHXf32& out) override;
    bool IsValidControlCameraFov(RHXf32 fov) override;
    // Like the connection: 1..120, then the camera's own limits when it has any.
    void SetControlCameraFov(RHXf32 fov) override;
    bool GetControlObjectVelocity(CPoint3F* out) override;
    RHXf32 GetWhiteOut() override { return m_whiteOut; }
    RHXf32 GetBlackOutLevel() override { return m_blackOut; }

    CObjectBase* m_control = nullptr;
    bool m_hasCamera = true;
    CMatrixF m_transform;
    RHXf32 m_fov = 90.0f;
    // The camera takes only values in this range (IsValid answers by it; Set clamps into it).
    RHXf32 m_minValid = 1.0f;
    RHXf32 m_maxValid = 120.0f;
    CPoint3F m_velocity{0.0f, 0.0f, 0.0f};
    RHXf32 m_whiteOut = 0.0f;
    RHXf32 m_blackOut = 0.0f;
    std::vector<RHXf32> m_transformSteps;
    std::vector<RHXf32> m_setFovs;
};

// A renderable control object: its transforms are recorded, and it can be made a ghost and a game
// object.
class ControlProbe : public CRenderableObject, public StubControlObject
{
  public:
    ControlProbe();
    void MakeGhost(bool ghost);
    void MakeGameObject();
    void ApplyTransform(const CMatrixF& matrix) override;
    CPoint3F GetPosition() const override { return GetWorldPosition(); }
    // Places the object (transform and box) without the database.
    void Place(const CPoint3F& position, const CBox3F& box, const CPoint3F& scale);

    std::vector<CMatrixF> m_applied;
};

class TerrainDouble : public CAltitudeTerrain
{
  public:
    TerrainDouble();
    const CMatrixF& GetWorldToObject() const override { return m_worldToObject; }
    const CMatrixF& GetObjectToWorld() const override { return m_objectToWorld; }
    CPoint3F GetScale() const override { return m_scale; }
    bool GetHeight(RHXf32 x, RHXf32 y, RHXf32& height) override;

    CMatrixF m_worldToObject;
    CMatrixF m_objectToWorld;
    CPoint3F m_scale{1.0f, 1.0f, 1.0f};
    bool m_answers = true;
    RHXf32 m_height = 0.0f;
    std::vector<CPoint3F> m_asked;
};

// Every call is logged in order ("scene -1", "collision render", "message <text> 2 0", ...).
class RecordingWorld : public CShellWorldServices
{
  public:
    CCameraConnection* ServerConnection() override { return m_connection; }
    bool GetSkyVisibleDistance(RHXf32& distance) override;
    CAltitudeTerrain* ClientTerrain() override { return m_terrain; }
    void RenderScene(RHXu32 typeMask) override;
    void RegisterCollisionVariables() override { m_log.push_back("collision variables"); }
    void RenderCollisionTest() override { m_log.push_back("collision render"); }
    void RenderLavaOverlay() override { m_log.push_back("lava"); }
    void FindObjects(const CBox3F& box, RHXu32 mask, void (*callback)(CRenderableObject*, void*), void* data) override;
    bool GetCanvasExtent(RHXi32& width, RHXi32& height) override;
    void RenderCanvasFrame() override;
    bool CanvasRendersToFront() override { return m_renderFront; }
    bool HasCanvas() override { return m_canvasWidth > 0; }
    void SwapBuffers() override { m_log.push_back("swap"); }
    void GetWindowClientSize(RHXi32& width, RHXi32& height) override;
    bool RenderPlayControl(const CPoint2I& offset, const CRectI& updateRect) override;
    void PostMiddleScreenMessage(const char* text, RHXi32 colour, RHXi32 mode) override;
    void GetLocalTime(CLocalTime& out) override { out = m_time; }
    const char* FindMonsterShape(const char* dataName) override;
    const char* FindNpcShape(const char* dataName) override;
    void GetPlayerModels(std::vector<PlayerPreloadModels>& out) override { out = m_players; }
    bool InitializeActor(const char* name, bool importAnimations) override;
    void InstantiateActorShape(const char* name) override { m_log.push_back(std::string("instance ") + name); }
    void UpdateAudioChannels() override { m_log.push_back("audio"); }
    bool WaitPreloadEvent(RHXu32 milliseconds) override;
    void PurgeResources() override { m_log.push_back("purge"); }
    void FlushTextureCache() override { m_log.push_back("flush textures"); }
    bool LightScene(const char* callback, RHXu32 flags) override;

    std::vector<std::string> m_log;
    CCameraConnection* m_connection = nullptr;
    CAltitudeTerrain* m_terrain = nullptr;
    bool m_hasSky = false;
    RHXf32 m_skyDistance = 0.0f;
    RHXi32 m_canvasWidth = 0;
    RHXi32 m_canvasHeight = 0;
    bool m_renderFront = false;
    bool m_hasPlayControl = false;
    // Run after each logged canvas frame (the panorama test reads the camera there).
    std::function<void()> m_onFrame;
    CLocalTime m_time{};
    std::map<std::string, std::string> m_monsterShapes;
    std::map<std::string, std::string> m_npcShapes;
    std::vector<PlayerPreloadModels> m_players;
    // Names InitializeActor refuses.
    std::vector<std::string> m_unknownActors;
    // The wait that finds the event set (counted from 1); 0 never.
    int m_eventSetAtWait = 0;
    int m_waits = 0;
    std::vector<CRenderableObject*> m_objects;
    CBox3F m_lastBox{{0, 0, 0}, {0, 0, 0}};
    RHXu32 m_lastMask = 0;
};
} // namespace WorldTest
