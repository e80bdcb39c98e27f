// Motion trails: the glowing ribbon behind a moving thing (a blade's two ends, a missile's two
// sides): one segment per update, each ageing away by the event clock, drawn additively.
#pragma once

#include <list>
#include <vector>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Math/Point.h"

// One pair of points of the ribbon and its remaining life (1 when added, down to 0).
struct CMotionTrailSegment
{
    CPoint3F a{0.0f, 0.0f, 0.0f};
    CPoint3F b{0.0f, 0.0f, 0.0f};
    RHXf32 life = 1.0f;
};

// A plain object embedded in its owner. Main thread only.
class CMotionTrail
{
  public:
    // The texture is loaded as this type, clamped.
    static constexpr RHXu32 kTextureType = TextureWorld;

    // Stores the values (the two spare ones are kept and not used), clears the time of the last
    // update and sets the texture.
    void Init(RHXf32 lifetime, RHXf32 spare1, RHXf32 red, RHXf32 green, RHXf32 blue, RHXf32 spare2,
              const char* textureName);
    // A non-empty name is interned, hashed and loaded; an empty or null name clears all three.
    void SetTexture(const char* name);
    // Ages every segment by the event clock since the last update (those whose life runs out go),
    // then appends (a, b) when both are given.
    void Update(const CPoint3F* a, const CPoint3F* b);
    // One additive triangle strip over the segments; nothing with fewer than two.
    void Render();
    // The strip Render draws: position and texture coordinates of each vertex in order.
    struct Vertex
    {
        CPoint3F position;
        RHXf32 u, v;
    };
    std::vector<Vertex> BuildStrip() const;

    const std::list<CMotionTrailSegment>& GetSegments() const { return m_segments; }
    RHXu32 GetSegmentCount() const { return static_cast<RHXu32>(m_segments.size()); }
    RHXf32 GetLifetime() const { return m_lifetime; }
    const char* GetTextureName() const { return m_textureName; }
    RHXu32 GetTextureHash() const { return m_textureHash; }
    const CTextureRef& GetTexture() const { return m_texture; }
    RHXu32 GetLastUpdate() const { return m_lastUpdate; }

  private:
    RHXf32 m_lifetime = 0.0f;
    RHXf32 m_spare1 = 0.0f;
    RHXf32 m_spare2 = 0.0f;
    RHXf32 m_red = 1.0f, m_green = 1.0f, m_blue = 1.0f;
    CTextureRef m_texture;
    const char* m_textureName = nullptr;
    RHXu32 m_textureHash = 0;
    std::list<CMotionTrailSegment> m_segments;
    RHXu32 m_lastUpdate = 0;
};

// The render image that draws a trail among the translucent images (its owner's RenderObject
// draws the trail it points to).
class CMotionTrailGraphState : public CSceneGraphState
{
  public:
    CMotionTrail* trail = nullptr;
};
