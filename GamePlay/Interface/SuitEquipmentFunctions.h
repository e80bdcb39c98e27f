// The script function of the suit equipment panel (GetSuiEquipment), which fills, lays out and
// places the panel of the suits the local player wears parts of, or closes it.
#pragma once

class CUITextLabel;

// Lays a label's text out and sets its height to the text's. The default reflows the label with
// its fonts (a label that is not awake keeps a height of one pixel); null restores it.
using SuitLabelLayout = void (*)(CUITextLabel& label);
void SetSuitLabelLayout(SuitLabelLayout layout);

// Registers it (with the other gameplay script functions, once the console runs).
void RegisterSuitEquipmentFunctions();
