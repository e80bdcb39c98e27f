// Hooks through which layers above the control base (image and button controls, the gameplay
// state) answer questions the base asks; without one installed the base takes the plain answer.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CClassBase;
class CUIControlBase;

namespace UIControlHooks
{
// The hit test's alpha test for a child of a class with CheckTransparent set: true when the pixel
// at local (child coordinates) is fully transparent. answer may be set to a control inside the
// child that takes the hit instead. Classes without a test count as opaque.
using TransparencyTest = bool (*)(CUIControlBase* child, const CPoint2I& local, CUIControlBase*& answer);
void SetTransparencyTest(const CClassBase* record, TransparencyTest test); // null removes it

// Run by OnMouseMove after the OverMove script: resets the gameplay cursor to mode 0 when the local
// player's state asks for it. Until the gameplay layer installs it there is no player, so no reset.
using CursorResetGate = void (*)();
void SetCursorResetGate(CursorResetGate gate);

// Sets the gameplay state's cursor mode (the scroll container sets mode 0 when the mouse enters
// it). The gameplay state is not built yet: until it installs its setter nothing happens.
using CursorModeSetter = void (*)(RHXi32 mode);
void SetCursorModeSetter(CursorModeSetter setter);
void SetGameplayCursorMode(RHXi32 mode);

// Plays an interface sound by audio profile name (play mode 2 for the profiles' button sounds,
// 1 for the hover sound), at the profile's default volume. The audio layer sits above the UI and
// installs the player at start-up; without one (and for an empty name) nothing plays.
using SoundPlayer = void (*)(const char* profileName, RHXi32 playMode);
void SetSoundPlayer(SoundPlayer player);
void PlayInterfaceSound(const char* profileName, RHXi32 playMode);

// Puts the system cursor at a canvas point (canvas and window pixels agree). The shell installs it
// at start-up; without one the cursor stays where the user moved it and controls that would hold
// it in place (the play control's camera drag) measure from where they anchored it instead.
using CursorWarper = void (*)(const CPoint2I& canvasPoint);
void SetCursorWarper(CursorWarper warper);
bool CanWarpCursor();
void WarpCursor(const CPoint2I& canvasPoint);
} // namespace UIControlHooks
