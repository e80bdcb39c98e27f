// Bevelled boxes and profile borders: the three-dimensional rectangle looks that controls draw,
// and the switch to flat screen coordinates for an overlay and back. They keep no state.
#pragma once

#include "Common/Types.h"
#include "Math/Rect.h"

class CUIStyle;

// Border styles of a profile's "border" field.
enum ProfileBorderStyle : RHXi32
{
    BorderNone = 0,
    BorderOutline = 1, // the outline in borderColor
    BorderEtched = 2,  // an etched groove
    BorderSunken = 3,
    BorderRaised = 4,
    BorderBitmap = 5, // the control base draws the frame from the profile's bitmap pieces; nothing here
    BorderFilled = 6, // the whole rectangle in borderColor
};

// Draws the border the profile asks for around (inside) the rectangle; nothing for a null profile
// and for styles 0, 5 and any other value.
void DrawProfileBorder(const CRectI& rect, const CUIStyle* profile);
// A light grey box lit from the top-left.
void DrawSlightlyRaisedBox(const CRectI& rect);
// A light grey box lit from the bottom-right.
void DrawSlightlyLoweredBox(const CRectI& rect);

// Pushes the projection and replaces it by an orthographic one over the given bounds (depth 0 to
// 1), then resets the model-view matrix (not pushed). EndScreenOverlay pops the projection and
// leaves the model-view matrix current.
void BeginScreenOverlay(RHXi32 left, RHXi32 bottom, RHXi32 right, RHXi32 top);
void EndScreenOverlay();
