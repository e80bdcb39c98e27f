// The console's global script variables, as the compiler reaches them.
#pragma once

namespace Con
{
// The text of a global variable ("$" is added when the name lacks it); "" when it does not exist.
const char* getVariable(const char* name);
// Stores the text of a global variable ("$" is added when missing); the empty text removes it.
void setVariable(const char* name, const char* value);
} // namespace Con
