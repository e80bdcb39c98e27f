// ItemCode: the 12-character text key of an item, made from its numeric id.
#pragma once

#include "Common/Types.h"

// An item code such as "ITEM01_2_003": interned in the string table, so equal codes share one copy.
using ItemCode = const char*;

// "ITEM%02d_%01d_%03d" of (id / 10000, id / 1000 mod 10, id mod 1000), interned (case kept); item
// 12003 is "ITEM01_2_003". Ids of a million and above give longer texts, which name no item. Needs
// the string table; "" without one.
ItemCode ItemIdToCode(RHXu32 itemId);
