// TargetRef: what a skill acts from or on, a game object or a place in the world, as the cast
// state holds it and the ghost updates carry it.
#pragma once

#include "Common/Types.h"
#include "GamePlay/GameObjects/SpellEndpoint.h"
#include "Math/Matrix.h"
#include "Script/Objects/ObjectRef.h"

class CGameObject;
class CNetConn;
class CPacketStream;

// Holds both forms at once: a watched object (cleared when the object is deleted) and a transform
// that is the object's transform when it was set, or the given place; plus one value carried
// along uninterpreted. Main thread only.
//
// Wire form: the is-control flag (the object is the connection's control object; nothing of the
// object follows), else the no-object flag (no object, or none the connection has a ghost index
// for), else the 14-bit ghost index; then the 16 matrix elements and the value as raw floats.
class TargetRef
{
  public:
    static constexpr RHXi32 kGhostIndexBits = 14;
    // The type bits an unpacked object must carry (player, monster); others unpack as none.
    static constexpr RHXu32 kResolvableTypes = 0x8000 | 0x20000;

    TargetRef() : TargetRef(nullptr) {}
    explicit TargetRef(CGameObject* object);

    // Watches the object (null lets go of the held one); an object's transform is copied in.
    void SetObject(CGameObject* object);
    CGameObject* GetObject() const { return m_object.Get(); }
    // Writes the point into the stored transform's translation; the object is kept.
    void SetPosition(const CPoint3F& point);
    CPoint3F GetStoredPosition() const { return m_transform.GetColumn(3); }
    // The object's transform while one is held, else the stored one.
    CMatrixF GetTransform() const;
    // The object's world position while one is held, else the stored translation.
    CPoint3F GetPosition() const;
    const CMatrixF& GetStoredTransform() const { return m_transform; }
    void SetStoredTransform(const CMatrixF& transform) { m_transform = transform; }
    RHXf32 GetValue() const { return m_value; }
    void SetValue(RHXf32 value) { m_value = value; }

    void Pack(CNetConn* connection, CPacketStream* stream) const;
    // The index resolves on the connection; the transform is kept as sent.
    void Unpack(CNetConn* connection, CPacketStream* stream);

    // The same reference as the effects take it.
    SpellEndpoint ToEndpoint() const;

  private:
    CObjectRef<CGameObject> m_object;
    CMatrixF m_transform;
    RHXf32 m_value = -1.0f;
};
