// Part instance: a counted piece of a shape instance (a subset of its meshes) with its own bounds and detail choice.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Math/Box.h"

// One part of a shape (the shape file's part table) drawn through the instance that owns it, which
// must outlive it. The part uses its own detail table when the shape gives it one, else the
// shape's levels restricted to the part's meshes. Counted: it starts with one reference and is
// deleted when the last is released. Main thread only.
class CActorPartInstance
{
  public:
    // Null when the owner is null or its shape has no such part.
    static CActorPartInstance* Create(CActorHandler* owner, RHXu32 part);

    void AddRef() { ++m_refCount; }
    // Deletes the part at 0.
    void Release();
    RHXi32 GetRefCount() const { return m_refCount; }

    CActorHandler* GetOwner() const { return m_owner; }
    RHXu32 GetPartIndex() const { return m_part; }
    // The box and radius (about the box's centre) of the part's meshes in the shape's space at the
    // owner's node transforms when the part was made or last measured.
    const CBox3F& GetBox() const { return m_box; }
    RHXf32 GetRadius() const { return m_radius; }
    void UpdateBounds();

    // The detail table the part uses, and whether it is its own.
    const std::vector<CActorGeometry::Detail>& GetDetails() const;
    bool HasOwnDetails() const;
    // Detail choice over that table, by the instance's rule (ActorHandler.h).
    RHXi32 SelectDetailBySize(RHXf32 size);
    void SetCurrentDetail(RHXi32 detail, RHXf32 intraDetail = 1.0f);
    RHXi32 GetCurrentDetail() const { return m_currentDetail; }
    RHXf32 GetCurrentIntraDetail() const { return m_intraDetail; }
    // The detail manager's record of this part (ShapeDetailManager.h), as for shape instances.
    CShapeDetailRecord* GetDetailRecord() const { return m_detailRecord; }
    void SetDetailRecord(CShapeDetailRecord* record) { m_detailRecord = record; }
    // The meshes the part draws at a level (empty out of range).
    std::vector<RHXu32> GetDetailMeshes(RHXi32 detail) const;

    // Draws the part at the level with the current model-view matrix; out of range: nothing.
    void Render(RHXi32 detail);

  private:
    CActorPartInstance(CActorHandler* owner, RHXu32 part);
    // A record the part still holds stops naming it.
    ~CActorPartInstance();

    CActorHandler* m_owner;
    RHXu32 m_part;
    RHXi32 m_refCount = 1;
    CBox3F m_box{{0, 0, 0}, {0, 0, 0}};
    RHXf32 m_radius = 0.0f;
    RHXi32 m_currentDetail = -1;
    RHXf32 m_intraDetail = 1.0f;
    CShapeDetailRecord* m_detailRecord = nullptr;
};
