// The clipboard's plain text, in GBK, for the text-edit controls and scripts.
#pragma once

// A copy of the clipboard's text in the script return buffer ("" when it holds none or cannot be
// read); callers that keep it copy it first.
const char* GetClipboardText();
// False for a null text or when the clipboard cannot be written; an empty text stores an empty one.
bool SetClipboardText(const char* text);
