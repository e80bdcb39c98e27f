// Shape descriptions: parses the text form, builds the shape's tables and computes its bounds and counts.
#include "ShapeDescription.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace
{
using Words = std::vector<std::string>;
using Shape = CActorGeometry;

// The six faces of a box: outward normal and two edge directions u, v with u x v = normal, so that
// the corners (-u -v), (+u -v), (+u +v), (-u +v) run counter-clockwise seen from outside.
struct Face
{
    CPoint3F normal, u, v;
};
constexpr Face kBoxFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
constexpr RHXf32 kCornerSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

CPoint3F Mul(const CPoint3F& a, const CPoint3F& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// The corner of the face: centre + half extents x (normal + su u + sv v).
CPoint3F Corner(const CPoint3F& centre, const CPoint3F& half, const Face& face, RHXf32 su, RHXf32 sv)
{
    return centre + Mul(half, face.normal + face.u * su + face.v * sv);
}

// v' = q v q^-1 for a unit quaternion.
CPoint3F Rotate(const CQuaternionF& q, const CPoint3F& v)
{
    const CPoint3F axis{q.x, q.y, q.z};
    const CPoint3F t = CPoint3F::Cross(axis, v) * 2.0f;
    return v + t * q.w + CPoint3F::Cross(axis, t);
}

CQuaternionF Multiply(const CQuaternionF& a, const CQuaternionF& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

class Compiler
{
  public:
    Compiler(Shape& shape, std::string& error) : m_shape(shape), m_error(error) {}

    bool Run(const std::string& text)
    {
        m_shape.Clear();
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            ++m_line;
            if (const std::size_t hash = line.find('#'); hash != std::string::npos)
                line.resize(hash);
            Words words;
            std::istringstream split(line);
            for (std::string word; split >> word;)
            {
                // Texts of the file are at most 255 bytes; no word of a description needs more.
                if (word.size() > CStream::kMaxStringLength)
                    return Fail("a word is longer than 255 bytes");
                words.push_back(word);
            }
            if (!words.empty() && !Statement(words))
                return false;
        }
        if (m_block != Block::None)
            return Fail("the last block has no \"end\"");
        return Finish();
    }

  private:
    enum class Block
    {
        None,
        Mesh,
        Sequence,
        Hull
    };

    bool Fail(const std::string& message)
    {
        m_error = m_line ? "line " + std::to_string(m_line) + ": " + message : message;
        return false;
    }

    bool Number(const std::string& word, RHXf32& value)
    {
        char* end = nullptr;
        value = std::strtof(word.c_str(), &end);
        if (word.empty() || *end != 0 || !std::isfinite(value))
            return Fail("\"" + word + "\" is not a finite number");
        return true;
    }
    bool Whole(const std::string& word, RHXu32& value)
    {
        char* end = nullptr;
        const unsigned long parsed = std::strtoul(word.c_str(), &end, 10);
        if (word.empty() || *end != 0 || word[0] == '-' || parsed > 0xFFFFFFFFul)
            return Fail("\"" + word + "\" is not a whole number");
        value = RHXu32(parsed);
        return true;
    }
    bool Numbers(const Words& words, std::size_t first, std::size_t count, RHXf32* out)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!Number(words[first + i], out[i]))
                return false;
        return true;
    }
    // Translation and optional rotation from words[first...].
    bool Pose(const Words& words, std::size_t first, CPoint3F& translation, CQuaternionF& rotation)
    {
        if (words.size() != first + 3 && words.size() != first + 7)
            return Fail("a pose is a translation (3 numbers) and an optional rotation (4 numbers)");
        if (!Numbers(words, first, 3, &translation.x))
            return false;
        rotation = {0.0f, 0.0f, 0.0f, 1.0f};
        if (words.size() == first + 7)
        {
            RHXf32 q[4];
            if (!Numbers(words, first + 3, 4, q))
                return false;
            const RHXf32 length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            if (!(length > 0.0f))
                return Fail("a rotation of length 0");
            rotation = {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
        }
        return true;
    }

    RHXi32 Name(const std::string& name)
    {
        auto& names = m_shape.Names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return RHXi32(i);
        names.push_back(name);
        return RHXi32(names.size() - 1);
    }
    bool Find(const std::map<std::string, RHXu32>& table, const std::string& name, const char* what, RHXu32& index)
    {
        const auto hit = table.find(name);
        if (hit == table.end())
            return Fail(std::string("no ") + what + " \"" + name + "\"");
        index = hit->second;
        return true;
    }
    bool NewName(const std::map<std::string, RHXu32>& table, const std::string& name, const char* what)
    {
        if (name.size() > CStream::kMaxStringLength)
            return Fail(std::string("the ") + what + " name is longer than 255 bytes");
        return table.count(name) == 0 || Fail(std::string("a second ") + what + " \"" + name + "\"");
    }

    bool Detail(const Words& words, std::vector<Shape::Detail>& details)
    {
        if (words.size() < 3)
            return Fail("a detail is a name, a size and its meshes");
        Shape::Detail detail;
        detail.nameIndex = Name(words[1]);
        if (!Number(words[2], detail.size))
            return false;
        for (std::size_t i = 3; i < words.size(); ++i)
        {
            RHXu32 mesh = 0;
            if (!Find(m_meshNames, words[i], "mesh", mesh))
                return false;
            detail.meshes.push_back(mesh);
        }
        details.push_back(detail);
        return true;
    }

    bool Statement(const Words& words)
    {
        const std::string& what = words[0];
        switch (m_block)
        {
        case Block::Mesh:
            return MeshStatement(words);
        case Block::Sequence:
            return SequenceStatement(words);
        case Block::Hull:
            return HullStatement(words);
        case Block::None:
            break;
        }
        if (what == "shadow")
        {
            RHXf32 size = 0.0f;
            if (words.size() != 2 || !Number(words[1], size))
                return words.size() == 2 ? false : Fail("shadow takes one number");
            m_shape.SetShadowSize(size);
            return true;
        }
        if (what == "node")
        {
            if (words.size() < 3)
                return Fail("a node is a name, a parent and a pose");
            if (!NewName(m_nodeNames, words[1], "node"))
                return false;
            // Every key holds a pose for each node, so the nodes are all known before the first key.
            if (!m_shape.Sequences().empty())
                return Fail("nodes come before the sequences");
            Shape::Node node;
            node.nameIndex = Name(words[1]);
            RHXu32 parent = 0;
            if (words[2] != "-")
            {
                if (!Find(m_nodeNames, words[2], "earlier node", parent))
                    return false;
                node.parent = RHXi32(parent);
            }
            if (!Pose(words, 3, node.translation, node.rotation))
                return false;
            m_nodeNames[words[1]] = RHXu32(m_shape.Nodes().size());
            m_shape.Nodes().push_back(node);
            return true;
        }
        if (what == "material")
        {
            if (words.size() < 3 || !NewName(m_materialNames, words[1], "material"))
                return words.size() < 3 ? Fail("a material is a name and a texture") : false;
            if (words[2].size() > CStream::kMaxStringLength)
                return Fail("the texture name is longer than 255 bytes");
            RHXu32 flags = 0;
            for (std::size_t i = 3; i < words.size(); ++i)
            {
                if (words[i] == "translucent")
                    flags |= CActorMaterialList::kTranslucent;
                else if (words[i] == "environment")
                    flags |= CActorMaterialList::kEnvironmentMapped;
                else
                    return Fail("unknown material flag \"" + words[i] + "\"");
            }
            m_materialNames[words[1]] = m_shape.Materials().addMaterial(words[2].c_str(), flags);
            return true;
        }
        if (what == "box")
            return Box(words);
        if (what == "mesh")
        {
            if (words.size() != 3 || !NewName(m_meshNames, words[1], "mesh"))
                return words.size() != 3 ? Fail("a mesh is a name and a node") : false;
            Shape::Mesh mesh;
            RHXu32 node = 0;
            if (!Find(m_nodeNames, words[2], "node", node))
                return false;
            mesh.node = RHXi32(node);
            m_meshNames[words[1]] = RHXu32(m_shape.Meshes().size());
            m_shape.Meshes().push_back(mesh);
            m_block = Block::Mesh;
            return true;
        }
        if (what == "detail")
            return Detail(words, m_shape.Details());
        if (what == "sequence")
        {
            if (words.size() < 3 || words.size() > 4 || (words.size() == 4 && words[3] != "cyclic"))
                return Fail("a sequence is a name, a duration and optionally \"cyclic\"");
            Shape::Sequence sequence;
            sequence.nameIndex = Name(words[1]);
            if (!Number(words[2], sequence.duration))
                return false;
            if (!(sequence.duration > 0.0f))
                return Fail("a sequence needs a duration above 0");
            sequence.flags = words.size() == 4 ? Shape::kSequenceCyclic : 0;
            m_shape.Sequences().push_back(sequence);
            m_block = Block::Sequence;
            return true;
        }
        if (what == "part")
        {
            Shape::Part part;
            for (std::size_t i = 1; i < words.size(); ++i)
            {
                RHXu32 mesh = 0;
                if (!Find(m_meshNames, words[i], "mesh", mesh))
                    return false;
                part.meshes.push_back(mesh);
            }
            m_shape.Parts().push_back(part);
            return true;
        }
        if (what == "partdetail")
        {
            if (m_shape.Parts().empty())
                return Fail("partdetail comes after a part");
            return Detail(words, m_shape.Parts().back().details);
        }
        if (what == "hull")
        {
            RHXu32 node = 0;
            if (words.size() != 2)
                return Fail("a hull names its node");
            if (!Find(m_nodeNames, words[1], "node", node))
                return false;
            Shape::Hull hull;
            hull.node = RHXi32(node);
            m_shape.Hulls().push_back(hull);
            m_block = Block::Hull;
            return true;
        }
        if (what == "hullbox")
            return HullBox(words);
        return Fail("unknown statement \"" + what + "\"");
    }

    bool Box(const Words& words)
    {
        if (words.size() != 10)
            return Fail("a box is a name, a node, a material, a centre and half extents");
        if (!NewName(m_meshNames, words[1], "mesh"))
            return false;
        RHXu32 node = 0, material = 0;
        CPoint3F centre, half;
        if (!Find(m_nodeNames, words[2], "node", node) || !Find(m_materialNames, words[3], "material", material) ||
            !Numbers(words, 4, 3, &centre.x) || !Numbers(words, 7, 3, &half.x))
            return false;
        Shape::Mesh mesh;
        mesh.node = RHXi32(node);
        Shape::Primitive primitive;
        primitive.material = material;
        for (const Face& face : kBoxFaces)
        {
            const RHXu16 base = RHXu16(mesh.vertices.size());
            for (const auto& signs : kCornerSigns)
            {
                Shape::Vertex vertex;
                vertex.position = Corner(centre, half, face, signs[0], signs[1]);
                vertex.normal = face.normal;
                vertex.texCoord = {(signs[0] + 1.0f) * 0.5f, (signs[1] + 1.0f) * 0.5f};
                mesh.vertices.push_back(vertex);
            }
            for (RHXu16 corner : {0, 1, 2, 0, 2, 3})
                primitive.indices.push_back(RHXu16(base + corner));
        }
        mesh.primitives.push_back(primitive);
        m_meshNames[words[1]] = RHXu32(m_shape.Meshes().size());
        m_shape.Meshes().push_back(mesh);
        return true;
    }

    bool HullBox(const Words& words)
    {
        if (words.size() != 8)
            return Fail("a hull box is a node, a centre and half extents");
        RHXu32 node = 0;
        CPoint3F centre, half;
        if (!Find(m_nodeNames, words[1], "node", node) || !Numbers(words, 2, 3, &centre.x) ||
            !Numbers(words, 5, 3, &half.x))
            return false;
        Shape::Hull hull;
        hull.node = RHXi32(node);
        // Point i has the sign bits of its corner: bit 0 x, bit 1 y, bit 2 z (set: +).
        for (RHXu32 i = 0; i < 8; ++i)
            hull.points.push_back(centre + Mul(half, {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f}));
        for (const Face& face : kBoxFaces)
        {
            RHXu16 corners[4];
            for (int c = 0; c < 4; ++c)
            {
                const CPoint3F d = face.normal + face.u * kCornerSigns[c][0] + face.v * kCornerSigns[c][1];
                corners[c] = RHXu16((d.x > 0 ? 1 : 0) | (d.y > 0 ? 2 : 0) | (d.z > 0 ? 4 : 0));
            }
            for (int corner : {0, 1, 2, 0, 2, 3})
                hull.triangles.push_back(corners[corner]);
        }
        m_shape.Hulls().push_back(hull);
        return true;
    }

    bool MeshStatement(const Words& words)
    {
        Shape::Mesh& mesh = m_shape.Meshes().back();
        if (words[0] == "end" && words.size() == 1)
        {
            m_block = Block::None;
            return true;
        }
        if (words[0] == "vertex")
        {
            if (words.size() != 9)
                return Fail("a vertex is a position, a normal and texture coordinates (8 numbers)");
            if (mesh.vertices.size() >= 65536)
                return Fail("a mesh holds at most 65536 vertices");
            Shape::Vertex vertex;
            if (!Numbers(words, 1, 3, &vertex.position.x) || !Numbers(words, 4, 3, &vertex.normal.x) ||
                !Numbers(words, 7, 2, &vertex.texCoord.x))
                return false;
            mesh.vertices.push_back(vertex);
            return true;
        }
        if (words[0] == "triangles")
        {
            if (words.size() < 5 || (words.size() - 2) % 3 != 0)
                return Fail("triangles are a material and three vertex indexes per triangle");
            Shape::Primitive primitive;
            if (!Find(m_materialNames, words[1], "material", primitive.material))
                return false;
            for (std::size_t i = 2; i < words.size(); ++i)
            {
                RHXu32 index = 0;
                if (!Whole(words[i], index))
                    return false;
                if (index >= mesh.vertices.size())
                    return Fail("vertex index " + words[i] + " is out of range");
                primitive.indices.push_back(RHXu16(index));
            }
            mesh.primitives.push_back(primitive);
            return true;
        }
        return Fail("a mesh holds vertex and triangles lines up to \"end\"");
    }

    bool SequenceStatement(const Words& words)
    {
        Shape::Sequence& sequence = m_shape.Sequences().back();
        const auto& nodes = m_shape.Nodes();
        if (words[0] == "end" && words.size() == 1)
        {
            if (sequence.keyCount == 0)
                return Fail("a sequence needs at least one key");
            m_block = Block::None;
            return true;
        }
        if (words[0] == "key" && words.size() == 1)
        {
            ++sequence.keyCount;
            for (const Shape::Node& node : nodes)
            {
                sequence.rotations.push_back(node.rotation);
                sequence.translations.push_back(node.translation);
            }
            return true;
        }
        if (words[0] == "pose")
        {
            if (sequence.keyCount == 0)
                return Fail("a pose comes after a key line");
            RHXu32 node = 0;
            if (words.size() < 2 || !Find(m_nodeNames, words[1], "node", node))
                return words.size() < 2 ? Fail("a pose names its node") : false;
            const std::size_t element = std::size_t(sequence.keyCount - 1) * nodes.size() + node;
            return Pose(words, 2, sequence.translations[element], sequence.rotations[element]);
        }
        return Fail("a sequence holds key and pose lines up to \"end\"");
    }

    bool HullStatement(const Words& words)
    {
        Shape::Hull& hull = m_shape.Hulls().back();
        if (words[0] == "end" && words.size() == 1)
        {
            if (!Shape::IsConvexHull(hull))
                return Fail("the hull is not convex (or a triangle is degenerate)");
            m_block = Block::None;
            return true;
        }
        if (words[0] == "point")
        {
            CPoint3F point;
            if (words.size() != 4 || !Numbers(words, 1, 3, &point.x))
                return words.size() != 4 ? Fail("a point is 3 numbers") : false;
            if (hull.points.size() >= 65536)
                return Fail("a hull holds at most 65536 points");
            hull.points.push_back(point);
            return true;
        }
        if (words[0] == "triangle")
        {
            if (words.size() != 4)
                return Fail("a triangle is 3 point indexes");
            for (std::size_t i = 1; i < 4; ++i)
            {
                RHXu32 index = 0;
                if (!Whole(words[i], index))
                    return false;
                if (index >= hull.points.size())
                    return Fail("point index " + words[i] + " is out of range");
                hull.triangles.push_back(RHXu16(index));
            }
            return true;
        }
        return Fail("a hull holds point and triangle lines up to \"end\"");
    }

    // Bounds, centre, radius and polygon counts.
    bool Finish()
    {
        const auto& nodes = m_shape.Nodes();
        std::vector<CQuaternionF> rotations(nodes.size());
        std::vector<CPoint3F> translations(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            rotations[i] = nodes[i].rotation;
            translations[i] = nodes[i].translation;
            if (nodes[i].parent >= 0)
            {
                const auto p = std::size_t(nodes[i].parent);
                rotations[i] = Multiply(rotations[p], nodes[i].rotation);
                translations[i] = translations[p] + Rotate(rotations[p], nodes[i].translation);
            }
        }
        std::vector<CPoint3F> points;
        auto place = [&](RHXi32 node, const CPoint3F& p) {
            points.push_back(translations[std::size_t(node)] + Rotate(rotations[std::size_t(node)], p));
        };
        for (const Shape::Mesh& mesh : m_shape.Meshes())
            for (const Shape::Vertex& vertex : mesh.vertices)
                place(mesh.node, vertex.position);
        for (const Shape::Hull& hull : m_shape.Hulls())
            for (const CPoint3F& point : hull.points)
                place(hull.node, point);

        CBox3F bounds{{0, 0, 0}, {0, 0, 0}};
        if (!points.empty())
            bounds = {points[0], points[0]};
        for (const CPoint3F& p : points)
        {
            bounds.min = {std::fmin(bounds.min.x, p.x), std::fmin(bounds.min.y, p.y), std::fmin(bounds.min.z, p.z)};
            bounds.max = {std::fmax(bounds.max.x, p.x), std::fmax(bounds.max.y, p.y), std::fmax(bounds.max.z, p.z)};
        }
        const CPoint3F centre = bounds.Centre();
        RHXf32 radius = 0.0f;
        for (const CPoint3F& p : points)
            radius = std::fmax(radius, (p - centre).Magnitude());
        m_shape.SetBounds(bounds);
        m_shape.SetCenter(centre);
        m_shape.SetRadius(radius);

        auto count = [&](std::vector<Shape::Detail>& details) {
            for (std::size_t i = 0; i < details.size(); ++i)
            {
                Shape::Detail& detail = details[i];
                if (detail.size < 0.0f || (i > 0 && detail.size > details[i - 1].size))
                {
                    m_line = 0;
                    return Fail("detail sizes must not grow: give the finest level first");
                }
                detail.polygonCount = 0;
                for (RHXu32 mesh : detail.meshes)
                    detail.polygonCount += m_shape.Meshes()[mesh].TriangleCount();
            }
            return true;
        };
        if (!count(m_shape.Details()))
            return false;
        for (Shape::Part& part : m_shape.Parts())
            if (!count(part.details))
                return false;
        return true;
    }

    Shape& m_shape;
    std::string& m_error;
    RHXu32 m_line = 0;
    Block m_block = Block::None;
    std::map<std::string, RHXu32> m_nodeNames;
    std::map<std::string, RHXu32> m_materialNames;
    std::map<std::string, RHXu32> m_meshNames;
};
} // namespace

bool CShapeDescription::Compile(const std::string& text, CActorGeometry& shape, std::string& error)
{
    error.clear();
    Compiler compiler(shape, error);
    if (compiler.Run(text))
        return true;
    shape.Clear();
    return false;
}
