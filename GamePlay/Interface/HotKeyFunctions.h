// The script functions of the key-setting window: they copy bindings between its key buttons and
// the hot-key table, restore the defaults into the buttons and save the table.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs) and installs
// the key buttons' reader of the hot-key table (CUIShortCutTextEdit::SetHotKeyTableReader).
void RegisterHotKeyFunctions();
