// ClientGameplayParam: the parameter records of the gameplay actions.
#include "GamePlay/Common/ClientGameplayParam.h"

#include <cstring>

ClientGameplayParam_NeatenInfo::ClientGameplayParam_NeatenInfo()
{
    // An untouched list ends at once: sent unchanged it reads as an empty text.
    std::memset(order, 0xFF, sizeof(order));
}
