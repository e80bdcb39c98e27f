// The shell's simple message box with an OK button and no owner window.
#pragma once

// Shows the box and waits for OK; with no display to show it on, writes "caption text" as one
// line to standard error instead. The texts are ASCII or UTF-8.
void AlertOK(const char* caption, const char* text);
