// Interior descriptions: the text form of box rooms joined by doors that zevinterior turns into a
// ".dif" interior resource with one detail level.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

class CStream;
class Interior;

struct CInteriorRoom
{
    std::string name;
    RHXf32 min[3], max[3];
};

// An opening in one wall of a room: the wall's axis (0 x, 1 y, 2 z) and side (false for the
// minimum face), and the rectangle on it in the two other axes, in ascending axis order.
struct CInteriorDoor
{
    RHXu32 room;
    RHXu32 axis;
    bool maxSide;
    RHXf32 u0, v0, u1, v1;
};

// A glass pane in an outer wall of a room: the wall is cut around the rectangle (in the same axes
// as a door's) and the rectangle drawn on both sides with its own material (an index into the
// materials). No portal: the pane closes the wall.
struct CInteriorWindow
{
    RHXu32 room;
    RHXu32 axis;
    bool maxSide;
    RHXf32 u0, v0, u1, v1;
    RHXu16 material;
};

// A box standing in the level as a static mesh: one texture on all six faces.
struct CInteriorMesh
{
    std::string material;
    RHXf32 min[3], max[3];
};

// The inner faces of one wall (axis 0 to 2, side) of a room drawn as a mirror.
struct CInteriorMirror
{
    RHXu32 room;
    RHXu32 axis;
    bool maxSide;
    RHXf32 alpha;
};

// A solid block standing inside one room: solid space in the tree, its six outer faces in the
// room's zone, and one collision hull.
struct CInteriorSolid
{
    RHXu32 room;
    RHXf32 min[3], max[3];
};

// An animated light of one room: every surface of the room gets a light slot whose full
// rectangle the light tints with one intensity. Kind: 0 TriggerableRamp, 2 TriggerableLoop,
// 3 AmbientLooping, 4 TriggerableFlicker, 5 AmbientFlicker.
struct CInteriorLight
{
    struct State
    {
        RHXu32 time; // ms from the start of the cycle
        RHXu8 colour[3];
    };
    std::string name;
    RHXu32 room;
    RHXu32 kind;
    RHXu32 duration; // ms
    RHXu8 intensity;
    std::vector<State> states;
};

struct CInteriorContent
{
    std::vector<std::string> materials; // the first for walls and ceilings, the second for floors
    RHXu32 lightmapSize = 64;
    RHXu8 lightmapColour[3] = {255, 255, 255};
    std::vector<CInteriorRoom> rooms;
    std::vector<CInteriorDoor> doors;
    std::vector<CInteriorWindow> windows;
    std::vector<CInteriorMesh> meshes;
    std::vector<CInteriorMirror> mirrors;
    std::vector<CInteriorSolid> solids;
    std::vector<CInteriorLight> lights;
};

// One statement per line; words are separated by blanks; "#" starts a comment.
//
//   material NAME                 a material name (the first two are walls and ceilings, floors;
//                                 further ones serve windows)
//   lightmap SIZE RRGGBB          the side of the lightmaps (a power of two from 16 to 256; walls
//                                 that do not fit one go on in further ones) and their colour
//   room NAME X0 Y0 Z0 X1 Y1 Z1   a box room (zones are numbered from 1 in this order; zone 0
//                                 is the outside)
//   door ROOM FACE U0 V0 U1 V1    an opening in a wall of ROOM; FACE is -x, +x, -y or +y; U and V
//                                 are the wall's two other axes in order (x or y, then z). The
//                                 door joins the room to the room whose opposite wall lies on the
//                                 same plane around the opening, else to the outside
//   window ROOM FACE U0 V0 U1 V1 MATERIAL
//                                 a glass pane in an outer wall of ROOM, placed as a door is,
//                                 showing MATERIAL (declared before by "material") on both sides
//   mesh MATERIAL X0 Y0 Z0 X1 Y1 Z1  a box static mesh whose six faces show the texture MATERIAL
//                                 (a file beside the interior, found when the level is drawn)
//   mirror ROOM FACE ALPHA        the inner faces of a wall of ROOM (FACE -x, +x, -y, +y, -z or
//                                 +z) form a mirror drawn with the opacity ALPHA (0 to 1)
//   solid ROOM X0 Y0 Z0 X1 Y1 Z1  a solid block inside ROOM: rays and moving objects collide
//                                 with it (one convex hull per block); blocks must not overlap
//   light NAME ROOM KIND DURATION INTENSITY TIME:RRGGBB ...
//                                 an animated light tinting every surface of ROOM; KIND is
//                                 TriggerableRamp, TriggerableLoop, AmbientLooping,
//                                 TriggerableFlicker or AmbientFlicker; DURATION is the cycle in
//                                 ms, INTENSITY (0 to 255) the weight of its colour on the
//                                 lightmap; the states follow in rising times from 0
//
// Rooms must not overlap; walls have no thickness. Each room gets its inner faces (less the
// openings), the outside gets the outer walls and roofs that no other room covers, and each door
// a portal.
class CInteriorDescription
{
  public:
    // Parses the text; false with a message ("line N: ...") on the first error.
    static bool Parse(const std::string& text, CInteriorContent& content, std::string& error);
    // Builds the detail level (planes, BSP, zones, portals, surfaces with texgens, a flat lightmap,
    // the material list); false with a message when the content cannot be built.
    static bool Build(const CInteriorContent& content, Interior& level, std::string& error);
    // Builds the level and writes the whole resource file.
    static bool Write(CStream& stream, const CInteriorContent& content, std::string& error);
};
