// The script functions of the login road: service addresses, login data, the creation record, the
// delete password, the server and character lists, and the login text checks.
#pragma once

// Registers them in their order (the init step, after the console started). The namespaced
// functions of the same registration step that other screens own come with those screens.
void RegisterLoginScriptFunctions();
