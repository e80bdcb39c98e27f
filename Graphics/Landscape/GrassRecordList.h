// The grass settings, the grass records of the client object list (its third section) with their
// reader and writer, and the section that turns the records into local grass objects.
#pragma once

#include <vector>

#include "Graphics/Actor/ClientObjectManager.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CStream;

// The persistent fields of a grass object, in their field, update and file order.
struct GrassSettings
{
    bool useDebugInfo = false;
    RHXf32 debugBoxHeight = 1.0f;
    RHXi32 seed = 1376312589;
    const char* grassFile = ""; // interned
    RHXi32 grassCount = 10;
    RHXi32 grassRetries = 100;
    RHXi32 innerRadiusX = 0;
    RHXi32 innerRadiusY = 0;
    RHXi32 outerRadiusX = 128;
    RHXi32 outerRadiusY = 128;
    RHXf32 minWidth = 1.0f;
    RHXf32 maxWidth = 3.0f;
    RHXf32 minHeight = 1.0f;
    RHXf32 maxHeight = 5.0f;
    bool fixAspectRatio = true;
    bool fixSizeToMax = false;
    RHXf32 offsetZ = 0.0f;
    bool randomFlip = true;
    bool useCulling = true;
    RHXi32 cullResolution = 64;
    RHXf32 viewDistance = 50.0f;
    RHXf32 viewClosest = 1.0f;
    RHXf32 fadeInRegion = 10.0f;
    RHXf32 fadeOutRegion = 1.0f;
    RHXf32 alphaCutoff = 0.2f;
    RHXf32 groundAlpha = 1.0f;
    bool swayOn = false;
    bool swaySync = false;
    RHXf32 swayMagSide = 0.1f;
    RHXf32 swayMagFront = 0.2f;
    RHXf32 minSwayTime = 3.0f;
    RHXf32 maxSwayTime = 10.0f;
    bool lightOn = false;
    bool lightSync = false;
    RHXf32 minLuminance = 0.7f;
    RHXf32 maxLuminance = 1.0f;
    RHXf32 lightTime = 5.0f;
    bool allowOnTerrain = true;
    bool allowOnInteriors = true;
    bool allowOnStatics = true;
    bool allowOnWater = false;
    bool allowWaterSurface = false;
    RHXi32 allowedTerrainSlope = 90;
    bool hideGrass = false;
    bool showPlacementArea = true;
    RHXi32 placementAreaHeight = 25;
    CColorF placementColour{0.4f, 0.0f, 0.8f, 1.0f};
};

// One listed grass object. In the file, little-endian, byte-aligned: the transform 16 x f32
// row-major, the scale 3 x f32, then the settings in their order: booleans one byte (non-zero is
// true), integers i32, floats f32, "GrassFile" (right after "GrassRetries") a length byte and that
// many bytes, "PlacementColour" 4 bytes red, green, blue, alpha (byte / 255).
struct GrassRecord
{
    GrassRecord();

    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    GrassSettings settings;
};

// The section: an i32 record count (0 or less: nothing more), then the records.
class GrassRecordList
{
  public:
    // Appends the records read from the stream's position. False at the first read that fails
    // (the records read before it are kept; a boolean whose byte is missing keeps its default and
    // ends the section there); a "GrassFile" that is not a relative resource path is read as "".
    static bool Read(CStream& stream, std::vector<GrassRecord>& records);
    static bool Write(CStream& stream, const std::vector<GrassRecord>& records);
};

// Section 3 of the client object list: reads the records and makes one local CGrassObject each.
class CGrassListSection : public IClientObjectSection
{
  public:
    bool Read(CStream& stream) override;
    void CreateObjects(ClientObjectManager& manager) override;
    const std::vector<GrassRecord>& GetRecords() const { return m_records; }

    // Registers the maker of section 3 (start-up), or removes it.
    static void Register();
    static void Unregister();

  private:
    std::vector<GrassRecord> m_records;
};
