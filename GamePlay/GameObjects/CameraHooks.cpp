// CameraHooks: the registered camera distance control and near flag.
#include "GamePlay/GameObjects/CameraHooks.h"

namespace
{
ICameraDistanceControl* gDistanceControl = nullptr;
ICameraNearFlag* gNearFlag = nullptr;
} // namespace

namespace CameraHooks
{
void SetDistanceControl(ICameraDistanceControl* control)
{
    gDistanceControl = control;
}

ICameraDistanceControl* GetDistanceControl()
{
    return gDistanceControl;
}

void SetNearFlag(ICameraNearFlag* flag)
{
    gNearFlag = flag;
}

ICameraNearFlag* GetNearFlag()
{
    return gNearFlag;
}
} // namespace CameraHooks
