// The help tip's entry point; forwards to the handler its owner installs (none yet: no tip).
#include "UI/UIScreenTip.h"

namespace
{
UIScreenTip::ShowTipHandler gHandler = nullptr;
}

namespace UIScreenTip
{
void ShowTip(const CPoint2I& point, CUIControlBase* owner, const char* text)
{
    if (gHandler)
        gHandler(point, owner, text);
}

void SetShowTipHandler(ShowTipHandler handler)
{
    gHandler = handler;
}
} // namespace UIScreenTip
