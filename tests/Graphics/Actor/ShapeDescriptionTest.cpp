// zevshape's description compiler: the golden bytes, the computed bounds and counts, box winding,
// refusals; and the sample shapes it writes into content/.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Common/FileStream.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "ShapeDescription.h"
#include "ShapeFixtures.h"

namespace
{
Bytes Compiled(const std::string& text)
{
    CActorGeometry shape;
    std::string error;
    EXPECT_TRUE(CShapeDescription::Compile(text, shape, error)) << error;
    return WrittenBytes([&](CStream& s) { return shape.Write(s); });
}

CPoint3F Sub(const CPoint3F& a, const CPoint3F& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
} // namespace

TEST(ShapeDescription, theGoldenDescriptionCompilesToTheGoldenBytes)
{
    EXPECT_EQ(Compiled(GoldenShapeDescription()), GoldenShapeBytes());
}

TEST(ShapeDescription, boundsFollowTheNodesDefaultPoses)
{
    // Arm hangs from a node one unit up, turned 90 degrees about z: its box along +x ends up along +y.
    CActorGeometry shape;
    std::string error;
    ASSERT_TRUE(CShapeDescription::Compile("node Root - 0 0 0\n"
                                           "node Arm Root 0 0 1  0 0 0.70710678 0.70710678\n"
                                           "material m m\n"
                                           "box Stick Arm m 1 0 0  1 0.1 0.1\n"
                                           "detail Only 10 Stick\n"
                                           "shadow 4.5\n",
                                           shape, error))
        << error;
    const CBox3F& b = shape.GetBounds();
    EXPECT_NEAR(b.min.x, -0.1f, 1e-5f);
    EXPECT_NEAR(b.max.x, 0.1f, 1e-5f);
    EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.min.z, 0.9f, 1e-5f);
    EXPECT_NEAR(b.max.z, 1.1f, 1e-5f);
    EXPECT_NEAR(shape.GetCenter().y, 1.0f, 1e-5f);
    EXPECT_NEAR(shape.GetRadius(), std::sqrt(1.0f + 0.01f + 0.01f), 1e-5f);
    EXPECT_EQ(shape.GetShadowSize(), 4.5f);
    EXPECT_EQ(shape.Details()[0].polygonCount, 12u);
}

TEST(ShapeDescription, boxFacesRunCounterClockwiseSeenFromOutside)
{
    CActorGeometry shape;
    std::string error;
    ASSERT_TRUE(CShapeDescription::Compile("node Root - 0 0 0\nmaterial m m\nbox B Root m 1 2 3  0.5 1 2\n"
                                           "hullbox Root 1 2 3  0.5 1 2\n",
                                           shape, error))
        << error;
    const CActorGeometry::Mesh& mesh = shape.Meshes()[0];
    ASSERT_EQ(mesh.vertices.size(), 24u);
    const std::vector<RHXu16>& indices = mesh.primitives[0].indices;
    ASSERT_EQ(indices.size(), 36u);
    for (std::size_t t = 0; t < indices.size(); t += 3)
    {
        const CActorGeometry::Vertex& a = mesh.vertices[indices[t]];
        const CPoint3F n = CPoint3F::Cross(Sub(mesh.vertices[indices[t + 1]].position, a.position),
                                           Sub(mesh.vertices[indices[t + 2]].position, a.position));
        // The winding's normal points the way of the vertex normal, which points away from the centre.
        EXPECT_GT(CPoint3F::Dot(n, a.normal), 0.0f) << t;
        EXPECT_GT(CPoint3F::Dot(Sub(a.position, {1, 2, 3}), a.normal), 0.0f) << t;
    }
    ASSERT_EQ(shape.Hulls().size(), 1u);
    EXPECT_EQ(shape.Hulls()[0].points.size(), 8u);
    EXPECT_EQ(shape.Hulls()[0].triangles.size(), 36u);
    EXPECT_TRUE(CActorGeometry::IsConvexHull(shape.Hulls()[0]));
}

TEST(ShapeDescription, partsKeepTheirOwnDetailTables)
{
    const Bytes bytes = Compiled("node Root - 0 0 0\nmaterial m m\nbox A Root m 0 0 0 1 1 1\nbox B Root m 0 0 3 1 1 1\n"
                                 "detail High 20 A B\ndetail Low 5 A\npart A\npart B\npartdetail Near 20 B\n"
                                 "partdetail Far 5\n");
    Bytes copy = bytes;
    CActorGeometry shape;
    CMemoryStream stream = ReadStream(copy);
    ASSERT_TRUE(shape.Read(stream));
    ASSERT_EQ(shape.Parts().size(), 2u);
    EXPECT_TRUE(shape.Parts()[0].details.empty());
    ASSERT_EQ(shape.Parts()[1].details.size(), 2u);
    EXPECT_EQ(shape.Parts()[1].details[0].polygonCount, 12u);
    EXPECT_EQ(shape.Parts()[1].details[1].polygonCount, 0u);
    EXPECT_STREQ(shape.GetName(shape.Parts()[1].details[1].nameIndex), "Far");
}

TEST(ShapeDescription, badDescriptionsAreRefusedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"node A - 0 0\n", "line 1: a pose is"},
        {"node A - 0 0 0\nnode B C 0 0 0\n", "line 2: no earlier node \"C\""},
        {"node A - 0 0 0\nnode A - 0 0 0\n", "a second node"},
        {"node A - 0 0 0 0 0 0 0\n", "rotation of length 0"},
        {"node A - 0 0 x\n", "\"x\" is not a finite number"},
        {"node A - 0 0 0\nmesh M A\nvertex 0 0 0 0 0 1 0 0\n", "no \"end\""},
        {"node A - 0 0 0\nmaterial m m\nmesh M A\nvertex 0 0 0 0 0 1 0 0\ntriangles m 0 0 1\nend\n",
         "line 5: vertex index 1 is out of range"},
        {"node A - 0 0 0\nsequence S 0\nkey\nend\n", "duration above 0"},
        {"node A - 0 0 0\nsequence S 1\nend\n", "at least one key"},
        {"node A - 0 0 0\nsequence S 1\nkey\nend\nnode B A 0 0 0\n", "nodes come before the sequences"},
        {"node A - 0 0 0\nmaterial m m\nbox X A m 0 0 0 1 1 1\ndetail Lo 5 X\ndetail Hi 50 X\n", "must not grow"},
        {"node A - 0 0 0\nhull A\npoint 0 0 0\npoint 1 0 0\npoint 0 1 0\npoint 0 0 1\n"
         "triangle 0 1 2\ntriangle 0 1 3\ntriangle 0 3 2\ntriangle 1 2 3\nend\n",
         "line 11: the hull is not convex"},
        {"frobnicate\n", "unknown statement"},
        {"material m m shiny\n", "unknown material flag"},
    };
    for (const Case& c : cases)
    {
        CActorGeometry shape;
        std::string error;
        EXPECT_FALSE(CShapeDescription::Compile(c.text, shape, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(shape.GetNodeCount(), 0u);
    }
}

namespace
{
struct SampleShape
{
    const char* path;
    RHXu32 details;
    RHXu32 hulls;
    std::vector<const char*> nodes;
    std::vector<std::pair<const char*, bool>> sequences; // name, cyclic
};

class SampleContent : public ::testing::TestWithParam<SampleShape>
{
};
} // namespace

// The shapes zevshape wrote into content/ at build time load and carry what the game asks of them.
TEST_P(SampleContent, sampleShapesLoadWithTheirNodesAndSequences)
{
    const SampleShape& sample = GetParam();
    const std::string path = std::string(ZEV_SOURCE_DIR) + "/content/" + sample.path;
    CFileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeRead)) << path;
    CActorGeometry shape;
    ASSERT_TRUE(shape.Read(stream)) << path;
    EXPECT_EQ(shape.GetDetailCount(), sample.details);
    EXPECT_EQ(shape.Hulls().size(), sample.hulls);
    EXPECT_GT(shape.GetRadius(), 0.5f);
    EXPECT_GT(shape.Details()[0].polygonCount, shape.Details()[1].polygonCount);
    for (const char* node : sample.nodes)
        EXPECT_GE(shape.FindNode(shape.FindName(node)), 0) << node;
    for (const auto& [name, cyclic] : sample.sequences)
    {
        const RHXi32 sequence = CActorGeometry::FindSequenceByName(&shape, name);
        ASSERT_GE(sequence, 0) << name;
        EXPECT_EQ(shape.Sequences()[sequence].IsCyclic(), cyclic) << name;
    }
    // Every material's texture is a PNG of ours beside the shape.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (RHXu32 i = 0; i < shape.Materials().size(); ++i)
        EXPECT_TRUE(std::ifstream(folder + shape.Materials().getMaterialName(i) + ".png").good())
            << shape.Materials().getMaterialName(i);
}

INSTANTIATE_TEST_SUITE_P(
    Content, SampleContent,
    ::testing::Values(SampleShape{"Data/Scene/Crate/Crate.dts", 2, 1, {"Root"}, {}},
                      SampleShape{"Data/Character/Player/Player_01.dts",
                                  2,
                                  1,
                                  {"LinkPoint", "Link02Point", "Link03Point", "Link07Point", "Link08Point", "Link09Point",
                                   "Link10Point", "ParticlePoint"},
                                  {{"Stand", true}, {"Attack", false}}},
                      SampleShape{"Data/Character/Player/Player_02.dts", 2, 1, {"Link02Point"}, {{"Stand", true}}},
                      SampleShape{"Data/Character/Monster/Monster_01.dts", 2, 1, {"Link02Point"}, {{"Attack", false}}},
                      SampleShape{"Data/Character/Npc/Npc_01.dts", 2, 1, {"Link03Point"}, {{"Stand", true}}}));
