// The process-wide application-active flag.
#include "Input/ApplicationActive.h"

namespace
{
bool gApplicationActive = true;
}

bool IsApplicationActive()
{
    return gApplicationActive;
}

void SetApplicationActive(bool active)
{
    gApplicationActive = active;
}
