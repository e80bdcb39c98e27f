// Shape descriptions: the text form that zevshape turns into a ".dts" shape.
#pragma once

#include <string>

#include "Graphics/Actor/ActorGeometry.h"

// One statement per line; words are separated by blanks; "#" starts a comment. Names have no
// blanks. Numbers are decimal. Statements:
//
//   shadow SIZE                                  the shape's own shadow size (default 0)
//   node NAME PARENT TX TY TZ [QX QY QZ QW]      PARENT is an earlier node's name or "-"; the
//                                                rotation (default identity) is normalised
//   material NAME TEXTURE [translucent] [environment]
//   box MESH NODE MATERIAL CX CY CZ HX HY HZ     a box mesh: centre and half extents, one face per
//                                                side with its own normals and a 0..1 texture square
//   mesh MESH NODE                               a mesh of its own, up to "end":
//     vertex PX PY PZ NX NY NZ U V
//     triangles MATERIAL I0 I1 I2 [...]          one primitive, three vertex indexes per triangle
//   end
//   detail NAME SIZE MESH...                     a detail level; give them finest first
//   sequence NAME DURATION [cyclic]              up to "end", one "key" line per key:
//     key
//     pose NODE TX TY TZ [QX QY QZ QW]           the node's pose in the current key; nodes not
//                                                posed in a key keep their default pose
//   end
//   part MESH...                                 a part of the shape; "partdetail" lines after it
//   partdetail NAME SIZE MESH...                 give the part a detail table of its own
//   hull NODE                                    a convex collision hull, up to "end":
//     point X Y Z
//     triangle A B C                             counter-clockwise seen from outside
//   end
//   hullbox NODE CX CY CZ HX HY HZ               a box hull: 8 points, 12 triangles
//
// Names (of nodes, details and sequences) enter the name table in the order they first appear.
// A node's rotation q and translation t place its space in its parent's: v' = q v q^-1 + t.
// The compiler computes the bounds (over every mesh vertex and hull point, in the shape's space at
// the default pose), the centre (the middle of the bounds), the radius (the largest distance of
// those points from the centre) and each detail's polygon count (its meshes' triangles). It
// refuses a hull that is not convex, unknown names, indexes out of range and malformed lines.
class CShapeDescription
{
  public:
    // Compiles the text into the shape; false with a message ("line N: ...") on the first error.
    static bool Compile(const std::string& text, CActorGeometry& shape, std::string& error);
};
