// The class records of the gameplay event classes whose work is not built yet.
#include "GamePlay/Events/PendingEvents.h"

IMPLEMENT_NET_EVENT(EquipmentEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(ItemComposeEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(ItemEmbedEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(ItemPurityEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(ItemSplitEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(LearnFlagEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(LuckyStarEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(OtherEquipmentEvent, kEventDirectionServerToClient);
IMPLEMENT_NET_EVENT(PlayerBaseProEvent, kEventDirectionServerToClient);
