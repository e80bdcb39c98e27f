// ItemCode: formats and interns the code of an item id.
#include "GamePlay/Items/ItemCode.h"

#include <cstdio>

#include "Common/StringTable.h"

ItemCode ItemIdToCode(RHXu32 itemId)
{
    char text[32];
    std::snprintf(text, sizeof text, "ITEM%02u_%01u_%03u", itemId / 10000, (itemId / 1000) % 10, itemId % 1000);
    return gStringTable ? gStringTable->Intern(text, true) : "";
}
