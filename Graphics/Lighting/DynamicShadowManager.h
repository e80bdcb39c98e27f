// qlDynamicShadowManager: the shadows of one game object, one CShadow per light, driven once per
// drawn frame after the object's lights were set up.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Graphics/Lighting/Shadow.h"

class CActorHandler;
class CLightInfo;
class CRenderableObject;

// Main thread only.
class qlDynamicShadowManager
{
  public:
    qlDynamicShadowManager() = default;
    ~qlDynamicShadowManager();
    qlDynamicShadowManager(const qlDynamicShadowManager&) = delete;
    qlDynamicShadowManager& operator=(const qlDynamicShadowManager&) = delete;

    // The per-frame entry: nothing when dynamic shadows are off, shadows are switched off
    // ($Config::IsShadows) or the shadow threshold is above the global detail; the blob threshold
    // above the detail forces the blob. Returns the number of shadows drawn.
    RHXu32 renderShadows(CRenderableObject* object, const CActorHandler* shape, RHXf32 distance, RHXf32 fade,
                         RHXf32 blobThreshold, RHXf32 shadowThreshold, RHXi32 nodeIndex = -1, bool noRecenter = false,
                         bool noReRender = false);
    // The shadow's centre in the shape's space: the bounds' centre (halved for the forced blob),
    // moved in x and y by the offset of the given node from where the default pose puts it (none
    // for -1 or a node the shape lacks).
    static CPoint3F ShadowCentre(const CActorHandler& shape, RHXi32 nodeIndex, bool forceBlob);
    // The shapes mounted on a player that its shadows draw with its own (the game objects' layer
    // sets it at start-up; none without).
    using MountedShapesSource = void (*)(const CRenderableObject* player, const CActorHandler& body,
                                         std::vector<ShadowMountedShape>& out);
    static void SetMountedShapesSource(MountedShapesSource source);
    // The light's shadow, made on first use.
    CShadow* getShadow(const CLightInfo* light);
    // Deletes every shadow and leaves the list of managers.
    void clear();

    RHXu32 GetShadowCount() const { return static_cast<RHXu32>(m_shadows.size()); }
    bool IsRegistered() const { return m_registered; }

    // The manager of an object (made on first use) and its removal with the object.
    static qlDynamicShadowManager& ForObject(const CRenderableObject* object);
    static void DropObject(const CRenderableObject* object);
    static void DropAll();
    static RHXu32 RegisteredCount();

  private:
    CPoint3F SmoothedDirection(CShadow& shadow, CRenderableObject* object, bool multiple, const CPoint3F& centre);

    bool m_registered = false;
    RHXu32 m_lastRender = 0;
    std::map<const CLightInfo*, std::unique_ptr<CShadow>> m_shadows;
};
