// CMarker: one point of a CPath, with its place in the path and the time to the next point; drawn
// as a small wire cube.
#pragma once

#include "Graphics/Scene/RenderableObject.h"

// Ghost update: the marker's position as three raw 32-bit floats, whatever the mask (rotation,
// scale, seqNum and msToNext are not sent). Main thread only.
class CMarker : public CRenderableObject
{
  public:
    static constexpr RHXu32 kMarkerObjectType = 0x40;
    static constexpr RHXi32 kDefaultMsToNext = 1000;
    static constexpr RHXf32 kBoxHalfSize = 0.25f;

    CMarker();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CMarker> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    // The renderable object's fields, then "seqNum" and "msToNext".
    static void InitPersistFields();

    // A small box around the point; the marker joins its database and scene.
    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // One opaque image per traversal state and key while in view; false always.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // The wire cube of half-size 0.5 at the render transform and scale.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    RHXi32 m_seqNum = 0;
    RHXi32 m_msToNext = kDefaultMsToNext;
};

// Six faces as line loops through the cube's corners (corner c at the signs of its bits 2, 1, 0
// on x, y, z), each corner in its own colour, at corner x size + centre; face culling off.
void DrawWireCube(const CPoint3F& size, const CPoint3F& centre);
