// The water list of the client object list file (its fourth section): the record of one block,
// its reader and writer, and the section maker that turns the records into local water blocks.
#pragma once

#include <string>
#include <vector>

#include "Graphics/Actor/ClientObjectManager.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CStream;

// One listed water block. In the file, little-endian, byte-aligned:
//   count i32 (0 or less: no records), then per record: the object-to-world matrix 16 x f32
//   row-major; scale 3 x f32; 7 strings (a length byte, then the bytes) "surfaceTexture",
//   "specularMaskTex", "envMapOverTexture", "envMapUnderTexture", "ShoreTexture",
//   "submergeTexture" 0 and 1; "liquidType" u32; "density", "viscosity", "waveMagnitude",
//   "surfaceOpacity", "envMapIntensity" f32; "removeWetEdges" u8; "UseDepthMask" u8; "ShoreDepth",
//   "MinAlpha", "MaxAlpha", "DepthGradient", "TessSurface", "TessShore", "SurfaceParallax",
//   "FlowAngle", "FlowRate", "DistortGridScale", "DistortMag", "DistortTime" f32; "specularColor"
//   4 u8 (red first, byte / 255); "specularPower" f32. A record is 165 bytes plus its strings.
struct WaterListRecord
{
    static constexpr RHXu32 kFixedBytes = 165;
    static constexpr RHXu32 kTextureNames = 7;

    WaterListRecord();

    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    std::string textureNames[kTextureNames];
    RHXu32 liquidType = 1;
    RHXf32 density = 1.0f, viscosity = 15.0f, waveMagnitude = 1.0f, surfaceOpacity = 0.75f, envMapIntensity = 0.4f;
    bool removeWetEdges = false, useDepthMask = true;
    RHXf32 shoreDepth = 20.0f, minAlpha = 0.03f, maxAlpha = 1.0f, depthGradient = 1.0f, tessSurface = 50.0f,
           tessShore = 60.0f, surfaceParallax = 0.5f, flowAngle = 0.0f, flowRate = 0.0f, distortGridScale = 0.1f,
           distortMag = 0.05f, distortTime = 0.5f;
    CColorF specularColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 specularPower = 6.0f;
};

// Reads the section from the stream's position, appending to records. False for a null stream
// and at the first read that fails (the records read before it are kept); true for a count of 0
// or less, which reads nothing more.
bool readWaterList(CStream* stream, std::vector<WaterListRecord>& records);
// Writes a whole section (the count, then the records).
bool writeWaterList(CStream& stream, const std::vector<WaterListRecord>& records);

// Section 4 of the client object list: reads the records and makes one local CWaterObject each.
class CWaterListSection : public IClientObjectSection
{
  public:
    bool Read(CStream& stream) override;
    void CreateObjects(ClientObjectManager& manager) override;
    const std::vector<WaterListRecord>& GetRecords() const { return m_records; }

    // Registers the maker of section 4 (start-up), or removes it.
    static void Register();
    static void Unregister();

  private:
    std::vector<WaterListRecord> m_records;
};
