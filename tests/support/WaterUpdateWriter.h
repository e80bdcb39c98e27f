// WaterUpdateWriter: writes a water block's ghost update as a map server sends it.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

class CPacketStream;

// Written from the layout the client's CWaterObject documents, without linking the client's ghost
// classes (the stand-in map server uses it too): flag tile; transform (CPacketStream's form, here
// without rotation); scale xyz; eight strings; liquidType u32; five f32; two bool8; twelve f32;
// specularColor 4 x u8; specularPower f32; WaterColor 4 x u8; flag depth-mask dirty.
struct WaterUpdate
{
    bool tile = true;
    RHXf32 position[3] = {0, 0, 0};
    RHXf32 scale[3] = {1, 1, 1};
    // surfaceTexture, specularMaskTex, envMapOverTexture, envMapUnderTexture, ShoreTexture,
    // NormalMapTexture, submergeTexture 0 and 1.
    std::string textures[8];
    RHXu32 liquidType = 1;
    // density, viscosity, waveMagnitude, surfaceOpacity, envMapIntensity.
    RHXf32 five[5] = {1.0f, 15.0f, 1.0f, 0.75f, 0.4f};
    bool removeWetEdges = false;
    bool useDepthMask = true;
    // ShoreDepth, MinAlpha, MaxAlpha, DepthGradient, TessSurface, TessShore, SurfaceParallax,
    // FlowAngle, FlowRate, DistortGridScale, DistortMag, DistortTime.
    RHXf32 twelve[12] = {20.0f, 0.03f, 1.0f, 1.0f, 50.0f, 60.0f, 0.5f, 0.0f, 0.0f, 0.1f, 0.05f, 0.5f};
    RHXu8 specularColor[4] = {255, 255, 255, 255};
    RHXf32 specularPower = 6.0f;
    RHXu8 waterColor[4] = {31, 56, 64, 255};
    bool depthMaskDirty = true;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};
