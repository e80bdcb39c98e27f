// CloudLayer: one textured cloud dome of 5 x 5 points over the camera, drifting with the wind,
// faded towards its rim; StormCloudState: the storm-cloud run that all layers share.
#pragma once

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Plane.h"
#include "Math/Point.h"

// One program-wide record: every layer of the sky works on the same run.
struct StormCloudState
{
    bool stormActive = false;
    bool fadingIn = false;
    bool fadingOut = false;
    RHXi32 stormLayer = 3;
    // 120 when the front moves along x, 121 along y.
    RHXf32 stormAxis = 120.0f;
    RHXi32 stormLayerCount = 0;
    RHXf32 stormFadeRate = 0.0f;
    // 1 in, 2 out.
    RHXi32 stormMode = 0;
    RHXf32 cloudRadius = 1.0f;
};

extern StormCloudState gStormClouds;

class CloudLayer
{
  public:
    static constexpr RHXu32 kSide = 5;
    static constexpr RHXu32 kPoints = kSide * kSide;
    static constexpr RHXf32 kAxisX = 120.0f;
    static constexpr RHXf32 kAxisY = 121.0f;

    // Resets the shared storm state (not active, mode 0, layer 3, no fade, radius 1).
    CloudLayer();

    // Lays out the grid at the shared cloud radius and its distance alphas.
    void buildGrid();
    // Advances the drift (and the storm on the run's layer) and draws the layer clipped by the
    // four planes; a layer without a texture, or above the storm's layer during a run, is skipped.
    void render(RHXu32 now, RHXu32 layerIndex, RHXu32 layerCount, const CPlaneF planes[4]);
    // The per-frame step of render without the drawing: true when the layer would be drawn.
    bool advance(RHXu32 now, RHXu32 layerIndex, RHXu32 layerCount);
    // Starts this layer's part of a storm run with the front speed a (per tick) and the fade rate.
    void startStorm(RHXf32 speed, RHXf32 fadeRate);
    // One step of the run on the layer it works on.
    void moveStorm();

    CPoint3F points[kPoints];
    RHXf32 driftSpeed[2] = {1.0f, 1.0f};
    RHXf32 ringHeights[3] = {0.5f, 0.45f, 0.4f};
    RHXf32 distanceAlpha[kPoints] = {};
    RHXf32 lastTime = 0.0f;
    RHXf32 ticks = 0.0f;
    RHXf32 texOffset[2] = {0.0f, 0.0f};
    RHXf32 texCoords[kPoints][2] = {};
    RHXf32 texScale[2] = {1.0f, 1.0f};
    CTextureRef texture;
    RHXf32 stormOffset[2] = {0.0f, 0.0f};
    RHXf32 stormVelocity[2] = {0.0f, 0.0f};
    RHXf32 stormAlpha[kPoints];
    RHXf32 stormTarget[kPoints] = {};
};
