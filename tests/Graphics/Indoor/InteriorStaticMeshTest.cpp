// Static meshes of detail levels: the record worked from its field table (two primitives, a
// two-material list in the shape layout and one embedded PNG) read and written back byte for byte,
// the embedded images (beyond the list, undecodable), short records, the validation of the
// primitives, and a level carrying a mesh and a mirror loaded through the resource reader.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

namespace
{
class StaticMeshRecord : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        CTextureManager::init();
    }
    void TearDown() override
    {
        CTextureManager::destroy();
        CStringTable::Destroy();
    }
    static bool Read(std::vector<std::uint8_t> bytes, InteriorStaticMesh& mesh, RHXu32* consumed = nullptr)
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        const bool ok = mesh.read(stream);
        if (consumed)
            *consumed = stream.GetPosition();
        return ok;
    }
    static std::vector<std::uint8_t> Write(const InteriorStaticMesh& mesh)
    {
        std::vector<std::uint8_t> buffer(1 << 16);
        CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
        if (!mesh.write(stream))
            return {};
        buffer.resize(stream.GetPosition());
        return buffer;
    }
};
} // namespace

TEST_F(StaticMeshRecord, goldenRecordReadsAndWritesBackByteForByte)
{
    const std::vector<std::uint8_t> png = SolidPNG(8, 8, 150);
    MeshLayout layout = SquareMesh(png);
    layout.box[0] = 9; // the stored box is replaced by the points' bounds
    const std::vector<std::uint8_t> bytes = WriteMesh(layout);

    CActorGeometry::SetReadVersion(7);
    InteriorStaticMesh mesh;
    RHXu32 consumed = 0;
    ASSERT_TRUE(Read(bytes, mesh, &consumed));
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(CActorGeometry::GetReadVersion(), 7u); // the shape reader's version is put back

    ASSERT_EQ(mesh.primitives.Count(), 2u);
    const InteriorStaticMesh::Primitive& second = mesh.primitives[1];
    EXPECT_FALSE(mesh.primitives[0].translucent);
    EXPECT_TRUE(second.translucent); // a pass byte of 2 reads as 1
    EXPECT_EQ(second.wrapS, 0x812Fu);
    EXPECT_EQ(second.wrapT, 0x2901u);
    EXPECT_EQ(second.materialIndex, 1u);
    EXPECT_EQ(second.firstIndex, 4u);
    EXPECT_EQ(second.indexCount, 3u);
    EXPECT_EQ(second.lightmapSEquation.x, 0.5f);
    EXPECT_EQ(second.lightmapTEquation.d, 2.0f);
    EXPECT_EQ(second.lightmapOffset[0], 4u);
    EXPECT_EQ(second.lightmapSize[1], 2u);
    ASSERT_EQ(mesh.indices.Count(), 7u);
    EXPECT_EQ(mesh.indices[2], 3);
    ASSERT_EQ(mesh.points.Count(), 4u);
    EXPECT_EQ(mesh.lightmapCoords[2].y, 0.5f);
    EXPECT_TRUE(mesh.firstFlag);
    EXPECT_FALSE(mesh.secondFlag);
    EXPECT_EQ(mesh.box.min.x, 0.0f);
    EXPECT_EQ(mesh.box.max.y, 1.0f);

    ASSERT_NE(mesh.materialList, nullptr);
    ASSERT_EQ(mesh.materialList->size(), 2u);
    EXPECT_STREQ(mesh.materialList->getMaterialName(1), "meshcloth");
    EXPECT_TRUE(mesh.materialList->isTranslucent(1));
    const CTextureEntry* wood = mesh.materialList->getMaterial(0).getEntry();
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->type, RHXu32(TextureRegistered));
    EXPECT_STRCASEEQ(wood->name, "meshwood");
    ASSERT_NE(wood->bitmap, nullptr);
    EXPECT_EQ(wood->bitmap->getWidth(), 8u);
    EXPECT_EQ(wood->bitmap->getBits()[0], 150);
    EXPECT_TRUE(mesh.materialList->getMaterial(1).isNull());

    // Written back: the pass byte as 1 and the recomputed box, everything else as it was read.
    layout.primitives[1].pass = 1;
    layout.box[0] = 0;
    EXPECT_EQ(Write(mesh), WriteMesh(layout));
}

TEST_F(StaticMeshRecord, imagesBeyondTheListAreReadPastAndDropped)
{
    // T = 3 with two materials: the third image is skipped and the flags after it read right.
    MeshLayout layout = SquareMesh(SolidPNG(4, 4, 10));
    layout.textureCount = 3;
    layout.images = {{}, SolidPNG(4, 4, 20), SolidPNG(2, 2, 30)};
    layout.flags[0] = 0;
    layout.flags[1] = 1;
    InteriorStaticMesh mesh;
    ASSERT_TRUE(Read(WriteMesh(layout), mesh));
    EXPECT_FALSE(mesh.firstFlag);
    EXPECT_TRUE(mesh.secondFlag);
    EXPECT_TRUE(mesh.materialList->getMaterial(0).isNull());
    ASSERT_FALSE(mesh.materialList->getMaterial(1).isNull());
    EXPECT_EQ(mesh.materialList->getMaterial(1)->bitmap->getBits()[0], 20);
    EXPECT_EQ(CTextureManager::findEntry(gStringTable->Intern("meshwood"), TextureRegistered, false), nullptr);

    // Without a list every image is dropped: nothing is registered or replaced.
    layout.hasList = false;
    layout.images = {SolidPNG(4, 4, 77), SolidPNG(4, 4, 88), SolidPNG(4, 4, 99)};
    InteriorStaticMesh bare;
    ASSERT_TRUE(Read(WriteMesh(layout), bare));
    EXPECT_EQ(bare.materialList, nullptr);
    EXPECT_TRUE(bare.secondFlag);
    EXPECT_EQ(CTextureManager::findEntry(gStringTable->Intern("meshwood"), TextureRegistered, false), nullptr);
    EXPECT_EQ(mesh.materialList->getMaterial(1)->bitmap->getBits()[0], 20);
}

TEST_F(StaticMeshRecord, anUndecodableImageBecomesWhite)
{
    MeshLayout layout = SquareMesh({0x89, 'P', 'N', 'G', 0, 0, 0, 0, 1, 2, 3, 4});
    ConsoleCapture console;
    InteriorStaticMesh mesh;
    Read(WriteMesh(layout), mesh); // the stream may not follow after the damaged image
    ASSERT_NE(mesh.materialList, nullptr);
    const CTextureEntry* wood = mesh.materialList->getMaterial(0).getEntry();
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(wood->bitmap, nullptr);
    EXPECT_EQ(wood->bitmap->getWidth(), 1u);
    EXPECT_EQ(wood->bitmap->getHeight(), 1u);
    EXPECT_EQ(wood->bitmap->getBits()[0], 255);
}

TEST_F(StaticMeshRecord, emptyAndShortRecords)
{
    MeshLayout empty;
    empty.hasList = false;
    InteriorStaticMesh mesh;
    ASSERT_TRUE(Read(WriteMesh(empty), mesh));
    EXPECT_GT(mesh.box.min.x, mesh.box.max.x); // no points: the box stays inverted

    // Every cut of the golden record is refused, without reading past the end.
    const std::vector<std::uint8_t> bytes = WriteMesh(SquareMesh(SolidPNG(4, 4, 10)));
    ConsoleCapture console;
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7)
    {
        InteriorStaticMesh shortMesh;
        EXPECT_FALSE(Read(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut), shortMesh)) << cut;
    }
}

namespace
{
struct MeshMutation
{
    const char* name;
    std::function<void(MeshLayout&)> apply;
    const char* message;
};
} // namespace

TEST_F(StaticMeshRecord, validationRefusesPrimitivesOutsideTheirTables)
{
    const std::vector<MeshMutation> mutations = {
        {"strip past the indices", [](MeshLayout& m) { m.primitives[1].count = 4; },
         "static mesh primitive index range"},
        {"index past the points", [](MeshLayout& m) { m.indices[5] = 4; },
         "static mesh index outside the vertex arrays"},
        {"short normal array", [](MeshLayout& m) { m.normals.pop_back(); },
         "static mesh index outside the vertex arrays"},
        {"material past the list", [](MeshLayout& m) { m.primitives[0].material = 2; },
         "static mesh material index outside the material list"},
        {"lightmap past the table", [](MeshLayout& m) { m.primitives[1].lightmap = 1; },
         "static mesh lightmap index outside the lightmap table"},
    };
    {
        LevelLayout layout = SmallLevel(14);
        layout.staticMeshRecords = {WriteMesh(SquareMesh(SolidPNG(4, 4, 10)))};
        Interior level;
        EXPECT_TRUE(ReadLevel(WriteLevel(layout), level));
    }
    for (const MeshMutation& m : mutations)
    {
        MeshLayout mesh = SquareMesh(SolidPNG(4, 4, 10));
        m.apply(mesh);
        LevelLayout layout = SmallLevel(14);
        layout.staticMeshRecords = {WriteMesh(mesh)};
        ConsoleCapture console;
        Interior level;
        EXPECT_FALSE(ReadLevel(WriteLevel(layout), level)) << m.name;
        EXPECT_TRUE(console.Contains(m.message)) << m.name;
    }
}

TEST_F(StaticMeshRecord, levelWithMeshesAndMirrorsRoundTripsThroughTheResource)
{
    LevelLayout layout = SmallLevel(10);
    layout.staticMeshRecords = {WriteMesh(SquareMesh(SolidPNG(4, 4, 10))), WriteMesh(SquareMesh({}))};
    layout.subObjectRecords = {MirrorRecord(0, 1, 0.5f, 2, 1, 0.5f, 0.5f, 1.0f)};
    Interior read;
    ASSERT_TRUE(ReadLevel(WriteLevel(layout), read));
    const std::vector<std::uint8_t> level14 = WriteWithInterior(read);
    ASSERT_FALSE(level14.empty());

    std::vector<std::uint8_t> file = Container({level14}, 0, {});
    CMemoryStream stream(RHXu32(file.size()), file.data(), true, false);
    CInteriorResource resource;
    ASSERT_TRUE(resource.read(stream));
    ASSERT_EQ(resource.detailLevels.Count(), 1u);
    const Interior& level = *resource.detailLevels[0];
    EXPECT_EQ(level.fileVersion, 14u);
    ASSERT_EQ(level.staticMeshes.Count(), 2u);
    // Byte for byte the same mesh records as the first read gave.
    for (RHXu32 i = 0; i < 2; ++i)
        EXPECT_EQ(Write(*level.staticMeshes[i]), Write(*read.staticMeshes[i])) << i;
    EXPECT_EQ(level.staticMeshes[0]->materialList->getMaterial(0)->bitmap->getBits()[0], 10);
    ASSERT_EQ(level.subObjects.Count(), 1u);
    const auto* mirror = dynamic_cast<const MirrorSubObject*>(level.subObjects[0]);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->zone, 1u);
    EXPECT_EQ(mirror->alphaLevel, 0.5f);
    EXPECT_EQ(mirror->surfaceCount, 2u);
    EXPECT_EQ(mirror->centre.z, 1.0f);
}

TEST_F(StaticMeshRecord, mirrorsNamingMissingLevelsOrSurfacesAreRefused)
{
    struct Case
    {
        std::vector<std::uint8_t> record;
        const char* message;
    };
    const Case cases[] = {
        {MirrorRecord(1, 0, 1, 1, 0, 0, 0, 0), "mirror detail level outside the detail levels"},
        {MirrorRecord(0, 0, 1, 2, 2, 0, 0, 0), "mirror surface range"},
        {MirrorRecord(0, 0, 1, 0, 0, 0, 0, 0), "mirror surface range"},
    };
    for (const Case& c : cases)
    {
        LevelLayout layout = SmallLevel(14);
        layout.subObjectRecords = {c.record};
        std::vector<std::uint8_t> file = Container({WriteLevel(layout)}, 0, {});
        CMemoryStream stream(RHXu32(file.size()), file.data(), true, false);
        ConsoleCapture console;
        CInteriorResource resource;
        EXPECT_FALSE(resource.read(stream)) << c.message;
        EXPECT_TRUE(console.Contains(c.message)) << c.message;
    }
}
