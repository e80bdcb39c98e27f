// The collision test harness's least form (not built yet): no variables, nothing drawn.
#include "Graphics/Scene/CollisionTest.h"

CCollisionTest gCollisionTest;

void CCollisionTest::RegisterVariables() {}

void CCollisionTest::Render() {}
