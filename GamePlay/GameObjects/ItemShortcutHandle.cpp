// ItemShortcutHandle: the registered maker of item shortcuts.
#include "GamePlay/GameObjects/ItemShortcutHandle.h"

namespace
{
ItemShortcutHooks::Maker sMaker = nullptr;
}

void ItemShortcutHooks::SetMaker(Maker maker)
{
    sMaker = maker;
}

OwnedItemShortcut ItemShortcutHooks::Make(const char* itemCode, RHXi32 count)
{
    if (!sMaker || !itemCode)
        return OwnedItemShortcut();
    return sMaker(itemCode, count);
}
