// The grass culler: the view frustum's planes and bounds, and the walk of a grass quadtree.
#include "Graphics/Landscape/GrassCuller.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/GrassObject.h"
#include "Graphics/Scene/SceneTraversalState.h"

namespace
{
bool Overlap(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}
} // namespace

void CGrassCuller::Setup(const CSceneTraversalState& state, RHXf32 far)
{
    CSceneTraversalState& s = const_cast<CSceneTraversalState&>(state);
    Setup(state.GetCamera(), state.GetViewMatrix(), s.GetBaseState().frustum, state.GetNear(), far);
}

void CGrassCuller::Setup(const CPoint3F& camera, const CMatrixF& worldToCamera, const RHXf64 frustum[4],
                         RHXf64 nearDistance, RHXf32 far)
{
    m_camera = camera;
    const RHXf32 n = static_cast<RHXf32>(nearDistance);
    const RHXf32 s = n != 0.0f ? far / n : 0.0f;
    const RHXf32 l = static_cast<RHXf32>(frustum[0]), r = static_cast<RHXf32>(frustum[1]);
    const RHXf32 b = static_cast<RHXf32>(frustum[2]), t = static_cast<RHXf32>(frustum[3]);
    CMatrixF toWorld = worldToCamera;
    toWorld.Inverse();
    const CPoint3F lt = toWorld.MulP({s * l, far, s * t});
    const CPoint3F lb = toWorld.MulP({s * l, far, s * b});
    const CPoint3F rt = toWorld.MulP({s * r, far, s * t});
    const CPoint3F rb = toWorld.MulP({s * r, far, s * b});
    m_corners[0] = lt;
    m_corners[1] = rt;
    m_corners[2] = rb;
    m_corners[3] = lb;
    m_bounds = {camera, camera};
    for (const CPoint3F& p : m_corners)
    {
        m_bounds.min = {std::min(m_bounds.min.x, p.x), std::min(m_bounds.min.y, p.y), std::min(m_bounds.min.z, p.z)};
        m_bounds.max = {std::max(m_bounds.max.x, p.x), std::max(m_bounds.max.y, p.y), std::max(m_bounds.max.z, p.z)};
    }
    m_planes[0].Set(camera, lt, lb);
    m_planes[1].Set(camera, rt, lt);
    m_planes[2].Set(camera, rb, rt);
    m_planes[3].Set(camera, lb, rb);
    m_planes[4].Set(lt, rt, rb);
    // The inside is the front side of every plane: a mirrored view turns them all round.
    if (m_planes[4].DistToPlane(camera) < 0.0f)
        for (CPlaneF& plane : m_planes)
            plane = {-plane.x, -plane.y, -plane.z, -plane.d};
}

bool CGrassCuller::IsBoxVisible(const CBox3F& box, const CMatrixF& transform) const
{
    if (!Overlap(box, m_bounds))
        return false;
    CMatrixF inverse = transform;
    inverse.Inverse();
    const CPoint3F a = inverse.MulP(box.min), b = inverse.MulP(box.max);
    const CPoint3F lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const CPoint3F hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    const CPoint3F centre = transform.MulP((lo + hi) * 0.5f);
    const CPoint3F half = (hi - lo) * 0.5f;
    const CPoint3F axes[3] = {transform.MulV({half.x, 0.0f, 0.0f}), transform.MulV({0.0f, half.y, 0.0f}),
                              transform.MulV({0.0f, 0.0f, half.z})};
    for (const CPlaneF& plane : m_planes)
        if (plane.WhichSideBox(centre, axes[0], axes[1], axes[2]) < 0)
            return false;
    return true;
}

void CGrassCuller::CollectVisible(const GrassQuadNode& node, const CMatrixF& transform, bool debug)
{
    if (!IsBoxVisible(node.box, transform))
    {
        if (debug)
            DrawDebugBox(node.box, {0.0f, 0.1f, 8.0f, 0.2f});
        return;
    }
    if (debug)
        DrawDebugBox(node.box, {0.0f, 0.8f, 0.1f, 0.2f});
    if (node.level == 0)
    {
        m_visible.insert(m_visible.end(), node.items.begin(), node.items.end());
        return;
    }
    for (const GrassQuadNode* child : node.children)
        if (child)
            CollectVisible(*child, transform, debug);
}

void CGrassCuller::DrawDebugBox(const CBox3F& box, const CColorF& colour) const
{
    const RHXf32 top = box.min.z + m_debugBoxHeight * (box.max.z - box.min.z);
    const RHXf32 x0 = box.min.x, x1 = box.max.x, y0 = box.min.y, y1 = box.max.y, z0 = box.min.z, z1 = top;
    const RHXf32 faces[6][4][3] = {
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, {{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}},
        {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}}, {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}};
    const GLFunctionTable& gl = GLActiveTable;
    gl.glColor4f(colour.r, colour.g, colour.b, colour.a);
    gl.glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (const auto& v : face)
            gl.glVertex3f(v[0], v[1], v[2]);
    gl.glEnd();
}
