// The canvas's help tip as the lists ask for it: a text shown at a point for an owner control.
#pragma once

#include "Math/Point.h"

class CUIControlBase;

namespace UIScreenTip
{
// Shows the help tip with the text at the canvas point for the owner; an empty text hides it.
// The help tip control is not built yet: until its owner installs a handler, nothing is shown.
void ShowTip(const CPoint2I& point, CUIControlBase* owner, const char* text);

// The help tip's implementation, installed by its owner at start-up (null removes it).
using ShowTipHandler = void (*)(const CPoint2I& point, CUIControlBase* owner, const char* text);
void SetShowTipHandler(ShowTipHandler handler);
} // namespace UIScreenTip
