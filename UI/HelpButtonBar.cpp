// The help button bar. Not built yet: the least form of the call a help button's click makes.
#include "UI/HelpButtonBar.h"

HelpButtonBar& HelpButtonBar::Instance()
{
    static HelpButtonBar bar;
    return bar;
}

void HelpButtonBar::HelpButtonClosed()
{
    // Not built yet: no bar state exists to update.
}
