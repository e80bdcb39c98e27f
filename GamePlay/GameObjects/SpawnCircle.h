// CSpawnCircle: an area where players appear, a box of RadiusX by RadiusY around its position with
// a spawn height above it; the circles of "PlayerSpawnGroup" are the candidates of
// "PickPlayerSpawnPosition".
#pragma once

#include "Graphics/Scene/RenderableObject.h"

// Ghost update: a flag for bit 0x2; when set the transform (WriteTransform), a flag for
// "DrawRadiusCircle", then "RadiusX", "RadiusY" and "SpawnHeight" as unsigned 10-bit numbers (so
// values above 1023 arrive modulo 1024). Always in scope; draws nothing. Main thread only.
class CSpawnCircle : public CRenderableObject
{
  public:
    static constexpr RHXu32 kCircleMask = 0x2;
    static constexpr RHXi32 kRadiusBits = 10;
    static constexpr RHXu32 kCircleTypeBits = 0x1 | 0x04000000 | 0x10000000;

    CSpawnCircle();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CSpawnCircle> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    // The box from the radii and the height; joins its database and scene.
    bool OnAdd() override;
    void OnRemove() override;
    // A server object re-applies its transform; the circle is marked for sending.
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // Files an ordinary image, which draws nothing.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState*, CSceneGraphState*) override {}

    bool m_drawRadiusCircle = false;
    RHXi32 m_spawnHeight = 20;
    RHXi32 m_radiusX = 10;
    RHXi32 m_radiusY = 10;
};

// A point to place a player: a random circle of "PlayerSpawnGroup" (global generator), a random
// spread of up to RadiusX and RadiusY on each side, raised by SpawnHeight; (0, 0, 500) without a
// group or circle. Members that are not spawn circles are skipped.
CPoint3F PickSpawnPosition();
