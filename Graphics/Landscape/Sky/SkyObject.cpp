// The sky: fields and life cycle, the material list, the fog hand-over, script methods and
// preferences, the ghost update, the storm and real fog, and the drawing of the backdrop.
#include "Graphics/Landscape/Sky/SkyObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/Sky/DayNightCycle.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Library/EventQueue.h"
#include "Script/Runtime/Interpreter.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CSkyObject> CSkyObject::sClassRecord("CSkyObject", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

bool CSkyObject::sSkyOn = true;
bool CSkyObject::sCloudsOn = true;
RHXi32 CSkyObject::sNumCloudLayers = 3;

namespace
{
CPoint3F gGlobalWind{1.0f, 0.0f, 0.0f};
constexpr RHXf32 kNeverCulled = 1e9f;
constexpr RHXf32 kTicksPerMs = 0.03125f;
constexpr RHXf32 kTicksPerSecond = 32.0f;
constexpr RHXf32 kMinBandTop = 60.0f;
constexpr RHXf32 kCycleBandAlpha = 0.95f;
constexpr RHXu32 kRingPoints = 17;
// Sky box faces use this texture type (the sky's own), no clamping until a face takes it.
constexpr RHXu32 kSkyTextureType = 6;

const char* Interned(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "") : text;
}

RHXf32 ReadF32(CPacketStream* s)
{
    return std::bit_cast<RHXf32>(s->ReadInt(32));
}

void WriteF32(CPacketStream* s, RHXf32 f)
{
    s->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

// A bool8 applied only when its byte was read.
void ReadBool8(CPacketStream* s, bool& out)
{
    const bool before = s->GetError();
    const RHXu32 b = s->ReadInt(8);
    if (!before && !s->GetError())
        out = b != 0;
}

RHXu8 ColourByte(RHXf32 c)
{
    return RHXu8(std::ceil(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

bool Truth(const char* text)
{
    return strcasecmp(text, "true") == 0 || std::atof(text) != 0.0;
}

// ---- Script methods ----
void StormCloudsMethod(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CSkyObject*>(o)->stormClouds(std::atoi(argv[2]), RHXf32(std::atof(argv[3])));
}
void StormFogMethod(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CSkyObject*>(o)->stormFog(RHXf32(std::atof(argv[2])), RHXf32(std::atof(argv[3])));
}
void RealFogMethod(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CSkyObject*>(o)->realFog(std::atoi(argv[2]), RHXf32(std::atof(argv[3])), RHXf32(std::atof(argv[4])),
                                         RHXf32(std::atof(argv[5])));
}
const char* GetWindVelocityMethod(CObjectBase* o, RHXi32, const char**)
{
    char* out = Con::returnBuffer(128);
    const CPoint3F& w = static_cast<CSkyObject*>(o)->getWindVelocity();
    std::snprintf(out, 128, "%f %f %f", double(w.x), double(w.y), double(w.z));
    return out;
}
void SetWindVelocityMethod(CObjectBase* o, RHXi32, const char** argv)
{
    auto* sky = static_cast<CSkyObject*>(o);
    if (!sky->IsGhostObject())
        sky->setWindVelocity({RHXf32(std::atof(argv[2])), RHXf32(std::atof(argv[3])), RHXf32(std::atof(argv[4]))});
}
void StormCloudsShowMethod(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CSkyObject*>(o)->stormCloudsShow(Truth(argv[2]));
}
void StormFogShowMethod(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CSkyObject*>(o)->stormFogShow(Truth(argv[2]));
}

constexpr const char* kClass = "CSkyObject";
const CConsoleFunctionDecl gStormCloudsDecl(kClass, "stormClouds", StormCloudsMethod,
                                            "sky.stormCloudsOn(0<out> or 1<in>,Time<sec>)", 4, 4);
const CConsoleFunctionDecl gStormFogDecl(kClass, "stormFog", StormFogMethod,
                                         "sky.stormFogOn(Percentage <0 to 1>, Time<sec>)", 4, 4);
const CConsoleFunctionDecl gRealFogDecl(kClass, "realFog", RealFogMethod,
                                        "sky.realFog(0 <off> or 1 <on>, max, min, speed)", 6, 6);
const CConsoleFunctionDecl gGetWindDecl(kClass, "getWindVelocity", GetWindVelocityMethod, "sky.getWindVelocity()", 2,
                                        2);
const CConsoleFunctionDecl gSetWindDecl(kClass, "setWindVelocity", SetWindVelocityMethod,
                                        "sky.setWindVelocity(x, y, z)", 5, 5);
const CConsoleFunctionDecl gStormCloudsShowDecl(kClass, "stormCloudsShow", StormCloudsShowMethod,
                                                "sky.stormCloudsShow(bool)", 3, 3);
const CConsoleFunctionDecl gStormFogShowDecl(kClass, "stormFogShow", StormFogShowMethod, "sky.stormFogShow(bool)", 3,
                                             3);
} // namespace

const CPoint3F& CSkyObject::GlobalWind()
{
    return gGlobalWind;
}

CSkyObject::CSkyObject()
{
    SetTypeMaskBits(TypeMasks::EnvironmentObject);
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    for (RHXu32 i = 0; i < kMaxFogVolumes; ++i)
    {
        m_fogVolumeField[i] = {-1.0f, 0.0f, 0.0f};
        m_fogVolumeColor[i] = {m_fogColor.r, m_fogColor.g, m_fogColor.b, 1.0f};
        m_cloudText[i] = Interned("");
    }
}

CSkyObject::~CSkyObject()
{
    if (gDayNightCycle)
    {
        gDayNightCycle->sunObject = nullptr;
        gDayNightCycle->sunObjectAlt = nullptr;
    }
}

void CSkyObject::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    using S = CSkyObject;
    CClassBase::AddField("materialList", TypeFilename, OBJECT_FIELD_OFFSET(S, m_materialList));
    CClassBase::AddField("cloudText", TypeString, OBJECT_FIELD_OFFSET(S, m_cloudText), kCloudLayers);
    CClassBase::AddField("cloudHeightPer", TypeF32, OBJECT_FIELD_OFFSET(S, m_cloudHeightPer), kCloudLayers);
    CClassBase::AddField("cloudSpeed1", TypeF32, OBJECT_FIELD_OFFSET(S, m_cloudSpeed[0]));
    CClassBase::AddField("cloudSpeed2", TypeF32, OBJECT_FIELD_OFFSET(S, m_cloudSpeed[1]));
    CClassBase::AddField("cloudSpeed3", TypeF32, OBJECT_FIELD_OFFSET(S, m_cloudSpeed[2]));
    CClassBase::AddField("visibleDistance", TypeF32, OBJECT_FIELD_OFFSET(S, m_visibleDistance));
    CClassBase::AddField("fogDistance", TypeF32, OBJECT_FIELD_OFFSET(S, m_fogDistance));
    CClassBase::AddField("fogColor", TypeColorF, OBJECT_FIELD_OFFSET(S, m_fogColor));
    CClassBase::AddField("fogStorm1", TypeBool, OBJECT_FIELD_OFFSET(S, m_fogStorm[0]));
    CClassBase::AddField("fogStorm2", TypeBool, OBJECT_FIELD_OFFSET(S, m_fogStorm[1]));
    CClassBase::AddField("fogStorm3", TypeBool, OBJECT_FIELD_OFFSET(S, m_fogStorm[2]));
    CClassBase::AddField("fogVolume1", TypePoint3F, OBJECT_FIELD_OFFSET(S, m_fogVolumeField[0]));
    CClassBase::AddField("fogVolume2", TypePoint3F, OBJECT_FIELD_OFFSET(S, m_fogVolumeField[1]));
    CClassBase::AddField("fogVolume3", TypePoint3F, OBJECT_FIELD_OFFSET(S, m_fogVolumeField[2]));
    CClassBase::AddField("fogVolumeColor1", TypeColorF, OBJECT_FIELD_OFFSET(S, m_fogVolumeColor[0]));
    CClassBase::AddField("fogVolumeColor2", TypeColorF, OBJECT_FIELD_OFFSET(S, m_fogVolumeColor[1]));
    CClassBase::AddField("fogVolumeColor3", TypeColorF, OBJECT_FIELD_OFFSET(S, m_fogVolumeColor[2]));
    CClassBase::AddField("texFogScale", TypeF32, OBJECT_FIELD_OFFSET(S, m_texFogScale));
    CClassBase::AddField("StaticActFogScale", TypeF32, OBJECT_FIELD_OFFSET(S, m_staticActFogScale));
    CClassBase::AddField("windVelocity", TypePoint3F, OBJECT_FIELD_OFFSET(S, m_windVelocity));
    CClassBase::AddField("windEffectPrecipitation", TypeBool, OBJECT_FIELD_OFFSET(S, m_windEffectPrecipitation));
    CClassBase::AddField("SkySolidColor", TypeColorF, OBJECT_FIELD_OFFSET(S, m_skySolidColor));
    CClassBase::AddField("useSkyTextures", TypeBool, OBJECT_FIELD_OFFSET(S, m_useSkyTextures));
    CClassBase::AddField("renderBottomTexture", TypeBool, OBJECT_FIELD_OFFSET(S, m_renderBottomTexture));
    CClassBase::AddField("noRenderBans", TypeBool, OBJECT_FIELD_OFFSET(S, m_noRenderBans));
    CClassBase::AddField("UseDaylightCycle", TypeBool, OBJECT_FIELD_OFFSET(S, m_useDaylightCycle));
    CClassBase::AddField("TimeScale", TypeS32, OBJECT_FIELD_OFFSET(S, m_timeScale));
    Con::bindVariable("$Config::SkyOn", TypeBool, &sSkyOn);
    Con::bindVariable("$Config::CloudsOn", TypeBool, &sCloudsOn);
    Con::bindVariable("$Config::NumCloudLayers", TypeS32, &sNumCloudLayers);
}

void CSkyObject::SetMaterialList(const char* path)
{
    m_materialList = Interned(path);
}

void CSkyObject::SetDistances(RHXf32 visible, RHXf32 fog)
{
    m_visibleDistance = visible;
    m_fogDistance = fog;
}

void CSkyObject::SetFogVolume(RHXu32 i, const CPoint3F& volume, const CColorF& colour, bool storm)
{
    if (i >= kMaxFogVolumes)
        return;
    m_fogVolumeField[i] = volume;
    m_fogVolumeColor[i] = colour;
    m_fogStorm[i] = storm;
}

void CSkyObject::SetDaylightCycle(bool on, RHXi32 timeScale)
{
    m_useDaylightCycle = on;
    m_timeScale = timeScale;
}

// ---- Life cycle ----

void CSkyObject::countFogVolumes()
{
    m_numFogVolumes = 0;
    while (m_numFogVolumes < kMaxFogVolumes && m_fogVolumeField[m_numFogVolumes].x != -1.0f &&
           m_fogVolumeField[m_numFogVolumes].x != 0.0f)
        ++m_numFogVolumes;
    for (RHXu32 i = 0; i < kMaxFogVolumes; ++i)
    {
        FogVolume& v = m_fogVolumes[i];
        v.visibleDistance = m_fogVolumeField[i].x;
        v.minHeight = m_fogVolumeField[i].y;
        v.maxHeight = m_fogVolumeField[i].z;
        v.colour = m_fogVolumeColor[i];
        m_fogAnims[i].fogStorm = m_fogStorm[i];
    }
    m_fogVolumeTop = 0.0f;
    for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
        m_fogVolumeTop = std::max(m_fogVolumeTop, m_fogVolumes[i].maxHeight);
}

bool CSkyObject::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    SetObjectBox({{-kNeverCulled, -kNeverCulled, -kNeverCulled}, {kNeverCulled, kNeverCulled, kNeverCulled}});
    ResetWorldBox();
    countFogVolumes();
    // A storm-marked volume starts clear; the others at full strength.
    for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
        m_fogVolumes[i].strength = m_fogAnims[i].fogStorm ? 0.0f : 1.0f;
    if (IsGhostObject())
        rebuild();
    else
    {
        gGlobalWind = m_windVelocity;
        SetMaskBits(kWindMask);
        AssignName("CSkyObject");
    }
    AddToContainerAndScene();
    // The scene read texFogScale and StaticActFogScale through its host when the sky entered it.
    DayNightCycle().fixedFogColor = m_fogColor;
    applyFogParameters();
    return true;
}

void CSkyObject::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    DayNightCycle().fixedFogColor = m_fogColor;
    countFogVolumes();
    SetMaskBits(kInitialMask | kDistanceMask);
}

void CSkyObject::OnRemove()
{
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void CSkyObject::rebuild()
{
    buildGeometry();
    const RHXf32 wx = m_windVelocity.x, wy = m_windVelocity.y;
    const RHXf32 lengthSquared = wx * wx + wy * wy;
    if (lengthSquared <= 0.00001f)
        m_windDirection[0] = m_windDirection[1] = 1.0f;
    else
    {
        const RHXf32 length = std::sqrt(lengthSquared);
        m_windDirection[0] = wx / length;
        m_windDirection[1] = wy / length;
    }
    for (RHXu32 i = 0; i < kCloudLayers; ++i)
    {
        CloudLayer& layer = m_cloudLayers[i];
        layer.ringHeights[0] = m_cloudHeightPer[i];
        layer.ringHeights[1] = m_cloudHeightPer[i] - 0.05f;
        layer.ringHeights[2] = 0.05f;
        layer.driftSpeed[0] = m_windDirection[0] * m_cloudSpeed[i];
        layer.driftSpeed[1] = m_windDirection[1] * m_cloudSpeed[i];
        layer.buildGrid();
    }
    applyFogParameters();
}

void CSkyObject::loadMaterialList()
{
    m_cloudLayerCount = 0;
    for (CTextureRef& face : m_skyFaces)
        face = CTextureRef();
    for (CloudLayer& layer : m_cloudLayers)
        layer.texture = CTextureRef();
    m_skyMaterials.clearTextures();
    const char* path = m_materialList ? m_materialList : "";
    if (!path[0] || !gResourceManager)
        return;
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
        return;
    const bool read = m_skyMaterials.read(*stream);
    gResourceManager->CloseStream(stream);
    if (!read)
    {
        Con::error("CSkyObject: the material list %s could not be read.", path);
        return;
    }
    std::string directory(path);
    const std::size_t slash = directory.rfind('/');
    directory = slash == std::string::npos ? std::string() : directory.substr(0, slash);
    m_skyMaterials.setTextureType(kSkyTextureType);
    m_skyMaterials.setClamp(false);
    m_skyMaterials.load(directory.empty() ? nullptr : directory.c_str());
    for (RHXu32 i = 0; i < kFaces && i < m_skyMaterials.size(); ++i)
    {
        m_skyFaces[i] = m_skyMaterials.getMaterial(i);
        if (!m_skyFaces[i].isNull())
            m_skyFaces[i].setClamp(true);
    }
    // Entries beyond the last cloud layer have no layer to go to.
    for (RHXu32 i = kFirstCloudEntry; i < m_skyMaterials.size() && i < kFirstCloudEntry + kCloudLayers; ++i)
    {
        CTextureRef& texture = m_skyMaterials.getMaterial(i);
        if (!texture.isNull())
        {
            texture.setClamp(false);
            m_cloudLayers[i - kFirstCloudEntry].texture = texture;
        }
        ++m_cloudLayerCount;
    }
}

void CSkyObject::applyFogParameters()
{
    CSceneGraph* scene = GetSceneGraph();
    if (!scene)
        return;
    CDayNightCycle& cycle = DayNightCycle();
    const bool cycleOn = cycle.active && m_useDaylightCycle;
    const CColorF& base = cycleOn ? cycle.skyColor : m_fogColor;
    m_fogColorBytes[0] = ColourByte(base.r);
    m_fogColorBytes[1] = ColourByte(base.g);
    m_fogColorBytes[2] = ColourByte(base.b);
    m_fogColorBytes[3] = 255;
    if (gGLConfig.force16BitTexture)
    {
        for (RHXu32 i = 0; i < 3; ++i)
            m_fogColorBytes[i] = RHXu8((m_fogColorBytes[i] & 0xF0) | (m_fogColorBytes[i] >> 4));
        scene->SetFogColor(m_fogColorBytes[0] / 255.0f, m_fogColorBytes[1] / 255.0f, m_fogColorBytes[2] / 255.0f, 1.0f);
    }
    else
    {
        const CColorF& fog = cycleOn ? cycle.fogColorOut : m_fogColor;
        scene->SetFogColor(std::clamp(fog.r, 0.0f, 1.0f), std::clamp(fog.g, 0.0f, 1.0f),
                           std::clamp(fog.b, 0.0f, 1.0f), std::clamp(fog.a, 0.0f, 1.0f));
    }
    m_solidColorBytes[0] = RHXu8(std::clamp(m_skySolidColor.r, 0.0f, 1.0f) * 255.0f);
    m_solidColorBytes[1] = RHXu8(std::clamp(m_skySolidColor.g, 0.0f, 1.0f) * 255.0f);
    m_solidColorBytes[2] = RHXu8(std::clamp(m_skySolidColor.b, 0.0f, 1.0f) * 255.0f);
    scene->SetFogDistance(m_fogDistance);
    scene->SetVisibleDistance(m_visibleDistance);
    scene->SetFogVolumes(m_numFogVolumes, m_fogVolumes);
    m_colours16Bit = gGLConfig.force16BitTexture;
    m_coloursPaletted = gGLConfig.forcePalettedTexture;
}

void CSkyObject::handFogVolumes()
{
    if (CSceneGraph* scene = GetSceneGraph())
        scene->SetFogVolumes(m_numFogVolumes, m_fogVolumes);
}

// ---- Wind ----

void CSkyObject::applyWind(const CPoint3F& wind)
{
    m_windVelocity = wind;
    gGlobalWind = wind;
}

void CSkyObject::setWindVelocity(const CPoint3F& velocity)
{
    applyWind(velocity);
    SetMaskBits(kWindMask);
}

// ---- Script halves ----

void CSkyObject::stormClouds(RHXi32 direction, RHXf32 seconds)
{
    m_stormCloudsTime = seconds;
    m_stormCloudsMode = direction == 0 ? 2 : 1;
    SetMaskBits(kStormCloudsMask);
}

void CSkyObject::stormFog(RHXf32 percentage, RHXf32 seconds)
{
    m_stormFogTime = seconds;
    if (m_stormFogNextLevel >= 0.0f)
    {
        m_stormFogDirection = m_stormFogNextLevel > percentage ? 2 : 1;
        m_stormFogLevel = m_stormFogNextLevel;
    }
    else
        m_stormFogDirection = m_stormFogLevel > percentage ? 2 : 1;
    m_stormFogNextLevel = percentage;
    SetMaskBits(kStormFogMask);
}

void CSkyObject::realFog(RHXi32 on, RHXf32 max, RHXf32 min, RHXf32 speed)
{
    m_realFogOn = on;
    m_realFogMax = max;
    m_realFogMin = min;
    m_realFogSpeed = speed;
    SetMaskBits(kRealFogMask);
}

void CSkyObject::stormCloudsShow(bool show)
{
    m_stormCloudsShow = show;
    SetMaskBits(kStormCloudsShowMask);
}

void CSkyObject::stormFogShow(bool show)
{
    m_stormFogShow = show;
    SetMaskBits(kStormFogShowMask);
}

// ---- Ghost update ----

RHXu32 CSkyObject::PackUpdate(CNetConn*, RHXu32 mask, RHXu32, CPacketStream* s, RHXu32& remaining2)
{
    remaining2 = 0;
    const RHXu32 now = GetEventClock();
    const bool initial = (mask & kInitialMask) != 0;
    if (s->WriteFlag(initial))
    {
        s->WriteString(m_materialList ? m_materialList : "", kMaxStringLength);
        WriteF32(s, m_fogColor.r);
        WriteF32(s, m_fogColor.g);
        WriteF32(s, m_fogColor.b);
        s->WriteInt(m_numFogVolumes, 32);
        s->WriteInt(m_useSkyTextures, 8);
        s->WriteInt(m_renderBottomTexture, 8);
        WriteF32(s, m_skySolidColor.r);
        WriteF32(s, m_skySolidColor.g);
        WriteF32(s, m_skySolidColor.b);
        s->WriteInt(m_windEffectPrecipitation, 8);
        s->WriteFlag(m_noRenderBans);
        s->WriteInt(m_useDaylightCycle, 8);
        s->WriteInt(RHXu32(m_timeScale), 32);
        WriteF32(s, m_texFogScale);
        WriteF32(s, m_staticActFogScale);
        for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
        {
            WriteF32(s, m_fogVolumeField[i].x);
            WriteF32(s, m_fogVolumeField[i].y);
            WriteF32(s, m_fogVolumeField[i].z);
            WriteF32(s, m_fogVolumeColor[i].r);
            WriteF32(s, m_fogVolumeColor[i].g);
            WriteF32(s, m_fogVolumeColor[i].b);
            s->WriteInt(m_fogStorm[i], 8);
        }
        for (RHXu32 i = 0; i < kCloudLayers; ++i)
        {
            s->WriteString(m_cloudText[i] ? m_cloudText[i] : "", kMaxStringLength);
            WriteF32(s, m_cloudHeightPer[i]);
            WriteF32(s, m_cloudSpeed[i]);
        }
        WriteF32(s, m_windVelocity.x);
        WriteF32(s, m_windVelocity.y);
        WriteF32(s, m_windVelocity.z);
        s->WriteInt(RHXu32(m_stormFogIndex), 32);
        const RHXu32 elapsed = now - m_stormFogStartTime;
        if (s->WriteFlag(RHXf32(elapsed) * 0.001f < m_stormFogTime))
        {
            WriteF32(s, m_stormFogLevel);
            WriteF32(s, m_stormFogTime);
            s->WriteInt(RHXu32(m_stormFogDirection), 32);
            s->WriteInt(elapsed, 32);
            WriteF32(s, m_stormFogNextLevel);
        }
    }
    if (s->WriteFlag((mask & kStormCloudsShowMask) != 0))
        s->WriteInt(m_stormCloudsShow, 8);
    if (s->WriteFlag((mask & kStormFogShowMask) && !initial))
        s->WriteInt(m_stormFogShow, 8);
    if (s->WriteFlag((mask & kDistanceMask) != 0))
    {
        WriteF32(s, m_visibleDistance);
        WriteF32(s, m_fogDistance);
    }
    if (s->WriteFlag((mask & kStormCloudsMask) != 0))
    {
        s->WriteInt(RHXu32(m_stormCloudsMode), 32);
        WriteF32(s, m_stormCloudsTime);
    }
    if (s->WriteFlag((mask & kStormFogMask) && !initial))
    {
        WriteF32(s, m_stormFogNextLevel);
        WriteF32(s, m_stormFogTime);
        s->WriteInt(RHXu32(m_stormFogIndex), 32);
        m_stormFogStartTime = now;
    }
    if (s->WriteFlag((mask & kRealFogMask) != 0))
    {
        s->WriteInt(RHXu32(m_realFogOn), 32);
        WriteF32(s, m_realFogMax);
        WriteF32(s, m_realFogMin);
        WriteF32(s, m_realFogSpeed);
    }
    if (s->WriteFlag((mask & kWindMask) != 0))
    {
        WriteF32(s, m_windVelocity.x);
        WriteF32(s, m_windVelocity.y);
        WriteF32(s, m_windVelocity.z);
    }
    return 0;
}

void CSkyObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    // Each part ends at the first read past the end; the fields read before it stay applied.
    auto readWind = [&]() {
        const RHXf32 x = ReadF32(s), y = ReadF32(s), z = ReadF32(s);
        if (s->GetError())
            return;
        applyWind({x, y, z});
        if (!IsGhostObject())
            SetMaskBits(kWindMask);
    };
    if (s->ReadFlag())
    {
        char name[CPacketStream::kStringBufferBytes] = {};
        s->ReadString(name);
        if (s->GetError())
            return;
        if (IsRelativeResourcePath(name))
            m_materialList = Interned(name);
        else
        {
            Con::error("CSkyObject: refused the material list path %s.", name);
            m_materialList = Interned("");
        }
        m_fogColor.r = ReadF32(s);
        m_fogColor.g = ReadF32(s);
        m_fogColor.b = ReadF32(s);
        const RHXu32 count = s->ReadInt(32);
        ReadBool8(s, m_useSkyTextures);
        ReadBool8(s, m_renderBottomTexture);
        m_skySolidColor.r = ReadF32(s);
        m_skySolidColor.g = ReadF32(s);
        m_skySolidColor.b = ReadF32(s);
        ReadBool8(s, m_windEffectPrecipitation);
        m_noRenderBans = s->ReadFlag();
        ReadBool8(s, m_useDaylightCycle);
        DayNightCycle().active = m_useDaylightCycle;
        m_timeScale = RHXi32(s->ReadInt(32));
        m_texFogScale = ReadF32(s);
        m_staticActFogScale = ReadF32(s);
        if (s->GetError())
            return;
        // All the records are read to stay in step with the stream; the sky keeps three.
        for (RHXu32 i = 0; i < count && !s->GetError(); ++i)
        {
            CPoint3F volume;
            volume.x = ReadF32(s);
            volume.y = ReadF32(s);
            volume.z = ReadF32(s);
            CColorF colour{ReadF32(s), ReadF32(s), ReadF32(s), 1.0f};
            bool storm = false;
            ReadBool8(s, storm);
            if (i < kMaxFogVolumes && !s->GetError())
                SetFogVolume(i, volume, colour, storm);
        }
        if (s->GetError())
            return;
        m_numFogVolumes = std::min<RHXu32>(count, kMaxFogVolumes);
        for (RHXu32 i = 0; i < kMaxFogVolumes; ++i)
        {
            FogVolume& v = m_fogVolumes[i];
            v.visibleDistance = m_fogVolumeField[i].x;
            v.minHeight = m_fogVolumeField[i].y;
            v.maxHeight = m_fogVolumeField[i].z;
            v.colour = m_fogVolumeColor[i];
            m_fogAnims[i].fogStorm = m_fogStorm[i];
        }
        m_fogVolumeTop = 0.0f;
        for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
            m_fogVolumeTop = std::max(m_fogVolumeTop, m_fogVolumes[i].maxHeight);
        for (RHXu32 i = 0; i < kCloudLayers && !s->GetError(); ++i)
        {
            char text[CPacketStream::kStringBufferBytes] = {};
            s->ReadString(text);
            m_cloudText[i] = Interned(text);
            m_cloudHeightPer[i] = ReadF32(s);
            m_cloudSpeed[i] = ReadF32(s);
        }
        if (s->GetError())
            return;
        rebuild();
        readWind();
        m_stormFogIndex = RHXi32(s->ReadInt(32));
        if (s->GetError())
            return;
        if (s->ReadFlag())
        {
            m_stormFogLevel = ReadF32(s);
            m_stormFogTime = ReadF32(s);
            m_stormFogDirection = RHXi32(s->ReadInt(32));
            const RHXu32 elapsed = s->ReadInt(32);
            m_stormFogNextLevel = ReadF32(s);
            if (s->GetError())
                return;
            if (m_stormFogTime != 0.0f)
                resumeStormFog(elapsed);
        }
    }
    if (s->ReadFlag())
    {
        bool show = m_stormCloudsShow;
        ReadBool8(s, show);
        m_stormCloudsShow = show;
    }
    if (s->ReadFlag())
    {
        bool show = m_stormFogShow;
        ReadBool8(s, show);
        m_stormFogShow = show;
        if (!m_stormFogShow)
        {
            for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
                if (m_fogAnims[i].fogStorm)
                    m_fogVolumes[i].strength = 0.0f;
            m_fogVolumesDirty = true;
        }
    }
    if (s->ReadFlag())
    {
        const RHXf32 visible = ReadF32(s), fog = ReadF32(s);
        if (s->GetError())
            return;
        m_visibleDistance = visible;
        m_fogDistance = fog;
        rebuild();
    }
    if (s->ReadFlag())
    {
        const RHXi32 mode = RHXi32(s->ReadInt(32));
        const RHXf32 time = ReadF32(s);
        if (s->GetError())
            return;
        m_stormCloudsMode = mode;
        m_stormCloudsTime = time;
        if (time > 0.0f)
        {
            const RHXf32 n = RHXf32(m_cloudLayerCount);
            const RHXf32 ticks = time * kTicksPerSecond;
            m_stormCloudsRate = m_skyRadius * 2.0f * (n + 1.0f) / ticks;
            if (m_cloudLayerCount != 0)
                m_stormCloudsFadeRate = 1.0f / (ticks / (n + 1.0f) / n);
            startStormClouds();
        }
    }
    if (s->ReadFlag())
    {
        const RHXf32 level = ReadF32(s), time = ReadF32(s);
        const RHXi32 index = RHXi32(s->ReadInt(32));
        if (s->GetError())
            return;
        m_stormFogLevel = level;
        m_stormFogTime = time;
        m_stormFogIndex = index;
        if (time != 0.0f)
        {
            m_stormFogLastTime = GetEventClock();
            startStormFog();
        }
    }
    if (s->ReadFlag())
    {
        const RHXi32 on = RHXi32(s->ReadInt(32));
        const RHXf32 max = ReadF32(s), min = ReadF32(s), speed = ReadF32(s);
        if (s->GetError())
            return;
        m_realFogOn = on;
        m_realFogMax = max;
        m_realFogMin = min;
        m_realFogSpeed = speed;
        if (m_realFogOn != 0)
            setupRealFog();
    }
    if (s->ReadFlag())
        readWind();
}

// ---- Storm fog and real fog ----

void CSkyObject::startStormFog()
{
    const RHXu32 n = m_numFogVolumes;
    // Without fog volumes there is nothing to run through.
    if (n == 0)
        return;
    if (m_stormFogShow)
        for (RHXu32 i = 0; i < n; ++i)
            m_fogVolumes[i].strength = m_fogAnims[i].bound;
    m_stormFogShow = true;
    const RHXf32 L = m_stormFogLevel;
    const RHXf32 perVolume = m_stormFogTime * kTicksPerSecond / RHXf32(n);
    if (m_stormFogIndex < 0)
    {
        for (RHXu32 i = 0; i < n; ++i)
        {
            FogVolumeAnim& a = m_fogAnims[i];
            const RHXf32 p = m_fogVolumes[i].strength;
            a.rate = (L - p) / perVolume;
            a.state = a.bound > L ? 2 : 1;
            a.bound = a.fogStorm ? L : p;
            m_stormFogCurrent = a.state == 1 ? 0 : n - 1;
        }
    }
    else if (RHXu32(m_stormFogIndex) < n)
    {
        const RHXu32 i = RHXu32(m_stormFogIndex);
        FogVolumeAnim& a = m_fogAnims[i];
        const RHXf32 p = m_fogVolumes[i].strength;
        a.rate = (L - p) / perVolume;
        a.state = p > L ? 2 : 1;
        a.bound = L;
        m_stormFogCurrent = i;
    }
}

void CSkyObject::resumeStormFog(RHXu32 elapsed)
{
    const RHXu32 n = m_numFogVolumes;
    if (n == 0)
        return;
    m_stormFogShow = true;
    m_stormFogLastTime = GetEventClock() - elapsed;
    const RHXf32 perVolume = m_stormFogTime * kTicksPerSecond / RHXf32(n);
    for (RHXu32 i = 0; i < n; ++i)
    {
        FogVolumeAnim& a = m_fogAnims[i];
        if (a.fogStorm)
        {
            m_fogVolumes[i].strength = m_stormFogLevel;
            a.bound = m_stormFogNextLevel;
        }
        else
            a.bound = m_fogVolumes[i].strength;
        a.rate = (m_stormFogNextLevel - m_fogVolumes[i].strength) / perVolume;
        a.state = m_stormFogDirection;
        m_stormFogCurrent = m_stormFogDirection == 1 ? 0 : n - 1;
    }
}

void CSkyObject::advanceStormFog()
{
    const RHXi32 n = RHXi32(m_numFogVolumes);
    if (n == 0 || m_stormFogCurrent >= RHXu32(n))
        return;
    const RHXu32 now = GetEventClock();
    // A clock that went backwards gives no ticks rather than a huge unsigned span.
    RHXf32 ticks = 1.0f;
    if (m_stormFogLastTime != 0)
        ticks = now >= m_stormFogLastTime ? RHXf32(now - m_stormFogLastTime) * kTicksPerMs : 0.0f;
    m_stormFogLastTime = now;
    RHXi32 i = RHXi32(m_stormFogCurrent);
    m_fogVolumes[i].strength += m_fogAnims[i].rate * ticks;
    RHXf32 over = 0.0f;
    do
    {
        FogVolumeAnim& a = m_fogAnims[i];
        RHXf32& p = m_fogVolumes[i].strength;
        over = 0.0f;
        if (a.state == 1 && p >= a.bound)
        {
            over = p - a.bound;
            p = a.bound;
            a.state = 0;
            if (++i < n)
                m_fogVolumes[i].strength += over;
            else
            {
                i = n - 1;
                m_stormFogLastTime = 0;
                m_stormFogShow = false;
            }
        }
        else if (a.state == 2 && a.bound >= p)
        {
            over = a.bound - p;
            p = a.bound;
            a.state = 0;
            if (--i >= 0)
                m_fogVolumes[i].strength -= over;
            else
            {
                i = 0;
                m_stormFogLastTime = 0;
                m_stormFogShow = false;
            }
        }
        else
            break;
    } while (over > 0.0f && m_stormFogShow);
    m_stormFogCurrent = RHXu32(i);
    handFogVolumes();
}

void CSkyObject::setupRealFog()
{
    const RHXu32 n = m_numFogVolumes;
    for (RHXu32 i = 0; i < n; ++i)
    {
        FogVolumeAnim& a = m_fogAnims[i];
        a.bound = m_realFogMin;
        a.secondBound = m_realFogMax;
        const RHXu32 k = n - i;
        a.rate = -RHXf32(k * k) * m_realFogSpeed;
    }
    // The first two volumes trade rates; a lone volume keeps its own.
    if (n >= 2)
        std::swap(m_fogAnims[0].rate, m_fogAnims[1].rate);
}

void CSkyObject::stepRealFog()
{
    for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
    {
        FogVolumeAnim& a = m_fogAnims[i];
        RHXf32& p = m_fogVolumes[i].strength;
        p += a.rate;
        if ((a.rate < 0.0f && p <= a.bound) || (a.rate > 0.0f && p >= a.bound))
        {
            p = a.bound;
            std::swap(a.bound, a.secondBound);
            a.rate = -a.rate;
        }
    }
    handFogVolumes();
}

// ---- Storm clouds ----

void CSkyObject::startStormClouds()
{
    m_stormCloudsShow = true;
    gStormClouds.stormActive = true;
    gStormClouds.stormMode = m_stormCloudsMode;
    if (m_stormCloudsMode == 2)
    {
        gStormClouds.fadingOut = true;
        gStormClouds.stormLayer = gStormClouds.stormLayerCount - 1;
    }
    else
    {
        gStormClouds.fadingOut = false;
        gStormClouds.stormLayer = 0;
    }
    gStormClouds.fadingIn = false;
    for (RHXi32 i = 0; i < m_cloudLayerCount && i < RHXi32(kCloudLayers); ++i)
        m_cloudLayers[i].startStorm(m_stormCloudsRate, m_stormCloudsFadeRate);
}

// ---- The polygon clipper ----

bool CSkyObject::clipToPlane(CPoint3F* points, RHXf32 (*tex)[2], RHXf32* alphas, RHXf32* storms, RHXu32& count,
                             const CPlaneF& plane)
{
    constexpr RHXf32 kOnPlane = 0.005f;
    if (count == 0 || count > kMaxWindingPoints)
    {
        count = 0;
        return false;
    }
    RHXf32 dist[kMaxWindingPoints];
    for (RHXu32 i = 0; i < count; ++i)
        dist[i] = plane.x * points[i].x + plane.y * points[i].y + plane.z * points[i].z + plane.d;
    // Sutherland-Hodgman over the convex polygon: a point within the tolerance counts as kept.
    CPoint3F outP[kMaxWindingPoints * 2];
    RHXf32 outT[kMaxWindingPoints * 2][2], outA[kMaxWindingPoints * 2], outS[kMaxWindingPoints * 2];
    RHXu32 n = 0;
    bool anyInside = false;
    for (RHXu32 i = 0; i < count; ++i)
        anyInside = anyInside || dist[i] >= kOnPlane;
    if (!anyInside)
    {
        count = 0;
        return false;
    }
    auto put = [&](RHXu32 a, RHXu32 b, RHXf32 t) {
        outP[n] = points[a] + (points[b] - points[a]) * t;
        outT[n][0] = tex[a][0] + (tex[b][0] - tex[a][0]) * t;
        outT[n][1] = tex[a][1] + (tex[b][1] - tex[a][1]) * t;
        outA[n] = alphas[a] + (alphas[b] - alphas[a]) * t;
        outS[n] = storms[a] + (storms[b] - storms[a]) * t;
        ++n;
    };
    for (RHXu32 i = 0; i < count; ++i)
    {
        const RHXu32 j = (i + 1) % count;
        const bool inI = dist[i] > -kOnPlane, inJ = dist[j] > -kOnPlane;
        if (inI)
            put(i, i, 0.0f);
        if (inI != inJ && std::fabs(dist[i]) >= kOnPlane && std::fabs(dist[j]) >= kOnPlane)
            put(i, j, dist[i] / (dist[i] - dist[j]));
        if (n > kMaxWindingPoints)
        {
            Con::error("MaxWindingPoints exceeded in scenegraph.  Fatal error.");
            count = 0;
            return false;
        }
    }
    for (RHXu32 i = 0; i < n; ++i)
    {
        points[i] = outP[i];
        tex[i][0] = outT[i][0];
        tex[i][1] = outT[i][1];
        alphas[i] = outA[i];
        storms[i] = outS[i];
    }
    count = n;
    return n > 0;
}

// ---- Geometry and drawing ----

void CSkyObject::buildGeometry()
{
    if (gClientSceneGraph)
        m_skyRadius = gClientSceneGraph->GetVisibleDistance() * kFarDistanceRatio * 0.95f;
    else
        m_skyRadius = m_visibleDistance * 0.95f;
    gStormClouds.cloudRadius = m_skyRadius;
    loadMaterialList();
    const RHXf32 a = m_skyRadius / std::sqrt(3.0f);
    m_boxHalf = a;
    const RHXf32 ring[5][2] = {{-a, -a}, {a, -a}, {a, a}, {-a, a}, {-a, -a}};
    for (RHXu32 i = 0; i < 5; ++i)
    {
        m_topRing[i] = {ring[i][0], ring[i][1], a};
        m_bottomRing[i] = {ring[i][0], ring[i][1], -a};
    }
    RHXf32 width = 512.0f;
    if (!m_skyFaces[0].isNull() && m_skyFaces[0]->bitmapWidth)
        width = RHXf32(m_skyFaces[0]->bitmapWidth);
    const RHXf32 l = 0.5f / width;
    const RHXf32 corners[4][2] = {{l, l}, {1 - l, l}, {l, 1 - l}, {1 - l, 1 - l}};
    std::memcpy(m_texCorner, corners, sizeof corners);
    m_zenithPoint = {0.0f, 0.0f, a};
    m_bandLimit = a / std::sqrt(2.0f);
    m_fogVolumeTop = 0.0f;
    for (RHXu32 i = 0; i < m_numFogVolumes; ++i)
        m_fogVolumeTop = std::max(m_fogVolumeTop, m_fogVolumes[i].maxHeight);
}

bool CSkyObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (state == m_lastRenderState && stateKey == m_lastRenderKey)
        return false;
    m_lastRenderState = state;
    m_lastRenderKey = stateKey;
    if (!state->m_noZoneTests && !state->IsObjectRendered(this))
        return false;
    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 0;
    image->sortKind = ImageSky;
    state->InsertRenderImage(image);
    return false;
}

void CSkyObject::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !state)
        return;
    if (m_colours16Bit != gGLConfig.force16BitTexture || m_coloursPaletted != gGLConfig.forcePalettedTexture)
        applyFogParameters();
    GLint viewport[4];
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // The whole viewport in the fog colour.
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glColor3ub(m_fogColorBytes[0], m_fogColorBytes[1], m_fogColorBytes[2]);
    gl.glBegin(GL_TRIANGLE_FAN);
    gl.glVertex3f(-1, -1, 1);
    gl.glVertex3f(-1, 1, 1);
    gl.glVertex3f(1, 1, 1);
    gl.glVertex3f(1, -1, 1);
    gl.glEnd();
    gl.glPopMatrix();
    state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    const CPoint3F& camera = state->GetCamera();
    gl.glTranslatef(camera.x, camera.y, camera.z);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDepthMask(GL_FALSE);
    renderSky(state);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDepthMask(GL_TRUE);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void CSkyObject::renderSky(CSceneTraversalState* state)
{
    renderSkyAt(state ? state->GetCamera() : CPoint3F{0.0f, 0.0f, 0.0f});
}

void CSkyObject::renderSkyAt(const CPoint3F& camera)
{
    CDayNightCycle& cycle = DayNightCycle();
    cycle.update();
    // The fog follows the time of day: re-applied when the cycle's colour moved to other bytes.
    if (cycle.active && m_useDaylightCycle && GetSceneGraph())
    {
        RHXu8 now[3] = {ColourByte(cycle.skyColor.r), ColourByte(cycle.skyColor.g), ColourByte(cycle.skyColor.b)};
        if (gGLConfig.force16BitTexture)
            for (RHXu8& b : now)
                b = RHXu8((b & 0xF0) | (b >> 4));
        if (std::memcmp(now, m_fogColorBytes, 3) != 0)
            applyFogParameters();
    }
    m_bandBottom = m_bandTop = 1.0f - m_bandLimit;
    m_bandAlpha = m_zenithAlpha = 0.0f;
    RHXf32 depth = 0.0f;
    if (gClientSceneGraph)
    {
        const RHXf32 seen = gClientSceneGraph->GetVisibleDistance() * kFarDistanceRatio;
        if (seen != m_lastSceneVisibleDistance)
        {
            buildGeometry();
            for (CloudLayer& layer : m_cloudLayers)
                layer.buildGrid();
            m_lastSceneVisibleDistance = seen;
        }
    }
    bool band = false;
    if (m_numFogVolumes != 0)
    {
        depth = m_fogVolumeTop - camera.z;
        if (depth > 0.0f)
        {
            computeFogBand(camera.z, depth);
            band = true;
        }
    }
    if (!band)
    {
        m_bandBottom = 0.0f;
        m_bandTop = kMinBandTop;
        m_bandAlpha = m_zenithAlpha = 0.0f;
    }
    if (m_bandBottom >= m_bandLimit)
        m_bandBottom = m_bandTop = m_bandLimit;
    GLFunctionTable& gl = GLActiveTable;
    const bool canDraw = gl.glBegin != nullptr;
    if (canDraw && (m_zenithAlpha < 1.0f || m_numFogVolumes == 0))
        renderSkyBox(m_bandBottom, m_zenithAlpha);
    if (m_zenithAlpha < 1.0f || depth < 0.0f)
    {
        if (sCloudsOn && m_stormCloudsShow && sSkyOn)
        {
            const RHXf32 phi = std::atan2(m_bandBottom, m_boxHalf);
            const RHXf32 s = std::sin(phi), c = std::cos(phi);
            const CPlaneF planes[4] = {{s, 0, c, 0}, {-s, 0, c, 0}, {0, s, c, 0}, {0, -s, c, 0}};
            const RHXi32 count = std::min(m_cloudLayerCount, sNumCloudLayers);
            for (RHXi32 i = 0; i < count && i < RHXi32(kCloudLayers); ++i)
            {
                if (canDraw)
                    m_cloudLayers[i].render(GetEventClock(), RHXu32(i), RHXu32(m_cloudLayerCount), planes);
                else
                    m_cloudLayers[i].advance(GetEventClock(), RHXu32(i), RHXu32(m_cloudLayerCount));
            }
        }
        if (!m_noRenderBans && canDraw)
        {
            buildFogBandRings();
            gl.glDisable(GL_TEXTURE_2D);
            gl.glEnable(GL_BLEND);
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            renderFogBands();
        }
        if (canDraw)
        {
            gl.glDisable(GL_BLEND);
            gl.glEnable(GL_TEXTURE_2D);
        }
    }
    if (m_fogVolumesDirty)
    {
        handFogVolumes();
        m_fogVolumesDirty = false;
    }
    if (m_stormFogShow)
    {
        if (m_stormFogCurrent < m_numFogVolumes && m_fogAnims[m_stormFogCurrent].state != 0)
            advanceStormFog();
        if (m_stormFogShow && m_realFogOn != 0)
            stepRealFog();
    }
}

void CSkyObject::computeFogBand(RHXf32 z, RHXf32 depth)
{
    const RHXf32 a = m_boxHalf;
    const RHXf32 c = m_fogVolumes[m_numFogVolumes - 1].visibleDistance;
    RHXf32 e = c;
    for (RHXu32 i = 0; i + 1 < m_numFogVolumes; ++i)
    {
        const FogVolume& v = m_fogVolumes[i];
        if (v.visibleDistance < c && v.visibleDistance > 0.0f)
        {
            const RHXf32 t = v.minHeight > z ? v.maxHeight - v.minHeight : v.maxHeight - z;
            if (t > 0.0f)
                e -= t * c / v.visibleDistance;
        }
    }
    const RHXf32 hTop = e > 0.0f ? a * depth / (0.2f * e) : 0.0f;
    m_bandTop = hTop >= m_bandLimit ? m_bandLimit : std::max(hTop, kMinBandTop);
    if (e > depth)
    {
        const RHXf32 s = std::sqrt(e * e - depth * depth);
        const RHXf32 hBottom = a * depth / s;
        m_bandBottom = std::min(hBottom, m_bandLimit);
        if (m_bandBottom == m_bandLimit && m_bandTop == m_bandLimit)
        {
            const RHXf32 t = (hBottom - m_bandLimit) * s / depth;
            m_bandAlpha = 1.0f;
            m_zenithAlpha = t <= a ? t / a : 1.0f;
        }
        else
        {
            m_bandAlpha = m_bandBottom / m_bandLimit;
            m_zenithAlpha = 0.0f;
        }
    }
    else
    {
        m_bandAlpha = m_zenithAlpha = 1.0f;
        m_bandBottom = m_bandTop = m_bandLimit;
    }
    m_bandBottom *= m_fogVolumes[0].strength;
    m_bandTop *= m_fogVolumes[0].strength;
    if (m_bandTop < kMinBandTop)
        m_bandTop = kMinBandTop;
}

void CSkyObject::buildFogBandRings()
{
    const RHXf32 a = m_boxHalf;
    const CDayNightCycle& cycle = DayNightCycle();
    const bool cycleOn = cycle.active && m_useDaylightCycle;
    const RHXf32 heights[2] = {m_bandBottom, m_bandTop};
    for (RHXu32 k = 0; k < 2; ++k)
    {
        const RHXf32 h = heights[k];
        const RHXf32 q = a != 0.0f ? h / a : 0.0f;
        const RHXf32 r = a * std::sqrt(std::max(0.0f, 1.0f - q * q));
        const RHXf32 z = cycleOn ? h * cycle.bandScale : h;
        for (RHXu32 p = 0; p < kRingPoints; ++p)
        {
            const RHXf32 angle = RHXf32(p) * RHXf32(M_PI) / 8.0f;
            m_bandRings[k][p] = {-r * std::cos(angle), r * std::sin(angle), z};
        }
    }
    const RHXf32 below = m_bandBottom - 1.0f;
    m_cap[0] = {-a, a, below};
    m_cap[1] = {-a, 0.0f, below};
    for (RHXu32 p = 0; p < 5; ++p)
        m_cap[2 + p] = m_bandRings[0][p];
    m_cap[7] = {0.0f, a, below};
}

void CSkyObject::renderFogBands()
{
    GLFunctionTable& gl = GLActiveTable;
    const CDayNightCycle& cycle = DayNightCycle();
    const RHXf32 k = cycle.active && m_useDaylightCycle ? kCycleBandAlpha : 1.0f;
    const RHXu8 r = m_fogColorBytes[0], g = m_fogColorBytes[1], b = m_fogColorBytes[2];
    const RHXu8 bandAlpha = RHXu8(std::clamp(m_bandAlpha * k, 0.0f, 1.0f) * 255.0f);
    const RHXu8 zenithAlpha = RHXu8(std::clamp(m_zenithAlpha * k, 0.0f, 1.0f) * 255.0f);
    if (m_bandLimit > m_bandBottom)
    {
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (RHXu32 p = 0; p < kRingPoints; ++p)
        {
            gl.glColor4ub(r, g, b, 255);
            gl.glVertex3f(m_bandRings[0][p].x, m_bandRings[0][p].y, m_bandRings[0][p].z);
            gl.glColor4ub(r, g, b, bandAlpha);
            gl.glVertex3f(m_bandRings[1][p].x, m_bandRings[1][p].y, m_bandRings[1][p].z);
        }
        gl.glEnd();
    }
    gl.glBegin(GL_TRIANGLE_FAN);
    gl.glColor4ub(r, g, b, zenithAlpha);
    gl.glVertex3f(m_zenithPoint.x, m_zenithPoint.y, m_zenithPoint.z);
    gl.glColor4ub(r, g, b, bandAlpha);
    for (RHXu32 p = 0; p < kRingPoints; ++p)
        gl.glVertex3f(m_bandRings[1][p].x, m_bandRings[1][p].y, m_bandRings[1][p].z);
    gl.glEnd();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    for (RHXu32 quarter = 0; quarter < 4; ++quarter)
    {
        gl.glRotatef(RHXf32(quarter) * 90.0f, 0.0f, 0.0f, 1.0f);
        gl.glBegin(GL_TRIANGLE_FAN);
        gl.glColor4ub(r, g, b, 255);
        for (const CPoint3F& p : m_cap)
            gl.glVertex3f(p.x, p.y, p.z);
        gl.glEnd();
    }
    gl.glPopMatrix();
}

void CSkyObject::renderSkyBox(RHXf32 bandBottom, RHXf32 zenithAlpha)
{
    GLFunctionTable& gl = GLActiveTable;
    const CDayNightCycle& cycle = DayNightCycle();
    if (cycle.active && m_useDaylightCycle)
    {
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.glColor3f(cycle.skyColor.r, cycle.skyColor.g, cycle.skyColor.b);
    }
    const bool solid = !m_useSkyTextures || !sSkyOn;
    if (solid)
    {
        gl.glDisable(GL_TEXTURE_2D);
        gl.glColor3ub(m_solidColorBytes[0], m_solidColorBytes[1], m_solidColorBytes[2]);
    }
    const RHXf32 a = m_boxHalf;
    const RHXf32 l = m_texCorner[0][0];
    const RHXu32 faceCount = m_renderBottomTexture ? 6 : 5;
    for (RHXu32 face = 0; face < faceCount; ++face)
    {
        const bool hasTexture = !m_skyFaces[face].isNull();
        if (!solid && !hasTexture)
            continue;
        if (!(bandBottom != m_bandLimit || (face == 4 && zenithAlpha < 1.0f)))
            continue;
        if (!solid)
            gl.glBindTexture(GL_TEXTURE_2D, m_skyFaces[face].getGLName());
        if (face < 4)
        {
            CPoint3F quad[kMaxWindingPoints] = {m_topRing[face], m_topRing[face + 1], m_bottomRing[face + 1],
                                                m_bottomRing[face]};
            RHXf32 tex[kMaxWindingPoints][2] = {};
            RHXf32 alpha[kMaxWindingPoints] = {1, 1, 1, 1}, storm[kMaxWindingPoints] = {1, 1, 1, 1};
            RHXu32 count = 4;
            if (!m_noRenderBans && !clipToPlane(quad, tex, alpha, storm, count, CPlaneF{0, 0, 1, -bandBottom}))
                continue;
            if (count < 4)
                continue;
            const RHXf32 whole = std::floor(2.0f * a);
            const RHXf32 v = whole != 0.0f ? (a - quad[3].z) / whole : 1.0f - l;
            gl.glBegin(GL_QUADS);
            gl.glTexCoord2f(l, l);
            gl.glVertex3f(quad[0].x, quad[0].y, quad[0].z);
            gl.glTexCoord2f(1 - l, l);
            gl.glVertex3f(quad[1].x, quad[1].y, quad[1].z);
            gl.glTexCoord2f(1 - l, v);
            gl.glVertex3f(quad[2].x, quad[2].y, quad[2].z);
            gl.glTexCoord2f(l, v);
            gl.glVertex3f(quad[3].x, quad[3].y, quad[3].z);
            gl.glEnd();
            continue;
        }
        const CPoint3F* ring = face == 4 ? m_topRing : m_bottomRing;
        const RHXu32 order[4] = {face == 4 ? 3u : 0u, face == 4 ? 2u : 1u, face == 4 ? 1u : 2u, face == 4 ? 0u : 3u};
        const RHXf32 corners[4][2] = {{l, l}, {1 - l, l}, {1 - l, 1 - l}, {l, 1 - l}};
        gl.glBegin(GL_QUADS);
        for (RHXu32 i = 0; i < 4; ++i)
        {
            gl.glTexCoord2f(corners[i][0], corners[i][1]);
            gl.glVertex3f(ring[order[i]].x, ring[order[i]].y, ring[order[i]].z);
        }
        gl.glEnd();
    }
    if (solid)
        gl.glEnable(GL_TEXTURE_2D);
}
