// Hooks through which layers above the control base (image and button controls, the gameplay
// state) answer questions the base asks; without one installed the base takes the plain answer.
#pragma once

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
} // namespace UIControlHooks
