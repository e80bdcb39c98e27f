// Beams between objects and the one global list of them.
#include "Graphics/Effects/Beam.h"

#include <cmath>
#include <cstdlib>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/RandomGen.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"

namespace
{
// The launch link types of a player source and the game object's link types of their nodes
// ("Link07Point", "Link08Point", "Link03Point", "Link10Point").
constexpr RHXi32 kPlayerLinkTypes[4] = {16, 15, 17, 18};
constexpr RHXf32 kTestBeamLifetime = 30.0f;
constexpr RHXi32 kTestBeamSegments = 10;
constexpr RHXf32 kTestBeamJitter = 10.0f;

CBeamProjection& Projection()
{
    static CBeamProjection projection;
    return projection;
}

RHXi32& LastId()
{
    static RHXi32 id = 0;
    return id;
}
} // namespace

bool CBeamProjection::Project(const CPoint3F& world, CPoint3F& window) const
{
    const RHXf64 in[4] = {world.x, world.y, world.z, 1.0};
    RHXf64 eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelView[r] * in[0] + modelView[4 + r] * in[1] + modelView[8 + r] * in[2] + modelView[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    // Behind the viewer the division mirrors the point: no window point.
    if (!(clip[3] > 0.0))
        return false;
    const RHXf64 x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
    const RHXf64 depth = z * 0.5 + 0.5;
    if (!(depth >= 0.0 && depth <= 1.0) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    window.x = static_cast<RHXf32>(viewport[0] + viewport[2] * (x * 0.5 + 0.5));
    window.y = static_cast<RHXf32>(viewport[1] + viewport[3] * (y * 0.5 + 0.5));
    window.z = static_cast<RHXf32>(depth);
    return true;
}

bool Beam::Init(CGameObject* source, CGameObject* target, const CPoint3F* endPoint, RHXi32 linkType,
                RHXf32 lifetime, const char* textureName, RHXi32 segments, RHXf32 jitter)
{
    if (!source || (!target && !endPoint))
        return false;
    if (segments < 1)
        segments = 1;
    m_source = source;
    m_sourceIsPlayer = (source->GetTypeMask() & TypeMasks::PlayerObject) != 0;
    if (target)
    {
        m_target = target;
        m_endPoint = TargetPoint(target);
    }
    else
    {
        m_endPoint = *endPoint;
        m_target = nullptr;
    }
    m_linkType = linkType;
    m_segments = segments;
    m_lifetime = lifetime;
    m_jitter = jitter;
    m_points.assign(static_cast<std::size_t>(segments) + 1, CPoint3F{0.0f, 0.0f, 0.0f});
    const char* name = textureName && *textureName ? textureName : kDefaultTexture;
    m_textureName = gStringTable->Intern(name);
    m_texture.set(m_textureName, TextureWorld, true);
    m_state = StateNew;
    ComputePoints();
    return true;
}

CPoint3F Beam::TargetPoint(const CGameObject* target) const
{
    if (target->GetTypeMask() & TypeMasks::PlayerObject)
        return target->GetNodeTransform("Link09Point").GetColumn(3);
    if (target->GetTypeMask() & TypeMasks::MonsterObject)
        return target->GetNodeTransform("Link02Point").GetColumn(3);
    return target->GetRenderTransform().GetColumn(3);
}

CPoint3F Beam::GetStartPoint() const
{
    const CGameObject* source = m_source.Get();
    if (!source)
        return m_points.empty() ? m_endPoint : m_points.front();
    if (!m_sourceIsPlayer)
        return source->GetNodeTransform("Link03Point").GetColumn(3);
    if (m_linkType >= 1 && m_linkType <= 4)
    {
        CMatrixF link;
        source->GetLinkPointTransform(kPlayerLinkTypes[m_linkType - 1], 0, &link);
        return link.GetColumn(3);
    }
    return source->GetRenderTransform().GetColumn(3);
}

void Beam::ComputePoints()
{
    const CPoint3F start = GetStartPoint();
    const CPoint3F step = (m_endPoint - start) * (1.0f / static_cast<RHXf32>(m_segments));
    m_points[0] = start;
    for (RHXi32 i = 1; i < m_segments; ++i)
        m_points[i] = m_points[i - 1] + step;
    m_points[m_segments] = m_endPoint;
    // The window point is (x, y, -depth): under the play view's window projection (depth range
    // 0..1) the band then meets the world's depth buffer at the point's own depth.
    m_projected = true;
    const CBeamProjection& projection = Projection();
    for (CPoint3F& point : m_points)
    {
        CPoint3F window;
        if (projection.Project(point, window))
            point.Set(window.x, window.y, -window.z);
        else
            m_projected = false;
    }
}

void Beam::UpdatePoints()
{
    if (!m_source)
    {
        m_state = StateFinished;
        return;
    }
    if (CGameObject* target = m_target.Get(); target && !target->m_deadState)
        m_endPoint = TargetPoint(target);
    ComputePoints();
}

std::vector<CPoint3F> Beam::BuildQuads() const
{
    std::vector<CPoint3F> corners;
    if (m_points.size() < 2)
        return corners;
    CPoint3F direction{m_points.back().x - m_points.front().x, m_points.back().y - m_points.front().y, 0.0f};
    const RHXf32 length = std::sqrt(direction.LenSquared());
    if (length > 0.0f)
        direction *= 1.0f / length;
    const CPoint3F side{-direction.y, direction.x, 0.0f};
    RHXf32 t = 0.0f;
    corners.reserve(static_cast<std::size_t>(m_segments) * 4);
    for (RHXi32 i = 0; i < m_segments; ++i)
    {
        const CPoint3F nearPlus = m_points[i] + side * (t + kHalfWidth);
        const CPoint3F nearMinus = m_points[i] + side * (t - kHalfWidth);
        // Each joint's offset is shared by the two segments that meet there.
        if (m_segments > 1)
        {
            t = GetRandomFloatRange(m_jitter * 0.5f, m_jitter);
            if (GetRandomIntRange(0, 1) == 1)
                t = -t;
        }
        corners.push_back(m_points[i + 1] + side * (t + kHalfWidth));
        corners.push_back(nearPlus);
        corners.push_back(nearMinus);
        corners.push_back(m_points[i + 1] + side * (t - kHalfWidth));
    }
    return corners;
}

void Beam::Render()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glAlphaFunc(GL_GREATER, 0.1f);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (!m_texture.isNull() && m_projected)
    {
        const CTextureEntry* entry = m_texture.getEntry();
        gl.glBindTexture(GL_TEXTURE_2D, m_texture.getGLName());
        const RHXf32 umax = entry->paddedWidth ? RHXf32(entry->bitmapWidth) / RHXf32(entry->paddedWidth) : 1.0f;
        const RHXf32 vmax = entry->paddedHeight ? RHXf32(entry->bitmapHeight) / RHXf32(entry->paddedHeight) : 1.0f;
        const std::vector<CPoint3F> corners = BuildQuads();
        gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl.glBegin(GL_QUADS);
        for (std::size_t i = 0; i + 3 < corners.size(); i += 4)
        {
            gl.glTexCoord2f(0.0f, vmax);
            gl.glVertex3f(corners[i].x, corners[i].y, corners[i].z);
            gl.glTexCoord2f(0.0f, 0.0f);
            gl.glVertex3f(corners[i + 1].x, corners[i + 1].y, corners[i + 1].z);
            gl.glTexCoord2f(umax, 0.0f);
            gl.glVertex3f(corners[i + 2].x, corners[i + 2].y, corners[i + 2].z);
            gl.glTexCoord2f(umax, vmax);
            gl.glVertex3f(corners[i + 3].x, corners[i + 3].y, corners[i + 3].z);
        }
        gl.glEnd();
    }
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_ALPHA_TEST);
}

std::vector<std::pair<std::shared_ptr<Beam>, RHXi32>>& BeamList::Beams()
{
    static std::vector<std::pair<std::shared_ptr<Beam>, RHXi32>> beams;
    return beams;
}

RHXi32 BeamList::AddBeam(CGameObject* source, CGameObject* target, const CPoint3F* endPoint, RHXi32 linkType,
                         RHXf32 lifetime, const char* textureName, RHXi32 segments, RHXf32 jitter)
{
    auto beam = std::make_shared<Beam>();
    if (!beam->Init(source, target, endPoint, linkType, lifetime, textureName, segments, jitter))
        return 0;
    const RHXi32 id = ++LastId();
    Beams().emplace_back(std::move(beam), id);
    return id;
}

bool BeamList::RemoveBeam(RHXi32 id)
{
    if (id < 1)
        return false;
    auto& beams = Beams();
    for (auto it = beams.begin(); it != beams.end(); ++it)
        if (it->second == id)
        {
            beams.erase(it);
            break;
        }
    return true;
}

void BeamList::Clear()
{
    Beams().clear();
}

void BeamList::Advance(RHXu32 elapsedMs)
{
    auto& beams = Beams();
    for (auto it = beams.begin(); it != beams.end();)
    {
        Beam& beam = *it->first;
        if (beam.GetState() == Beam::StateNew)
            beam.SetState(Beam::StateActive);
        else if (beam.GetState() == Beam::StateActive)
        {
            beam.UpdatePoints();
            beam.AddAge(static_cast<RHXf32>(elapsedMs) * 0.001f);
            if (beam.GetAge() > beam.GetLifetime())
                beam.SetState(Beam::StateFinished);
        }
        if (beam.GetState() == Beam::StateFinished)
            it = beams.erase(it);
        else
            ++it;
    }
}

void BeamList::Render()
{
    auto& beams = Beams();
    if (beams.empty())
        return;
    // The overlays drawn after the beams expect the depth test as the play view left it.
    const bool depthTest = GLActiveTable.glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    for (auto it = beams.begin(); it != beams.end();)
    {
        if (it->first->GetState() == Beam::StateFinished)
        {
            it = beams.erase(it);
            continue;
        }
        it->first->Render();
        ++it;
    }
    if (!depthTest)
        GLActiveTable.glDisable(GL_DEPTH_TEST);
}

void BeamList::SetProjection(const CBeamProjection& projection)
{
    Projection() = projection;
}

const CBeamProjection& BeamList::GetProjection()
{
    return Projection();
}

std::size_t BeamList::Count()
{
    return Beams().size();
}

Beam* BeamList::Find(RHXi32 id)
{
    for (auto& entry : Beams())
        if (entry.second == id)
            return entry.first.get();
    return nullptr;
}

RHXi32 BeamList::GetLastId()
{
    return LastId();
}

namespace
{
CGameObject* FindGameObject(const char* text)
{
    return dynamic_cast<CGameObject*>(ObjectRegistry::IdDictionary()->Find(std::atoi(text)));
}

RHXi32 ScriptTestBeamLine(CObjectBase*, RHXi32 argc, const char** argv)
{
    CGameObject* source = FindGameObject(argv[1]);
    CGameObject* target = FindGameObject(argv[2]);
    const RHXi32 linkType = argc > 3 ? std::atoi(argv[3]) : 1;
    return BeamList::AddBeam(source, target, nullptr, linkType, kTestBeamLifetime, nullptr, kTestBeamSegments,
                             kTestBeamJitter);
}

bool ScriptRemoveBeamLine(CObjectBase*, RHXi32, const char** argv)
{
    return BeamList::RemoveBeam(std::atoi(argv[1]));
}
} // namespace

void InstallBeamFunctions()
{
    Con::addIntFunction("TestBeamLine", ScriptTestBeamLine, "TestBeamLine(source, target[, linkType])", 3, 4);
    Con::addBoolFunction("RemoveBeamLine", ScriptRemoveBeamLine, "RemoveBeamLine(id)", 2, 2);
}
