// CRenderableObject: the base of every object with a place in the world (transform, scale, boxes,
// its database and scene graph, and the operations through which they ask it about itself).
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Network/NetObject.h"

class CSceneGraph;
class CConvex;
class CSceneTraversalState;
class CSceneGraphState;
struct CZoneRef;
class CSceneObjectPortal;

// Main thread only; nothing here is locked.
class CRenderableObject : public CNetObject, public CObjectDB::Link
{
  public:
    CRenderableObject();
    ~CRenderableObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CRenderableObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields();

    // The net-object add, the inverse transform, the boxes and the render transform. It does
    // not join a database: object kinds call AddToContainerAndScene once their boxes are known.
    bool OnAdd() override;
    // Tells the removal hook (the lighting caches drop the object's entries), then the net-object
    // step.
    void OnRemove() override;
    // A non-ghost re-applies its own transform after a field was set.
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // The operations of world objects, in slot order.
    virtual CRenderableObject* CreateCopy();
    // Collision disabling nests: a count.
    virtual void EnableCollision();
    virtual void DisableCollision();
    virtual bool ReservedQuery();
    virtual bool ApplyDisplacement(const CPoint3F& vector);
    virtual void GetMomentum(CPoint3F* out) const;
    virtual void SetMomentum(const CPoint3F& vector);
    virtual RHXf32 GetMass() const;
    // Sets both transforms and the boxes, re-zones (and re-bins) the object, sets the render
    // transform.
    virtual void ApplyTransform(const CMatrixF& matrix);
    virtual void SetScale(const CPoint3F& scale);
    virtual void SetRenderTransform(const CMatrixF& matrix);
    virtual void BuildConvex(const CBox3F& box, CConvex* convex);
    virtual bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F& sphere);
    virtual void* QueryTerrainSquares(void* list, const CBox3F& box, void* reserved);
    // Start and end in object space, scale removed.
    virtual bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info);
    // The segment (object space) against the object box; no hit when it starts inside.
    virtual bool CastRayBox(const CPoint3F& start, const CPoint3F& end, CRayInfo* info);
    // Hiding takes the object out of its scene graph and database; showing puts it back.
    virtual void SetHidden(bool hidden);
    virtual bool GetOverlappingZones(CRenderableObject* object, RHXu32* zones, RHXu32* count);
    virtual RHXu32 GetPointZone(const CPoint3F& point);
    virtual void RenderObject(CSceneTraversalState* state, CSceneGraphState* image);
    virtual bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase);
    virtual bool ScopeZones(const CPoint3F& camera, RHXf32 distance, RHXu8* zoneFlags);
    // Stores the scene graph and asks it to zone the object.
    virtual bool OnSceneAdd(CSceneGraph* graph);
    virtual void OnSceneRemove();
    virtual void TransformPortalModelview(RHXu32 portal, const CMatrixF& in, CMatrixF* out);
    virtual void TransformPortalPosition(RHXu32 portal, CPoint3F* point);
    virtual bool ComputePortalFrustum(RHXu32 portal, const RHXf64* oldFrustum, RHXf64 nearPlane, RHXf64 farPlane,
                                      const RHXi32* oldViewport, RHXf64* frustum, RHXi32* viewport, bool flipCull);
    virtual void OpenPortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent);
    virtual void ClosePortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent);
    virtual void GetPortalPlane(RHXu32 portal, CPlaneF* plane);
    // The colour of the ground under the object, eased over time; always true.
    virtual bool SampleGroundLighting(CColorF* colour);

    // Called with every world object that is removed from the object system or deleted, before it
    // goes; null (the default) calls nothing. The lighting library sets it at start-up.
    using RemovalHook = void (*)(CRenderableObject* object);
    static void SetRemovalHook(RemovalHook hook);
    static RemovalHook GetRemovalHook();

    // A ghost joins the client database and scene graph, any other object the server's.
    void AddToContainerAndScene();
    void RemoveFromContainerAndScene();
    void ResetWorldBox();
    void ResetRenderWorldBox();
    // A world-space box in this object's space with the scale taken out (the box of the
    // transformed corners; a negative scale turns it over on that axis).
    CBox3F WorldBoxToObjectSpace(const CBox3F& box) const;
    // For PrepareRenderImage: true the first time the object meets this traversal state and key
    // (which it remembers), false when it already submitted its image for them.
    bool EnterTraversal(CSceneTraversalState* state, RHXu32 stateKey);
    // The PrepareRenderImage of an object drawn in one opaque image: the image is inserted the
    // first time the object meets the state and key, when the state renders it; nothing descends.
    bool PrepareOpaqueImage(CSceneTraversalState* state, RHXu32 stateKey);
    // The object's one opaque image of the default sort, inserted into the state.
    void InsertOpaqueImage(CSceneTraversalState* state);
    // The object's one translucent image, sorted by the object's point (or by the kind given),
    // inserted into the state.
    void InsertTranslucentImage(CSceneTraversalState* state, RHXi32 sortKind);
    // The largest size of the scale's components.
    RHXf32 GetLargestScale() const;
    // After the world box changed from oldWorldBox: the database bins follow it, so queries find
    // the object where it now is (nothing outside a database or when the box is the same).
    void RebinIfBoxChanged(const CBox3F& oldWorldBox);
    CPoint3F GetWorldPosition() const { return m_objToWorld.GetColumn(3); }
    CPoint3F GetRenderPosition() const { return m_renderObjToWorld.GetColumn(3); }
    void SetPosition(const CPoint3F& point);
    bool IsCollisionEnabled() const { return m_collisionDisableCount == 0; }

    const CBox3F& GetWorldBox() const { return m_worldBox; }
    const CBox3F& GetObjectBox() const { return m_objectBox; }
    const CBox3F& GetRenderWorldBox() const { return m_renderWorldBox; }
    const CPoint3F& GetWorldSphereCentre() const { return m_worldSphereCentre; }
    RHXf32 GetWorldSphereRadius() const { return m_worldSphereRadius; }
    const CPoint3F& GetScale() const { return m_scale; }
    const CMatrixF& GetTransform() const { return m_objToWorld; }
    const CMatrixF& GetWorldTransform() const { return m_worldToObj; }
    const CMatrixF& GetRenderTransform() const { return m_renderObjToWorld; }
    const CMatrixF& GetRenderWorldTransform() const { return m_renderWorldToObj; }
    CObjectDB* GetContainer() const { return m_container; }
    CSceneGraph* GetSceneGraph() const { return m_sceneGraph; }
    RHXi32 GetCollisionDisableCount() const { return m_collisionDisableCount; }
    bool HasGlobalBounds() const { return m_globalBounds; }
    void SetGlobalBounds(bool on) { m_globalBounds = on; }
    // For object kinds: the object box before scaling (call ResetWorldBox after).
    void SetObjectBox(const CBox3F& box) { m_objectBox = box; }
    void SetTypeMaskBits(RHXu32 bits) { m_typeMask |= bits; }

    // Scene graph state (maintained by the scene graph).
    RHXi32 m_zoneRangeStart = -1;
    RHXi32 m_zoneCount = 0;
    CZoneRef* m_zoneRefHead = nullptr;
    // Visit mark of the render traversal: 0 not visited, 1 being visited, 2 done.
    RHXu8 m_visitMark = 0;
    CSceneTraversalState* m_lastTraversalState = nullptr;
    RHXu32 m_lastStateKey = 0;
    // The event-clock time a monster was last put into scope.
    RHXu32 m_lastScopedTime = 0;

    // Lighting block read by the light manager.
    // The options: [0] sun and ground, [1] ground, [2] sun, [3] unused, [4] custom ambient,
    // [5] custom ambient for self-illumination only.
    RHXu8 m_lightFlags[6] = {1, 1, 1, 0, 0, 0};
    CColorF m_lightColour{1.0f, 0.0f, 0.0f, 1.0f}; // the custom ambient colour
    const char* m_lightNames = nullptr; // names separated by ";"
    CDynamicArray<RHXi32> m_lightIndices; // ghost indices of the attached light objects
    RHXu8 m_lightFlag2 = 1; // the lighting-occlusion option
    RHXu32 m_lightWord = 0; // the lighting key: its change recasts the occlusion rays

    RHXi32 m_duplicate = 0;

    // Ground-colour state.
    bool m_groundColourValid = false;
    bool m_groundColourDirty = false;
    CColorF m_groundColour{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_hasLastColour = false;
    CColorF m_lastColour{0.0f, 0.0f, 0.0f, 1.0f};
    RHXu32 m_lastSampleTime = 0;

  protected:
    friend class CObjectDB;
    friend class CSceneGraph;

    CObjectDB* m_container = nullptr;
    CMatrixF m_objToWorld;
    CMatrixF m_worldToObj;
    CPoint3F m_scale{1.0f, 1.0f, 1.0f};
    CBox3F m_objectBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    CBox3F m_worldBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    CPoint3F m_worldSphereCentre{0.0f, 0.0f, 0.0f};
    RHXf32 m_worldSphereRadius = 0.0f;
    CMatrixF m_renderObjToWorld;
    CMatrixF m_renderWorldToObj;
    CBox3F m_renderWorldBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    CPoint3F m_renderWorldSphereCentre{0.0f, 0.0f, 0.0f};
    RHXf32 m_renderWorldSphereRadius = 0.0f;
    CObjectDB::BinRef* m_binRefs = nullptr;
    RHXi32 m_binRange[4] = {-1, -1, -1, -1};
    RHXu32 m_queryKey = 0;
    RHXi32 m_collisionDisableCount = 0;
    bool m_globalBounds = false;
    CSceneGraph* m_sceneGraph = nullptr;

  private:
    void SampleGroundColour();
};

// The light of the object being lit, filled by the light manager.
struct CObjectLightRecord
{
    RHXi32 kind = 2;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    CPoint3F direction{0.0f, 0.0f, 1.0f};
    CColorF colour{0.0f, 0.0f, 0.0f, 1.0f};
    CColorF ambient{0.0f, 0.0f, 0.0f, 1.0f};
    RHXf32 spotAngle = 90.0f;
    CMatrixF matrix;
    CObjectLightRecord() { matrix.Identity(); }
};
extern CObjectLightRecord gObjectLight;
