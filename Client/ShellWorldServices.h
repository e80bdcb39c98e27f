// What the camera glue, the world render, the screenshots, the model preload and the utility script
// functions call in the subsystems around them. Each default calls the owner; tests put doubles in.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "Platform/Clock.h"

class CObjectBase;
class CRenderableObject;

// The game connection to the map server as these functions ask it: CGameConn's operations of the
// same names.
class CCameraConnection
{
  public:
    virtual ~CCameraConnection() = default;
    virtual CObjectBase* GetControlObject() = 0;
    virtual bool GetControlCameraTransform(RHXf32 dt, CMatrixF& out) = 0;
    virtual bool GetControlCameraFov(RHXf32& out) = 0;
    virtual bool IsValidControlCameraFov(RHXf32 fov) = 0;
    // Clamps to 1..120 and sets it on the innermost mounted control object.
    virtual void SetControlCameraFov(RHXf32 fov) = 0;
    virtual bool GetControlObjectVelocity(CPoint3F* out) = 0;
    // The white flash level (0 for none) and the black-out fade level now (0..1).
    virtual RHXf32 GetWhiteOut() = 0;
    virtual RHXf32 GetBlackOutLevel() = 0;
};

// The client scene's terrain as the altitude readout asks it.
class CAltitudeTerrain
{
  public:
    virtual ~CAltitudeTerrain() = default;
    virtual const CMatrixF& GetWorldToObject() const = 0;
    virtual const CMatrixF& GetObjectToWorld() const = 0;
    virtual CPoint3F GetScale() const = 0;
    // The height at the terrain-space point; false where the terrain cannot answer.
    virtual bool GetHeight(RHXf32 x, RHXf32 y, RHXf32& height) = 0;
};

// A player datablock's shape and its three lists of further model names.
struct PlayerPreloadModels
{
    std::string shapeName;
    std::vector<std::string> lists[3];
};

class CShellWorldServices
{
  public:
    virtual ~CShellWorldServices() = default;

    // ---- The game connection and the client scene ----
    // Null before a map connection exists (and after it is gone).
    virtual CCameraConnection* ServerConnection();
    // False while the client scene has no sky.
    virtual bool GetSkyVisibleDistance(RHXf32& distance);
    // Null while the client scene has no terrain.
    virtual CAltitudeTerrain* ClientTerrain();
    virtual void RenderScene(RHXu32 typeMask);
    virtual void RegisterCollisionVariables();
    virtual void RenderCollisionTest();
    virtual void RenderLavaOverlay();
    // The client object database's objects of the mask whose bounds touch the box.
    virtual void FindObjects(const CBox3F& box, RHXu32 mask, void (*callback)(CRenderableObject*, void*), void* data);

    // ---- The canvas and the window ----
    // The canvas's extent; false without a canvas.
    virtual bool GetCanvasExtent(RHXi32& width, RHXi32& height);
    // One canvas frame, presented.
    virtual void RenderCanvasFrame();
    // True when a canvas exists and draws into the front buffer (its renderFront flag).
    virtual bool CanvasRendersToFront();
    virtual bool HasCanvas();
    virtual void SwapBuffers();
    virtual void GetWindowClientSize(RHXi32& width, RHXi32& height);
    // Renders the object named "UiGamePlay" when it is the play control; false when it is not.
    virtual bool RenderPlayControl(const CPoint2I& offset, const CRectI& updateRect);
    virtual void PostMiddleScreenMessage(const char* text, RHXi32 colour, RHXi32 mode);
    virtual void GetLocalTime(CLocalTime& out);

    // ---- Model preload ----
    // The shape name of the monster (NPC) datablock of that name; null when the repository has no
    // such datablock.
    virtual const char* FindMonsterShape(const char* dataName);
    virtual const char* FindNpcShape(const char* dataName);
    // Every player datablock, in table order.
    virtual void GetPlayerModels(std::vector<PlayerPreloadModels>& out);
    virtual bool InitializeActor(const char* name, bool importAnimations);
    // Loads the actor's shape file through the resource manager, makes an instance of the shape
    // and destroys it at once (so its materials and textures load), and gives the reference back.
    virtual void InstantiateActorShape(const char* name);
    virtual void UpdateAudioChannels();
    // Waits up to the time on the load step's preload event; true when it is set.
    virtual bool WaitPreloadEvent(RHXu32 milliseconds);

    // ---- Utilities ----
    virtual void PurgeResources();
    virtual void FlushTextureCache();
    virtual bool LightScene(const char* callback, RHXu32 flags);
};

// The services in force: the defaults unless a test set others.
CShellWorldServices& ShellWorldServices();
// Null restores the defaults.
void SetShellWorldServices(CShellWorldServices* services);
