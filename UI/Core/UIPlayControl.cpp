// The process-wide pointer to the play control.
#include "UI/Core/UIPlayControl.h"

#include "UI/Core/UIControlBase.h"

IPlayControl* IPlayControl::sInstance = nullptr;

bool IPlayControl::IsPlayControl(const CUIControlBase* control)
{
    return control && dynamic_cast<const IPlayControl*>(control) != nullptr;
}
