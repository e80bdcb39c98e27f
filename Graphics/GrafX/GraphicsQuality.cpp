// Graphics quality settings and their presets.
#include "Graphics/GrafX/GraphicsQuality.h"

#include <algorithm>
#include <strings.h>

#include "Graphics/GrafX/GLLog.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace GraphicsQuality
{
namespace
{
struct Settings
{
    RHXi32 detailA = 0;
    RHXi32 detailB = 0;
    RHXi32 detailC = 0;
    RHXf32 anisotropy = 0.0f;
    bool trilinear = false;
    GLenum compressionHint = GL_FASTEST;
};

Settings gSettings;
bool* gDecalsOn = nullptr;

RHXi32 ClampDetail(RHXi32 levels)
{
    return std::clamp(levels, 0, kMaxTextureDetail);
}

struct Preset
{
    const char* name;
    bool decalsOn;
    GLenum compressionHint;
    RHXi32 detail;
    RHXf32 anisotropy;
    bool trilinear;
};

constexpr Preset kPresets[] = {
    {"Lowest", false, GL_FASTEST, 5, 0.0f, false}, {"Low", false, GL_FASTEST, 3, 0.0f, false},
    {"Medium", true, GL_FASTEST, 0, 0.0f, false},  {"High", true, GL_NICEST, 0, 0.0f, false},
    {"Highest", true, GL_NICEST, 0, 1.0f, true},
};
} // namespace

RHXi32 setTextureDetailA(RHXi32 levels)
{
    return gSettings.detailA = ClampDetail(levels);
}
RHXi32 setTextureDetailB(RHXi32 levels)
{
    return gSettings.detailB = ClampDetail(levels);
}
RHXi32 setTextureDetailC(RHXi32 levels)
{
    return gSettings.detailC = ClampDetail(levels);
}
RHXi32 getTextureDetailA()
{
    return gSettings.detailA;
}
RHXi32 getTextureDetailB()
{
    return gSettings.detailB;
}
RHXi32 getTextureDetailC()
{
    return gSettings.detailC;
}

RHXf32 setAnisotropy(RHXf32 level)
{
    // NaN clamps to 0: std::clamp would pass it through.
    gSettings.anisotropy = level >= 0.0f ? std::min(level, 1.0f) : 0.0f;
    return gSettings.anisotropy;
}
RHXf32 getAnisotropy()
{
    return gSettings.anisotropy;
}
void setTrilinear(bool on)
{
    gSettings.trilinear = on;
}
bool getTrilinear()
{
    return gSettings.trilinear;
}

void setCompressionHint(GLenum mode)
{
    gSettings.compressionHint = mode;
    if (textureCompressionUsable() && GLActiveTable.glHint)
        GLActiveTable.glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, mode);
}
GLenum getCompressionHint()
{
    return gSettings.compressionHint;
}

bool palettedTexturesUsable()
{
    return gGLExtensionFlags.hasPalettedTexture && !gGLConfig.disableEXTPalettedTexture;
}
bool edgeClampAvailable()
{
    return gGLExtensionFlags.hasEdgeClamp;
}
bool anisotropicFilterAvailable()
{
    return gGLExtensionFlags.hasAnisotropicFilter;
}
RHXf32 maxAnisotropy()
{
    return gGLExtensionFlags.maxAnisotropy;
}
bool textureCompressionUsable()
{
    return gGLExtensionFlags.hasARBTextureCompression && !gGLConfig.disableARBTextureCompression;
}

void resetSettings()
{
    gSettings = Settings{};
}

void setDecalSwitch(bool* decalsOn)
{
    gDecalsOn = decalsOn;
}

Level parseLevel(const char* name)
{
    for (RHXi32 i = 0; i < RHXi32(sizeof(kPresets) / sizeof(kPresets[0])); ++i)
        if (name && strcasecmp(name, kPresets[i].name) == 0)
            return Level(i);
    return Medium;
}

void applyPreset(Level level)
{
    const Preset& preset = kPresets[std::clamp<RHXi32>(level, Lowest, Highest)];
    if (gDecalsOn)
        *gDecalsOn = preset.decalsOn;
    setCompressionHint(preset.compressionHint);
    setTextureDetailA(preset.detail);
    setTextureDetailB(preset.detail);
    setTextureDetailC(preset.detail);
    setAnisotropy(preset.anisotropy);
    setTrilinear(preset.trilinear);
}
} // namespace GraphicsQuality

bool SetGraphicsQuality(RHXi32 argc, const char* const* argv)
{
    if (argc != 2 || !argv)
    {
        GLLogWarning("usage: %s", kSetGraphicsQualityUsage);
        return false;
    }
    GraphicsQuality::applyPreset(GraphicsQuality::parseLevel(argv[1]));
    return true;
}

namespace
{
void SetGraphicsQualityFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    SetGraphicsQuality(argc, argv);
}
const CConsoleFunctionDecl gSetGraphicsQualityDecl(nullptr, "SetGraphicsQuality", SetGraphicsQualityFunction,
                                                   kSetGraphicsQualityUsage, 2, 2);
} // namespace
