// The console's global script variables: placeholders until the variable dictionaries exist.
#include "Script/Console.h"

namespace Con
{
// Placeholder: global variables are not available yet, so no variable exists.
const char* getVariable(const char*)
{
    return "";
}

// Placeholder: global variables are not available yet, so nothing is stored.
void setVariable(const char*, const char*) {}
} // namespace Con
