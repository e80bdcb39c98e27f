// The path finder's view of the client's terrain block.
#include "Client/TerrainPathGrid.h"

#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/ObjectDB.h"

CTerrainObject* CTerrainPathGrid::Terrain() const
{
    CTerrainObject* terrain = m_terrain.Get();
    if (terrain && terrain->getFile())
        return terrain;
    m_terrain = nullptr;
    CObjectDB::ResultList found;
    gClientObjectDB.FindAllObjectsInto(nullptr, found, TypeMasks::TerrainObject);
    for (const CObjectRef<CRenderableObject>& object : found)
        if (auto* block = dynamic_cast<CTerrainObject*>(object.Get()); block && block->getFile())
        {
            m_terrain = block;
            return block;
        }
    return nullptr;
}

RHXi32 CTerrainPathGrid::GetSquareSize() const
{
    const CTerrainObject* terrain = Terrain();
    return terrain && terrain->GetSquareSize() > 0 ? terrain->GetSquareSize() : CTerrainObject::kDefaultSquareSize;
}

IAIPathTerrain::GridRecord CTerrainPathGrid::GetGridRecord(RHXu32 x, RHXu32 y) const
{
    const CTerrainObject* terrain = Terrain();
    if (!terrain)
        return GridRecord{0, 0, CAIPath::kBlockedFlags};
    const TerrainLevelEntry& entry = terrain->getFile()->levelEntry(0, static_cast<RHXi32>(x), static_cast<RHXi32>(y));
    return GridRecord{entry.minHeight, entry.maxHeight, entry.flags};
}

CPoint3F CTerrainPathGrid::WorldToTerrain(const CPoint3F& world) const
{
    const CTerrainObject* terrain = Terrain();
    return terrain ? terrain->GetWorldTransform().MulP(world) : world;
}

CPoint3F CTerrainPathGrid::TerrainToWorld(const CPoint3F& point) const
{
    const CTerrainObject* terrain = Terrain();
    return terrain ? terrain->GetTransform().MulP(point) : point;
}

CTerrainPathGrid& ClientTerrainPathGrid()
{
    static CTerrainPathGrid grid;
    return grid;
}
