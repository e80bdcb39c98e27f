// The play control's least form (not built yet): none exists.
#include "UI/Core/UIMouseGamePlay.h"

CUIMouseGamePlay* CUIMouseGamePlay::Instance()
{
    return nullptr;
}

void CUIMouseGamePlay::PeriodicUpdate() {}

bool CUIMouseGamePlay::NavigateToPoint(RHXf32, RHXf32, RHXf32)
{
    return false;
}

void CUIMouseGamePlay::PostMiddleScreenMessage(const char*, int, int) {}

bool CUIMouseGamePlay::IsPlayControl(const CUIControlBase*)
{
    return false;
}
