// Script side of the GL binding: the PN-triangle functions, the GL settings and the published capabilities.
#include "Graphics/GrafX/GLScriptFunctions.h"

#include <string>

#include "Common/StringUtil.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLNPatch.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

void bindConfigVariable(const char* name, RHXi32 consoleType, void* address)
{
    if (!Con::isActive())
        return;
    // Binding replaces the variable's text, so a value set earlier is read first and written back
    // through the binding. A variable already bound to this storage reads and writes the same value.
    const bool existed = Con::isVariable(name);
    const std::string earlier = existed ? Con::getVariable(name) : "";
    Con::bindVariable(name, consoleType, address);
    if (existed)
        Con::setVariable(name, earlier.c_str());
}

void bindGLConsoleVariables()
{
    if (!Con::isActive())
        return;
    struct Binding
    {
        const char* name;
        RHXi32 type;
        void* address;
    };
    const Binding bindings[] = {
        {"$Config::OpenGL::nPatch", TypeBool, &gGLConfig.nPatch},
        {"$Config::OpenGL::nPatchLevel", TypeS32, &gGLConfig.nPatchLevel},
        {"$Config::OpenGL::forcePalettedTexture", TypeBool, &gGLConfig.forcePalettedTexture},
        {"$Config::OpenGL::force16BitTexture", TypeBool, &gGLConfig.force16BitTexture},
        {"$Config::OpenGL::disableEXTPalettedTexture", TypeBool, &gGLConfig.disableEXTPalettedTexture},
        {"$Config::OpenGL::disableEXTCompiledVertexArray", TypeBool, &gGLConfig.disableEXTCompiledVertexArray},
        {"$Config::OpenGL::disableARBMultitexture", TypeBool, &gGLConfig.disableARBMultitexture},
        {"$Config::OpenGL::disableEXTFogCoord", TypeBool, &gGLConfig.disableEXTFogCoord},
        {"$Config::OpenGL::disableEXTTexEnvCombine", TypeBool, &gGLConfig.disableEXTTexEnvCombine},
        {"$Config::OpenGL::disableARBTextureCompression", TypeBool, &gGLConfig.disableARBTextureCompression},
        {"$Config::OpenGL::noEnvColor", TypeBool, &gGLConfig.noEnvColor},
        {"$Config::OpenGL::noDrawArraysAlpha", TypeBool, &gGLConfig.noDrawArraysAlpha},
    };
    for (const Binding& b : bindings)
        bindConfigVariable(b.name, b.type, b.address);
}

void publishGLExtensionVariables()
{
    if (!Con::isActive())
        return;
    const GLExtensionFlags& f = gGLExtensionFlags;
    Con::setBoolVariable("$FogCoordSupported", f.hasFogCoord);
    Con::setBoolVariable("$TextureCompressionSupported", f.hasARBTextureCompression);
    Con::setBoolVariable("$AnisotropySupported", f.hasAnisotropicFilter);
    Con::setBoolVariable("$PalettedTextureSupported", f.hasPalettedTexture);
    Con::setBoolVariable("$SwapIntervalSupported", f.hasSwapControl);
}

namespace
{

// A non-zero $Config::TradeshowDemo shows the tessellation state on a badge of the demo interface.
void ShowNPatchBadge()
{
    if (Con::getIntVariable("$Config::TradeshowDemo", 0) != 0)
        Con::callFunction(2, "setNPatchBadge", nPatchEnabled ? "true" : "false");
}

void SetNPatchFunction(CObjectBase*, RHXi32, const char** argv)
{
    SetNPatch(Con::textIsTrue(argv[1]), Con::readInt(argv[2]));
    ShowNPatchBadge();
}

void ToggleNPatchFunction(CObjectBase*, RHXi32, const char**)
{
    if (!gGLExtensionFlags.hasPNTriangles)
        return;
    ToggleNPatch();
    ShowNPatchBadge();
}

void IncreaseNPatchFunction(CObjectBase*, RHXi32, const char**)
{
    increaseNPatch();
}

void DecreaseNPatchFunction(CObjectBase*, RHXi32, const char**)
{
    decreaseNPatch();
}

// Goes through the console, so a script that replaces SetNPatch is obeyed here too.
void BorneckFunction(CObjectBase*, RHXi32, const char**)
{
    char level[16];
    FormatString(level, sizeof level, "%d", gGLExtensionFlags.maxPNTriangleLevel);
    Con::callFunction(3, "SetNPatch", "true", level);
}

const CConsoleFunctionDecl gSetNPatchDecl(nullptr, "SetNPatch", SetNPatchFunction,
                                          "SetNPatch(enable, level)\n"
                                          "    Set enable NPatch and associated NPatch level.\n"
                                          "Parameters:\n"
                                          "    enable - whether enable NPatch or not.\n"
                                          "\tlevel - NPatch level.",
                                          3, 3);
const CConsoleFunctionDecl gToggleNPatchDecl(nullptr, "ToggleNPatch", ToggleNPatchFunction, "toggleNPatch()", 1, 1);
const CConsoleFunctionDecl gIncreaseNPatchDecl(nullptr, "increaseNPatch", IncreaseNPatchFunction, "increaseNPatch()", 1,
                                               1);
const CConsoleFunctionDecl gDecreaseNPatchDecl(nullptr, "decreaseNPatch", DecreaseNPatchFunction, "decreaseNPatch()", 1,
                                               1);
const CConsoleFunctionDecl gBorneckDecl(nullptr, "Borneck", BorneckFunction,
                                        "Borneck()\n    Open the crazy mode for Borneck's RED AD computer.", 1, 1);

} // namespace
