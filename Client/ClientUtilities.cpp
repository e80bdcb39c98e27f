// The client utility script functions: web pages, caches, lighting, view distance, player names,
// the control object's readouts, the one-off world render and the container search.
#include "Client/ClientUtilities.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "Client/GameCamera.h"
#include "Client/Screenshot.h"
#include "Client/ShellWorldServices.h"
#include "Common/StringTable.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLScriptFunctions.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Network/ControlObject.h"
#include "Platform/WebBrowser.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIMarkupTags.h"
#include "Video/VideoDevice.h"

namespace
{
// The variables this module keeps natively.
RHXf32 gMovementSpeed = 1.0f;
RHXf32 gAutoDetail = 1.0f;
RHXf32 gVisibleDistanceMod = 0.7f;

// The container search: its results and the next one to hand out.
std::vector<CObjectRef<CRenderableObject>> gContainerResults;
RHXu32 gContainerNext = 0;

const char* ReturnText(const std::string& text)
{
    char* buffer = Con::returnBuffer(static_cast<RHXu32>(text.size() + 1));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

bool IsGap(char c)
{
    return c == ' ' || c == '_';
}

// Bytes a player name never keeps.
bool IsDropped(unsigned char c)
{
    return c < 0x20 || c == ',' || c == '.' || c == '\'' || c == '`';
}

// The connection's control object when it is a ghost, with its control interface.
CObjectBase* GhostControlObject(CCameraConnection* connection)
{
    if (!connection)
        return nullptr;
    auto* object = dynamic_cast<CNetObject*>(connection->GetControlObject());
    return object && object->IsGhostObject() ? object : nullptr;
}

// The lowest corner of the object's box in world space.
CPoint3F LowestBoxCorner(const CRenderableObject& object)
{
    const CBox3F& box = object.GetObjectBox();
    const CPoint3F& scale = object.GetScale();
    CPoint3F lowest{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i)
    {
        const CPoint3F corner{((i & 4) ? box.max.x : box.min.x) * scale.x, ((i & 2) ? box.max.y : box.min.y) * scale.y,
                              ((i & 1) ? box.max.z : box.min.z) * scale.z};
        const CPoint3F world = object.GetTransform().MulP(corner);
        if (i == 0 || world.z < lowest.z)
            lowest = world;
    }
    return lowest;
}

void AppendContainerResult(CRenderableObject* object, void*)
{
    gContainerResults.emplace_back(object);
}

// ---- Callbacks ----

void GotoWebPageFunction(CObjectBase*, RHXi32, const char** argv)
{
    OpenWebPage(argv[1]);
}

void PurgeResourcesFunction(CObjectBase*, RHXi32, const char**)
{
    ShellWorldServices().PurgeResources();
}

void FlushTextureCacheFunction(CObjectBase*, RHXi32, const char**)
{
    ShellWorldServices().FlushTextureCache();
}

bool LightSceneFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    const char* callback = argc > 1 ? gStringTable->Intern(argv[1]) : "";
    return ShellWorldServices().LightScene(callback, LightSceneFlags(argc - 2, argv + 2));
}

void SetVisibleDistanceModFunction(CObjectBase*, RHXi32, const char** argv)
{
    Con::setFloatVariable("$Config::visibleDistanceMod", ClampVisibleDistanceMod(argv[1]));
}

const char* StrToPlayerNameFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(StrToPlayerName(argv[1]));
}

const char* StripTrailingSpacesFunction(CObjectBase*, RHXi32, const char** argv)
{
    return ReturnText(StripTrailingSpaces(argv[1]));
}

const char* GetControlObjectSpeedFunction(CObjectBase*, RHXi32, const char**)
{
    return ReturnText(ControlObjectSpeedText());
}

const char* GetControlObjectAltitudeFunction(CObjectBase*, RHXi32, const char**)
{
    return ReturnText(ControlObjectAltitudeText());
}

void RenderWorldOnceFunction(CObjectBase*, RHXi32, const char**)
{
    CShellWorldServices& services = ShellWorldServices();
    RHXi32 width = 0;
    RHXi32 height = 0;
    services.GetWindowClientSize(width, height);
    CRectI update;
    update.Set(0, 0, width, height);
    services.RenderPlayControl(CPoint2I{0, 0}, update);
    if (services.HasCanvas() && !services.CanvasRendersToFront())
        services.SwapBuffers();
}

const char* ContainerFindFirstFunction(CObjectBase*, RHXi32, const char** argv)
{
    const RHXu32 mask = static_cast<RHXu32>(Con::readInt(argv[1]));
    CPoint3F centre{0.0f, 0.0f, 0.0f};
    std::sscanf(argv[2], "%f %f %f", &centre.x, &centre.y, &centre.z);
    const CPoint3F half{std::fabs(static_cast<RHXf32>(Con::readNumber(argv[3]))),
                        std::fabs(static_cast<RHXf32>(Con::readNumber(argv[4]))),
                        std::fabs(static_cast<RHXf32>(Con::readNumber(argv[5])))};
    gContainerResults.clear();
    gContainerNext = 0;
    const CBox3F box{{centre.x - half.x, centre.y - half.y, centre.z - half.z},
                     {centre.x + half.x, centre.y + half.y, centre.z + half.z}};
    ShellWorldServices().FindObjects(box, mask, AppendContainerResult, nullptr);
    // Objects deleted during the search are not handed out.
    while (gContainerNext < gContainerResults.size())
        if (CRenderableObject* object = gContainerResults[gContainerNext++].Get())
            return ReturnText(std::to_string(object->GetId()));
    return "";
}

const char* ContainerFindNextFunction(CObjectBase*, RHXi32, const char**)
{
    while (gContainerNext < gContainerResults.size())
        if (CRenderableObject* object = gContainerResults[gContainerNext++].Get())
            return ReturnText(std::to_string(object->GetId()));
    return "";
}

void ClearLoadInfoFunction(CObjectBase*, RHXi32, const char**)
{
    if (CObjectBase* info = LookupObject("MissionInfo"))
        info->DeleteObject();
}

void PanoramaScreenShotFunction(CObjectBase*, RHXi32, const char** argv)
{
    PanoramaScreenShot(argv[1]);
}

CConsoleFunctionDecl gGotoWebPageDecl(nullptr, "gotoWebPage", GotoWebPageFunction, "gotoWebPage(address)", 2, 2);
CConsoleFunctionDecl gSetVisibleDistanceModDecl(nullptr, "setVisibleDistanceMod", SetVisibleDistanceModFunction,
                                                "setVisibleDistanceMod(iMod)", 2, 2);
CConsoleFunctionDecl gStrToPlayerNameDecl(nullptr, "strToPlayerName", StrToPlayerNameFunction,
                                          "strToPlayerName(string)", 2, 2);
CConsoleFunctionDecl gStripTrailingSpacesDecl(nullptr, "stripTrailingSpaces", StripTrailingSpacesFunction,
                                              "stripTrailingSpaces(string)", 2, 2);
CConsoleFunctionDecl gRenderWorldOnceDecl(nullptr, "RenderWorldOnce", RenderWorldOnceFunction, "RenderWorldOnce()", 1,
                                          1);
CConsoleFunctionDecl gContainerFindFirstDecl(nullptr, "ContainerFindFirst", ContainerFindFirstFunction,
                                             "ContainerFindFirst(type, point, x, y, z)", 6, 6);
CConsoleFunctionDecl gContainerFindNextDecl(nullptr, "ContainerFindNext", ContainerFindNextFunction,
                                            "ContainerFindNext()", 1, 1);
CConsoleFunctionDecl gClearLoadInfoDecl(nullptr, "ClearLoadInfo", ClearLoadInfoFunction,
                                        "ClearLoadInfo()\n    Clear the scene info object.", 1, 1);
} // namespace

std::string StrToPlayerName(const char* text)
{
    const char* p = text ? text : "";
    while (IsGap(*p))
        ++p;
    std::string name;
    while (*p && name.size() < kPlayerNameLength)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80 && p[1] != '\0')
        {
            // A double-byte character is kept whole or not at all.
            if (name.size() + 2 > kPlayerNameLength)
                break;
            name.append(p, 2);
            p += 2;
            continue;
        }
        ++p;
        if (IsDropped(c))
            continue;
        if (IsGap(static_cast<char>(c)) && !name.empty() && IsGap(name.back()))
            continue;
        name.push_back(static_cast<char>(c));
    }
    const char* stripped = UIMarkupTags::StripMarkupTags(name.c_str());
    return stripped ? stripped : "";
}

std::string StripTrailingSpaces(const char* text)
{
    std::string result = text ? text : "";
    while (!result.empty() && IsGap(result.back()))
        result.pop_back();
    return result;
}

RHXf32 ClampVisibleDistanceMod(const char* text)
{
    const RHXf32 value = static_cast<RHXf32>(Con::readNumber(text));
    if (std::isnan(value) || value < kMinVisibleDistanceMod)
        return kMinVisibleDistanceMod;
    if (value >= kMaxVisibleDistanceMod)
        return kMaxVisibleDistanceMod;
    return value;
}

RHXu32 LightSceneFlags(RHXi32 wordCount, const char* const* words)
{
    // Bits, not a sum: a word given twice does not become the other flag.
    RHXu32 flags = 0;
    for (RHXi32 i = 0; i < wordCount; ++i)
    {
        if (strcasecmp(words[i], "forceAlways") == 0)
            flags |= 1u;
        else if (strcasecmp(words[i], "forceWritable") == 0)
            flags |= 2u;
    }
    return flags;
}

std::string ControlObjectSpeedText()
{
    CCameraConnection* connection = ShellWorldServices().ServerConnection();
    CPoint3F velocity{0.0f, 0.0f, 0.0f};
    if (!GhostControlObject(connection) || !connection->GetControlObjectVelocity(&velocity))
        return "0";
    const RHXf32 speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    const RHXf32 whole = std::floor(speed);
    const RHXf32 tenth = std::floor((speed - whole) * 10.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%g.%g", whole, tenth);
    return text;
}

std::string ControlObjectAltitudeText()
{
    CShellWorldServices& services = ShellWorldServices();
    CObjectBase* object = GhostControlObject(services.ServerConnection());
    if (!object)
        return "0";
    auto* control = dynamic_cast<CControlObject*>(object);
    auto* renderable = dynamic_cast<CRenderableObject*>(object);
    CPoint3F point = renderable ? renderable->GetWorldPosition() : (control ? control->GetPosition() : CPoint3F{});
    if (control)
        if (auto* mount = dynamic_cast<CRenderableObject*>(control->GetMountedObject()))
            point = LowestBoxCorner(*mount);
    RHXf32 z = point.z;
    if (CAltitudeTerrain* terrain = services.ClientTerrain())
    {
        const CPoint3F scale = terrain->GetScale();
        if (scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f)
        {
            CPoint3F local = terrain->GetWorldToObject().MulP(point);
            local = {local.x / scale.x, local.y / scale.y, local.z / scale.z};
            RHXf32 height = 0.0f;
            if (terrain->GetHeight(local.x, local.y, height))
            {
                const CPoint3F ground =
                    terrain->GetObjectToWorld().MulP(CPoint3F{local.x * scale.x, local.y * scale.y, height * scale.z});
                z = point.z - ground.z;
            }
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%g", std::floor(std::isnan(z) ? 0.0f : std::max(z, 0.0f)));
    return text;
}

void RegisterClientUtilities()
{
    ActorRepository::SetPathPrefix("");
    ActorRepository::SetPathSuffix("");
    bindConfigVariable("movementSpeed", TypeF32, &gMovementSpeed);
    Con::addVoidFunction("panoramaScreenShot", PanoramaScreenShotFunction, "panoramaScreenShot(file);", 2, 2);
    Con::addVoidFunction("purgeResources", PurgeResourcesFunction, "purgeResources();", 1, 1);
    Con::addBoolFunction("lightScene", LightSceneFunction,
                         "lightScene(<completeCallback>, <forceAlways,forceWritable>;", 1, 7);
    // The GL layer and the video device read these switches from their own storage.
    bindConfigVariable("$Config::OpenGL::disableEXTPalettedTexture", TypeBool, &gGLConfig.disableEXTPalettedTexture);
    bindConfigVariable("$Config::OpenGL::disableEXTCompiledVertexArray", TypeBool,
                       &gGLConfig.disableEXTCompiledVertexArray);
    bindConfigVariable("$Config::OpenGL::disableARBMultitexture", TypeBool, &gGLConfig.disableARBMultitexture);
    bindConfigVariable("$Config::OpenGL::disableEXTFogCoord", TypeBool, &gGLConfig.disableEXTFogCoord);
    bindConfigVariable("$Config::OpenGL::disableEXTTexEnvCombine", TypeBool, &gGLConfig.disableEXTTexEnvCombine);
    bindConfigVariable("$Config::OpenGL::disableARBTextureCompression", TypeBool,
                       &gGLConfig.disableARBTextureCompression);
    bindConfigVariable("$Config::OpenGL::noEnvColor", TypeBool, &gGLConfig.noEnvColor);
    bindConfigVariable("$Config::OpenGL::GammaCorrection", TypeF32, &VideoConfig.gammaCorrection);
    bindConfigVariable("$Config::OpenGL::noDrawArraysAlpha", TypeBool, &gGLConfig.noDrawArraysAlpha);
    bindConfigVariable("$Config::TS::autoDetail", TypeF32, &gAutoDetail);
    bindConfigVariable("$Config::visibleDistanceMod", TypeF32, &gVisibleDistanceMod);
    Con::addVoidFunction("flushTextureCache", FlushTextureCacheFunction, "flushTextureCache()", 1, 1);
    BindCameraFovVariable();
    Con::addStringFunction("getControlObjectAltitude", GetControlObjectAltitudeFunction, "getControlObjectAltitude();",
                           1, 1);
    Con::addStringFunction("getControlObjectSpeed", GetControlObjectSpeedFunction, "getControlObjectSpeed();", 1, 1);
    ShellWorldServices().RegisterCollisionVariables();
}
