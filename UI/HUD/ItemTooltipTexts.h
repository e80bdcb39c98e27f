// BuildItemTooltipTexts: the four tooltip sections of an item (title, description, additional
// stats, expansion) from the slot tooltip's builders, for the windows that show an item outside a
// slot; and the chat lists' item tooltip hooks that use it.
#pragma once

#include "Common/Types.h"

class CItem;
class Player;
class TooltipSection;

// Writes the four sections of the item (each emptied first) as the local player sees it. flag 0
// sets outFlag to 1 (when given). False, with empty sections, without an item, a template or a
// living local player. reserved is 0.
bool BuildItemTooltipTexts(const CItem* item, TooltipSection& title, TooltipSection& description,
                           TooltipSection& additional, TooltipSection& expansion, RHXi32 flag, RHXi32 slotType,
                           RHXi32 slotIndex, RHXi32 reserved, RHXi32* outFlag);
// The same for a given viewer (the local player's stand-in in the slot's refresh and the tests).
bool BuildItemTooltipTexts(const CItem* item, const Player* viewer, TooltipSection& title,
                           TooltipSection& description, TooltipSection& additional, TooltipSection& expansion,
                           RHXi32 slotType, RHXi32 slotIndex);

// Installs MessageListHooks.linkedItemTexts and equippedItemTexts on the builder, and
// TextEditHooks.findItem on the item repository (start-up), and takes them out again.
void InstallItemTooltipHooks();
void RemoveItemTooltipHooks();
