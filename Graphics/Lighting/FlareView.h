// Where the flares of the lights and the sun are seen from: the control object of the game
// connection, its eye and its camera.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CMatrixF;
class CRenderableObject;
class CSceneTraversalState;
struct GLFunctionTable;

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

// The frame of a flare's screen-facing quad at `at`: pushes the projection (the scene's base
// projection when a traversal state is given) and the model view, then places the model view at
// `at` with the object's transform and drops its rotation, so that a quad drawn next faces the
// screen. `window` gets where `at` lies on the screen, asked of the camera's matrices before the
// quad's own; false when it is off the screen. EndFlareQuad pops both and leaves the model view
// current.
bool BeginFlareQuad(const GLFunctionTable& gl, CSceneTraversalState* state, const CMatrixF& transform,
                    const CPoint3F& at, CPoint3F& window);
void EndFlareQuad(const GLFunctionTable& gl);
// The flare's blend by its mode: 0 adds by alpha, 1 blends by alpha, 2 adds; another mode adds by
// alpha and prints "<owner>: Invalid Blend Mode Selected!".
void SetFlareBlend(const GLFunctionTable& gl, RHXi32 mode, const char* owner);
