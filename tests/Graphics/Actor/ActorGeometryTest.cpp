// The ".dts" reader against hand-written bytes, its refusals of damaged files, the writer, the
// lookups and the shape material list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ConsoleCapture.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "ResourceEnvironment.h"
#include "ShapeFixtures.h"
#include "TempDir.h"

namespace
{
RHXu32 FloatBits(RHXf32 value)
{
    RHXu32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool ReadShape(Bytes& bytes, CActorGeometry& shape)
{
    CMemoryStream stream = ReadStream(bytes);
    return shape.Read(stream);
}
} // namespace

TEST(ActorGeometryFile, theGoldenShapeLoadsWithItsValues)
{
    Bytes bytes = GoldenShapeBytes();
    ASSERT_EQ(bytes.size(), Golden::kSize);
    CActorGeometry shape;
    ASSERT_TRUE(ReadShape(bytes, shape));

    EXPECT_EQ(shape.GetBounds().min.x, 0.0f);
    EXPECT_EQ(shape.GetBounds().max.x, 2.0f);
    EXPECT_EQ(shape.GetBounds().max.y, 2.0f);
    EXPECT_EQ(shape.GetBounds().max.z, 0.0f);
    EXPECT_EQ(shape.GetCenter().x, 1.0f);
    EXPECT_EQ(shape.GetCenter().y, 1.0f);
    EXPECT_EQ(shape.GetRadius(), std::sqrt(2.0f));
    EXPECT_EQ(shape.GetShadowSize(), 0.0f);
    EXPECT_EQ(shape.GetDetailCount(), 1u);
    EXPECT_EQ(shape.GetNodeCount(), 2u);

    ASSERT_EQ(shape.Names().size(), 4u);
    EXPECT_STREQ(shape.GetName(3), "Wave");
    EXPECT_EQ(shape.Nodes()[1].parent, 0);
    EXPECT_EQ(shape.GetNodeDefaultTranslation(1).z, 1.0f);
    EXPECT_EQ(shape.GetNodeDefaultTranslation(0).z, 0.0f);

    ASSERT_EQ(shape.Materials().size(), 1u);
    EXPECT_STREQ(shape.Materials().getMaterialName(0), "tex");
    EXPECT_TRUE(shape.Materials().isTranslucent(0));
    EXPECT_FALSE(shape.Materials().isEnvironmentMapped(0));

    ASSERT_EQ(shape.Meshes().size(), 1u);
    const CActorGeometry::Mesh& mesh = shape.Meshes()[0];
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[1].position.x, 2.0f);
    EXPECT_EQ(mesh.vertices[2].texCoord.y, 1.0f);
    EXPECT_EQ(mesh.vertices[0].normal.z, 1.0f);
    ASSERT_EQ(mesh.primitives.size(), 1u);
    EXPECT_EQ(mesh.primitives[0].indices, (std::vector<RHXu16>{0, 1, 2}));

    const CActorGeometry::Detail& detail = shape.Details()[0];
    EXPECT_EQ(detail.size, 16.0f);
    EXPECT_EQ(detail.polygonCount, 1u);
    EXPECT_EQ(detail.meshes, (std::vector<RHXu32>{0}));

    EXPECT_EQ(shape.GetSequenceCount(), 1u);
    EXPECT_EQ(shape.GetSequenceFlags(0), CActorGeometry::kSequenceCyclic);
    EXPECT_TRUE(shape.Sequences()[0].IsCyclic());
    EXPECT_EQ(shape.GetSequenceDuration(0), 1.0f);
    ASSERT_EQ(shape.Sequences()[0].translations.size(), 2u);
    EXPECT_EQ(shape.Sequences()[0].translations[1].z, 1.0f);
    EXPECT_EQ(shape.Sequences()[0].rotations[0].w, 1.0f);
    EXPECT_TRUE(shape.Parts().empty());
    EXPECT_TRUE(shape.Hulls().empty());
}

TEST(ActorGeometryFile, theWriterWritesTheBytesItRead)
{
    Bytes bytes = GoldenShapeBytes();
    CActorGeometry shape;
    ASSERT_TRUE(ReadShape(bytes, shape));
    EXPECT_EQ(WrittenBytes([&](CStream& s) { return shape.Write(s); }), bytes);
}

TEST(ActorGeometryLookups, namesIgnoreCaseAndMissesGiveMinusOne)
{
    Bytes bytes = GoldenShapeBytes();
    CActorGeometry shape;
    ASSERT_TRUE(ReadShape(bytes, shape));
    struct Case
    {
        const char* name;
        RHXi32 nameIndex, node, sequence;
    };
    const Case cases[] = {
        {"Root", 0, 0, -1}, {"TIP", 1, 1, -1},  {"high", 2, -1, -1}, {"wAVE", 3, -1, 0},
        {"Wav", -1, -1, -1}, {"", -1, -1, -1}, {nullptr, -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        const RHXi32 index = shape.FindName(c.name);
        EXPECT_EQ(index, c.nameIndex) << (c.name ? c.name : "(null)");
        EXPECT_EQ(shape.FindNode(index), c.node) << (c.name ? c.name : "(null)");
        EXPECT_EQ(shape.FindSequence(index), c.sequence) << (c.name ? c.name : "(null)");
        EXPECT_EQ(CActorGeometry::FindSequenceByName(&shape, c.name), c.sequence) << (c.name ? c.name : "(null)");
    }
    EXPECT_EQ(shape.FindNode(99), -1);
    EXPECT_EQ(shape.FindSequence(99), -1);
    EXPECT_EQ(CActorGeometry::FindSequenceByName(nullptr, "Wave"), -1);
    EXPECT_EQ(shape.GetName(4), nullptr);
    EXPECT_EQ(shape.GetSequenceDuration(1), 0.0f);
}

TEST(ActorGeometryLookups, caseFoldingLeavesTheSecondByteOfAGbkCharacterAlone)
{
    // 0xB0 0x41 and 0xB0 0x61 are two different GBK characters: 'A' and 'a' there are not letters.
    EXPECT_FALSE(CActorGeometry::SameName("\xB0\x41x", "\xB0\x61x"));
    EXPECT_TRUE(CActorGeometry::SameName("\xB0\x41X", "\xB0\x41x"));
    EXPECT_TRUE(CActorGeometry::SameName("Link02Point", "link02point"));
    EXPECT_FALSE(CActorGeometry::SameName("Link02Point", "Link02Poin"));
    std::string name = "AB\xB0\x41" "Cd";
    CActorGeometry::LowerCaseName(name);
    EXPECT_EQ(name, "ab\xB0\x41" "cd");
}

namespace
{
struct Damage
{
    const char* what;
    std::size_t offset;
    RHXu32 value;
    const char* reason; // in the warning
};

class ActorGeometryDamage : public ::testing::TestWithParam<Damage>
{
};
} // namespace

TEST_P(ActorGeometryDamage, aDamagedFileIsRefusedWithAWarningNamingIt)
{
    const Damage& d = GetParam();
    Bytes bytes = GoldenShapeBytes();
    Patch32(bytes, d.offset, d.value);
    ConsoleCapture console;
    CActorGeometry shape;
    EXPECT_FALSE(ReadShape(bytes, shape)) << d.what;
    EXPECT_TRUE(console.Contains("Shape file (stream) refused")) << d.what;
    EXPECT_TRUE(console.Contains(d.reason)) << d.what << ": " << (console.Lines().empty() ? "" : console.Lines()[0]);
    EXPECT_EQ(shape.GetNodeCount(), 0u) << d.what;
    EXPECT_EQ(shape.Materials().size(), 0u) << d.what;
}

const RHXu32 kNaN = FloatBits(std::numeric_limits<RHXf32>::quiet_NaN());
const RHXu32 kInfinity = FloatBits(std::numeric_limits<RHXf32>::infinity());

INSTANTIATE_TEST_SUITE_P(
    Cases, ActorGeometryDamage,
    ::testing::Values(
        Damage{"magic", 0, 0x53544458u, "not a shape file of this project"}, Damage{"version 23", Golden::kVersion, 0x00000017u, "version is not 24"},
        Damage{"NaN bounds", Golden::kBoundsMinX, kNaN, "not finite"}, Damage{"inverted bounds", Golden::kBoundsMinX, FloatBits(5.0f), "inverted"},
        Damage{"name count beyond the file", Golden::kNameCount, 0xFFFFFFFFu, "count exceeds"},
        Damage{"node count beyond the file", Golden::kNodeCount, 1000, "count exceeds"},
        Damage{"rotation not unit", Golden::kNode0Rotation, FloatBits(0.5f), "unit quaternion"},
        Damage{"node its own parent", Golden::kNode1Parent, 1, "index is out of range (nodes)"},
        Damage{"parent out of range", Golden::kNode1Parent, 0xFFFFFFFEu, "index is out of range (nodes)"},
        Damage{"material count beyond the file", Golden::kMaterialCount, 0x01000000u, "material list is damaged"},
        Damage{"mesh node out of range", Golden::kMeshNode, 2, "out of range (meshes)"},
        Damage{"vertex count beyond the file", Golden::kVertexCount, 1000, "count exceeds the bytes left (meshes)"},
        Damage{"primitive material out of range", Golden::kPrimitiveMaterial, 1, "out of range (meshes)"},
        Damage{"index count not a multiple of 3", Golden::kIndexCount, 2, "whole number of triangles"},
        Damage{"triangle index out of range", Golden::kThirdIndex - 2, 0x00030001u, "out of range (meshes)"},
        Damage{"detail name out of range", Golden::kDetailName, 4, "out of range (detail levels)"},
        Damage{"negative detail size", Golden::kDetailSize, FloatBits(-1.0f), "must not grow"},
        Damage{"detail mesh out of range", Golden::kDetailMesh, 1, "out of range (detail levels)"},
        Damage{"sequence name out of range", Golden::kSequenceName, 0x80000000u, "out of range (sequences)"},
        Damage{"zero duration", Golden::kDuration, 0, "no duration"}, Damage{"negative duration", Golden::kDuration, FloatBits(-1.0f), "no duration"},
        Damage{"infinite duration", Golden::kDuration, kInfinity, "not finite"}, Damage{"no keys", Golden::kKeyCount, 0, "no keys"},
        Damage{"key count beyond the file", Golden::kKeyCount, 0x40000000u, "count exceeds the bytes left (sequences)"},
        Damage{"NaN key", Golden::kKey0Node1TranslationZ, kNaN, "not finite (sequences)"},
        Damage{"infinite key", Golden::kKey0Node1TranslationZ, kInfinity, "not finite (sequences)"}));

TEST(ActorGeometryFile, everyTruncationAndTrailingBytesAreRefused)
{
    const Bytes golden = GoldenShapeBytes();
    ConsoleCapture console;
    for (std::size_t length = 0; length < golden.size(); ++length)
    {
        Bytes cut(golden.begin(), golden.begin() + static_cast<long>(length));
        CActorGeometry shape;
        EXPECT_FALSE(ReadShape(cut, shape)) << length;
    }
    Bytes longer = golden;
    longer.push_back(0);
    CActorGeometry shape;
    EXPECT_FALSE(ReadShape(longer, shape));
    EXPECT_TRUE(console.Contains("bytes follow the last table"));
}

TEST(ActorGeometryFile, hullsArePointsAndTrianglesAndMustBeConvex)
{
    Bytes bytes = GoldenShapeBytes();
    CActorGeometry shape;
    ASSERT_TRUE(ReadShape(bytes, shape));
    // A tetrahedron, counter-clockwise seen from outside.
    CActorGeometry::Hull hull;
    hull.node = 1;
    hull.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    hull.triangles = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    EXPECT_TRUE(CActorGeometry::IsConvexHull(hull));
    shape.Hulls().push_back(hull);

    Bytes written = WrittenBytes([&](CStream& s) { return shape.Write(s); });
    // The hull table: count, node, 4 points, 4 triangles.
    Bytes expectedTail = {U32(1), U32(1), U32(4)};
    for (const CPoint3F& p : hull.points)
        for (RHXf32 f : {p.x, p.y, p.z})
            for (int i = 0; i < 4; ++i)
                expectedTail.push_back(static_cast<unsigned char>(FloatBits(f) >> (8 * i)));
    expectedTail.insert(expectedTail.end(), {U32(4), 0, 0, 2, 0, 1, 0, 0, 0, 1, 0, 3, 0, 0, 0, 3, 0, 2, 0, 1, 0, 2, 0, 3, 0});
    ASSERT_EQ(written.size(), Golden::kSize - 4 + expectedTail.size());
    EXPECT_EQ(Bytes(written.begin() + Golden::kSize - 4, written.end()), expectedTail);
    CActorGeometry again;
    ASSERT_TRUE(ReadShape(written, again));
    ASSERT_EQ(again.Hulls().size(), 1u);
    EXPECT_EQ(again.Hulls()[0].triangles, hull.triangles);

    // One face turned inside out: the far point lies in front of it.
    CActorGeometry::Hull dented = hull;
    std::swap(dented.triangles[1], dented.triangles[2]);
    EXPECT_FALSE(CActorGeometry::IsConvexHull(dented));
    shape.Hulls()[0] = dented;
    written = WrittenBytes([&](CStream& s) { return shape.Write(s); });
    ConsoleCapture console;
    EXPECT_FALSE(ReadShape(written, again));
    EXPECT_TRUE(console.Contains("not convex"));

    CActorGeometry::Hull flat = hull;
    flat.points[3] = {0.5f, 0.5f, 0.0f}; // every triangle through it lies in one plane
    EXPECT_FALSE(CActorGeometry::IsConvexHull(flat));
}

TEST(ActorGeometryFile, theLoaderIsRegisteredForDts)
{
    TempDir dir;
    ScopedResourceEnvironment environment(dir.Path());
    RegisterActorGeometryLoader(*gResourceManager);
    ASSERT_EQ(gResourceManager->FindLoader("Data/A/b.DTS"), &CreateActorGeometry);
    Bytes bytes = GoldenShapeBytes();
    CMemoryStream stream = ReadStream(bytes);
    CVFileBase* file = CreateActorGeometry(stream);
    EXPECT_NE(dynamic_cast<CActorGeometry*>(file), nullptr);
    delete file;
    bytes[0] = 'X';
    CMemoryStream bad = ReadStream(bytes);
    EXPECT_EQ(CreateActorGeometry(bad), nullptr);
}

TEST(ActorMaterialList, readsAndWritesItsLayoutAtVersion24Only)
{
    Bytes bytes = {U32(2), 5, 'c', 'r', 'a', 't', 'e', U32(0), 4, 'g', 'l', 'a', 's', U32(3)};
    CActorMaterialList list;
    {
        CMemoryStream stream = ReadStream(bytes);
        ASSERT_TRUE(list.read(stream));
    }
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list.getMaterialName(1), "glas");
    EXPECT_TRUE(list.isTranslucent(1));
    EXPECT_TRUE(list.isEnvironmentMapped(1));
    EXPECT_EQ(list.getFlags(0), 0u);
    EXPECT_EQ(list.getFlags(7), 0u);
    EXPECT_EQ(WrittenBytes([&](CStream& s) { return list.write(s); }), bytes);

    CActorMaterialList copy(list);
    EXPECT_EQ(copy.getFlags(1), 3u);

    // An embedding reader that set another version gets nothing.
    CActorGeometry::SetReadVersion(23);
    {
        CMemoryStream stream = ReadStream(bytes);
        EXPECT_FALSE(list.read(stream));
        EXPECT_EQ(list.size(), 0u);
    }
    CActorGeometry::SetReadVersion(CActorGeometry::kVersion);

    struct Bad
    {
        const char* what;
        Bytes bytes;
    };
    const Bad bad[] = {
        {"count beyond the file", {U32(3), 1, 'a', U32(0)}},
        {"truncated name", {U32(1), 5, 'a', 'b'}},
        {"truncated flags", {U32(1), 1, 'a', 0, 0}},
        {"zero byte in a name", {U32(1), 2, 'a', 0, U32(0)}},
    };
    for (const Bad& b : bad)
    {
        Bytes copyBytes = b.bytes;
        CMemoryStream stream = ReadStream(copyBytes);
        EXPECT_FALSE(list.read(stream)) << b.what;
        EXPECT_EQ(list.size(), 0u) << b.what;
    }
}
