// ItemShortcutHandle: owned pointers to the items' shortcuts, kept by the game objects below the
// items library.
#pragma once

#include <memory>

#include "Common/Types.h"

// The items library's class; the game objects only keep and free it.
class ItemShortcut;

// Frees a shortcut through the function its maker gave (the complete type lives above this
// library). A handle without a function frees nothing: an empty handle has none, and so has a
// lent one (LendItemShortcut), whose shortcut belongs to someone else.
struct ItemShortcutDeleter
{
    void (*destroy)(ItemShortcut*) = nullptr;
    void operator()(ItemShortcut* item) const
    {
        if (item && destroy)
            destroy(item);
    }
};
using OwnedItemShortcut = std::unique_ptr<ItemShortcut, ItemShortcutDeleter>;

// A handle to a shortcut that a window lends to a slot: clearing the slot never frees it.
inline OwnedItemShortcut LendItemShortcut(ItemShortcut* item)
{
    return OwnedItemShortcut(item, ItemShortcutDeleter{});
}

// Making a shortcut of an item code and count is the items library's job; it registers its maker
// here at start-up. Main thread only.
namespace ItemShortcutHooks
{
using Maker = OwnedItemShortcut (*)(const char* itemCode, RHXi32 count);
void SetMaker(Maker maker);
// A new shortcut of that code and count, or an empty handle while no maker is registered (the
// items library is not built yet) or the maker refuses the code.
OwnedItemShortcut Make(const char* itemCode, RHXi32 count);
} // namespace ItemShortcutHooks
