// Calls an interface script function by name when the console runs and the interface defines it:
// an interface without the function (or no console) skips the call quietly.
#pragma once

void RunInterfaceScript(const char* name, const char* first = nullptr, const char* second = nullptr);
