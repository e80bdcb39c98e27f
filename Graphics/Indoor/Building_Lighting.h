// The per-instance state of an interior's animated lights: each light's run, the surfaces waiting
// for a lightmap rebuild, the light slots the rebuild blends, and the table that maps triggerable
// lights to network mask bits.
#pragma once

#include "Common/BitVector.h"
#include "Common/DynamicArray.h"
#include "Common/Types.h"

class Interior;

// The run of one light of one detail level.
struct InteriorLightState
{
    RHXu32 stateIndex = 0;
    RHXu32 elapsed = 0; // ms
    RHXu8 colour[4] = {0, 0, 0, 255};
    RHXu8 active = 0;
    RHXu8 alarm = 0;
};

// What one light slot of a surface adds to its lightmap: a colour over an intensity map.
struct SurfaceLightSlot
{
    RHXu8 colour[4] = {0, 0, 0, 0};
    const RHXu8* intensity = nullptr; // into the level's intensity bytes; null for none
    RHXu8 alarm = 0;
};

// One detail level's light runtime in one instance.
struct InteriorLightInfo
{
    CDynamicArray<InteriorLightState> lights;
    CBitVector dirtySurfaces; // one bit per surface
    CDynamicArray<SurfaceLightSlot> slots;
};

// The light kinds (bits 0-2 of a light's flags) and the alarm bit.
enum InteriorLightKind : RHXu32
{
    LightTriggerableRamp = 0,
    LightTriggerableLoop = 2,
    LightAmbientLooping = 3,
    LightTriggerableFlicker = 4,
    LightAmbientFlicker = 5,
};
constexpr RHXu16 kLightKindMask = 0x7;
constexpr RHXu16 kLightAlarmFlag = 0x8;

// "TriggerableRamp", "TriggerableLoop", ... or "<UNKNOWN>".
const char* getLightKindName(RHXu32 kind);

// Keys (level << 16 | light) of the triggerable lights in the order they were added; the key at
// position i sends with mask bit 1 << (3 + i mod 8), so bit b carries positions b - 3, b + 5, ...
class LightMaskTable
{
  public:
    static constexpr RHXu32 kFirstBit = 3;
    static constexpr RHXu32 kLastBit = 10;
    static constexpr RHXu32 kGroupCount = kLastBit - kFirstBit + 1;

    static RHXu32 makeKey(RHXu32 level, RHXu32 light) { return (level << 16) | (light & 0xFFFF); }
    void addKey(RHXu32 key) { m_keys.PushBack(key); }
    // 0 for a key not in the table.
    RHXu32 getMaskBit(RHXu32 key) const;
    // The keys of the group of bit (kFirstBit .. kLastBit), in group order.
    void getGroup(RHXu32 bit, CDynamicArray<RHXu32>& out) const;
    RHXu32 getKeyCount() const { return m_keys.Count(); }

  private:
    CDynamicArray<RHXu32> m_keys;
};

// The largest lightmap region a rebuild works on: 255 x 255 texels of 3 bytes.
constexpr RHXu32 kLightRegionBufferSize = 196608;

// Adds the slot's colour weighted by the intensity map to every texel of a tight RGB region:
// texel + ((colour x intensity + 128) >> 8), at most 255 per channel.
void blendLightIntensity(RHXu8* region, RHXu32 width, RHXu32 height, const RHXu8* intensity,
                         const SurfaceLightSlot& slot);
