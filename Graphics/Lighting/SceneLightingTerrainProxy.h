// CSceneLighting::TerrainProxy: lights one terrain block into its 512 x 512 light map: vector
// lights swept across the height field with the terrain's own shadows and the shadows of the
// interiors and static shapes, baked point and spot lights through a terrain light map; the two
// results are summed when the object is finished. Stores and restores the light map through its
// cache chunk.
#pragma once

#include <bitset>
#include <memory>
#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CTerrainObject;
struct CShadowPoly;

// Main thread only.
class CSceneLighting::TerrainProxy : public CSceneLighting::ObjectProxy
{
  public:
    static constexpr RHXu32 kSquares = 256;
    static constexpr RHXu32 kTexels = 512;
    // One bit per terrain square (x + 256 y): squares a caster's shadow may reach.
    using SquareSet = std::bitset<kSquares * kSquares>;

    explicit TerrainProxy(CTerrainObject* terrain);
    ~TerrainProxy() override;

    bool prepareResources() override { return true; }
    void beginLighting() override;
    bool acceptLight(CLightInfo* light) override;
    void applyLight(CLightInfo* light) override;
    void finishLighting(bool apply) override;
    RHXu32 getValidationWord() override;
    bool restoreFromChunk(PersistInfo::PersistChunk* chunk) override;
    bool storeToChunk(PersistInfo::PersistChunk* chunk) override;

    // A vector light with the interiors of the run's pass list and the given shapes as casters
    // (applyLight hands it the client container's static shadow casters).
    void lightVector(CLightInfo* light, const std::vector<CRenderableObject*>& shapes);
    // Marks the squares the shadow of a box (object box, placed by transform and scale) can reach
    // under a directional light; true when any was marked.
    bool markShapeShadowSquares(const CBox3F& box, const CMatrixF& transform, const CPoint3F& scale,
                                const CPoint3F& direction);
    // Marks the squares whose column (height range included) lies inside every plane's front
    // (only the first eight planes take part).
    void markSquaresInVolume(const std::vector<CPlaneF>& planes);
    // The sweep of one directional light into the vector buffer (the shadow tree, when set,
    // shadows the blocks of the marked squares).
    void lightTerrainVector(CLightInfo* light);

    CTerrainObject* getTerrain() const;
    const CColorF* getVectorBuffer() const { return m_vector.get(); }
    const CColorF* getPointBuffer() const { return m_point.get(); }
    SquareSet& getShadowedSquares() { return m_shadowed; }
    const CDynamicArray<CLightInfo*>& getBakedLights() const { return m_baked; }

    // Gives an occluder the plane facing along the light and orders its points so that the side
    // planes of its shadow volume (through each edge and the edge's end moved along the light)
    // face into the volume, as the shadow tree takes them.
    static void orientOccluder(CShadowPoly* poly, const CPoint3F& direction);

    // The light-map texel of a colour: bit 0 set, red bits 1-5, green 6-10, blue 11-15, each
    // channel c stored as floor(min(c, 1) x 31 + 0.5).
    static RHXu16 packTexel(const CColorF& colour);

  private:
    void addShapeShadowPolygons(CRenderableObject* shape, const CPoint3F& direction);

    SquareSet m_shadowed;
    CShadowTree* m_tree = nullptr;
    std::unique_ptr<CColorF[]> m_vector;
    std::unique_ptr<CColorF[]> m_point;
    CDynamicArray<CLightInfo*> m_baked;
};
