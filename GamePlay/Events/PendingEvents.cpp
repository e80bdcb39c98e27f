// The class records of the gameplay event classes whose work is not built yet.
#include "GamePlay/Events/PendingEvents.h"

IMPLEMENT_NET_EVENT(EquipmentEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(LearnFlagEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(OtherEquipmentEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(PlayerBaseProEvent, kEventDirectionServerToClient);
