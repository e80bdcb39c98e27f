// CCollisionTest: the collision code's debug harness: around a given position it lets the client
// world's objects fill each kind of polygon list and cut a box polytope, and draws the results
// after the world.
#pragma once

#include "Common/ChunkAllocator.h"
#include "Graphics/Scene/ClippedPolygonList.h"
#include "Graphics/Scene/CollisionContact.h"
#include "Graphics/Scene/DepthSortList.h"
#include "Graphics/Scene/ExtrudedPolygonList.h"
#include "Graphics/Scene/Polyhedron.h"
#include "Graphics/Scene/Polytope.h"

class CObjectDB;

// The switches and the box size, bound to "Collision::" script variables by RegisterVariables.
struct CCollisionTestSettings
{
    RHXf32 boxSize = 2.0f; // half size of the test box
    bool testPolytope = false;
    bool testClippedPolyList = false;
    bool testExtrudedPolyList = false;
    bool testDepthSortList = false;
    bool depthSort = false;   // sort the depth list before drawing it
    bool depthRender = false; // depth writes while drawing the depth list
    bool renderAlways = false;
};
extern CCollisionTestSettings gCollisionTestSettings;

// Nothing in the game drives Update: developers call the script function
// collisionTestUpdate("x y z" [, "forward x y z"]) to place the test. For the polytope test an
// object's QueryTerrainSquares(list, box, reserved) receives the harness's CChunkAllocator as list
// and the query sphere (CPoint4F) as reserved, and returns the root CPolytopeNode of a partition
// tree of its polygons allocated there, or null.
class CCollisionTest
{
  public:
    CCollisionTest();

    // Binds "Collision::boxSize" and the switches.
    static void RegisterVariables();
    // Builds the test shapes at the transform's position and, when a test switch is on, lets every
    // object of the database contribute.
    void Update(const CMatrixF& transform);
    // Draws the results of the switched-on tests (or all of them with "Collision::renderAlways").
    void Render();

    // The database Update visits (the client database unless a test sets another).
    void SetDatabase(CObjectDB* database) { m_database = database; }

    const CPolytope& GetPolytope() const { return m_polytope; }
    const CClippedPolygonList& GetClippedList() const { return m_clipped; }
    const CDepthSortList& GetDepthList() const { return m_depth; }
    const CCollisionContactList& GetContacts() const { return m_contacts; }
    const CBox3F& GetTestBox() const { return m_box; }

  private:
    void DrawWireBox(const CPoint3F& centre, RHXf32 half) const;

    CBox3F m_box{{0, 0, 0}, {0, 0, 0}};
    CPoint4F m_sphere{0, 0, 0, 0};
    CPoint3F m_drawPosition{0, 0, 0};
    CBox3F m_viewBox{{0, 0, 0}, {0, 0, 0}};
    CPoint4F m_viewSphere{0, 0, 0, 0};
    CPoint3F m_viewExtents{5.0f, 20.0f, 5.0f};
    CChunkAllocator m_nodeAllocator{16376};
    CPolytope m_polytope;
    CClippedPolygonList m_clipped;
    CDepthSortList m_depth;
    CPolyhedron m_polyhedron;
    CPoint3F m_motion{0, 0, 0};
    CCollisionContactList m_contacts;
    CExtrudedPolygonList m_extruded;
    CObjectDB* m_database;
};

// The one test object.
extern CCollisionTest gCollisionTest;
