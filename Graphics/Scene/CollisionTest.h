// CCollisionTest: the collision code's debug harness, as the shell calls it. Not built yet: this is
// the least form of its variable registration and its render; the collision issue replaces it.
#pragma once

class CCollisionTest
{
  public:
    // Binds the "Collision::" switches and the box size. Not built yet: nothing is bound.
    static void RegisterVariables();
    // Draws the test volumes after the world while its switches are on. Not built yet: nothing is
    // drawn.
    void Render();
};

// The one test object.
extern CCollisionTest gCollisionTest;
