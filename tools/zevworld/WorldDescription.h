// World descriptions: the text form that zevworld turns into a client object list file.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"
#include "Graphics/Actor/StaticActorPlacementList.h"
#include "Graphics/Landscape/GrassRecordList.h"
#include "Graphics/Landscape/WaterListSection.h"

class CStream;

// What a description places.
struct CWorldContent
{
    std::vector<StaticActorPlacement> actors;
    // Interior placements have the static actors' layout; flag 0x1 (kShowTerrainInside) is their
    // "showTerrainInside".
    std::vector<StaticActorPlacement> interiors;
    static constexpr RHXu8 kShowTerrainInside = 0x1;
    std::vector<GrassRecord> grass;
    std::vector<WaterListRecord> water;
    // Particle emitter nodes: the node datablock's name (a particle repository record) in
    // shapeName, placed as a static actor is.
    std::vector<StaticActorPlacement> emitters;
};

// One statement per line; words are separated by blanks; "#" starts a comment. Numbers are decimal.
//
//   static PATH X Y Z [rotz DEGREES] [scale SX SY SZ] [shadows]
//        a static actor: its ".dts" path (no blanks, at most 255 bytes), its position, a turn
//        about the up axis, its scale (default 1 1 1) and whether it casts shadows
//   interior PATH X Y Z [rotz DEGREES] [scale SX SY SZ] [terrain]
//        an interior: its ".dif" path, placed as a static actor is, and whether the terrain
//        shows inside it
//
//   water X Y Z SX SY SZ [type N] [lake] [waves M] [opacity A] [shoredepth D] [surface PATH]
//        [specmask PATH] [envover PATH] [envunder PATH] [shore PATH] [submerge0 PATH]
//        [submerge1 PATH]
//        a water block: its corner, its size (the surface lies at Z + SZ), its liquid type (0-7,
//        default 1), lake mode, and its texture paths; the other fields keep their defaults
//
//   grass PATH X Y Z [count N] [seed N] [radius OX OY] [inner IX IY] [cull N] [height MIN MAX]
//        [width MIN MAX] [view DISTANCE FADE] [sway SIDE FRONT] [light MIN MAX]
//        a grass object: its texture path (at most 255 bytes), its centre, how many items it
//        places from which seed, its ring's outer and inner radii, its culling resolution, the
//        billboard sizes ("width" ends the fixed aspect ratio), its view distance and the fade
//        band beyond it, its sway magnitudes and its luminance range (both turn the animation
//        on); the other settings keep their defaults
//
//   emitter NAME X Y Z [rotz DEGREES] [scale SX SY SZ]
//        a particle emitter node: the name of its particle repository record (at most 255
//        bytes), placed as a static actor is; it emits along its z axis
//
// The file holds the five sections one after another: the static actors, the interior
// placements, the grass, the water and the particle emitter node placements.
class CWorldDescription
{
  public:
    // Parses the text; false with a message ("line N: ...") on the first error.
    static bool Parse(const std::string& text, CWorldContent& content, std::string& error);
    // Writes the whole client object list file.
    static bool Write(CStream& stream, const CWorldContent& content);
};
