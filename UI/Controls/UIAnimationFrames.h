// The frame slots shared by the animated cursor and the animated images: 30 bitmap names and
// textures, filled from a material list or from a base name.
#pragma once

#include "Common/Types.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"

struct UIAnimationFrames
{
    static constexpr RHXi32 kSlots = 30;
    static constexpr RHXi32 kLastSlot = kSlots - 1;

    UIAnimationFrames();

    // The frame index a count, stop frame or stage value may name: at most the last slot.
    static RHXi32 ClampIndex(RHXi32 index) { return index > kLastSlot ? kLastSlot : index; }
    // An interval that is divided or compared by: 0 or less counts as 1 ms.
    static RHXi32 StepInterval(RHXi32 interval) { return interval > 0 ? interval : 1; }
    static bool IsSlot(RHXi32 index) { return index >= 0 && index < kSlots; }

    // Reads the list named listName (a ".tjw" text or the stream form) into list and loads its
    // textures from the list's directory; the first 30 become frames 0.. . Returns the number of
    // frames taken: 0 when the list cannot be opened or holds none.
    RHXi32 LoadMaterialList(const char* listName, CMaterialList& list);
    // Names frame i "<base>_<i + firstNumber>" for i below count (1..29; other counts load
    // nothing) and loads each as (name, type 0, clamped).
    void LoadBaseName(const char* base, RHXi32 count, RHXi32 firstNumber);
    // Index 0..29 (others are ignored): the interned name and its texture of the given type,
    // clamped; an empty name empties the slot. False for an ignored index.
    bool SetFrame(RHXi32 index, const char* name, RHXu32 textureType);
    // Every name emptied (the textures stay until replaced).
    void ClearNames();
    // The texture of a slot; an index outside the slots gives an empty handle.
    const CTextureRef& Texture(RHXi32 index) const;

    const char* names[kSlots];
    CTextureRef textures[kSlots];
};

// The plain frame step of the cursor and the image: elapsed = now + accumulated - lastTime; below
// the interval it is kept as accumulated, else the frame moves on (0 again at frameCount) and the
// remainder is kept. True when the frame moved. The caller sets lastTime = now afterwards.
bool PlainFrameStep(RHXi32 interval, RHXu32 now, RHXu32 lastTime, RHXi32& accumulated, RHXi32& currentFrame,
                    RHXi32 frameCount);
