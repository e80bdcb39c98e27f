// The collision test harness: its script variables, the per-position tests over the client
// world's objects, their drawing, and the developers' script function that places it.
#include "Graphics/Scene/CollisionTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

CCollisionTestSettings gCollisionTestSettings;
CCollisionTest gCollisionTest;

CCollisionTest::CCollisionTest() : m_database(&gClientObjectDB)
{
    m_contacts.t = 2.0f;
}

void CCollisionTest::RegisterVariables()
{
    CCollisionTestSettings& s = gCollisionTestSettings;
    Con::bindVariable("Collision::boxSize", TypeF32, &s.boxSize);
    Con::bindVariable("Collision::testPolytope", TypeBool, &s.testPolytope);
    Con::bindVariable("Collision::testClippedPolyList", TypeBool, &s.testClippedPolyList);
    Con::bindVariable("Collision::testExtrudedPolyList", TypeBool, &s.testExtrudedPolyList);
    Con::bindVariable("Collision::testDepthSortList", TypeBool, &s.testDepthSortList);
    Con::bindVariable("Collision::depthSort", TypeBool, &s.depthSort);
    Con::bindVariable("Collision::depthRender", TypeBool, &s.depthRender);
    Con::bindVariable("Collision::renderAlways", TypeBool, &s.renderAlways);
}

void CCollisionTest::Update(const CMatrixF& transform)
{
    const CCollisionTestSettings& settings = gCollisionTestSettings;
    const RHXf32 s = settings.boxSize;
    const CPoint3F c = transform.GetColumn(3);
    CMatrixF identity;
    identity.Identity();

    m_box = {{c.x - s, c.y - s, c.z - s}, {c.x + s, c.y + s, c.z + s}};
    m_sphere = {c.x, c.y, c.z, 1.5f * s};

    m_polytope.BuildBox(identity, m_box);
    m_nodeAllocator.FreeBlocks();

    m_clipped.Clear();
    m_clipped.ClearClipPlanes();
    m_clipped.AddClipPlane({-1, 0, 0, m_box.min.x});
    m_clipped.AddClipPlane({0, 1, 0, -m_box.max.y});
    m_clipped.AddClipPlane({1, 0, 0, -m_box.max.x});
    m_clipped.AddClipPlane({0, -1, 0, m_box.min.y});
    m_clipped.AddClipPlane({0, 0, -1, m_box.min.z});
    m_clipped.AddClipPlane({0, 0, 1, -m_box.max.z});
    m_clipped.SetCullNormal({0, 0, 0});

    m_depth.Clear();
    CMatrixF view = transform;
    view.Inverse();
    m_depth.Set(view, m_viewExtents);
    {
        CMatrixF toWorld;
        CBox3F local;
        m_depth.GetMapping(&toWorld, &local);
        m_viewBox = {{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
        for (int i = 0; i < 8; ++i)
        {
            const CPoint3F corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                  (i & 4) ? local.max.z : local.min.z};
            const CPoint3F w = toWorld.MulP(corner);
            m_viewBox.min = {std::min(m_viewBox.min.x, w.x), std::min(m_viewBox.min.y, w.y),
                             std::min(m_viewBox.min.z, w.z)};
            m_viewBox.max = {std::max(m_viewBox.max.x, w.x), std::max(m_viewBox.max.y, w.y),
                             std::max(m_viewBox.max.z, w.z)};
        }
        const CPoint3F centre = m_viewBox.Centre();
        m_viewSphere = {centre.x, centre.y, centre.z, (m_viewBox.max - m_viewBox.min).Len()};
    }

    m_polyhedron.BuildBox(identity, m_box);
    m_motion = transform.GetColumn(1) * 3.0f;
    m_extruded.Extrude(m_polyhedron, m_motion);
    m_extruded.SetVelocity(m_motion);
    m_extruded.SetContactList(&m_contacts);
    m_box.min = {std::min(m_box.min.x, m_box.min.x + m_motion.x) - s, std::min(m_box.min.y, m_box.min.y + m_motion.y) - s,
                 std::min(m_box.min.z, m_box.min.z + m_motion.z) - s};
    m_box.max = {std::max(m_box.max.x, m_box.max.x + m_motion.x) + s, std::max(m_box.max.y, m_box.max.y + m_motion.y) + s,
                 std::max(m_box.max.z, m_box.max.z + m_motion.z) + s};
    m_sphere.w += m_motion.Len();

    const bool any = settings.testPolytope || settings.testClippedPolyList || settings.testExtrudedPolyList ||
                     settings.testDepthSortList;
    if (!any || !m_database)
        return;
    m_drawPosition = c;
    m_database->ForEachObject(
        ~0u,
        [](CRenderableObject* object, void* data) {
            CCollisionTest& self = *static_cast<CCollisionTest*>(data);
            const CCollisionTestSettings& on = gCollisionTestSettings;
            if (on.testPolytope)
            {
                void* root = object->QueryTerrainSquares(&self.m_nodeAllocator, self.m_box, &self.m_sphere);
                if (root)
                    self.m_polytope.Intersect(object, static_cast<const CPolytopeNode*>(root));
            }
            if (on.testClippedPolyList)
                object->BuildPolyList(&self.m_clipped, self.m_box, self.m_sphere);
            if (on.testExtrudedPolyList)
                object->BuildPolyList(&self.m_extruded, self.m_box, self.m_sphere);
            if (on.testDepthSortList)
                object->BuildPolyList(&self.m_depth, self.m_viewBox, self.m_viewSphere);
        },
        this);
    if (settings.testExtrudedPolyList)
        m_extruded.AdjustContactTime();
}

void CCollisionTest::DrawWireBox(const CPoint3F& centre, RHXf32 half) const
{
    const GLFunctionTable& gl = GLActiveTable;
    auto corner = [&](int i) {
        return CPoint3F{centre.x + ((i & 1) ? half : -half), centre.y + ((i & 2) ? half : -half),
                        centre.z + ((i & 4) ? half : -half)};
    };
    gl.glBegin(GL_LINES);
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
        {
            if (i & bit)
                continue;
            const CPoint3F a = corner(i);
            const CPoint3F b = corner(i | bit);
            gl.glVertex3f(a.x, a.y, a.z);
            gl.glVertex3f(b.x, b.y, b.z);
        }
    gl.glEnd();
}

void CCollisionTest::Render()
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glVertex3f || !gl.glEnd || !gl.glColor3f)
        return;
    const CCollisionTestSettings& on = gCollisionTestSettings;
    const bool always = on.renderAlways;
    if ((on.testPolytope || always) && m_polytope.m_volumes.Count() > 1)
        m_polytope.Render();
    if (on.testClippedPolyList || always)
        m_clipped.Render();
    if (on.testExtrudedPolyList || always)
    {
        m_extruded.RenderContacts();
        const bool depthWasOn = gl.glIsEnabled && gl.glIsEnabled(GL_DEPTH_TEST);
        if (gl.glEnable)
            gl.glEnable(GL_DEPTH_TEST);
        m_extruded.RenderExtrusion(m_polyhedron);
        if (!depthWasOn && gl.glDisable)
            gl.glDisable(GL_DEPTH_TEST);
    }
    if (on.testDepthSortList || always)
    {
        if (on.testDepthSortList && on.depthSort)
            m_depth.Sort();
        m_depth.SetDepthWrites(on.depthRender);
        m_depth.Render();
    }
    if (!m_clipped.IsEmpty() || m_contacts.count > 0 || always)
    {
        gl.glColor3f(1.0f, 1.0f, 1.0f);
        DrawWireBox(m_drawPosition, on.boxSize);
    }
}

namespace
{
// collisionTestUpdate("x y z" [, "fx fy fz"]): places the harness at the position, its forward
// axis (the sweep's direction) along the optional vector (default +y).
void CollisionTestUpdateFn(CObjectBase*, RHXi32 argc, const char** argv)
{
    CPoint3F at{0, 0, 0};
    std::sscanf(argv[1], "%f %f %f", &at.x, &at.y, &at.z);
    CPoint3F forward{0, 1, 0};
    if (argc > 2)
        std::sscanf(argv[2], "%f %f %f", &forward.x, &forward.y, &forward.z);
    if (forward.LenSquared() < 1e-8f)
        forward = {0, 1, 0};
    forward = forward * (1.0f / std::sqrt(forward.LenSquared()));
    CPoint3F side = CPoint3F::Cross(forward, {0, 0, 1});
    if (side.LenSquared() < 1e-8f)
        side = {1, 0, 0};
    side = side * (1.0f / std::sqrt(side.LenSquared()));
    const CPoint3F up = CPoint3F::Cross(side, forward);
    CMatrixF m;
    m.Identity();
    m.SetColumn(0, side);
    m.SetColumn(1, forward);
    m.SetColumn(2, up);
    m.SetColumn(3, at);
    gCollisionTest.Update(m);
}

CConsoleFunctionDecl gCollisionTestUpdateDecl(nullptr, "collisionTestUpdate", CollisionTestUpdateFn,
                                              "collisionTestUpdate(\"x y z\" [, \"forward x y z\"])", 2, 3);
} // namespace
