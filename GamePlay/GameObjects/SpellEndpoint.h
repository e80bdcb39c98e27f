// Where a spell starts or lands, and the missile block of a spell that its missile reads.
#pragma once

#include <cstring>
#include <algorithm>
#include <memory>
#include <string>

#include "Common/Types.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Matrix.h"
#include "Script/Objects/ObjectRef.h"

// An object (cleared when it is deleted), a transform (identity by default) and one value (-1 by
// default) that the missile does not read.
struct SpellEndpoint
{
    SpellEndpoint() { transform.Identity(); }

    CObjectRef<CRenderableObject> object;
    CMatrixF transform;
    RHXf32 value = -1.0f;

    // The object's world position, or the transform's translation without an object.
    CPoint3F GetPosition() const
    {
        return object ? object->GetWorldPosition() : transform.GetColumn(3);
    }
    // Always the transform's translation.
    CPoint3F GetTransformPosition() const { return transform.GetColumn(3); }
};

// The 128-byte record the spell timing shares with its missile: the first 120 bytes are the
// missile block of a spell record as they stand, then the spell's addon id and addon duration.
// The texts are read only up to their field's end, so a block without its terminating zero reads
// as a text cut at the field.
struct MissileData
{
    static constexpr std::size_t kSize = 128;
    static constexpr std::size_t kBodyNameOffset = 0, kBodyNameBytes = 32;
    static constexpr std::size_t kTrailNameOffset = 32, kTrailNameBytes = 64;
    static constexpr std::size_t kSpeedOffset = 96;
    static constexpr std::size_t kAccelerationOffset = 100;
    static constexpr std::size_t kSnapOffset = 104;
    static constexpr std::size_t kLinkPointOffset = 108;
    static constexpr std::size_t kDeliveryOffset = 116;
    static constexpr std::size_t kAddonIdOffset = 120;
    static constexpr std::size_t kAddonDurationOffset = 124;
    // The delivery type that stays at the target instead of flying.
    static constexpr RHXi32 kDeliveryStay = 4;

    RHXu8 bytes[kSize] = {};

    // The body and trail names, cut at their fields' ends.
    std::string GetBodyName() const { return Text(kBodyNameOffset, kBodyNameBytes); }
    std::string GetTrailName() const { return Text(kTrailNameOffset, kTrailNameBytes); }
    RHXf32 GetStartSpeed() const { return Read<RHXf32>(kSpeedOffset); }
    RHXf32 GetAcceleration() const { return Read<RHXf32>(kAccelerationOffset); }
    bool GetSnap() const { return bytes[kSnapOffset] != 0; }
    RHXi32 GetLinkPoint() const { return Read<RHXi32>(kLinkPointOffset); }
    RHXi32 GetDeliveryType() const { return Read<RHXi32>(kDeliveryOffset); }
    RHXi32 GetAddonId() const { return Read<RHXi32>(kAddonIdOffset); }
    RHXi32 GetAddonDurationMs() const { return Read<RHXi32>(kAddonDurationOffset); }

    // Little-endian, as the record lies on the machines the client runs on.
    template <class T> T Read(std::size_t offset) const
    {
        T value;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }
    template <class T> void Write(std::size_t offset, T value) { std::memcpy(bytes + offset, &value, sizeof value); }
    // Copies at most the field's size less one and ends the text with a zero.
    void SetText(std::size_t offset, std::size_t size, const char* text)
    {
        std::memset(bytes + offset, 0, size);
        if (text)
            std::memcpy(bytes + offset, text, std::min(size - 1, std::strlen(text)));
    }

  private:
    std::string Text(std::size_t offset, std::size_t size) const
    {
        const char* begin = reinterpret_cast<const char*>(bytes + offset);
        return std::string(begin, strnlen(begin, size));
    }
};
using MissileDataPtr = std::shared_ptr<const MissileData>;
