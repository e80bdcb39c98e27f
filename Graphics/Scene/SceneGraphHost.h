// ISceneGraphHost: what the scene graph needs of the subsystems above it (shapes, terrain, sky,
// decals, lighting, the gameplay state and game objects), registered by the application shell.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CControlObject;
class CRenderableObject;
class CSceneGraph;
class CTextureRef;

// The scene graph sits below the libraries that own these objects, so it reaches them through
// this interface. The defaults are the answers of a world without those subsystems: nothing is
// recognised as a terrain, sky or decal manager, a terrain has no height and no ray hits it, no
// light is collected and no object belongs to a player. Main thread only.
class ISceneGraphHost
{
  public:
    virtual ~ISceneGraphHost() = default;

    // The registered host, or the default one.
    static ISceneGraphHost& Get();
    // Null restores the default host.
    static void Set(ISceneGraphHost* host);

    // ---- The well-known objects (their classes live in the landscape and effects libraries) ----
    // Whether the object is a CTerrainObject, a CSkyObject or a CDecalManager.
    virtual bool IsTerrainObject(CRenderableObject* object) { return (void)object, false; }
    virtual bool IsSkyObject(CRenderableObject* object) { return (void)object, false; }
    virtual bool IsDecalManager(CRenderableObject* object) { return (void)object, false; }
    // The sky's "texFogScale" and "StaticActFogScale" fields, read when the sky is added; false
    // leaves the scene graph's values.
    virtual bool GetSkyFogScales(CRenderableObject* sky, RHXf32* texFogScale, RHXf32* staticActorFogScale)
    {
        (void)sky, (void)texFogScale, (void)staticActorFogScale;
        return false;
    }
    // CSkyObject::GetEnvironmentTexture: the sky's environment map with a reference of its own;
    // false leaves the handle empty.
    virtual bool GetSkyEnvironmentTexture(CRenderableObject* sky, CTextureRef* out)
    {
        (void)sky, (void)out;
        return false;
    }
    // CTerrainObject::getHeight at a point in terrain object space; false where there is none.
    virtual bool GetTerrainHeight(CRenderableObject* terrain, RHXf32 x, RHXf32 y, RHXf32* height)
    {
        (void)terrain, (void)x, (void)y, (void)height;
        return false;
    }
    // CTerrainObject's height range: its minimum and maximum heights in 1/32 units; false while
    // the terrain has none (the fog texture then keeps its content).
    virtual bool GetTerrainHeightRange(CRenderableObject* terrain, RHXu16* minHeight, RHXu16* maxHeight)
    {
        (void)terrain, (void)minHeight, (void)maxHeight;
        return false;
    }
    // CWaterObject's surface height in world units; false where it cannot tell (the water
    // reflection then keeps the camera unreflected).
    virtual bool GetWaterSurfaceHeight(CRenderableObject* water, RHXf32* height)
    {
        (void)water, (void)height;
        return false;
    }
    // The terrain's own ray cast between two points in terrain object space.
    virtual bool CastTerrainRay(CRenderableObject* terrain, const CPoint3F& start, const CPoint3F& end)
    {
        (void)terrain, (void)start, (void)end;
        return false;
    }

    // ---- The frame ----
    // The shape detail-level manager's BeginFrame and EndFrame around the traversal.
    virtual void BeginDetailFrame() {}
    virtual void EndDetailFrame() {}
    // The light manager collects and registers the scene's lights, after the traversal and
    // before anything is drawn.
    virtual void CollectSceneLights(CSceneGraph* graph) { (void)graph; }
    // The gameplay state's list of game objects drawn this frame is emptied.
    virtual void ClearDrawnObjects() {}

    // ---- Network scoping ----
    // The game object's owner check: the object belongs to the player.
    virtual bool IsOwnedByPlayer(CRenderableObject* object, CControlObject* player)
    {
        (void)object, (void)player;
        return false;
    }
};
