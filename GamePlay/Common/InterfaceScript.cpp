#include "GamePlay/Common/InterfaceScript.h"

#include "Script/Console/Console.h"

void RunInterfaceScript(const char* name, const char* first, const char* second)
{
    if (!Con::isActive() || !Con::isFunction(name))
        return;
    if (second)
        Con::callFunction(3, name, first, second);
    else if (first)
        Con::callFunction(2, name, first);
    else
        Con::callFunction(1, name);
}
