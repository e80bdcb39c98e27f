// Graphics quality settings: texture detail skips, trilinear and anisotropic filtering, the
// texture-compression hint, and the five presets of SetGraphicsQuality.
#pragma once

#include "Common/Types.h"
#include "Graphics/GrafX/GLFunctionTable.h"

namespace GraphicsQuality
{
// A texture detail value is the number of top mip levels left out of an upload; a chain of ten
// levels keeps at least its five smallest.
constexpr RHXi32 kMaxTextureDetail = 5;

// Each setter clamps to 0..5 and returns the stored value.
RHXi32 setTextureDetailA(RHXi32 levels); // types 4, 11 and the other mipmapped types but 6 and 7
RHXi32 setTextureDetailB(RHXi32 levels); // type 6
RHXi32 setTextureDetailC(RHXi32 levels); // type 7
RHXi32 getTextureDetailA();
RHXi32 getTextureDetailB();
RHXi32 getTextureDetailC();

// Clamped to 0..1; the texture manager multiplies the driver's maximum by it (plus 1).
RHXf32 setAnisotropy(RHXf32 level);
RHXf32 getAnisotropy();
void setTrilinear(bool on);
bool getTrilinear();
// Stores the mode; when texture compression is usable, also hands it to the driver (glHint).
void setCompressionHint(GLenum mode);
GLenum getCompressionHint();

// Driver capabilities as the texture manager asks about them ("usable" = present and not disabled).
bool palettedTexturesUsable();
bool edgeClampAvailable();
bool anisotropicFilterAvailable();
RHXf32 maxAnisotropy();
bool textureCompressionUsable();

// Back to the values at start: details 0, anisotropy 0, trilinear off, hint GL_FASTEST.
void resetSettings();

// The effects subsystem's decal switch ($Config::decalsOn), registered by that subsystem at
// start-up so the presets can write it; while none is registered the presets leave decals alone.
void setDecalSwitch(bool* decalsOn);

enum Level : RHXi32
{
    Lowest = 0,
    Low = 1,
    Medium = 2,
    High = 3,
    Highest = 4,
};

// The level of a preset name, compared without regard to case; any other text is Medium.
Level parseLevel(const char* name);
// Applies one preset: decal switch, compression hint, the three details, anisotropy, trilinear.
// Existing textures keep how they were built until they are made again.
void applyPreset(Level level);
} // namespace GraphicsQuality

// The native side of the script function SetGraphicsQuality(level): argc counts the function
// name, so it takes exactly 2 (the usage text is returned through usage when the count is wrong).
constexpr const char* kSetGraphicsQualityUsage =
    "SetGraphicsQuality([Lowest|Low|Medium|High|Highest])\n    Set the graphics rendering quality";
bool SetGraphicsQuality(RHXi32 argc, const char* const* argv);
