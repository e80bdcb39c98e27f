// Script side of the video device: ToggleFullScreen, SetGammaCorrection, IsFullScreen and the video settings.
#include "Video/VideoScriptFunctions.h"

#include <cstring>
#include <optional>
#include <string>

#include "Graphics/GrafX/GLScriptFunctions.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Video/CardProfiles.h"
#include "Video/VideoDevice.h"

namespace
{

const char* GetVideoString(void* data, const CEnumTable*, RHXu32)
{
    return static_cast<std::string*>(data)->c_str();
}
void SetVideoString(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc == 1)
        *static_cast<std::string*>(data) = argv[0];
    else
        Con::printf("(TypeVideoString) Cannot set multiple args to a single string.");
}

const char* GetOptionalBool(void* data, const CEnumTable*, RHXu32)
{
    const auto& value = *static_cast<std::optional<bool>*>(data);
    if (!value)
        return "";
    return *value ? "1" : "0";
}
void SetOptionalBool(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto& value = *static_cast<std::optional<bool>*>(data);
    if (argc != 1)
        Con::printf("(TypeVideoOptionalBool) Cannot set multiple args to a single bool.");
    else if (argv[0][0] == '\0')
        value.reset();
    else
        value = Con::textIsTrue(argv[0]);
}

// Registers a type of the device in its slot, unless another type holds the slot already: its
// converters would then be applied to storage of the wrong kind.
bool RegisterDeviceType(RHXi32 id, const char* name, RHXu32 size, ConsoleGetConverter get, ConsoleSetConverter set)
{
    const char* holder = Con::getTypeName(id);
    if (holder && std::strcmp(holder, name) != 0)
    {
        Con::error("Console type %d is taken by %s; the video settings of type %s stay unbound.", id, holder, name);
        return false;
    }
    Con::registerType(name, id, size, get, set);
    return true;
}

bool ToggleFullScreenFunction(CObjectBase*, RHXi32, const char**)
{
    return ToggleFullScreen();
}

void SetGammaCorrectionFunction(CObjectBase*, RHXi32, const char** argv)
{
    SetGammaCorrection(static_cast<RHXf32>(Con::readNumber(argv[1])));
}

bool IsFullScreenFunction(CObjectBase*, RHXi32, const char**)
{
    return IsFullScreen();
}

} // namespace

void bindVideoConsoleVariables()
{
    if (!Con::isActive())
        return;
    bindGLConsoleVariables();

    struct Binding
    {
        const char* name;
        RHXi32 type;
        void* address;
    };
    const Binding bindings[] = {
        {"$Config::Video::safeModeOn", TypeBool, &VideoConfig.safeModeOn},
        {"$Config::Video::deleteContext", TypeBool, &VideoConfig.deleteContext},
        {"$Config::Video::disableVerticalSync", TypeBool, &VideoConfig.disableVerticalSync},
        {"$Config::Video::only16", TypeBool, &VideoConfig.only16},
        {"$Config::OpenGL::GammaCorrection", TypeF32, &VideoConfig.gammaCorrection},
        {"$Config::OpenGL::allowTexGen", TypeBool, &VideoConfig.allowTexGen},
        {"$DisableSystemProfiling", TypeBool, &VideoConfig.disableSystemProfiling},
        // The switches of the card-profile pass that only it keeps natively.
        {"$Config::Video::clipHigh", TypeBool, &CardProfileConfig.clipHigh},
        {"$Config::OpenGL::disableSubImage", TypeBool, &CardProfileConfig.disableSubImage},
        {"$Config::TS::fogTexture", TypeBool, &CardProfileConfig.fogTexture},
        {"$Config::TS::skipFirstFog", TypeBool, &CardProfileConfig.skipFirstFog},
        {"$Config::Indoor::lockArrays", TypeBool, &CardProfileConfig.interiorLockArrays},
        {"$Config::Video::allowOpenGL", TypeBool, &CardProfileConfig.allowOpenGL},
        {"$Config::Video::allowD3D", TypeBool, &CardProfileConfig.allowD3D},
        {"$Config::Video::preferOpenGL", TypeBool, &CardProfileConfig.preferOpenGL},
    };
    for (const Binding& b : bindings)
        bindConfigVariable(b.name, b.type, b.address);

    if (RegisterDeviceType(TypeVideoString, "VideoString", sizeof(std::string), GetVideoString, SetVideoString))
    {
        bindConfigVariable("$Config::Video::resolution", TypeVideoString, &VideoConfig.resolution);
        bindConfigVariable("$Config::Video::profiledVendor", TypeVideoString, &VideoConfig.profiledVendor);
        bindConfigVariable("$Config::Video::profiledRenderer", TypeVideoString, &VideoConfig.profiledRenderer);
        bindConfigVariable("$Config::Video::defaultsVendor", TypeVideoString, &CardProfileConfig.defaultsVendor);
        bindConfigVariable("$Config::Video::defaultsRenderer", TypeVideoString, &CardProfileConfig.defaultsRenderer);
    }
    if (RegisterDeviceType(TypeVideoOptionalBool, "VideoOptionalBool", sizeof(std::optional<bool>), GetOptionalBool,
                           SetOptionalBool))
        bindConfigVariable("$Config::Video::fullScreen", TypeVideoOptionalBool, &VideoConfig.fullScreen);
}

void registerVideoScriptFunctions()
{
    if (!Con::isActive())
        return;
    Con::addBoolFunction("ToggleFullScreen", ToggleFullScreenFunction, "ToggleFullScreen();", 1, 1);
    Con::addVoidFunction("SetGammaCorrection", SetGammaCorrectionFunction, "SetGammaCorrection(%value);", 2, 2);
    Con::addBoolFunction("IsFullScreen", IsFullScreenFunction, "IsFullScreen();", 1, 1);
    bindVideoConsoleVariables();
}
