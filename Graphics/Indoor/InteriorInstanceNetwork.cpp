// The interior instance's ghost update, skins and script methods.
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
const char* const kBadUpdate = "Invalid interior update.";
const char* const kGhostRefused = "CInteriorInstance: client objects may not receive console commands.  Ignored";
constexpr RHXu32 kSkinTextureType = TextureWorld;
constexpr const char* kBlendSuffix = ".blnd";
constexpr std::size_t kBlendSuffixLength = 5;

const char* Interned(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "") : text;
}

void WriteRawFloat(CPacketStream* stream, RHXf32 f)
{
    stream->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

RHXf32 ReadRawFloat(CPacketStream* stream)
{
    return std::bit_cast<RHXf32>(stream->ReadInt(32));
}

void WriteTransform(CPacketStream* stream, const CMatrixF& matrix, const CPoint3F& scale)
{
    for (RHXf32 f : matrix.m)
        WriteRawFloat(stream, f);
    WriteRawFloat(stream, scale.x);
    WriteRawFloat(stream, scale.y);
    WriteRawFloat(stream, scale.z);
}

void ReadTransform(CPacketStream* stream, CMatrixF& matrix, CPoint3F& scale)
{
    for (RHXf32& f : matrix.m)
        f = ReadRawFloat(stream);
    scale.x = ReadRawFloat(stream);
    scale.y = ReadRawFloat(stream);
    scale.z = ReadRawFloat(stream);
}

// A skin base names a texture suffix: letters, digits, "_" and "-" only.
bool IsPlainToken(const char* text)
{
    if (!text || !text[0])
        return false;
    for (const char* c = text; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-')
            return false;
    return true;
}

CInteriorInstance* ServerObject(CObjectBase* object)
{
    auto* instance = dynamic_cast<CInteriorInstance*>(object);
    if (!instance)
        return nullptr;
    if (instance->IsGhostObject())
    {
        Con::error("%s", kGhostRefused);
        return nullptr;
    }
    return instance;
}
} // namespace

RHXu32 CInteriorInstance::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                     RHXu32& remaining2)
{
    const RHXu32 result = CRenderableObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (stream->WriteFlag((mask & kInitialMask) != 0))
    {
        stream->WriteInt(m_fileCrc, 32);
        stream->WriteString(interiorFile ? interiorFile : "", kMaxStringLength);
        stream->WriteFlag(showTerrainInside);
        WriteTransform(stream, m_objToWorld, m_scale);
        stream->WriteFlag(m_alarmMode);
        stream->WriteString(m_skinBase ? m_skinBase : "base", kMaxStringLength);
        stream->WriteFlag(useGLLighting);
        return result;
    }
    if (stream->WriteFlag((mask & kTransformMask) != 0))
        WriteTransform(stream, m_objToWorld, m_scale);
    stream->WriteFlag(m_alarmMode);
    CDynamicArray<RHXu32> group;
    for (RHXu32 bit = LightMaskTable::kFirstBit; bit <= LightMaskTable::kLastBit && m_lightMaskTable; ++bit)
    {
        m_lightMaskTable->getGroup(bit, group);
        if (group.Count() == 0)
            break;
        if (!stream->WriteFlag((mask & (1u << bit)) != 0))
            continue;
        for (RHXu32 key : group)
            stream->WriteFlag(m_lightInfo[key >> 16]->lights[key & 0xFFFF].active != 0);
    }
    if (stream->WriteFlag((mask & kSkinMask) != 0))
        stream->WriteString(m_skinBase ? m_skinBase : "base", kMaxStringLength);
    return result;
}

void CInteriorInstance::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    const auto fail = [] { SetLastNetError("%s", kBadUpdate); };
    if (stream->ReadFlag())
    {
        const RHXu32 crc = stream->ReadInt(32);
        char file[CPacketStream::kStringBufferBytes] = {};
        stream->ReadString(file);
        const bool terrainInside = stream->ReadFlag();
        CMatrixF matrix;
        CPoint3F scale;
        ReadTransform(stream, matrix, scale);
        const bool alarm = stream->ReadFlag();
        char skin[CPacketStream::kStringBufferBytes] = {};
        stream->ReadString(skin);
        const bool glLighting = stream->ReadFlag();
        if (stream->GetError() || !IsRelativeResourcePath(file) || !IsPlainToken(skin))
            return fail();
        m_fileCrc = crc;
        interiorFile = Interned(file);
        showTerrainInside = terrainInside;
        SetScale(scale);
        ApplyTransform(matrix);
        m_alarmMode = alarm;
        m_skinBase = Interned(skin);
        useGLLighting = glLighting;
        m_effectiveGLLighting = glLighting;
        return;
    }
    if (stream->ReadFlag())
    {
        CMatrixF matrix;
        CPoint3F scale;
        ReadTransform(stream, matrix, scale);
        if (stream->GetError())
            return fail();
        SetScale(scale);
        ApplyTransform(matrix);
    }
    const bool alarm = stream->ReadFlag();
    if (!stream->GetError() && getResource() && getDetailLevel(0)->hasAlarmState && alarm != m_alarmMode)
        setAlarmMode(alarm);
    CDynamicArray<RHXu32> group;
    for (RHXu32 bit = LightMaskTable::kFirstBit; bit <= LightMaskTable::kLastBit && m_lightMaskTable; ++bit)
    {
        m_lightMaskTable->getGroup(bit, group);
        if (group.Count() == 0)
            break;
        if (!stream->ReadFlag())
            continue;
        for (RHXu32 key : group)
        {
            const bool on = stream->ReadFlag();
            if (stream->GetError())
                break;
            if (on)
                activateLightIndex(key >> 16, key & 0xFFFF);
            else
                deactivateLightIndex(key >> 16, key & 0xFFFF);
        }
    }
    if (stream->ReadFlag())
    {
        char skin[CPacketStream::kStringBufferBytes] = {};
        stream->ReadString(skin);
        if (stream->GetError() || !IsPlainToken(skin))
            return fail();
        m_skinBase = Interned(skin);
        applySkins();
    }
}

// ---- Skins ----

void CInteriorInstance::applySkins()
{
    const bool base = strcasecmp(m_skinBase ? m_skinBase : "base", "base") == 0;
    const std::string suffix = base ? "blnd" : m_skinBase;
    for (CMaterialList* list : m_materialLists)
        for (RHXu32 i = 0; i < list->size(); ++i)
        {
            const std::string name = list->getMaterialName(i) ? list->getMaterialName(i) : "";
            if (name.size() < kBlendSuffixLength + 1 ||
                strcasecmp(name.c_str() + name.size() - kBlendSuffixLength, kBlendSuffix) != 0)
                continue;
            const std::string candidate = name.substr(0, name.size() - kBlendSuffixLength) + "." + suffix;
            CTextureRef texture(candidate.c_str(), kSkinTextureType, false);
            if (texture.isNull() || texture.getGLName() == 0)
                texture.set(name.c_str(), kSkinTextureType, false);
            list->getMaterial(i) = texture;
        }
}

void CInteriorInstance::setSkinBase(const char* name)
{
    if (!name || strcasecmp(name, m_skinBase ? m_skinBase : "") == 0)
        return;
    m_skinBase = Interned(name);
    if (IsGhostObject())
        applySkins();
    else
        SetMaskBits(kSkinMask);
}

// ---- Script methods ----

namespace
{
void ActivateLight(CObjectBase* object, RHXi32, const char** argv)
{
    if (CInteriorInstance* instance = ServerObject(object))
        instance->activateLight(argv[2]);
}

void DeactivateLight(CObjectBase* object, RHXi32, const char** argv)
{
    if (CInteriorInstance* instance = ServerObject(object))
        instance->deactivateLight(argv[2]);
}

void EchoTriggerableLights(CObjectBase* object, RHXi32, const char**)
{
    CInteriorInstance* instance = ServerObject(object);
    if (!instance || !instance->getResource())
        return;
    const Interior& level = *instance->getDetailLevel(0);
    Con::printf("Interior: %s", instance->interiorFile ? instance->interiorFile : "");
    Con::printf("  %d Triggerable lights:", RHXi32(level.triggerableLightCount));
    for (RHXu32 i = 0; i < level.triggerableLightCount && i < level.animatedLights.Count(); ++i)
    {
        const Interior::Light& light = level.animatedLights[i];
        Con::printf("  - %s [%s, Duration: %f, NumStates: %d]", level.getLightName(i),
                    getLightKindName(light.lightFlags & kLightKindMask), RHXf64(light.duration),
                    RHXi32(light.stateCount));
    }
}

void MagicButton(CObjectBase* object, RHXi32, const char**)
{
    ServerObject(object);
}

void SetAlarmMode(CObjectBase* object, RHXi32, const char** argv)
{
    CInteriorInstance* instance = ServerObject(object);
    if (!instance || !instance->getResource() || !instance->getDetailLevel(0)->hasAlarmState)
        return;
    instance->setAlarmMode(strcasecmp(argv[2], "On") == 0);
}

void SetSkinBase(CObjectBase* object, RHXi32, const char** argv)
{
    if (CInteriorInstance* instance = ServerObject(object))
        instance->setSkinBase(argv[2]);
}

RHXi32 GetNumDetailLevels(CObjectBase* object, RHXi32, const char**)
{
    auto* instance = dynamic_cast<CInteriorInstance*>(object);
    return instance ? RHXi32(instance->getNumDetailLevels()) : 0;
}

void SetDetailLevel(CObjectBase* object, RHXi32, const char** argv)
{
    auto* instance = dynamic_cast<CInteriorInstance*>(object);
    if (!instance)
        return;
    const RHXi32 level = std::atoi(argv[2]);
    if (instance->IsGhostObject())
    {
        instance->setForcedDetailLevel(level);
        return;
    }
    // A server object would hand the level to its ghost on the local client connection; this
    // client runs no local server, so there is no such pair of connections and nothing happens.
}
// The last good answer of isPointInside, kept for the calls that cannot compute one.
bool gLastInside = false;
// The interiors' surfaces seen from outside carry this flag.
constexpr RHXu8 kOutsideVisibleFlag = 0x10;
constexpr RHXf32 kInsideRayDrop = 2000.0f;

bool IsPointInside(CObjectBase*, RHXi32 argc, const char** argv)
{
    CPoint3F point{0.0f, 0.0f, 0.0f};
    if (argc == 2)
    {
        if (std::sscanf(argv[1], "%f %f %f", &point.x, &point.y, &point.z) != 3)
            return gLastInside;
    }
    else if (argc == 4)
        point = {RHXf32(std::atof(argv[1])), RHXf32(std::atof(argv[2])), RHXf32(std::atof(argv[3]))};
    else
    {
        Con::error("cIsPointInside: invalid parameters");
        return gLastInside;
    }
    CRayInfo info;
    if (!gClientObjectDB.CastRay(point, {point.x, point.y, point.z - kInsideRayDrop}, TypeMasks::InteriorObject,
                                 &info))
        return gLastInside;
    if (info.face == -1)
    {
        Con::error("cIsPointInside: failed to find hit face on interior");
        return gLastInside;
    }
    auto* instance = dynamic_cast<CInteriorInstance*>(info.object);
    if (!instance || !instance->getResource())
    {
        Con::error("cIsPointInside: invalid interior on collision");
        return gLastInside;
    }
    const Interior& level = *instance->getDetailLevel(0);
    if (RHXu32(info.face) >= level.surfaces.Count())
        return gLastInside;
    gLastInside = (level.surfaces[RHXu32(info.face)].surfaceFlags & kOutsideVisibleFlag) == 0;
    return gLastInside;
}
} // namespace

void CInteriorInstance::InitScriptMethods()
{
    const char* cls = "CInteriorInstance";
    Con::addVoidMethod(cls, "activateLight", ActivateLight, "[InteriorObject].activateLight(<LightName>)", 3, 3);
    Con::addVoidMethod(cls, "deactivateLight", DeactivateLight, "[InteriorObject].deactivateLight(<LightName>)", 3,
                       3);
    Con::addVoidMethod(cls, "echoTriggerableLights", EchoTriggerableLights,
                       "[InteriorObject].echoTriggerableLights()", 2, 2);
    Con::addVoidMethod(cls, "magicButton", MagicButton, "[InteriorObject].magicButton()", 2, 2);
    Con::addVoidMethod(cls, "setAlarmMode", SetAlarmMode, "[InteriorObject].setAlarmMode(\"On\"|\"Off\")", 3, 3);
    Con::addVoidMethod(cls, "setSkinBase", SetSkinBase, "[InteriorObject].setSkinBase(<basename>)", 3, 3);
    Con::addIntMethod(cls, "getNumDetailLevels", GetNumDetailLevels, "[InteriorObject].getNumDetailLevels()", 2, 2);
    Con::addVoidMethod(cls, "setDetailLevel", SetDetailLevel, "[InteriorObject].setDetailLeve(level)", 3, 3);
    Con::addBoolFunction("isPointInside", IsPointInside, "isPointInside(point)", 2, 4);
}
