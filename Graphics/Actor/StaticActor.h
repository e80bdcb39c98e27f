// CStaticActor: a shape placed in the world that never moves by itself (crates, statues, trees).
#pragma once

#include <memory>
#include <string>

#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/RenderableObject.h"

class CActorGeometry;
class CActorHandler;

// The object owns its shape instance; the shape itself stays with the actor repository. The
// instance exists once the shape named by "shapeName" has loaded: a shape that does not load
// leaves the actor without instance (a console error says so), and it then draws nothing and
// collides with nothing. Main thread only.
//
// Persistent fields: the renderable object's ("position", "rotation", "scale", "duplicate"), then
//   "shapeName"   the ".dts" path (or base name) the actor repository resolves;
//   "castShadows" sets $TypeMasks::ShadowCasterObjectType, the bit the terrain lighting tests.
//
// Ghost update (server to client), written by PackUpdate and read by UnpackUpdate:
//   flag                   update bit 1 (kUpdateMask) set: what follows is present
//     transform            CPacketStream::WriteTransform
//     scale                three raw 32-bit floats (x, y, z)
//     shape name           CPacketStream::WriteString, at most 255 characters
// Kinds derived from it append their own parts after this one.
class CStaticActor : public CRenderableObject
{
  public:
    static constexpr RHXu32 kUpdateMask = 0x1;
    static constexpr RHXi32 kMaxShapeName = 255;
    static constexpr RHXu32 kTypeBits =
        TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;

    CStaticActor();
    ~CStaticActor() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CStaticActor> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    // Loads the shape (a failure keeps the object, without instance), takes the shape's bounds as
    // the object box and joins the database and scene graph.
    bool OnAdd() override;
    void OnRemove() override;
    // "shapeName" and "castShadows" take effect when a script sets them.
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A bad update (a stream error, a non-finite scale) changes nothing and reports the packet bad.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // One image per traversal state and key; the detail level is chosen through the detail manager.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // Applies the chosen level, sets the fog of the draw (none while the first-frame fog skip is on)
    // and draws the instance under the render transform and scale.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;
    // One CActorStaticConvex per collision hull whose box meets the query box.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;
    // The triangles of every hull whose box meets the box; false when none was written.
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F& sphere) override;
    // The nearest outward-facing hull triangle the segment (object space, scale removed) crosses.
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override;

    // Sets the name and, once registered, loads the shape (and drops the old instance) when it
    // changed; false when the shape did not load.
    bool SetShapeName(const char* name);
    const char* GetShapeName() const { return m_shapeName.c_str(); }
    void SetCastShadows(bool on);
    bool GetCastShadows() const { return m_castShadows; }
    CActorHandler* GetShapeInstance() const { return m_shapeInstance.get(); }
    const CActorGeometry* GetShape() const { return m_shape; }

  protected:
    // After the shape instance was built again or dropped (threads of the old one are gone).
    virtual void OnShapeInstanceChanged() {}
    // Reads this kind's part of the ghost update into the fields below without applying it; false
    // (stream error or a bad value) when the update is bad.
    bool ReadStaticPart(CPacketStream* stream);
    void ApplyStaticPart();
    void WriteStaticPart(RHXu32 mask, CPacketStream* stream);

  private:
    // Builds the instance of the named shape; false (no instance, a console error) when it fails.
    bool LoadShape();
    bool BuildShapeInstance();
    void ApplyShapeBounds();

    std::string m_shapeName;
    // The persistent field's storage (a string-table entry), kept equal to m_shapeName.
    const char* m_shapeNameField = nullptr;
    bool m_castShadows = false;
    const CActorGeometry* m_shape = nullptr;
    std::unique_ptr<CActorHandler> m_shapeInstance;
    CConvex m_convexList;

    struct PendingUpdate
    {
        bool present = false;
        CMatrixF transform;
        CPoint3F scale{1.0f, 1.0f, 1.0f};
        std::string shapeName;
    } m_pending;
};
