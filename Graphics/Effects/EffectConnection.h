// What the client-side effects (explosions, debris, splashes) ask of the game connection: the
// object group they join, so that they are deleted with the connection, and where the control
// object stands, for the camera shake.
#pragma once

#include "Math/Point.h"

class CGroupBase;

class IEffectConnection
{
  public:
    // The connection's object group; null without a connection.
    virtual CGroupBase* GetObjectGroup() = 0;
    // The control object's world position; false without a connection or control object.
    virtual bool GetControlObjectPosition(CPoint3F& out) = 0;

  protected:
    ~IEffectConnection() = default;
};

// The one in use: the server game connection unless another was set. Main thread only.
IEffectConnection& EffectConnection();
// Null goes back to the server game connection.
void SetEffectConnection(IEffectConnection* connection);
