// The interior placements of the client object list file (its second section): the record of one
// placed interior, its reader, and the section maker that turns the records into instances.
#pragma once

#include <string>
#include <vector>

#include "Graphics/Actor/ClientObjectManager.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CInteriorInstance;
class CStream;

// One placed interior. The section has the layout of the static actors' section, little-endian:
//   count   u32, read as signed; 0 or less means no records
//   per record:
//     name length u8, then that many bytes of the ".dif" path (no terminator)
//     transform   16 f32, row by row (translation in the last column)
//     scale       3 f32 (x, y, z)
//     flags       u8, non-zero: the terrain stays drawn while the camera is inside
struct InteriorPlacement
{
    InteriorPlacement();

    std::string name;
    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    bool showTerrainInside = false;
    // The instance made for the record while it is registered (not in the file).
    CInteriorInstance* instance = nullptr;
};

// Reads the section from the stream's position, appending to records. False for a null stream and
// at the first read that fails; the records read before it are kept, and so is a record whose
// flag byte alone is missing (with showTerrainInside false). A record whose transform or scale is
// not finite, or whose name is not a relative resource path, is skipped with a console line (its
// bytes are still read).
bool readInteriorPlacements(CStream* stream, std::vector<InteriorPlacement>& records);

// Section 2 of the client object list: one CInteriorInstance per record, its "interiorFile" set as
// a script would set it, then its transform, scale and showTerrainInside. The instances are
// client-placed (a ghost among them takes the local file's CRC, having no server's to compare).
class CInteriorPlacementSection : public IClientObjectSection
{
  public:
    bool Read(CStream& stream) override;
    void CreateObjects(ClientObjectManager& manager) override;
    const std::vector<InteriorPlacement>& GetRecords() const { return m_records; }

    // Registers the maker of section 2 (start-up), or removes it.
    static void Register();
    static void Unregister();

  private:
    std::vector<InteriorPlacement> m_records;
};
