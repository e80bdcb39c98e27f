// The water block: its fields, textures, place on the terrain grid, depth masks, ghost update and
// the under-water query.
#include "Graphics/Landscape/WaterObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Common/FilePath.h"
#include "Common/StreamMath.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/GameView/UIWaterReflection.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CWaterObject> CWaterObject::sClassRecord("CWaterObject", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
IWaterLightSource gDefaultLightSource;
IWaterLightSource* gLightSource = nullptr;
CTextureRef gCurrentSubmergeTextures[2];
CSceneTraversalState* gCurrentRenderState = nullptr;

const CEnumTable::Row kLiquidRows[] = {
    {0, "Water"}, {1, "OceanWater"}, {2, "RiverWater"}, {3, "StagnantWater"},
    {4, "Lava"},  {5, "HotLava"},    {6, "CrustyLava"}, {7, "Quicksand"},
};

const char* Interned(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "") : text;
}

bool Named(const char* name)
{
    return name && name[0];
}

// A texture name from a peer or a data file: only a relative resource path is loaded.
bool LoadTexture(CTextureRef& handle, const char* name)
{
    handle.release();
    if (!Named(name))
        return false;
    if (!IsRelativeResourcePath(name))
    {
        Con::error("CWaterObject: refused the texture path %s.", name);
        return false;
    }
    return handle.set(name, CWaterObject::kTextureType, false);
}

void WriteF32(CPacketStream* s, RHXf32 f)
{
    s->WriteRawFloat(f);
}

RHXf32 ReadF32(CPacketStream* s)
{
    return s->ReadRawFloat();
}

void ToggleWireFrame(CObjectBase* object, RHXi32, const char**)
{
    if (auto* water = dynamic_cast<CWaterObject*>(object))
        water->toggleWireFrame();
}

void FoundTerrain(CRenderableObject* object, void* data)
{
    static_cast<CWaterObject*>(data)->onTerrainFound(object);
}
} // namespace

const CEnumTable CWaterObject::kLiquidTypeTable = {8, kLiquidRows};

IWaterLightSource& IWaterLightSource::Get()
{
    return gLightSource ? *gLightSource : gDefaultLightSource;
}

void IWaterLightSource::Set(IWaterLightSource* source)
{
    gLightSource = source;
}

const CTextureRef& CWaterObject::GetCurrentSubmergeTexture(RHXu32 i)
{
    return gCurrentSubmergeTextures[i & 1];
}

CWaterObject::CWaterObject()
{
    SetTypeMaskBits(kTypeBits);
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    SetObjectBox(CBox3F{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    ResetWorldBox();
    const char* empty = Interned("");
    surfaceTexture = specularMaskTex = envMapOverTexture = envMapUnderTexture = empty;
    shoreTexture = normalMapTexture = submergeTexture[0] = submergeTexture[1] = empty;
    m_fluid.setFogCallback(&CWaterObject::fogCallback);
    CUIWaterReflection::AddWater();
}

CWaterObject::~CWaterObject()
{
    CTextureRef* handles[] = {&m_surfaceHandle,      &m_normalMapHandle,   &m_specularMaskHandle, &m_envMapOverHandle,
                              &m_envMapUnderHandle,  &m_shoreHandle,       &m_depthMaskHandle,    &m_shoreMaskHandle,
                              &m_submergeHandles[0], &m_submergeHandles[1]};
    for (CTextureRef* h : handles)
        h->release();
    m_depthMaskImage = m_shoreMaskImage = nullptr;
    CUIWaterReflection::RemoveWater();
}

void CWaterObject::InitPersistFields()
{
    using W = CWaterObject;
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("UseDepthMask", TypeBool, OBJECT_FIELD_OFFSET(W, useDepthMask));
    CClassBase::AddField("surfaceTexture", TypeFilename, OBJECT_FIELD_OFFSET(W, surfaceTexture));
    CClassBase::AddField("ShoreTexture", TypeFilename, OBJECT_FIELD_OFFSET(W, shoreTexture));
    CClassBase::AddField("envMapOverTexture", TypeFilename, OBJECT_FIELD_OFFSET(W, envMapOverTexture));
    CClassBase::AddField("envMapUnderTexture", TypeFilename, OBJECT_FIELD_OFFSET(W, envMapUnderTexture));
    CClassBase::AddField("submergeTexture", TypeFilename, OBJECT_FIELD_OFFSET(W, submergeTexture), 2);
    CClassBase::AddField("specularMaskTex", TypeFilename, OBJECT_FIELD_OFFSET(W, specularMaskTex));
    CClassBase::AddField("NormalMapTexture", TypeFilename, OBJECT_FIELD_OFFSET(W, normalMapTexture));
    CClassBase::AddField("liquidType", TypeEnum, OBJECT_FIELD_OFFSET(W, liquidType), 1, &kLiquidTypeTable);
    CClassBase::AddField("density", TypeF32, OBJECT_FIELD_OFFSET(W, density));
    CClassBase::AddField("viscosity", TypeF32, OBJECT_FIELD_OFFSET(W, viscosity));
    CClassBase::AddField("waveMagnitude", TypeF32, OBJECT_FIELD_OFFSET(W, waveMagnitude));
    CClassBase::AddField("surfaceOpacity", TypeF32, OBJECT_FIELD_OFFSET(W, surfaceOpacity));
    CClassBase::AddField("envMapIntensity", TypeF32, OBJECT_FIELD_OFFSET(W, envMapIntensity));
    CClassBase::AddField("TessSurface", TypeF32, OBJECT_FIELD_OFFSET(W, tessSurface));
    CClassBase::AddField("TessShore", TypeF32, OBJECT_FIELD_OFFSET(W, tessShore));
    CClassBase::AddField("SurfaceParallax", TypeF32, OBJECT_FIELD_OFFSET(W, surfaceParallax));
    CClassBase::AddField("FlowAngle", TypeF32, OBJECT_FIELD_OFFSET(W, flowAngle));
    CClassBase::AddField("FlowRate", TypeF32, OBJECT_FIELD_OFFSET(W, flowRate));
    CClassBase::AddField("DistortGridScale", TypeF32, OBJECT_FIELD_OFFSET(W, distortGridScale));
    CClassBase::AddField("DistortMag", TypeF32, OBJECT_FIELD_OFFSET(W, distortMag));
    CClassBase::AddField("DistortTime", TypeF32, OBJECT_FIELD_OFFSET(W, distortTime));
    CClassBase::AddField("ShoreDepth", TypeF32, OBJECT_FIELD_OFFSET(W, shoreDepth));
    CClassBase::AddField("DepthGradient", TypeF32, OBJECT_FIELD_OFFSET(W, depthGradient));
    CClassBase::AddField("MinAlpha", TypeF32, OBJECT_FIELD_OFFSET(W, minAlpha));
    CClassBase::AddField("MaxAlpha", TypeF32, OBJECT_FIELD_OFFSET(W, maxAlpha));
    CClassBase::AddField("removeWetEdges", TypeBool, OBJECT_FIELD_OFFSET(W, removeWetEdges));
    CClassBase::AddField("specularColor", TypeColorF, OBJECT_FIELD_OFFSET(W, specularColor));
    CClassBase::AddField("specularPower", TypeF32, OBJECT_FIELD_OFFSET(W, specularPower));
    CClassBase::AddField("WaterColor", TypeColorF, OBJECT_FIELD_OFFSET(W, waterColor));
    CClassBase::AddField("tile", TypeBool, OBJECT_FIELD_OFFSET(W, tile));
    InitScriptMethods();
}

void CWaterObject::InitScriptMethods()
{
    Con::addVoidMethod("CWaterObject", "toggleWireFrame", ToggleWireFrame, "()", 2, 2);
}

void CWaterObject::toggleWireFrame()
{
    m_fluid.setWireFrame(!m_fluid.wireFrame());
    Con::printf("%s", m_fluid.wireFrame() ? "WaterBlock wire frame ENABLED" : "WaterBlock wire frame DISABLED");
}

// ---- Textures ----

void CWaterObject::loadTextures()
{
    LoadTexture(m_surfaceHandle, surfaceTexture);
    LoadTexture(m_specularMaskHandle, specularMaskTex);
    LoadTexture(m_envMapOverHandle, envMapOverTexture);
    LoadTexture(m_envMapUnderHandle, envMapUnderTexture);
    LoadTexture(m_shoreHandle, shoreTexture);
    LoadTexture(m_normalMapHandle, normalMapTexture);
}

bool CWaterObject::loadSubmergeTextures()
{
    bool allLoaded = true;
    for (RHXu32 i = 0; i < 2; ++i)
    {
        if (!Named(submergeTexture[i]))
            continue;
        if (!LoadTexture(m_submergeHandles[i], submergeTexture[i]))
            allLoaded = false;
        gCurrentSubmergeTextures[i] = m_submergeHandles[i];
    }
    return allLoaded;
}

void CWaterObject::handTexturesToSurface()
{
    m_fluid.setTextures(m_surfaceHandle, m_envMapOverHandle, m_envMapUnderHandle, m_shoreHandle, m_depthMaskHandle,
                        m_shoreMaskHandle, m_specularMaskHandle, m_normalMapHandle);
}

// ---- Life ----

bool CWaterObject::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    // An open sea is never culled by its box; a lake keeps its own area.
    if (!removeWetEdges)
        SetObjectBox(CBox3F{{-kOpenSeaExtent, -kOpenSeaExtent, 0.0f}, {kOpenSeaExtent, kOpenSeaExtent, 1.0f}});
    loadTextures();
    // This client keeps no server object paired with a ghost, so a named submerge texture that
    // cannot be loaded always fails the add.
    if (!loadSubmergeTextures())
        return false;
    if (!m_depthMaskHandle.set(nullptr, new CGraphicImage(kMaskSize, kMaskSize, false, RGBA), TextureRegistered,
                               false) ||
        !m_shoreMaskHandle.set(nullptr, new CGraphicImage(kMaskSize, kMaskSize, false, RGBA), TextureRegistered, false))
    {
        Con::error("CWaterObject: could not make the depth mask textures.");
        return false;
    }
    m_depthMaskImage = m_depthMaskHandle->bitmap;
    m_shoreMaskImage = m_shoreMaskHandle->bitmap;
    handTexturesToSurface();
    ResetWorldBox();
    AddToContainerAndScene();
    return true;
}

void CWaterObject::OnRemove()
{
    gCurrentSubmergeTextures[0].release();
    gCurrentSubmergeTextures[1].release();
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void CWaterObject::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    OnFieldsEdited();
}

void CWaterObject::OnFieldsEdited()
{
    m_depthMaskDirty = true;
    ResetWorldBox();
    SetMaskBits(kUpdateMask);
}

bool CWaterObject::OnSceneAdd(CSceneGraph* graph)
{
    if (!CRenderableObject::OnSceneAdd(graph))
        return false;
    findTerrain();
    return true;
}

// ---- The terrain and the surface ----

void CWaterObject::findTerrain()
{
    CObjectDB* container = GetContainer();
    if (!container)
        return;
    container->FindObjects(GetWorldBox(), TypeMasks::TerrainObject, &FoundTerrain, this);
    if (!m_terrain)
        return;
    CTerrainFile* file = m_terrain->getFile();
    m_fluid.setTerrainHeights(file ? file->heights : nullptr);
    rebuildDepthMasks();
}

void CWaterObject::onTerrainFound(CRenderableObject* object)
{
    if (m_terrain)
        return; // more than one terrain: the first found stays
    auto* terrain = dynamic_cast<CTerrainObject*>(object);
    if (!terrain || terrain->GetSquareSize() <= 0)
    {
        m_terrainHalfSize = kDefaultTerrainHalfSize;
        m_squareSize = kDefaultSquareSize;
        return;
    }
    m_terrain = terrain;
    m_squareSize = RHXu32(terrain->GetSquareSize());
    m_terrainHalfSize = m_squareSize * 128;
    updateSurface();
}

void CWaterObject::ApplyTransform(const CMatrixF& matrix)
{
    m_objToWorld = matrix;
    updateSurface();
}

void CWaterObject::SetScale(const CPoint3F& scale)
{
    m_scale = scale;
    updateSurface();
}

void CWaterObject::updateSurface()
{
    const CPoint3F position = m_objToWorld.GetColumn(3);
    const RHXf32 half = RHXf32(m_terrainHalfSize);
    RHXf32 x = position.x + half, y = position.y + half;
    RHXf32 sx = m_scale.x, sy = m_scale.y;
    m_surfaceHeight = m_scale.z + position.z;

    Fluid::Shading s;
    s.surfaceZ = m_surfaceHeight;
    s.waveMagnitude = waveMagnitude;
    s.surfaceOpacity = surfaceOpacity;
    s.envMapIntensity = envMapIntensity;
    s.removeWetEdges = removeWetEdges;
    s.useDepthMask = useDepthMask;
    s.tessSurface = tessSurface;
    s.tessShore = tessShore;
    s.surfaceParallax = surfaceParallax;
    s.flowAngle = flowAngle;
    s.flowRate = flowRate;
    s.distortGridScale = distortGridScale;
    s.distortMag = distortMag;
    s.distortTime = distortTime;
    const RHXf32 spec[4] = {specularColor.r, specularColor.g, specularColor.b, specularColor.a};
    const RHXf32 water[4] = {waterColor.r, waterColor.g, waterColor.b, waterColor.a};
    std::copy(spec, spec + 4, s.specularColor);
    s.specularPower = specularPower;
    std::copy(water, water + 4, s.waterColor);
    m_fluid.setup(x, y, sx, sy, s, tile, m_terrainHalfSize * 2, m_squareSize);

    CMatrixF placed;
    placed.Identity();
    placed.SetColumn(3, CPoint3F{x - half, y - half, position.z});
    m_scale.x = sx;
    m_scale.y = sy;
    CRenderableObject::ApplyTransform(placed);
    ResetWorldBox();
    if (!IsGhostObject())
        SetMaskBits(kUpdateMask);
}

bool CWaterObject::isUnderwater(const CPoint3F& point, bool worldPoint) const
{
    if (point.z > m_surfaceHeight || point.z != point.z)
        return false;
    RHXf32 x = point.x, y = point.y;
    if (worldPoint)
    {
        x += RHXf32(m_terrainHalfSize);
        y += RHXf32(m_terrainHalfSize);
    }
    return m_fluid.isWater(x, y);
}

void CWaterObject::SetCurrentRenderState(CSceneTraversalState* state)
{
    gCurrentRenderState = state;
}

RHXf32 CWaterObject::fogCallback(RHXf32 distance, RHXf32 heightDifference)
{
    return gCurrentRenderState ? gCurrentRenderState->GetHazeAndFog(distance, heightDifference) : 0.0f;
}

// ---- Depth masks ----

RHXu8 CWaterObject::depthAlpha(RHXf32 d, bool shoreBand) const
{
    const RHXf32 exponent = 1.0f / depthGradient;
    RHXf32 a;
    if (d <= 0.0f)
        a = minAlpha;
    else if (d < shoreDepth)
    {
        const RHXf32 t = std::clamp(d / shoreDepth, 0.0f, 1.0f);
        a = std::pow(t, exponent) * (maxAlpha - minAlpha) + minAlpha;
    }
    else if (!shoreBand)
        a = maxAlpha;
    else
    {
        const RHXf32 t = std::clamp((d - shoreDepth) / shoreDepth, 0.0f, 1.0f);
        a = maxAlpha - (std::pow(t, exponent) * (maxAlpha - minAlpha) + minAlpha);
    }
    a *= 255.0f;
    if (!(a > 0.0f))
        return 0; // below 0 or NaN
    if (a >= 255.0f)
        return 255;
    return RHXu8(std::lround(a));
}

void CWaterObject::buildDepthMask(CGraphicImage* image, CTextureRef& texture, bool shoreBand)
{
    if (!m_terrain || !image)
        return;
    const CPoint3F position = m_objToWorld.GetColumn(3);
    const RHXf32 half = RHXf32(m_terrainHalfSize);
    RHXu8* bits = image->getBits();
    for (RHXu32 r = 0; r < kMaskSize; ++r)
        for (RHXu32 c = 0; c < kMaskSize; ++c)
        {
            const RHXf32 x = position.x + half + RHXf32(c) * m_scale.x / RHXf32(kMaskSize);
            const RHXf32 y = position.y + half + RHXf32(r) * m_scale.y / RHXf32(kMaskSize);
            RHXf32 height = 0.0f;
            RHXu8* texel = bits + (size_t(r) * kMaskSize + c) * 4;
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = m_terrain->getHeight(x, y, &height) ? depthAlpha(m_surfaceHeight - height, shoreBand) : 0;
        }
    texture.refresh();
}

void CWaterObject::rebuildDepthMasks()
{
    buildDepthMask(m_depthMaskImage, m_depthMaskHandle, false);
    buildDepthMask(m_shoreMaskImage, m_shoreMaskHandle, true);
}

// ---- Ghost update ----

RHXu32 CWaterObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s, RHXu32& remaining2)
{
    const RHXu32 base = CRenderableObject::PackUpdate(connection, mask, mask2, s, remaining2);
    s->WriteFlag(tile);
    s->WriteTransform(m_objToWorld);
    WriteF32(s, m_scale.x);
    WriteF32(s, m_scale.y);
    WriteF32(s, m_scale.z);
    const char* names[8] = {surfaceTexture, specularMaskTex,  envMapOverTexture,  envMapUnderTexture,
                            shoreTexture,   normalMapTexture, submergeTexture[0], submergeTexture[1]};
    for (const char* n : names)
        s->WriteString(n ? n : "", kMaxStringLength);
    s->WriteInt(liquidType, 32);
    for (RHXf32 f : {density, viscosity, waveMagnitude, surfaceOpacity, envMapIntensity})
        WriteF32(s, f);
    s->WriteInt(removeWetEdges ? 1u : 0u, 8);
    s->WriteInt(useDepthMask ? 1u : 0u, 8);
    for (RHXf32 f : {shoreDepth, minAlpha, maxAlpha, depthGradient, tessSurface, tessShore, surfaceParallax, flowAngle,
                     flowRate, distortGridScale, distortMag, distortTime})
        WriteF32(s, f);
    s->WriteColor(specularColor);
    WriteF32(s, specularPower);
    s->WriteColor(waterColor);
    s->WriteFlag(m_depthMaskDirty);
    m_depthMaskDirty = false;
    return base;
}

void CWaterObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    const bool newTile = s->ReadFlag();
    CMatrixF transform;
    transform.Identity();
    s->ReadTransform(transform);
    CPoint3F scale;
    scale.x = ReadF32(s);
    scale.y = ReadF32(s);
    scale.z = ReadF32(s);
    char names[8][CPacketStream::kStringBufferBytes] = {};
    for (auto& n : names)
        s->ReadString(n);
    const RHXu32 type = s->ReadInt(32);
    RHXf32 floats5[5];
    for (RHXf32& f : floats5)
        f = ReadF32(s);
    const bool wetEdges = s->ReadInt(8) != 0;
    const bool depthMask = s->ReadInt(8) != 0;
    RHXf32 floats12[12];
    for (RHXf32& f : floats12)
        f = ReadF32(s);
    CColorF spec, water;
    s->ReadColor(spec);
    const RHXf32 power = ReadF32(s);
    s->ReadColor(water);
    const bool dirty = s->ReadFlag();
    if (s->GetError())
        return;

    tile = newTile;
    const char** fields[8] = {&surfaceTexture, &specularMaskTex,  &envMapOverTexture,  &envMapUnderTexture,
                              &shoreTexture,   &normalMapTexture, &submergeTexture[0], &submergeTexture[1]};
    for (RHXu32 i = 0; i < 8; ++i)
        *fields[i] = Interned(names[i]);
    loadTextures();
    handTexturesToSurface();
    loadSubmergeTextures();
    liquidType = type;
    density = floats5[0];
    viscosity = floats5[1];
    waveMagnitude = floats5[2];
    surfaceOpacity = floats5[3];
    envMapIntensity = floats5[4];
    removeWetEdges = wetEdges;
    useDepthMask = depthMask;
    RHXf32* twelve[12] = {&shoreDepth,      &minAlpha,  &maxAlpha, &depthGradient,    &tessSurface, &tessShore,
                          &surfaceParallax, &flowAngle, &flowRate, &distortGridScale, &distortMag,  &distortTime};
    for (RHXu32 i = 0; i < 12; ++i)
        *twelve[i] = floats12[i];
    specularColor = spec;
    specularPower = power;
    waterColor = water;
    if (dirty)
        rebuildDepthMasks();
    m_objToWorld = transform;
    m_scale = scale;
    updateSurface();
    if (IsAdded())
        ResetWorldBox();
}
