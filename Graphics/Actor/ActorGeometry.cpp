// Shape resource: the ".dts" reader with its checks, the writer, the lookups and the resource loader.
#include "Graphics/Actor/ActorGeometry.h"

#include <cmath>
#include <cstring>

#include "Common/MemoryStream.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// Smallest number of bytes that each element of a table takes in the file; a count is refused when
// that many elements could not fit in the bytes left, before anything is allocated for them.
constexpr RHXu64 kTextBytes = 1;
constexpr RHXu64 kNodeBytes = 4 + 4 + 12 + 16;
constexpr RHXu64 kMeshBytes = 4 + 4 + 4;
constexpr RHXu64 kVertexBytes = 12 + 12 + 8;
constexpr RHXu64 kPrimitiveBytes = 4 + 4;
constexpr RHXu64 kIndexBytes = 2;
constexpr RHXu64 kDetailBytes = 4 + 4 + 4 + 4;
constexpr RHXu64 kMeshIndexBytes = 4;
constexpr RHXu64 kSequenceBytes = 4 + 4 + 4 + 4;
constexpr RHXu64 kKeyNodeBytes = 16 + 12;
constexpr RHXu64 kPartBytes = 4 + 4;
constexpr RHXu64 kHullBytes = 4 + 4 + 4;
constexpr RHXu64 kPointBytes = 12;
constexpr RHXu64 kTriangleBytes = 6;
// u16 vertex indexes reach this many vertices.
constexpr RHXu64 kMaxMeshVertices = 65536;

// The name of the file the resource manager is loading, for warnings.
const char* LoadingFileName()
{
    const char* path = gResourceManager ? gResourceManager->CurrentLoadPath() : nullptr;
    return path && path[0] ? path : "(stream)";
}

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
} // namespace

RHXu32 CActorGeometry::smReadVersion = CActorGeometry::kVersion;

// Reads the typed fields of the layout and keeps the first reason a check failed.
class CActorGeometry::Reader
{
  public:
    explicit Reader(CStream& stream) : m_stream(stream), m_size(stream.GetStreamSize()) {}

    bool Fail(const char* reason)
    {
        if (!m_reason)
            m_reason = reason;
        return false;
    }
    const char* Reason() const { return m_reason ? m_reason : "unreadable"; }
    void SetSection(const char* section) { m_section = section; }
    const char* Section() const { return m_section; }
    RHXu64 BytesLeft() const
    {
        const RHXu32 position = m_stream.GetPosition();
        return position < m_size ? m_size - position : 0;
    }

    bool Bytes(RHXu32 size, void* out) { return m_stream.ReadExact(size, out) || Fail("the file ends early"); }
    bool U16(RHXu16& value) { return m_stream.ReadUInt16(value) || Fail("the file ends early"); }
    bool U32(RHXu32& value) { return m_stream.ReadUInt32(value) || Fail("the file ends early"); }
    bool I32(RHXi32& value) { return m_stream.ReadInt32(value) || Fail("the file ends early"); }
    bool F32(RHXf32& value)
    {
        if (!m_stream.ReadFloat(value))
            return Fail("the file ends early");
        return std::isfinite(value) || Fail("a number is not finite");
    }
    bool Point3(CPoint3F& p) { return F32(p.x) && F32(p.y) && F32(p.z); }
    bool Point2(CPoint2F& p) { return F32(p.x) && F32(p.y); }
    bool Rotation(CQuaternionF& q)
    {
        if (!(F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w)))
            return false;
        const RHXf32 length2 = q.Dot(q);
        return std::fabs(length2 - 1.0f) <= kUnitTolerance || Fail("a rotation is not a unit quaternion");
    }
    bool Text(std::string& text)
    {
        RHXu8 length = 0;
        if (!m_stream.ReadUInt8(length))
            return Fail("the file ends early");
        text.assign(length, '\0');
        if (!Bytes(length, text.data()))
            return false;
        // Names are C texts everywhere else; a zero byte would cut one short.
        return text.find('\0') == std::string::npos || Fail("a name holds a zero byte");
    }
    // A u32 count of elements that take at least eachBytes each.
    bool Count(RHXu32& count, RHXu64 eachBytes)
    {
        if (!U32(count))
            return false;
        return RHXu64(count) * eachBytes <= BytesLeft() || Fail("a count exceeds the bytes left");
    }
    static bool InTable(RHXi32 index, std::size_t size) { return index >= 0 && std::size_t(index) < size; }
    bool Index(RHXi32 index, std::size_t size) { return InTable(index, size) || Fail("an index is out of range"); }
    bool Index(RHXu32 index, std::size_t size) { return index < size || Fail("an index is out of range"); }

    bool MeshList(std::vector<RHXu32>& meshes, std::size_t meshCount)
    {
        RHXu32 count = 0;
        if (!Count(count, kMeshIndexBytes))
            return false;
        meshes.resize(count);
        for (RHXu32& mesh : meshes)
            if (!U32(mesh) || !Index(mesh, meshCount))
                return false;
        return true;
    }

    bool Details(std::vector<Detail>& details, std::size_t nameCount, std::size_t meshCount)
    {
        RHXu32 count = 0;
        if (!Count(count, kDetailBytes))
            return false;
        details.resize(count);
        for (RHXu32 i = 0; i < count; ++i)
        {
            Detail& detail = details[i];
            if (!I32(detail.nameIndex) || !Index(detail.nameIndex, nameCount) || !F32(detail.size) ||
                !U32(detail.polygonCount) || !MeshList(detail.meshes, meshCount))
                return false;
            if (detail.size < 0.0f || (i > 0 && detail.size > details[i - 1].size))
                return Fail("detail sizes must not grow from the finest level on");
        }
        return true;
    }

  private:
    CStream& m_stream;
    RHXu64 m_size;
    const char* m_reason = nullptr;
    const char* m_section = "header";
};

RHXu32 CActorGeometry::Mesh::TriangleCount() const
{
    RHXu32 count = 0;
    for (const Primitive& primitive : primitives)
        count += RHXu32(primitive.indices.size() / 3);
    return count;
}

CActorGeometry::CActorGeometry()
{
    Clear();
}

void CActorGeometry::Clear()
{
    m_bounds.min = {0.0f, 0.0f, 0.0f};
    m_bounds.max = {0.0f, 0.0f, 0.0f};
    m_center = {0.0f, 0.0f, 0.0f};
    m_radius = 0.0f;
    m_shadowSize = 0.0f;
    m_names.clear();
    m_nodes.clear();
    m_materials.clearTextures();
    m_meshes.clear();
    m_details.clear();
    m_sequences.clear();
    m_parts.clear();
    m_hulls.clear();
}

bool CActorGeometry::Read(CStream& source)
{
    Clear();
    // The file is read in one block and parsed from memory: a package entry's stream would
    // otherwise be entered once for every field.
    const RHXu32 start = source.GetPosition();
    const RHXu32 end = source.GetStreamSize();
    std::vector<unsigned char> bytes;
    if (end < start || end - start > kMaxFileSize)
    {
        Con::warn("Shape file %s refused: it is larger than %u bytes", LoadingFileName(), kMaxFileSize);
        return false;
    }
    bytes.resize(end - start);
    if (!source.ReadExact(RHXu32(bytes.size()), bytes.data()))
    {
        Con::warn("Shape file %s refused: it cannot be read", LoadingFileName());
        return false;
    }
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    Reader in(stream);
    bool ok = [&] {
        char magic[sizeof kMagic];
        RHXu16 version = 0;
        if (!in.Bytes(sizeof magic, magic))
            return false;
        if (std::memcmp(magic, kMagic, sizeof magic) != 0)
            return in.Fail("it is not a shape file of this project");
        if (!in.U16(version))
            return false;
        if (version != kVersion)
            return in.Fail("its version is not 24");
        SetReadVersion(version);
        if (!in.Point3(m_bounds.min) || !in.Point3(m_bounds.max) || !in.Point3(m_center) || !in.F32(m_radius) ||
            !in.F32(m_shadowSize))
            return false;
        if (m_bounds.min.x > m_bounds.max.x || m_bounds.min.y > m_bounds.max.y || m_bounds.min.z > m_bounds.max.z ||
            m_radius < 0.0f)
            return in.Fail("the bounds or the radius are inverted");

        in.SetSection("name table");
        RHXu32 count = 0;
        if (!in.Count(count, kTextBytes))
            return false;
        m_names.resize(count);
        for (std::string& name : m_names)
            if (!in.Text(name))
                return false;

        in.SetSection("nodes");
        if (!in.Count(count, kNodeBytes))
            return false;
        m_nodes.resize(count);
        for (RHXu32 i = 0; i < count; ++i)
        {
            Node& node = m_nodes[i];
            if (!in.I32(node.nameIndex) || !in.Index(node.nameIndex, m_names.size()) || !in.I32(node.parent))
                return false;
            // Parents come before their children, so the node tree has no cycles.
            if (node.parent != -1 && !in.Index(node.parent, i))
                return false;
            if (!in.Point3(node.translation) || !in.Rotation(node.rotation))
                return false;
        }

        in.SetSection("material list");
        if (!m_materials.read(stream))
            return in.Fail("the material list is damaged");

        in.SetSection("meshes");
        if (!in.Count(count, kMeshBytes))
            return false;
        m_meshes.resize(count);
        for (Mesh& mesh : m_meshes)
        {
            RHXu32 vertices = 0, primitives = 0;
            if (!in.I32(mesh.node) || !in.Index(mesh.node, m_nodes.size()) || !in.Count(vertices, kVertexBytes))
                return false;
            if (vertices > kMaxMeshVertices)
                return in.Fail("a mesh has more vertices than its indexes reach");
            mesh.vertices.resize(vertices);
            for (Vertex& vertex : mesh.vertices)
                if (!in.Point3(vertex.position) || !in.Point3(vertex.normal) || !in.Point2(vertex.texCoord))
                    return false;
            if (!in.Count(primitives, kPrimitiveBytes))
                return false;
            mesh.primitives.resize(primitives);
            for (Primitive& primitive : mesh.primitives)
            {
                RHXu32 indexCount = 0;
                if (!in.U32(primitive.material) || !in.Index(primitive.material, m_materials.size()) ||
                    !in.Count(indexCount, kIndexBytes))
                    return false;
                if (indexCount % 3 != 0)
                    return in.Fail("a triangle list is not a whole number of triangles");
                primitive.indices.resize(indexCount);
                for (RHXu16& index : primitive.indices)
                    if (!in.U16(index) || !in.Index(RHXu32(index), mesh.vertices.size()))
                        return false;
            }
        }

        in.SetSection("detail levels");
        if (!in.Details(m_details, m_names.size(), m_meshes.size()))
            return false;

        in.SetSection("sequences");
        if (!in.Count(count, kSequenceBytes))
            return false;
        m_sequences.resize(count);
        for (Sequence& sequence : m_sequences)
        {
            if (!in.I32(sequence.nameIndex) || !in.Index(sequence.nameIndex, m_names.size()) ||
                !in.U32(sequence.flags) || !in.F32(sequence.duration))
                return false;
            if (sequence.duration <= 0.0f)
                return in.Fail("a sequence has no duration");
            if (!in.U32(sequence.keyCount))
                return false;
            if (sequence.keyCount == 0)
                return in.Fail("a sequence has no keys");
            const RHXu64 elements = RHXu64(sequence.keyCount) * m_nodes.size();
            if (elements * kKeyNodeBytes > in.BytesLeft())
                return in.Fail("a count exceeds the bytes left");
            sequence.rotations.resize(elements);
            sequence.translations.resize(elements);
            for (RHXu64 e = 0; e < elements; ++e)
                if (!in.Rotation(sequence.rotations[e]) || !in.Point3(sequence.translations[e]))
                    return false;
        }

        in.SetSection("parts");
        if (!in.Count(count, kPartBytes))
            return false;
        m_parts.resize(count);
        for (Part& part : m_parts)
            if (!in.MeshList(part.meshes, m_meshes.size()) || !in.Details(part.details, m_names.size(), m_meshes.size()))
                return false;

        in.SetSection("collision hulls");
        if (!in.Count(count, kHullBytes))
            return false;
        m_hulls.resize(count);
        for (Hull& hull : m_hulls)
        {
            RHXu32 points = 0, triangles = 0;
            if (!in.I32(hull.node) || !in.Index(hull.node, m_nodes.size()) || !in.Count(points, kPointBytes))
                return false;
            if (points > kMaxMeshVertices)
                return in.Fail("a hull has more points than its indexes reach");
            hull.points.resize(points);
            for (CPoint3F& point : hull.points)
                if (!in.Point3(point))
                    return false;
            if (!in.Count(triangles, kTriangleBytes))
                return false;
            hull.triangles.resize(RHXu64(triangles) * 3);
            for (RHXu16& index : hull.triangles)
                if (!in.U16(index) || !in.Index(RHXu32(index), hull.points.size()))
                    return false;
            if (!IsConvexHull(hull))
                return in.Fail("a collision hull is not convex");
        }

        in.SetSection("end");
        return in.BytesLeft() == 0 || in.Fail("bytes follow the last table");
    }();
    if (!ok)
    {
        Con::warn("Shape file %s refused: %s (%s)", LoadingFileName(), in.Reason(), in.Section());
        Clear();
    }
    return ok;
}

bool CActorGeometry::Write(CStream& stream) const
{
    auto point3 = [&](const CPoint3F& p) {
        return stream.WriteFloat(p.x) && stream.WriteFloat(p.y) && stream.WriteFloat(p.z);
    };
    auto rotation = [&](const CQuaternionF& q) {
        return stream.WriteFloat(q.x) && stream.WriteFloat(q.y) && stream.WriteFloat(q.z) && stream.WriteFloat(q.w);
    };
    auto meshList = [&](const std::vector<RHXu32>& meshes) {
        if (!stream.WriteUInt32(RHXu32(meshes.size())))
            return false;
        for (RHXu32 mesh : meshes)
            if (!stream.WriteUInt32(mesh))
                return false;
        return true;
    };
    auto details = [&](const std::vector<Detail>& list) {
        if (!stream.WriteUInt32(RHXu32(list.size())))
            return false;
        for (const Detail& detail : list)
            if (!stream.WriteInt32(detail.nameIndex) || !stream.WriteFloat(detail.size) ||
                !stream.WriteUInt32(detail.polygonCount) || !meshList(detail.meshes))
                return false;
        return true;
    };

    if (!stream.Write(sizeof kMagic, kMagic) || !stream.WriteUInt16(kVersion) || !point3(m_bounds.min) ||
        !point3(m_bounds.max) || !point3(m_center) || !stream.WriteFloat(m_radius) || !stream.WriteFloat(m_shadowSize))
        return false;
    if (!stream.WriteUInt32(RHXu32(m_names.size())))
        return false;
    for (const std::string& name : m_names)
        if (!stream.WriteString(name.c_str()))
            return false;
    if (!stream.WriteUInt32(RHXu32(m_nodes.size())))
        return false;
    for (const Node& node : m_nodes)
        if (!stream.WriteInt32(node.nameIndex) || !stream.WriteInt32(node.parent) || !point3(node.translation) ||
            !rotation(node.rotation))
            return false;
    if (!m_materials.write(stream) || !stream.WriteUInt32(RHXu32(m_meshes.size())))
        return false;
    for (const Mesh& mesh : m_meshes)
    {
        if (!stream.WriteInt32(mesh.node) || !stream.WriteUInt32(RHXu32(mesh.vertices.size())))
            return false;
        for (const Vertex& vertex : mesh.vertices)
            if (!point3(vertex.position) || !point3(vertex.normal) || !stream.WriteFloat(vertex.texCoord.x) ||
                !stream.WriteFloat(vertex.texCoord.y))
                return false;
        if (!stream.WriteUInt32(RHXu32(mesh.primitives.size())))
            return false;
        for (const Primitive& primitive : mesh.primitives)
        {
            if (!stream.WriteUInt32(primitive.material) || !stream.WriteUInt32(RHXu32(primitive.indices.size())))
                return false;
            for (RHXu16 index : primitive.indices)
                if (!stream.WriteUInt16(index))
                    return false;
        }
    }
    if (!details(m_details) || !stream.WriteUInt32(RHXu32(m_sequences.size())))
        return false;
    for (const Sequence& sequence : m_sequences)
    {
        if (!stream.WriteInt32(sequence.nameIndex) || !stream.WriteUInt32(sequence.flags) ||
            !stream.WriteFloat(sequence.duration) || !stream.WriteUInt32(sequence.keyCount))
            return false;
        for (std::size_t e = 0; e < sequence.rotations.size() && e < sequence.translations.size(); ++e)
            if (!rotation(sequence.rotations[e]) || !point3(sequence.translations[e]))
                return false;
    }
    if (!stream.WriteUInt32(RHXu32(m_parts.size())))
        return false;
    for (const Part& part : m_parts)
        if (!meshList(part.meshes) || !details(part.details))
            return false;
    if (!stream.WriteUInt32(RHXu32(m_hulls.size())))
        return false;
    for (const Hull& hull : m_hulls)
    {
        if (!stream.WriteInt32(hull.node) || !stream.WriteUInt32(RHXu32(hull.points.size())))
            return false;
        for (const CPoint3F& point : hull.points)
            if (!point3(point))
                return false;
        if (!stream.WriteUInt32(RHXu32(hull.triangles.size() / 3)))
            return false;
        for (std::size_t i = 0; i + 2 < hull.triangles.size(); i += 3)
            if (!stream.WriteUInt16(hull.triangles[i]) || !stream.WriteUInt16(hull.triangles[i + 1]) ||
                !stream.WriteUInt16(hull.triangles[i + 2]))
                return false;
    }
    return true;
}

bool CActorGeometry::SameName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x && *y)
    {
        if (IsLeadByte(*x))
        {
            // A GBK character: both bytes compare exactly.
            if (*x != *y || x[1] != y[1])
                return false;
            if (!x[1])
                return true;
            x += 2;
            y += 2;
            continue;
        }
        if (FoldAscii(*x) != FoldAscii(*y))
            return false;
        ++x;
        ++y;
    }
    return *x == *y;
}

void CActorGeometry::LowerCaseName(std::string& name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c))
            ++i; // skip the character's second byte
        else
            name[i] = static_cast<char>(FoldAscii(c));
    }
}

bool CActorGeometry::IsConvexHull(const Hull& hull)
{
    if (hull.triangles.size() % 3 != 0)
        return false;
    // Points may lie in front of a face by this much: rounding of coordinates of the hull's size.
    RHXf32 extent = 1.0f;
    for (const CPoint3F& p : hull.points)
        extent = std::fmax(extent, std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
    const RHXf32 tolerance = extent * 1e-4f;
    for (std::size_t t = 0; t + 2 < hull.triangles.size(); t += 3)
    {
        if (hull.triangles[t] >= hull.points.size() || hull.triangles[t + 1] >= hull.points.size() ||
            hull.triangles[t + 2] >= hull.points.size())
            return false;
        const CPoint3F& a = hull.points[hull.triangles[t]];
        const CPoint3F& b = hull.points[hull.triangles[t + 1]];
        const CPoint3F& c = hull.points[hull.triangles[t + 2]];
        const CPoint3F u{b.x - a.x, b.y - a.y, b.z - a.z};
        const CPoint3F v{c.x - a.x, c.y - a.y, c.z - a.z};
        CPoint3F n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const RHXf32 length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (!(length > tolerance * tolerance))
            return false; // degenerate
        n = {n.x / length, n.y / length, n.z / length};
        for (const CPoint3F& p : hull.points)
            if ((p.x - a.x) * n.x + (p.y - a.y) * n.y + (p.z - a.z) * n.z > tolerance)
                return false;
    }
    return true;
}

RHXi32 CActorGeometry::FindName(const char* name) const
{
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (SameName(m_names[i].c_str(), name))
            return RHXi32(i);
    return -1;
}

RHXi32 CActorGeometry::FindNode(RHXi32 nameIndex) const
{
    if (nameIndex < 0)
        return -1;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].nameIndex == nameIndex)
            return RHXi32(i);
    return -1;
}

RHXi32 CActorGeometry::FindSequence(RHXi32 nameIndex) const
{
    if (nameIndex < 0)
        return -1;
    for (std::size_t i = 0; i < m_sequences.size(); ++i)
        if (m_sequences[i].nameIndex == nameIndex)
            return RHXi32(i);
    return -1;
}

RHXi32 CActorGeometry::FindSequenceByName(const CActorGeometry* shape, const char* name)
{
    return shape ? shape->FindSequence(shape->FindName(name)) : -1;
}

const char* CActorGeometry::GetName(RHXi32 index) const
{
    return Reader::InTable(index, m_names.size()) ? m_names[index].c_str() : nullptr;
}

CPoint3F CActorGeometry::GetNodeDefaultTranslation(RHXi32 node) const
{
    return Reader::InTable(node, m_nodes.size()) ? m_nodes[node].translation : CPoint3F{0.0f, 0.0f, 0.0f};
}

CPoint3F CActorGeometry::GetNodeDefaultPosition(RHXi32 node) const
{
    if (!Reader::InTable(node, m_nodes.size()))
        return {0.0f, 0.0f, 0.0f};
    CPoint3F p = m_nodes[std::size_t(node)].translation;
    // A parent is always an earlier node (the reader checks it), so the walk ends at a root.
    for (RHXi32 parent = m_nodes[std::size_t(node)].parent; Reader::InTable(parent, m_nodes.size());
         parent = m_nodes[std::size_t(parent)].parent)
    {
        const Node& n = m_nodes[std::size_t(parent)];
        const CQuaternionF& q = n.rotation;
        const RHXf32 xs = q.x * 2.0f, ys = q.y * 2.0f, zs = q.z * 2.0f;
        const RHXf32 wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
        const RHXf32 xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
        const RHXf32 yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
        p = {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z + n.translation.x,
             (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z + n.translation.y,
             (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z + n.translation.z};
    }
    return p;
}

RHXu32 CActorGeometry::GetSequenceFlags(RHXi32 sequence) const
{
    return Reader::InTable(sequence, m_sequences.size()) ? m_sequences[sequence].flags : 0;
}

RHXf32 CActorGeometry::GetSequenceDuration(RHXi32 sequence) const
{
    return Reader::InTable(sequence, m_sequences.size()) ? m_sequences[sequence].duration : 0.0f;
}

CVFileBase* CreateActorGeometry(CStream& stream)
{
    auto* shape = new CActorGeometry();
    if (shape->Read(stream))
        return shape;
    delete shape;
    return nullptr;
}

void RegisterActorGeometryLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".dts", CreateActorGeometry);
}
