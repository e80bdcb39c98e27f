// CShadow: one object's shadow from one light. The object's shape is drawn from the light into a
// 1-bit mask that becomes an intensity texture (or, far and small, a shared round blob); the terrain
// and interior polygons under the object are gathered, clipped to the shadow's square and drawn
// with that texture, darkening what lies beneath.
#pragma once

#include <memory>
#include <vector>

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CActorHandler;
class CGraphicImage;

// One row of a quality table: from this projected size (pixels) up, the update interval, the
// texture size and the conversion of the mask, or the blob alone.
struct ShadowQualityEntry
{
    RHXf32 minSize;
    RHXu32 interval;
    RHXu32 textureSize;
    bool smooth;
    bool blobOnly;
};

// The global settings every shadow reads (CShadow::setGlobalShadowDetailLevel sets them).
struct ShadowGlobals
{
    RHXf32 detail = 1.0f;
    bool shadowsOn = true;
    RHXf32 projectionScale = 1.0f;
    RHXi32 minShapeDetail = 2;
    RHXf32 minShadowSize = 6.0f;
    RHXf32 tiltFactor = 0.0f;
    RHXf32 lengthFactor = 0.0f;
    static constexpr RHXf32 kBlobRadiusFactor = 0.4f;
    static constexpr RHXu32 kBlobSize = 32;
    static constexpr RHXu32 kPolygonTypes = 12; // terrain and interiors
};

// A further shape drawn into a shadow's mask with the object's own (an item mounted on a player):
// its instance and where it sits in the object's shape space (its mount node's transform).
struct ShadowMountedShape
{
    const CActorHandler* shape = nullptr;
    CMatrixF shapeToObject;
};

// Main thread only; the mask buffer and the polygon list are shared by all shadows.
class CShadow
{
  public:
    static constexpr RHXi32 kQualityTables = 7;
    static constexpr RHXi32 kEntries = 4;

    CShadow();
    ~CShadow();
    CShadow(const CShadow&) = delete;
    CShadow& operator=(const CShadow&) = delete;

    // Sets the global shadow detail (0..1) and with it the projection scale, the minimum shape
    // detail and shadow size and the distance factors; the shadows switch is $Config::IsShadows.
    static void setGlobalShadowDetailLevel(float level);
    static const ShadowGlobals& Globals();
    // The four entries of quality 0..6 (clamped).
    static const ShadowQualityEntry* QualityTable(RHXi32 quality);
    // The distance curve's tilt and length weights at a distance.
    static void CurveAt(RHXf32 distance, RHXf32& tilt, RHXf32& length);
    // The shared blob image's texel (x, y).
    static RHXu8 BlobTexel(RHXu32 x, RHXu32 y);
    // The projected size in pixels that prepare compares with the tables.
    static RHXf32 ProjectedSize(const CActorHandler& shape, RHXf32 distance, RHXf32 scale);

    // Builds the shadow space and gathers the receiving polygons; false when there is no shadow
    // this frame (too small, fully faded, nothing below). scale is the object's largest scale.
    bool prepare(const CPoint3F& centre, const CPoint3F& lightDirection, RHXf32 length, RHXf32 scale, RHXf32 distance,
                 RHXf32 fade, const CActorHandler& shape);
    // Draws the shape (through its object-to-world matrix and scale) and the mounted shapes given
    // with it into the mask and converts it into the texture, when prepare asked for a new one.
    void renderShape(const CActorHandler& shape, const CMatrixF& objectToWorld, const CPoint3F& scale,
                     const std::vector<ShadowMountedShape>* mounted = nullptr);
    // The mask into the texture (smooth or plain by the table entry).
    void upload();
    // The blended draw of the polygons.
    void render() const;

    // The quad-free view of what prepare made, in shadow space.
    struct Polygon
    {
        RHXu32 start;
        RHXu32 count;
    };
    const std::vector<Polygon>& GetPolygons() const { return m_polygons; }
    const std::vector<CPoint3F>& GetVertices() const { return m_vertices; }
    const std::vector<RHXf32>& GetTexCoords() const { return m_texCoords; }
    const std::vector<RHXf32>& GetColours() const { return m_colours; }
    const CMatrixF& GetTransform() const { return m_transform; }
    RHXf32 GetRadius() const { return m_radius; }
    bool UsesBlob() const { return m_useBlob; }
    bool NeedsRender() const { return m_needsRender; }
    RHXu32 GetTextureSize() const { return m_textureSize; }

    RHXf32 radius = 0.0f;       // half the side of the shadow square, set by the caller
    RHXf32 intensity = 1.0f;    // the light's share, set by the caller
    bool forceBlob = false;
    bool noRecenter = false;
    bool noReRender = false;
    RHXu32 lastUsed = 0;
    RHXu32 lastDirectionUpdate = 0;
    CPoint3F smoothedDirection{0.0f, 0.0f, -1.0f};

  private:
    void SelectTable();

    std::unique_ptr<CGraphicImage> m_bitmap;
    CTextureRef m_texture;
    RHXf32 m_radius = 0.0f;
    RHXf32 m_inverseLength = 1.0f;
    CMatrixF m_transform;
    CMatrixF m_inverseTransform;
    std::vector<Polygon> m_polygons;
    std::vector<CPoint3F> m_vertices;
    std::vector<RHXf32> m_texCoords;
    std::vector<RHXf32> m_colours;
    RHXu32 m_textureSize = 0;
    bool m_smooth = false;
    bool m_useBlob = false;
    RHXu32 m_lastRender = 0;
    bool m_needsRender = false;
    bool m_hasRendered = false;
    RHXi32 m_qualityIndex = -1;
    const ShadowQualityEntry* m_table = nullptr;
    const ShadowQualityEntry* m_entry = nullptr;
};
