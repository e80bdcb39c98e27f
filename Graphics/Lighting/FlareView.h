// Where the flares of the lights and the sun are seen from: the control object of the game
// connection, its eye and its camera.
#pragma once

#include "Math/Point.h"

class CRenderableObject;

struct CFlareView
{
    // The control object when it is a player, vehicle or camera; else null (nothing can then tell
    // whether a flare is hidden).
    CRenderableObject* viewer = nullptr;
    CPoint3F eye{0.0f, 0.0f, 0.0f};
    CPoint3F camera{0.0f, 0.0f, 0.0f};
    bool firstPerson = false;
};

// The control objects a flare is seen from.
constexpr unsigned kFlareViewerTypeMask = 0x8a000;

// Fills the view; false without a game connection (the flares then have no size).
bool GetFlareView(CFlareView& view);

// Replaces where the view comes from (null: the game connection again). For test doubles.
using FlareViewSource = bool (*)(CFlareView& view);
void SetFlareViewSource(FlareViewSource source);
