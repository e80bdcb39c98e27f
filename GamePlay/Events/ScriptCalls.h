// The interface script functions that gameplay events call by name.
#pragma once

namespace EventScripts
{
// Calls the global script function with up to two texts when the interface scripts define it;
// nothing otherwise.
void Call(const char* function);
void Call(const char* function, const char* a);
void Call(const char* function, const char* a, const char* b);
} // namespace EventScripts
