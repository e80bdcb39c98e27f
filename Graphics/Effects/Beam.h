// Beams: flickering textured bands between a link point of a source object and a target object or
// a fixed point, drawn in window coordinates over the finished world, and the one list of them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "Script/Objects/ObjectRef.h"

class CGameObject;

// The play view's saved matrices and viewport (column-major as GL gives them; the viewport's
// height negated so that window y grows downward). Project is gluProject's arithmetic: false for
// a point behind the viewer or whose window depth lies outside 0..1.
struct CBeamProjection
{
    RHXf64 modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    RHXf64 projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    RHXi32 viewport[4] = {0, 0, 2, 2};
    bool Project(const CPoint3F& world, CPoint3F& window) const;
};

// Main thread only. Made and owned by BeamList.
class Beam
{
  public:
    enum State : RHXi32
    {
        StateNew = 1,
        StateActive = 2,
        StateFinished = 3,
    };
    static constexpr const char* kDefaultTexture = "Data/Effects/effect_line.png";
    // Half the band's width in window units.
    static constexpr RHXf32 kHalfWidth = 10.0f;

    // Refused (false) without a source or with neither a target nor an end point.
    bool Init(CGameObject* source, CGameObject* target, const CPoint3F* endPoint, RHXi32 linkType,
              RHXf32 lifetime, const char* textureName, RHXi32 segments, RHXf32 jitter);
    // The points from the source's link point to the end point, projected to the window.
    void ComputePoints();
    // Finishes the beam when the source is gone; otherwise follows a living target and computes the
    // points again.
    void UpdatePoints();
    // Draws the band under the window projection in force. A beam with a point that could not be
    // projected is not drawn.
    void Render();

    State GetState() const { return m_state; }
    void SetState(State state) { m_state = state; }
    RHXf32 GetAge() const { return m_age; }
    void AddAge(RHXf32 seconds) { m_age += seconds; }
    RHXf32 GetLifetime() const { return m_lifetime; }
    RHXi32 GetSegments() const { return m_segments; }
    RHXf32 GetJitter() const { return m_jitter; }
    const std::vector<CPoint3F>& GetPoints() const { return m_points; }
    bool IsProjected() const { return m_projected; }
    const CPoint3F& GetEndPoint() const { return m_endPoint; }
    const CTextureRef& GetTexture() const { return m_texture; }
    // The world point the beam starts from (the source's link point).
    CPoint3F GetStartPoint() const;
    // The corners Render draws, four per segment (far plus, near plus, near minus, far minus),
    // drawing the jitter from the global generator as Render does.
    std::vector<CPoint3F> BuildQuads() const;

  private:
    CPoint3F TargetPoint(const CGameObject* target) const;

    CObjectRef<CGameObject> m_source;
    bool m_sourceIsPlayer = false;
    CObjectRef<CGameObject> m_target;
    CPoint3F m_endPoint{0.0f, 0.0f, 0.0f};
    RHXi32 m_linkType = 0;
    RHXi32 m_segments = 1;
    std::vector<CPoint3F> m_points;
    bool m_projected = false;
    State m_state = StateNew;
    RHXf32 m_lifetime = 0.0f;
    RHXf32 m_age = 0.0f;
    RHXf32 m_jitter = 0.0f;
    CTextureRef m_texture;
    const char* m_textureName = nullptr;
};

// The one global list of beams, in creation order. Main thread only.
class BeamList
{
  public:
    // The new beam's id (1, 2, 3 ...), or 0 when Beam::Init refuses it (the counter then stays).
    static RHXi32 AddBeam(CGameObject* source, CGameObject* target, const CPoint3F* endPoint, RHXi32 linkType,
                          RHXf32 lifetime, const char* textureName, RHXi32 segments, RHXf32 jitter);
    // False for ids below 1; otherwise removes the first beam of that id (true also without one).
    static bool RemoveBeam(RHXi32 id);
    // Removes every beam; the ids keep counting.
    static void Clear();
    // New beams become active; active ones follow their ends and age; finished ones leave.
    static void Advance(RHXu32 elapsedMs);
    // Removes finished beams and draws the others (under the play view's window projection).
    static void Render();

    // The projection the points are computed with: the play view sets it from its last world
    // render.
    static void SetProjection(const CBeamProjection& projection);
    static const CBeamProjection& GetProjection();

    static std::size_t Count();
    static Beam* Find(RHXi32 id);
    static RHXi32 GetLastId();

  private:
    static std::vector<std::pair<std::shared_ptr<Beam>, RHXi32>>& Beams();
};

// The script functions "TestBeamLine" (source, target[, link type]) -> id of a 30-second test
// beam and "RemoveBeamLine" (id) -> whether the id was valid.
void InstallBeamFunctions();
