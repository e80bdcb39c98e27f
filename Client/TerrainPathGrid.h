// CTerrainPathGrid: the path finder's view of the mission's terrain block in the client container.
#pragma once

#include "GamePlay/GameObjects/AIPath.h"
#include "Script/Objects/ObjectRef.h"

class CTerrainObject;

// Finds the terrain block with a loaded file in the client container (kept by a reference that
// clears when the block goes) and reads its level-0 grid records and transforms. Main thread only.
class CTerrainPathGrid : public IAIPathTerrain
{
  public:
    bool IsAvailable() const override { return Terrain() != nullptr; }
    RHXi32 GetSquareSize() const override;
    GridRecord GetGridRecord(RHXu32 x, RHXu32 y) const override;
    CPoint3F WorldToTerrain(const CPoint3F& world) const override;
    CPoint3F TerrainToWorld(const CPoint3F& terrain) const override;

  private:
    CTerrainObject* Terrain() const;
    mutable CObjectRef<CTerrainObject> m_terrain;
};

// The one the start-up registers with CAIPath::SetTerrain.
CTerrainPathGrid& ClientTerrainPathGrid();
