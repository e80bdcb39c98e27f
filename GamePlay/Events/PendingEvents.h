// The gameplay event classes whose work is not built yet: each record holds its place in the
// numbering (the wire value is a rank among all event class names), and receiving one declares
// the packet bad. Each class moves to a file of its own when its work is built.
#pragma once

#include "Network/NetworkEvent.h"

DECLARE_UNAVAILABLE_NET_EVENT(EquipmentEvent);
DECLARE_UNAVAILABLE_NET_EVENT(LearnFlagEvent);
DECLARE_UNAVAILABLE_NET_EVENT(OtherEquipmentEvent);
DECLARE_UNAVAILABLE_NET_EVENT(PlayerBaseProEvent);
