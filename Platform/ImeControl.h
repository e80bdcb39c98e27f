// The IME operations that script functions reach. The window layer, which owns the input context
// of the main window, registers them; until it does they are not available.
#pragma once

struct ImeControl
{
    // Opens or closes the IME of the main window's input context.
    void (*setOpen)(bool open);
    // The keyboard-layout check of the IME manager (acts only while armed).
    void (*checkLayouts)();
};

// Registers the operations; members left null stay unavailable.
void SetImeControl(const ImeControl& control);

// Each returns false, doing nothing, while the operation is not available.
bool ImeSetOpen(bool open);
bool ImeCheckLayouts();
