// Shape resource: the nodes, materials, meshes, detail levels, sequences, parts and collision hulls of a ".dts" file.
#pragma once

#include <string>
#include <vector>

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Graphics/Actor/ActorMaterialList.h"
#include "Math/Box.h"
#include "Math/Point.h"
#include "Math/Quaternion.h"
#include "Platform/ResourceManager.h"

// The ".dts" shape file. This layout is the project's own, written by tools/zevshape; no other
// shape file format is read. Little-endian, read field by field; a "text" is a u8 length and that
// many GBK bytes; "name" fields are i32 indexes into the name table.
//
//   magic      4 bytes "ZDTS"
//   version    u16, 24 (the only version)
//   bounds     minimum 3 f32, maximum 3 f32
//   centre     3 f32
//   radius     f32
//   shadow     f32 (the shape's own shadow size)
//   names      u32 count; count texts
//   nodes      u32 count; each: name i32, parent i32 (-1 for a root, else an earlier node),
//              default translation 3 f32, default rotation 4 f32 (x, y, z, w; a unit quaternion)
//   materials  CActorMaterialList (u32 count; each: texture name text, flags u32)
//   meshes     u32 count; each: node i32, u32 vertex count; per vertex position 3 f32, normal
//              3 f32, texture coordinates 2 f32; u32 primitive count; per primitive material u32,
//              u32 index count (a multiple of 3), that many u16 vertex indexes (triangle list)
//   details    u32 count, finest first (sizes never grow); each: name i32, smallest projected size
//              in pixels f32, polygon count u32, u32 mesh count, that many u32 mesh indexes
//   sequences  u32 count; each: name i32, flags u32 (0x10 cyclic), duration in seconds f32 (> 0),
//              u32 key count (>= 1); then per key, per node: rotation 4 f32, translation 3 f32. The
//              keys are evenly spaced over the duration.
//   parts      u32 count; each: u32 mesh count, that many u32 mesh indexes; u32 detail count (0:
//              the shape's details apply), that many details in the layout above
//   hulls      u32 count; each: node i32, u32 point count, points 3 f32 each, u32 triangle count,
//              3 u16 point indexes each (counter-clockwise seen from outside); every hull convex
//   nothing after the hulls
//
// Every float is finite; every count fits the bytes left; every index is inside its table. A file
// that breaks any rule is refused whole. Link points are nodes named "Link02Point", "ParticlePoint"
// and so on.
class CActorGeometry : public CVFileBase
{
  public:
    static constexpr char kMagic[4] = {'Z', 'D', 'T', 'S'};
    static constexpr RHXu16 kVersion = 24;
    static constexpr RHXu32 kSequenceCyclic = 0x10;
    // A unit quaternion's squared length may differ from 1 by this much (float rounding of a writer).
    static constexpr RHXf32 kUnitTolerance = 1e-3f;
    // The reader takes the file in one block; a size above this is a damaged entry, not a shape
    // (the sample figure is 9 KB).
    static constexpr RHXu32 kMaxFileSize = 64u * 1024 * 1024;

    struct Node
    {
        RHXi32 nameIndex = -1;
        RHXi32 parent = -1;
        CPoint3F translation{0.0f, 0.0f, 0.0f};
        CQuaternionF rotation{0.0f, 0.0f, 0.0f, 1.0f};
    };
    struct Vertex
    {
        CPoint3F position{0.0f, 0.0f, 0.0f};
        CPoint3F normal{0.0f, 0.0f, 1.0f};
        CPoint2F texCoord{0.0f, 0.0f};
    };
    struct Primitive
    {
        RHXu32 material = 0;
        std::vector<RHXu16> indices; // three per triangle
    };
    struct Mesh
    {
        RHXi32 node = 0;
        std::vector<Vertex> vertices;
        std::vector<Primitive> primitives;
        RHXu32 TriangleCount() const;
    };
    struct Detail
    {
        RHXi32 nameIndex = -1;
        RHXf32 size = 0.0f; // smallest projected size in pixels at which this level is chosen
        RHXu32 polygonCount = 0;
        std::vector<RHXu32> meshes;
    };
    struct Sequence
    {
        RHXi32 nameIndex = -1;
        RHXu32 flags = 0;
        RHXf32 duration = 0.0f;
        RHXu32 keyCount = 0;
        // keyCount x node count, key by key: element key * node count + node.
        std::vector<CQuaternionF> rotations;
        std::vector<CPoint3F> translations;
        bool IsCyclic() const { return (flags & kSequenceCyclic) != 0; }
    };
    struct Part
    {
        std::vector<RHXu32> meshes;
        std::vector<Detail> details; // empty: the shape's own details apply
    };
    struct Hull
    {
        RHXi32 node = 0;
        std::vector<CPoint3F> points;
        std::vector<RHXu16> triangles; // three per triangle
    };

    CActorGeometry();

    // Replaces the shape with the one in the stream (from its current position to its end). False,
    // with one warning naming the file being loaded, when the file breaks a rule of the layout; the
    // shape is then empty.
    bool Read(CStream& stream);
    // Writes the layout above; false when the stream fails.
    bool Write(CStream& stream) const;
    // Empties the shape (no names, nodes or anything else; bounds and sizes 0).
    void Clear();

    // The version the material-list reader expects. The shape reader sets it from the file it
    // reads; readers of other files that embed the list (interior static meshes) set it first.
    static void SetReadVersion(RHXu32 version) { smReadVersion = version; }
    static RHXu32 GetReadVersion() { return smReadVersion; }

    // Lookups; each gives -1 when absent.
    // Index in the name table, letters compared without regard to case (GBK characters whole).
    RHXi32 FindName(const char* name) const;
    // The first node, or sequence, whose name has this index.
    RHXi32 FindNode(RHXi32 nameIndex) const;
    RHXi32 FindSequence(RHXi32 nameIndex) const;
    // The sequence of that name in the shape (null shape: -1).
    static RHXi32 FindSequenceByName(const CActorGeometry* shape, const char* name);

    // Case-blind comparison and lower-casing of names: ASCII letters fold, and the second byte of a
    // GBK character is never taken for a letter.
    static bool SameName(const char* a, const char* b);
    static void LowerCaseName(std::string& name);
    // True when every point of the hull lies on or behind every one of its triangles' planes (and
    // no triangle is degenerate or has an index out of range).
    static bool IsConvexHull(const Hull& hull);

    const CBox3F& GetBounds() const { return m_bounds; }
    const CPoint3F& GetCenter() const { return m_center; }
    RHXf32 GetRadius() const { return m_radius; }
    RHXf32 GetShadowSize() const { return m_shadowSize; }
    RHXu32 GetDetailCount() const { return RHXu32(m_details.size()); }
    RHXu32 GetNodeCount() const { return RHXu32(m_nodes.size()); }
    RHXu32 GetSequenceCount() const { return RHXu32(m_sequences.size()); }
    // Null for an index out of range.
    const char* GetName(RHXi32 index) const;
    // The node's default translation; (0, 0, 0) for an index out of range.
    CPoint3F GetNodeDefaultTranslation(RHXi32 node) const;
    // Where the default pose puts the node in the shape's space (its default translation carried
    // through the default rotations and translations of its parents); (0, 0, 0) out of range.
    CPoint3F GetNodeDefaultPosition(RHXi32 node) const;
    // A sequence's flags and duration; 0 for an index out of range.
    RHXu32 GetSequenceFlags(RHXi32 sequence) const;
    RHXf32 GetSequenceDuration(RHXi32 sequence) const;

    void SetBounds(const CBox3F& bounds) { m_bounds = bounds; }
    void SetCenter(const CPoint3F& center) { m_center = center; }
    void SetRadius(RHXf32 radius) { m_radius = radius; }
    void SetShadowSize(RHXf32 size) { m_shadowSize = size; }

    // The tables, for the shape instance and for writers.
    std::vector<std::string>& Names() { return m_names; }
    const std::vector<std::string>& Names() const { return m_names; }
    std::vector<Node>& Nodes() { return m_nodes; }
    const std::vector<Node>& Nodes() const { return m_nodes; }
    CActorMaterialList& Materials() { return m_materials; }
    const CActorMaterialList& Materials() const { return m_materials; }
    std::vector<Mesh>& Meshes() { return m_meshes; }
    const std::vector<Mesh>& Meshes() const { return m_meshes; }
    std::vector<Detail>& Details() { return m_details; }
    const std::vector<Detail>& Details() const { return m_details; }
    std::vector<Sequence>& Sequences() { return m_sequences; }
    const std::vector<Sequence>& Sequences() const { return m_sequences; }
    std::vector<Part>& Parts() { return m_parts; }
    const std::vector<Part>& Parts() const { return m_parts; }
    std::vector<Hull>& Hulls() { return m_hulls; }
    const std::vector<Hull>& Hulls() const { return m_hulls; }

  private:
    class Reader;

    static RHXu32 smReadVersion;

    CBox3F m_bounds;
    CPoint3F m_center;
    RHXf32 m_radius = 0.0f;
    RHXf32 m_shadowSize = 0.0f;
    std::vector<std::string> m_names;
    std::vector<Node> m_nodes;
    CActorMaterialList m_materials;
    std::vector<Mesh> m_meshes;
    std::vector<Detail> m_details;
    std::vector<Sequence> m_sequences;
    std::vector<Part> m_parts;
    std::vector<Hull> m_hulls;
};

// The ".dts" loader: a new shape read from the stream, or null (with a warning naming the file).
CVFileBase* CreateActorGeometry(CStream& stream);
// Registers the ".dts" loader; the application's init step calls it.
void RegisterActorGeometryLoader(CResourceManager& manager);
