// Force fields: the record worked from its field table read and written back byte for byte, the
// version refusal (alone and inside a resource), index checks, the ray cast, the polygon list near
// a sphere and the outline order.
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/ForceField.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

namespace
{
// A field of one splitting plane z = 0 (node 0: empty leaf above, solid leaf below) whose solid
// leaf holds a square on that plane and a square on the plane x = 5.
struct FieldLayout
{
    std::uint32_t version = 0;
    std::uint32_t firstWinding = 0;
    std::uint16_t nodePlane = 0;
    std::uint16_t back = 0xC000;
};

std::vector<std::uint8_t> FieldRecord(const FieldLayout& f = {})
{
    Bytes b;
    b.u32(f.version);
    b.text("Barrier");
    b.u32(2);
    b.text("north");
    b.text("south");
    for (float v : {-1.0f, -1.0f, -1.0f, 5.0f, 1.0f, 1.0f})
        b.f32(v);
    for (float v : {2.0f, 0.0f, 0.0f, 3.5f})
        b.f32(v);
    b.u32(2); // normals
    for (float v : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f})
        b.f32(v);
    b.u32(2); // planes: normal index, distance
    b.u16(0);
    b.f32(0.0f);
    b.u16(1);
    b.f32(-5.0f);
    b.u32(8);                                                                                      // points
    for (float v : {-1.0f, -1.0f, 0.0f,  1.0f, -1.0f, 0.0f,  -1.0f, 1.0f,  0.0f, 1.0f, 1.0f, 0.0f, //
                    5.0f,  -1.0f, -1.0f, 5.0f, 1.0f,  -1.0f, 5.0f,  -1.0f, 1.0f, 5.0f, 1.0f, 1.0f})
        b.f32(v);
    b.u32(1); // nodes
    b.u16(f.nodePlane);
    b.u16(0x8000);
    b.u16(f.back);
    b.u32(1); // solid leaves
    b.u32(0);
    b.u16(2);
    b.u32(8); // windings
    for (std::uint32_t v : {f.firstWinding, 1u, 2u, 3u, 4u, 5u, 6u, 7u})
        b.u32(v);
    b.u32(2); // surfaces: windingStart, windingCount, planeRef, flags, fanMask
    b.u32(0);
    b.u8(4);
    b.u16(0);
    b.u8(1);
    b.u32(0xF);
    b.u32(4);
    b.u8(4);
    b.u16(0x8001);
    b.u8(2);
    b.u32(0xF);
    b.u32(2); // solid leaf surfaces
    b.u32(0);
    b.u32(1);
    for (std::uint32_t c : {255u, 128u, 0u, 51u})
        b.u8(c);
    return b.data;
}

class ForceField : public ::testing::Test
{
  protected:
    void SetUp() override { CStringTable::Create(); }
    void TearDown() override { CStringTable::Destroy(); }
    static bool Read(std::vector<std::uint8_t> bytes, CForceField& field)
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        return field.read(stream);
    }
};
} // namespace

TEST_F(ForceField, goldenRecordReadsAndWritesBackByteForByte)
{
    const std::vector<std::uint8_t> bytes = FieldRecord();
    CForceField field;
    ASSERT_TRUE(Read(bytes, field));
    EXPECT_STREQ(field.name, "Barrier");
    ASSERT_EQ(field.names.Count(), 2u);
    EXPECT_STREQ(field.names[1], "south");
    EXPECT_EQ(field.box.max.x, 5.0f);
    EXPECT_EQ(field.sphere.radius, 3.5f);
    ASSERT_EQ(field.planes.Count(), 2u);
    EXPECT_EQ(field.planes[1].x, 1.0f);
    EXPECT_EQ(field.planes[1].d, -5.0f);
    EXPECT_EQ(field.surfaces[1].planeRef, 0x8001);
    EXPECT_EQ(field.surfaces[1].surfaceFlags, 2);
    EXPECT_FLOAT_EQ(field.colour.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(field.colour.a, 0.2f);
    EXPECT_FALSE(field.prepared);

    std::vector<std::uint8_t> buffer(4096);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(field.write(out));
    buffer.resize(out.GetPosition());
    EXPECT_EQ(buffer, bytes);
}

TEST_F(ForceField, otherVersionsAndBadIndicesAreRefused)
{
    {
        ConsoleCapture console;
        CForceField field;
        EXPECT_FALSE(Read(FieldRecord({1, 0, 0, 0xC000}), field));
        EXPECT_TRUE(console.Contains("CForceField::read: incompatible file version found."));
    }
    // A winding past the points, a node plane past the planes, the root as its own child.
    const FieldLayout bad[] = {{0, 8, 0, 0xC000}, {0, 0, 2, 0xC000}, {0, 0, 0, 0}};
    for (const FieldLayout& f : bad)
    {
        ConsoleCapture console;
        CForceField field;
        EXPECT_FALSE(Read(FieldRecord(f), field));
        EXPECT_TRUE(console.Contains("CForceField::read: invalid force field")) << f.firstWinding;
    }
    const std::vector<std::uint8_t> bytes = FieldRecord();
    for (std::size_t cut = 0; cut < bytes.size(); cut += 5)
    {
        ConsoleCapture console;
        CForceField field;
        EXPECT_FALSE(Read(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut), field)) << cut;
    }

    // Inside a resource: the load fails with both messages and nothing else happens.
    Bytes file;
    file.u32(44);
    file.u8(0);
    for (int list = 0; list < 5; ++list) // levels, sub-object interiors, triggers, paths, children
        file.u32(0);
    file.u32(1);
    file.append(FieldRecord({1, 0, 0, 0xC000}));
    file.u32(0); // special nodes
    file.u32(0); // tail flag
    file.u32(0);
    ConsoleCapture console;
    CMemoryStream stream(RHXu32(file.data.size()), file.data.data(), true, false);
    CInteriorResource resource;
    EXPECT_FALSE(resource.read(stream));
    EXPECT_TRUE(console.Contains("Unable to read field 0 in interior resource"));
}

TEST_F(ForceField, aSegmentThroughTheFieldHitsTheFacePlane)
{
    CForceField field;
    ASSERT_TRUE(Read(FieldRecord(), field));
    CPoint3F hit{};
    RHXf32 fraction = -1.0f;
    ASSERT_TRUE(field.castRay({0.2f, 0.0f, 3.0f}, {0.2f, 0.0f, -1.0f}, hit, fraction));
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    EXPECT_FLOAT_EQ(hit.x, 0.2f);
    EXPECT_FLOAT_EQ(fraction, 0.75f);
    // From inside the solid side out: a hit at the start.
    ASSERT_TRUE(field.castRay({0, 0, -2}, {0, 0, 2}, hit, fraction));
    EXPECT_FLOAT_EQ(fraction, 0.0f);
    // Wholly above, or lying in the plane: no hit.
    EXPECT_FALSE(field.castRay({0, 0, 1}, {3, 0, 2}, hit, fraction));
    EXPECT_FALSE(field.castRay({-1, 0, 0}, {1, 0, 0.001f}, hit, fraction));
    CForceField empty;
    EXPECT_FALSE(empty.castRay({0, 0, 1}, {0, 0, -1}, hit, fraction));
}

TEST_F(ForceField, thePolygonListNearASphereGetsOnlyTheNearbySurfaces)
{
    CForceField field;
    ASSERT_TRUE(Read(FieldRecord(), field));
    CConcretePolygonList near;
    field.buildPolyList({0, 0, 0.5f}, 1.0f, near);
    ASSERT_EQ(near.m_polygons.Count(), 1u); // the square on z = 0, not the one on x = 5
    const CPolygonRecord& polygon = near.m_polygons[0];
    EXPECT_EQ(polygon.vertexCount, 4u);
    EXPECT_EQ(polygon.surfaceKey, 0u);
    EXPECT_NEAR(std::abs(polygon.plane.z), 1.0f, 1e-6f);
    // The fan order of the strip 0, 1, 2, 3 is 0, 1, 3, 2.
    const CPoint3F expected[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const CPoint3F& p = near.m_points[near.m_indices[polygon.vertexStart + i]];
        EXPECT_EQ(p.x, expected[i].x) << i;
        EXPECT_EQ(p.y, expected[i].y) << i;
    }
    CConcretePolygonList far;
    field.buildPolyList({0, 0, 5.0f}, 1.0f, far);
    EXPECT_EQ(far.m_polygons.Count(), 0u);
}

TEST(ForceFieldOutline, stripOrderBecomesFanOrder)
{
    EXPECT_EQ(CForceField::outlineOrder(6), (std::vector<RHXu32>{0, 1, 3, 5, 4, 2}));
    EXPECT_EQ(CForceField::outlineOrder(5), (std::vector<RHXu32>{0, 1, 3, 4, 2}));
    EXPECT_EQ(CForceField::outlineOrder(3), (std::vector<RHXu32>{0, 1, 2}));
    EXPECT_EQ(CForceField::outlineOrder(1), (std::vector<RHXu32>{0}));
    EXPECT_TRUE(CForceField::outlineOrder(0).empty());
    // The fan mask keeps the k-th entry of that order when bit k is set.
    CForceField field;
    field.windings.Resize(6);
    for (RHXu32 i = 0; i < 6; ++i)
        field.windings[i] = 10 + i;
    const CForceField::Surface surface{0, 0x2D, 0, 6, 0}; // bits 0, 2, 3, 5
    EXPECT_EQ(field.surfaceOutline(surface), (std::vector<RHXu32>{10, 13, 15, 12}));
}
