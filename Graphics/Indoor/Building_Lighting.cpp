// Interior light animation: light states written into the light slots, the ramp, loop and flicker
// timelines, the mask table of the triggerable lights, and the lightmap regions rebuilt from the
// base texels plus the lights' contributions.
#include "Graphics/Indoor/Building_Lighting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Math/RandomGen.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
// The array holding count copies of value.
template <typename T> void FillArray(CDynamicArray<T>& array, RHXu32 count, const T& value)
{
    array.Clear();
    for (RHXu32 i = 0; i < count; ++i)
        array.PushBack(value);
}
// The region being rebuilt, as tight RGB rows.
RHXu8 gRegion[kLightRegionBufferSize];
std::unique_ptr<CRandomGenLC> gFlickerRandom;

CRandomGenLC& FlickerRandom()
{
    if (!gFlickerRandom)
        gFlickerRandom = std::make_unique<CRandomGenLC>();
    return *gFlickerRandom;
}

void SetColour(InteriorLightState& light, const Interior::LightState& state)
{
    light.colour[0] = state.red;
    light.colour[1] = state.green;
    light.colour[2] = state.blue;
    light.colour[3] = 255;
}

// c x (1 - x) + n x x, rounded half up.
RHXu8 Blend(RHXu8 c, RHXu8 n, RHXf32 x)
{
    const RHXf32 v = RHXf32(c) * (1.0f - x) + RHXf32(n) * x + 0.5f;
    return RHXu8(std::clamp(v, 0.0f, 255.0f));
}

void Interpolate(InteriorLightState& light, const Interior::LightState& c, const Interior::LightState& n,
                 RHXu32 endTime)
{
    // Equal state times (or an end at the state's own time) take the next state's colour rather
    // than dividing by zero.
    RHXf32 x = 1.0f;
    if (endTime > c.time)
        x = std::clamp(RHXf32(light.elapsed - std::min(light.elapsed, c.time)) / RHXf32(endTime - c.time), 0.0f,
                       1.0f);
    light.colour[0] = Blend(c.red, n.red, x);
    light.colour[1] = Blend(c.green, n.green, x);
    light.colour[2] = Blend(c.blue, n.blue, x);
    light.colour[3] = 255;
}

// The last state whose time is at most t (state 0 at least).
RHXu32 StateAt(const Interior& level, const Interior::Light& light, RHXu32 t)
{
    RHXu32 index = 0;
    for (RHXu32 i = 1; i < light.stateCount && level.lightStates[light.stateStart + i].time <= t; ++i)
        index = i;
    return index;
}

// Lights whose states run past the level's state table are not animated.
bool StatesValid(const Interior& level, const Interior::Light& light)
{
    return light.stateCount > 0 && RHXu64(light.stateStart) + light.stateCount <= level.lightStates.Count();
}
} // namespace

const char* getLightKindName(RHXu32 kind)
{
    switch (kind)
    {
    case LightTriggerableRamp:
        return "TriggerableRamp";
    case LightTriggerableLoop:
        return "TriggerableLoop";
    case LightAmbientLooping:
        return "AmbientLooping";
    case LightTriggerableFlicker:
        return "TriggerableFlicker";
    case LightAmbientFlicker:
        return "AmbientFlicker";
    default:
        return "<UNKNOWN>";
    }
}

RHXu32 LightMaskTable::getMaskBit(RHXu32 key) const
{
    for (RHXu32 i = 0; i < m_keys.Count(); ++i)
        if (m_keys[i] == key)
            return 1u << (kFirstBit + i % kGroupCount);
    return 0;
}

void LightMaskTable::getGroup(RHXu32 bit, CDynamicArray<RHXu32>& out) const
{
    out.Clear();
    if (bit < kFirstBit || bit > kLastBit)
        return;
    for (RHXu32 i = bit - kFirstBit; i < m_keys.Count(); i += kGroupCount)
        out.PushBack(m_keys[i]);
}

void blendLightIntensity(RHXu8* region, RHXu32 width, RHXu32 height, const RHXu8* intensity,
                         const SurfaceLightSlot& slot)
{
    const RHXu32 texels = width * height;
    for (RHXu32 t = 0; t < texels; ++t)
    {
        const RHXu32 i = intensity[t];
        for (RHXu32 c = 0; c < 3; ++c)
        {
            const RHXu32 v = region[t * 3 + c] + ((slot.colour[c] * i + 128) >> 8);
            region[t * 3 + c] = RHXu8(std::min<RHXu32>(v, 255));
        }
    }
}

void CInteriorInstance::seedFlickerRandom(RHXi32 seed)
{
    FlickerRandom().SetSeed(seed);
}

const RHXu8* CInteriorInstance::getRegionBuffer()
{
    return gRegion;
}

void CInteriorInstance::resetLights(RHXu32 levelIndex)
{
    const Interior& level = *getDetailLevel(levelIndex);
    InteriorLightInfo& info = *m_lightInfo[levelIndex];
    FillArray(info.lights, level.animatedLights.Count(), InteriorLightState{});
    info.dirtySurfaces.setSize(level.surfaces.Count());
    info.dirtySurfaces.zero();
    FillArray(info.slots, level.lightSlotCount, SurfaceLightSlot{});
    for (RHXu32 i = 0; i < level.animatedLights.Count(); ++i)
    {
        const Interior::Light& light = level.animatedLights[i];
        InteriorLightState& state = info.lights[i];
        state = InteriorLightState{};
        if (StatesValid(level, light))
            SetColour(state, level.lightStates[light.stateStart]);
        state.alarm = (light.lightFlags & kLightAlarmFlag) ? 1 : 0;
        applyLightState(levelIndex, i);
    }
}

void CInteriorInstance::applyLightState(RHXu32 levelIndex, RHXu32 lightIndex)
{
    const Interior& level = *getDetailLevel(levelIndex);
    InteriorLightInfo& info = *m_lightInfo[levelIndex];
    const Interior::Light& light = level.animatedLights[lightIndex];
    const InteriorLightState& runtime = info.lights[lightIndex];
    if (!StatesValid(level, light) || runtime.stateIndex >= light.stateCount)
        return;
    const Interior::LightState& state = level.lightStates[light.stateStart + runtime.stateIndex];
    for (RHXu32 d = state.dataStart; d < state.dataStart + state.dataCount && d < level.lightStateData.Count(); ++d)
    {
        const Interior::LightStateData& data = level.lightStateData[d];
        if (data.slotIndex >= info.slots.Count())
            continue;
        SurfaceLightSlot& slot = info.slots[data.slotIndex];
        slot.intensity = data.intensityOffset == Interior::kNoIntensity || data.intensityOffset >= level.intensityBytes.Count()
                             ? nullptr
                             : &level.intensityBytes[data.intensityOffset];
        std::memcpy(slot.colour, runtime.colour, 4);
        slot.alarm = runtime.alarm;
        if (data.surfaceIndex < info.dirtySurfaces.getSize())
            info.dirtySurfaces.set(data.surfaceIndex);
    }
}

void CInteriorInstance::activateLightIndex(RHXu32 levelIndex, RHXu32 lightIndex)
{
    const Interior& level = *getDetailLevel(levelIndex);
    InteriorLightState& light = m_lightInfo[levelIndex]->lights[lightIndex];
    if (light.active)
        return;
    light.active = 1;
    light.stateIndex = 0;
    light.elapsed = 0;
    if (StatesValid(level, level.animatedLights[lightIndex]))
        SetColour(light, level.lightStates[level.animatedLights[lightIndex].stateStart]);
    applyLightState(levelIndex, lightIndex);
    if (!IsGhostObject() && lightIndex < level.triggerableLightCount && m_lightMaskTable)
        SetMaskBits(m_lightMaskTable->getMaskBit(LightMaskTable::makeKey(levelIndex, lightIndex)));
}

void CInteriorInstance::deactivateLightIndex(RHXu32 levelIndex, RHXu32 lightIndex)
{
    const Interior& level = *getDetailLevel(levelIndex);
    InteriorLightState& light = m_lightInfo[levelIndex]->lights[lightIndex];
    if (light.active != 1)
        return;
    light.active = 0;
    light.stateIndex = 0;
    light.elapsed = 0;
    if (StatesValid(level, level.animatedLights[lightIndex]))
        SetColour(light, level.lightStates[level.animatedLights[lightIndex].stateStart]);
    applyLightState(levelIndex, lightIndex);
    if (!IsGhostObject() && lightIndex < level.triggerableLightCount && m_lightMaskTable)
        SetMaskBits(m_lightMaskTable->getMaskBit(LightMaskTable::makeKey(levelIndex, lightIndex)));
}

namespace
{
template <typename Switch> void SwitchByName(CInteriorInstance& instance, const char* name, Switch change)
{
    for (RHXu32 l = 0; l < instance.getNumDetailLevels(); ++l)
    {
        const Interior& level = *instance.getDetailLevel(l);
        for (RHXu32 i = 0; i < level.triggerableLightCount && i < level.animatedLights.Count(); ++i)
            if (strcasecmp(level.getLightName(i), name ? name : "") == 0)
            {
                change(l, i);
                break;
            }
    }
}
} // namespace

void CInteriorInstance::activateLight(const char* name)
{
    if (getResource())
        SwitchByName(*this, name, [this](RHXu32 l, RHXu32 i) { activateLightIndex(l, i); });
}

void CInteriorInstance::deactivateLight(const char* name)
{
    if (getResource())
        SwitchByName(*this, name, [this](RHXu32 l, RHXu32 i) { deactivateLightIndex(l, i); });
}

void CInteriorInstance::updateAllLights(RHXu32 ms)
{
    if (!getResource())
        return;
    for (RHXu32 l = 0; l < m_lightInfo.size(); ++l)
        for (RHXu32 i = 0; i < m_lightInfo[l]->lights.Count(); ++i)
        {
            const InteriorLightState& light = m_lightInfo[l]->lights[i];
            const bool step = m_alarmMode ? light.alarm == 1 : (light.active && light.alarm == 0);
            if (step)
                updateLight(l, i, ms);
        }
}

void CInteriorInstance::updateLight(RHXu32 levelIndex, RHXu32 lightIndex, RHXu32 ms)
{
    const Interior& level = *getDetailLevel(levelIndex);
    const Interior::Light& data = level.animatedLights[lightIndex];
    if (!StatesValid(level, data))
        return;
    InteriorLightState& light = m_lightInfo[levelIndex]->lights[lightIndex];
    const RHXu32 oldState = light.stateIndex;
    RHXu8 oldColour[4];
    std::memcpy(oldColour, light.colour, 4);
    switch (data.lightFlags & kLightKindMask)
    {
    case LightTriggerableRamp:
        updateRampLight(levelIndex, lightIndex, ms);
        break;
    case LightTriggerableLoop:
    case LightAmbientLooping:
        updateLoopingLight(levelIndex, lightIndex, ms);
        break;
    case LightTriggerableFlicker:
    case LightAmbientFlicker:
        updateFlickerLight(levelIndex, lightIndex, ms);
        break;
    default:
        break;
    }
    if (light.stateIndex != oldState || std::memcmp(oldColour, light.colour, 4) != 0)
        applyLightState(levelIndex, lightIndex);
}

void CInteriorInstance::updateRampLight(RHXu32 levelIndex, RHXu32 lightIndex, RHXu32 ms)
{
    const Interior& level = *getDetailLevel(levelIndex);
    const Interior::Light& data = level.animatedLights[lightIndex];
    InteriorLightState& light = m_lightInfo[levelIndex]->lights[lightIndex];
    const Interior::LightState* states = &level.lightStates[data.stateStart];
    // A ramp without time or with a single state holds its first colour.
    if (data.duration == 0 || data.stateCount < 2)
    {
        light.stateIndex = 0;
        SetColour(light, states[0]);
        return;
    }
    light.elapsed = RHXu32(std::min<RHXu64>(RHXu64(light.elapsed) + ms, data.duration));
    light.stateIndex = StateAt(level, data, light.elapsed);
    const Interior::LightState& c = states[light.stateIndex];
    if (light.stateIndex + 1 >= data.stateCount)
        SetColour(light, c);
    else
        Interpolate(light, c, states[light.stateIndex + 1], states[light.stateIndex + 1].time);
}

void CInteriorInstance::updateLoopingLight(RHXu32 levelIndex, RHXu32 lightIndex, RHXu32 ms)
{
    const Interior& level = *getDetailLevel(levelIndex);
    if (lightIndex >= level.animatedLights.Count())
    {
        Con::error("out of bounds array access in CInteriorInstance::updateLoopingLight");
        return;
    }
    const Interior::Light& data = level.animatedLights[lightIndex];
    InteriorLightState& light = m_lightInfo[levelIndex]->lights[lightIndex];
    const Interior::LightState* states = &level.lightStates[data.stateStart];
    // A loop without time or with a single state holds its first colour.
    if (data.duration == 0 || data.stateCount < 2)
    {
        light.stateIndex = 0;
        light.elapsed = 0;
        SetColour(light, states[0]);
        return;
    }
    light.elapsed = RHXu32((RHXu64(light.elapsed) + ms) % data.duration);
    light.stateIndex = StateAt(level, data, light.elapsed);
    const Interior::LightState& c = states[light.stateIndex];
    if (light.stateIndex + 1 < data.stateCount)
        Interpolate(light, c, states[light.stateIndex + 1], states[light.stateIndex + 1].time);
    else
        Interpolate(light, c, states[0], data.duration);
}

void CInteriorInstance::updateFlickerLight(RHXu32 levelIndex, RHXu32 lightIndex, RHXu32 ms)
{
    const Interior& level = *getDetailLevel(levelIndex);
    const Interior::Light& data = level.animatedLights[lightIndex];
    InteriorLightState& light = m_lightInfo[levelIndex]->lights[lightIndex];
    const Interior::LightState* states = &level.lightStates[data.stateStart];
    // A flicker with a single state has nothing to flicker between.
    if (data.stateCount < 2)
    {
        light.stateIndex = 0;
        SetColour(light, states[0]);
        return;
    }
    light.elapsed = RHXu32(std::min<RHXu64>(RHXu64(light.elapsed) + ms, 0xFFFFFFFFu));
    if (light.elapsed < states[1].time)
        return;
    light.elapsed = 0;
    const RHXu32 r = RHXu32(FlickerRandom().RandI()) % (RHXu64(data.duration) + 1);
    light.stateIndex = StateAt(level, data, r);
    SetColour(light, states[light.stateIndex]);
}

void CInteriorInstance::setAlarmMode(bool on)
{
    if (m_alarmMode == on)
        return;
    m_alarmMode = on;
    if (!IsGhostObject())
        SetMaskBits(kAlarmMask);
}

void CInteriorInstance::updateLightmaps(RHXu32 levelIndex, const RHXu16* drawnSurfaces, RHXu32 count)
{
    InteriorLightInfo* info = getLightInfo(levelIndex);
    if (!info)
        return;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const RHXu32 surface = drawnSurfaces[i];
        if (surface < info->dirtySurfaces.getSize() && info->dirtySurfaces.test(surface))
        {
            rebuildSurfaceLightmap(levelIndex, surface);
            info->dirtySurfaces.clear(surface);
        }
    }
}

void CInteriorInstance::rebuildSurfaceLightmap(RHXu32 levelIndex, RHXu32 surfaceIndex)
{
    const Interior& level = *getDetailLevel(levelIndex);
    const InteriorLightInfo& info = *m_lightInfo[levelIndex];
    if (surfaceIndex >= level.surfaces.Count())
        return;
    const Interior::Surface& surface = level.surfaces[surfaceIndex];
    if (surface.slotCount == 0)
        return;
    const auto& table = m_alarmMode ? level.surfaceAlarmLightmap : level.surfaceNormalLightmap;
    if (surfaceIndex >= table.Count())
        return;
    CTextureRef* texture = gInteriorLightmaps.getLightmap(level.lightmapSet, m_lightmapSlot, table[surfaceIndex]);
    // The base texels: the texture's kept bitmap, which the rebuild never writes (only the GL
    // texture gets the result), so every rebuild starts from the unlit region and contributions
    // do not pile up.
    const CGraphicImage* bitmap = texture && !texture->isNull() ? texture->getEntry()->bitmap : nullptr;
    if (!texture || texture->isNull() || !bitmap || bitmap->getBytesPerPixel() != 3)
        return;
    const RHXu32 x = surface.lightmapX, y = surface.lightmapY, w = surface.lightmapWidth, h = surface.lightmapHeight;
    const RHXu32 bw = bitmap->getWidth(0), bh = bitmap->getHeight(0);
    if (w == 0 || h == 0 || x + w > bw || y + h > bh)
        return;
    const RHXu8* bits = bitmap->getBits(0);
    for (RHXu32 row = 0; row < h; ++row)
        std::memcpy(gRegion + row * w * 3, bits + ((y + row) * bw + x) * 3, w * 3);
    for (RHXu32 s = surface.slotStart; s < surface.slotStart + surface.slotCount && s < info.slots.Count(); ++s)
    {
        const SurfaceLightSlot& slot = info.slots[s];
        if (!slot.intensity || slot.alarm != (m_alarmMode ? 1 : 0))
            continue;
        // The intensity map covers the whole rectangle; a map running past the level's bytes is skipped.
        const RHXu8* end = level.intensityBytes.Count() ? &level.intensityBytes[0] + level.intensityBytes.Count() : nullptr;
        if (!end || slot.intensity + RHXu64(w) * h > end)
            continue;
        blendLightIntensity(gRegion, w, h, slot.intensity, slot);
    }
    const GLFunctionTable& gl = GLActiveTable;
    const RHXu32 name = texture->getEntry()->glName;
    if (name == 0 || !gl.glBindTexture)
        return;
    if (!Con::getBoolVariable("$Config::OpenGL::disableSubImage", false))
    {
        if (!gl.glTexSubImage2D)
            return;
        gl.glBindTexture(GL_TEXTURE_2D, name);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(w), GLsizei(h), GL_RGB, GL_UNSIGNED_BYTE,
                           gRegion);
        return;
    }
    // The whole texture: the region goes into the lit copy (made from the unlit bitmap the first
    // time), which keeps the regions rebuilt before, and the copy is uploaded.
    if (!gl.glTexImage2D)
        return;
    const void* key = texture->getEntry();
    auto found = std::find_if(m_litLightmaps.begin(), m_litLightmaps.end(),
                              [key](const auto& entry) { return entry.first == key; });
    if (found == m_litLightmaps.end())
        found = m_litLightmaps.insert(m_litLightmaps.end(), {key, LitLightmap{}});
    LitLightmap& lit = found->second;
    const std::size_t size = std::size_t(bw) * bh * 3;
    if (lit.glName != name || lit.bitmap != bitmap || lit.texels.size() != size)
    {
        lit.glName = name;
        lit.bitmap = bitmap;
        lit.texels.assign(bits, bits + size);
    }
    for (RHXu32 row = 0; row < h; ++row)
        std::memcpy(&lit.texels[((y + row) * bw + x) * 3], gRegion + row * w * 3, w * 3);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(bw), GLsizei(bh), 0, GL_RGB, GL_UNSIGNED_BYTE,
                    lit.texels.data());
}
