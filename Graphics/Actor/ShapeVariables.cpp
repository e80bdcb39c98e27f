// The shape library's settings: binding of the $Config::TS:: detail variables.
#include "Graphics/Actor/ShapeVariables.h"

#include "Graphics/GrafX/GLScriptFunctions.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

ShapeConfigVars ShapeConfig;

void RegisterShapeVariables()
{
    if (!Con::isActive())
        return;
    bindConfigVariable("$Config::TS::detailAdjust", TypeF32, &ShapeConfig.detailAdjust);
    bindConfigVariable("$Config::TS::skipDetailLevels", TypeS32, &ShapeConfig.skipDetailLevels);
}
