// The canvas's least form (not built yet): no canvas exists.
#include "UI/UIMainWnd.h"

CUIMainWnd* CUIMainWnd::Create()
{
    return nullptr;
}

CUIMainWnd* CUIMainWnd::Instance()
{
    return nullptr;
}

void CUIMainWnd::InvalidateAll() {}

void CUIMainWnd::PeriodicNudge() {}

void CUIMainWnd::ProcessMousePosition(RHXi32, RHXi32, RHXu8) {}

bool CUIMainWnd::ProcessInputEvent(const InputEvent&)
{
    return false;
}

void CUIMainWnd::RenderFrame(bool) {}

void CUIMainWnd::ShowYesNoDialog(const char*, const char*, const char*) {}

bool CUIMainWnd::GetBGPostCentre(const char*, RHXi32&, RHXi32&)
{
    return false;
}
