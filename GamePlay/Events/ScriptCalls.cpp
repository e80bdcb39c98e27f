// Script calls of the gameplay events.
#include "GamePlay/Events/ScriptCalls.h"

#include "Script/Console/Console.h"

namespace EventScripts
{
void Call(const char* function)
{
    if (Con::isFunction(function))
        Con::callFunction(1, function);
}

void Call(const char* function, const char* a)
{
    if (Con::isFunction(function))
        Con::callFunction(2, function, a);
}

void Call(const char* function, const char* a, const char* b)
{
    if (Con::isFunction(function))
        Con::callFunction(3, function, a, b);
}
} // namespace EventScripts
