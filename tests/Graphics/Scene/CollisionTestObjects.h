// Test objects of the collision tests: a world object that collides as its box (box convexes and
// box polygons), transforms, and a recording stand-in for the GL entry points the debug drawing uses.
#pragma once

#include <cmath>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/RenderableObject.h"

// In a namespace of their own, so they cannot meet other test helpers of this program.
namespace CollisionTest
{
// A world object that offers one box convex per query convex and writes its box as polygons.
class CollidingBox : public CRenderableObject
{
  public:
    CollidingBox(RHXu32 mask, const CBox3F& box)
    {
        m_typeMask = mask;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    ~CollidingBox() override
    {
        ownConvexes.DeleteAll();
        if (m_container)
            m_container->RemoveObject(this);
    }
    void BuildConvex(const CBox3F& box, CConvex* convex) override
    {
        ++buildConvexCalls;
        CBoxConvex::BuildForObject(this, &ownConvexes, box, convex);
    }
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F&, const CPoint4F&) override
    {
        list->SetTransform(GetTransform(), GetScale());
        list->SetCurrentObject(this);
        list->AddBox(GetObjectBox());
        return true;
    }
    RHXu32 CountOwnConvexes() const
    {
        RHXu32 n = 0;
        for (CConvex* c = ownConvexes.GetNext(); c != &ownConvexes; c = c->GetNext())
            ++n;
        return n;
    }

    CConvex ownConvexes;
    int buildConvexCalls = 0;
};

inline CMatrixF Translation(const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, at);
    return m;
}

// A rotation by the angle (radians) about the unit axis, then the translation.
inline CMatrixF Rotation(const CPoint3F& axis, RHXf32 angle, const CPoint3F& at = {0.0f, 0.0f, 0.0f})
{
    const RHXf32 c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const RHXf32 x = axis.x, y = axis.y, z = axis.z;
    CMatrixF m;
    m.Identity();
    m(0, 0) = t * x * x + c;
    m(0, 1) = t * x * y - s * z;
    m(0, 2) = t * x * z + s * y;
    m(1, 0) = t * x * y + s * z;
    m(1, 1) = t * y * y + c;
    m(1, 2) = t * y * z - s * x;
    m(2, 0) = t * x * z - s * y;
    m(2, 1) = t * y * z + s * x;
    m(2, 2) = t * z * z + c;
    m.SetColumn(3, at);
    return m;
}

// Replaces the GL entry points of the debug drawing with recorders while it lives.
class RecordingGL
{
  public:
    struct Draw
    {
        GLenum mode;
        GLsizei count;
        CPoint4F colour;
        bool blending;
    };
    RecordingGL() : m_saved(GLActiveTable)
    {
        Reset();
        GLFunctionTable& gl = GLActiveTable;
        gl.glBegin = [](GLenum mode) { Current().beginModes.push_back(mode); };
        gl.glEnd = [] {};
        gl.glVertex3f = [](GLfloat x, GLfloat y, GLfloat z) { Current().vertices.push_back({x, y, z}); };
        gl.glColor3f = [](GLfloat r, GLfloat g, GLfloat b) { Current().colour = {r, g, b, 1.0f}; };
        gl.glColor4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Current().colour = {r, g, b, a}; };
        gl.glEnable = [](GLenum cap) {
            if (cap == GL_BLEND)
                Current().blending = true;
        };
        gl.glDisable = [](GLenum cap) {
            if (cap == GL_BLEND)
                Current().blending = false;
        };
        gl.glBlendFunc = [](GLenum, GLenum) {};
        gl.glEnableClientState = [](GLenum) {};
        gl.glDisableClientState = [](GLenum) {};
        gl.glVertexPointer = [](GLint, GLenum, GLsizei, const GLvoid*) {};
        gl.glDrawElements = [](GLenum mode, GLsizei count, GLenum, const GLvoid*) {
            Current().draws.push_back({mode, count, Current().colour, Current().blending});
        };
    }
    ~RecordingGL() { GLActiveTable = m_saved; }
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    struct Record
    {
        std::vector<GLenum> beginModes;
        std::vector<CPoint3F> vertices;
        std::vector<Draw> draws;
        CPoint4F colour{0, 0, 0, 0};
        bool blending = false;
    };
    static Record& Current()
    {
        static Record record;
        return record;
    }
    static void Reset() { Current() = Record{}; }

  private:
    GLFunctionTable m_saved;
};
} // namespace CollisionTest

using namespace CollisionTest;
