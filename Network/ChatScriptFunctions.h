// The chat client's script functions: chat lines, message shortcuts, channels, the friend and
// black lists and the big-map title list.
#pragma once

// Registers the 43 global functions (the chat socket's method comes with its class record).
// Run once the console is up; registering again replaces the entries.
void RegisterChatScriptFunctions();
