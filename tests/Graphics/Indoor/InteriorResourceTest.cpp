// The ".dif" container: its version, preview, lists, tail flag and extra collision section, the
// named records with their texts, refusals that leave no resource, and the registered loader.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "InteriorDescription.h"
#include "InteriorFixture.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

using namespace InteriorTest;

namespace
{
class InteriorResource : public ::testing::Test
{
  protected:
    void SetUp() override { CStringTable::Create(); }
    void TearDown() override { CStringTable::Destroy(); }

    static bool Read(std::vector<std::uint8_t> bytes, CInteriorResource& resource)
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        return resource.read(stream);
    }
    static CVFileBase* Load(std::vector<std::uint8_t> bytes)
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        return CInteriorResource::load(stream);
    }
    static std::vector<std::uint8_t> Write(const CInteriorResource& resource)
    {
        std::vector<std::uint8_t> buffer(1 << 20);
        CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
        if (!resource.write(stream))
            return {};
        buffer.resize(stream.GetPosition());
        return buffer;
    }
};

// A container with the given lists after the detail levels (sub-objects and so on), raw.
std::vector<std::uint8_t> ContainerWithLists(const std::vector<std::uint8_t>& lists)
{
    Bytes b;
    b.u32(44);
    b.u8(0);
    b.u32(0); // detail levels
    b.append(lists);
    b.u32(0); // tail flag
    b.u32(0); // end word
    return b.data;
}
} // namespace

TEST_F(InteriorResource, emptyResourceHasTheGoldenBytes)
{
    Bytes expected;
    expected.u32(44);
    expected.u8(0);
    for (int list = 0; list < 7; ++list)
        expected.u32(0);
    expected.u32(1); // tail flag, always written
    expected.u32(0); // end word
    CInteriorResource empty;
    EXPECT_EQ(Write(empty), expected.data);
    CInteriorResource again;
    EXPECT_TRUE(Read(expected.data, again));
    EXPECT_EQ(again.detailLevels.Count(), 0u);
}

TEST_F(InteriorResource, noDetailLevelsAndTailFlagOneReadsTheEndWordNext)
{
    // Were the section read, its version word would be the end word 0 and be refused.
    CInteriorResource resource;
    EXPECT_TRUE(Read(Container({}, 1, {}), resource));
}

TEST_F(InteriorResource, levelsAndTheExtraCollisionSectionReadAndWriteBack)
{
    const auto level = WriteLevel(SmallLevel(14));
    CInteriorResource resource;
    ASSERT_TRUE(Read(Container({level, level}, 1, ExtraCollision()), resource));
    ASSERT_EQ(resource.detailLevels.Count(), 2u);
    EXPECT_EQ(resource.detailLevels[1]->surfaces.Count(), 3u);
    Interior& first = *resource.detailLevels[0];
    ASSERT_EQ(first.extraHulls.Count(), 1u);
    EXPECT_EQ(first.extraHulls[0].pointCount, 3);
    EXPECT_EQ(first.extraPoints.Count(), 3u);
    EXPECT_EQ(first.extraPlanes[0].z, 1.0f);
    EXPECT_EQ(first.extraWindingRanges[0].count, 3u);
    EXPECT_EQ(resource.detailLevels[1]->extraHulls.Count(), 0u);
    EXPECT_EQ(resource.previewImage, nullptr);

    const auto written = Write(resource);
    CInteriorResource again;
    ASSERT_TRUE(Read(written, again));
    EXPECT_EQ(again.detailLevels[0]->extraPolyStrings.Count(), first.extraPolyStrings.Count());
    EXPECT_EQ(Write(again), written);
}

TEST_F(InteriorResource, tailFlagsOtherThanOneSkipTheSection)
{
    CInteriorResource resource;
    ASSERT_TRUE(Read(Container({WriteLevel(SmallLevel(12))}, 0, {}), resource));
    EXPECT_EQ(resource.detailLevels[0]->extraHulls.Count(), 0u);
    // Written back, the section follows with zero counts.
    CInteriorResource again;
    ASSERT_TRUE(Read(Write(resource), again));
    EXPECT_EQ(again.detailLevels[0]->extraHulls.Count(), 0u);
}

TEST_F(InteriorResource, extraSectionOfAnotherVersionIsOnlyReported)
{
    // The end word is then taken from the section's next bytes; the level has no extra hulls.
    ConsoleCapture console;
    CInteriorResource resource;
    EXPECT_TRUE(Read(Container({WriteLevel(SmallLevel(14))}, 1, ExtraCollision(13)), resource));
    EXPECT_TRUE(console.Contains("Interior::read: incompatible file version found."));
    EXPECT_EQ(resource.detailLevels[0]->extraHulls.Count(), 0u);
}

TEST_F(InteriorResource, everyTruncationIsRefused)
{
    const auto bytes = Container({WriteLevel(SmallLevel(12))}, 1, ExtraCollision());
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        ConsoleCapture console;
        CVFileBase* resource = Load(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length));
        EXPECT_EQ(resource, nullptr) << length << " bytes";
        delete resource;
    }
}

TEST_F(InteriorResource, previewIsReadAndDiscarded)
{
    Bytes b;
    b.u32(44);
    b.u8(1);
    b.append(SolidPNG(4, 4, 9));
    for (int list = 0; list < 7; ++list)
        b.u32(0);
    b.u32(0);
    b.u32(0);
    CInteriorResource resource;
    ASSERT_TRUE(Read(b.data, resource));
    EXPECT_EQ(resource.previewImage, nullptr);
    const auto written = Write(resource);
    ASSERT_GT(written.size(), 4u);
    EXPECT_EQ(written[4], 0);

    std::vector<std::uint8_t> bytes = b.data;
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CGraphicImage* preview = CInteriorResource::readPreview(stream);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getWidth(), 4u);
    delete preview;
    CMemoryStream noPreview(RHXu32(written.size()), const_cast<std::uint8_t*>(written.data()), true, false);
    EXPECT_EQ(CInteriorResource::readPreview(noPreview), nullptr);
}

TEST_F(InteriorResource, refusalsLeaveNoResource)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    LevelLayout badLevel = SmallLevel(14);
    badLevel.portals[0].back = 2;
    LevelLayout v15 = SmallLevel(14);
    v15.version = 15;
    std::vector<std::uint8_t> truncated = Container({WriteLevel(SmallLevel(14))}, 1, ExtraCollision());
    truncated.resize(truncated.size() - 2);
    std::vector<std::uint8_t> badExtra = ExtraCollision();
    badExtra[badExtra.size() - 20] = 9; // the last extra winding names point 9 of 3
    Bytes subObject;                    // a record of version 15, with room for what a record needs at least
    subObject.u32(1);
    subObject.u32(15);
    subObject.append(std::vector<std::uint8_t>(4096, 0));
    const std::vector<std::uint8_t> badSubObject = ContainerWithLists(subObject.data);
    const std::vector<Case> cases = {
        {"container 43", Container({}, 1, {}, 43), "CInteriorResource::read: incompatible file version found."},
        {"container 45", Container({}, 1, {}, 45), "CInteriorResource::read: incompatible file version found."},
        {"invalid level", Container({WriteLevel(badLevel)}, 1, ExtraCollision()),
         "Unable to read detail level 0 in interior resource"},
        {"level version 15", Container({WriteLevel(v15)}, 1, ExtraCollision()),
         "Interior::read: incompatible file version found."},
        {"truncated", truncated, nullptr},
        {"extra section index", Container({WriteLevel(SmallLevel(14))}, 1, badExtra), "extra winding point"},
        {"unreadable subobject", badSubObject, "Unable to read subobject 0 in interior resource"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        CVFileBase* resource = Load(c.bytes);
        EXPECT_EQ(resource, nullptr) << c.name;
        delete resource;
        if (c.message)
        {
            EXPECT_TRUE(console.Contains(c.message)) << c.name;
        }
    }
}

TEST_F(InteriorResource, namedRecordsReadWriteAndCapTheirTexts)
{
    CInteriorResource resource;
    auto* trigger = new InteriorTrigger();
    std::strcpy(trigger->name, "door");
    trigger->points.PushBack({{1, 2, 3}});
    trigger->planes.PushBack({{4, 5, 6, 7}});
    trigger->edges.PushBack({{8, 9, 10, 11}});
    trigger->edges.PushBack({{12, 13, 14, 15}});
    trigger->values[2] = 99;
    resource.triggers.PushBack(trigger);
    auto* path = new InteriorPath();
    std::strcpy(path->name, "patrol");
    path->nodes.PushBack({{1, 2, 3, 4, 5, 6, 7, 8}});
    path->value = 5;
    path->flag = true;
    resource.paths.PushBack(path);
    const std::string longName(300, 'n');
    auto* child = new InteriorChild();
    child->name = gStringTable->Intern(longName.c_str());
    child->values[4] = 12;
    child->names.PushBack(gStringTable->Intern("a"));
    child->names.PushBack(gStringTable->Intern("b"));
    resource.children.PushBack(child);
    auto* node = new SpecNode();
    node->name = gStringTable->Intern("spawn");
    node->values[0] = 3;
    resource.specNodes.PushBack(node);

    const auto bytes = Write(resource);
    ASSERT_FALSE(bytes.empty());
    // Golden bytes of the trigger record right after the version, the flag and two empty lists.
    Bytes trig;
    trig.u32(1);
    trig.text("door");
    trig.u32(1);
    for (std::uint32_t v : {1, 2, 3})
        trig.u32(v);
    trig.u32(1);
    for (std::uint32_t v : {4, 5, 6, 7})
        trig.u32(v);
    trig.u32(2);
    for (std::uint32_t v : {8, 9, 10, 11, 12, 13, 14, 15})
        trig.u32(v);
    for (std::uint32_t v : {0, 0, 99})
        trig.u32(v);
    ASSERT_GE(bytes.size(), 13 + trig.data.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 13, bytes.begin() + 13 + trig.data.size()), trig.data);

    CInteriorResource again;
    ASSERT_TRUE(Read(bytes, again));
    ASSERT_EQ(again.triggers.Count(), 1u);
    EXPECT_STREQ(again.triggers[0]->name, "door");
    EXPECT_EQ(again.triggers[0]->edges[1].v[3], 15u);
    EXPECT_EQ(again.triggers[0]->values[2], 99u);
    ASSERT_EQ(again.paths.Count(), 1u);
    EXPECT_EQ(again.paths[0]->nodes[0].v[7], 8u);
    EXPECT_TRUE(again.paths[0]->flag);
    ASSERT_EQ(again.children.Count(), 1u);
    EXPECT_EQ(std::strlen(again.children[0]->name), 255u);
    EXPECT_EQ(again.children[0]->values[4], 12u);
    ASSERT_EQ(again.children[0]->names.Count(), 2u);
    EXPECT_STREQ(again.children[0]->names[1], "b");
    ASSERT_EQ(again.specNodes.Count(), 1u);
    EXPECT_STREQ(again.specNodes[0]->name, "spawn");
    EXPECT_EQ(Write(again), bytes);
}

TEST_F(InteriorResource, recordsThatCannotBeReadAreConsoleErrors)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> lists;
        const char* message;
    };
    // Lists after the detail levels: sub-objects, triggers, paths, children, fields, layout nodes.
    const auto lists = [](std::uint32_t which, const std::vector<std::uint8_t>& record)
    {
        Bytes b;
        for (std::uint32_t list = 0; list < 6; ++list)
            if (list == which)
                b.append(record);
            else
                b.u32(0);
        return b.data;
    };
    Bytes hugePath; // a node count whose block of count x 32 bytes cannot be there
    hugePath.u32(1);
    hugePath.text("p");
    hugePath.u32(0x08000000u);
    Bytes field;
    field.u32(1);
    field.u32(0);
    Bytes shortTrigger; // a point count that cannot be there
    shortTrigger.u32(1);
    shortTrigger.text("t");
    shortTrigger.u32(0x10000000u);
    shortTrigger.append(std::vector<std::uint8_t>(24, 0));
    Bytes shortSpecNode; // a name longer than what is left
    shortSpecNode.u32(1);
    shortSpecNode.u8(200);
    shortSpecNode.append(std::vector<std::uint8_t>(20, 'x'));
    Bytes hugeChild; // a name count that cannot be there
    hugeChild.u32(1);
    hugeChild.text("c");
    for (int i = 0; i < 5; ++i)
        hugeChild.u32(i);
    hugeChild.u32(0x7FFFFFFFu);
    const std::vector<Case> cases = {
        {"path", lists(2, hugePath.data), "Unable to read path 0 in interior resource"},
        {"field", lists(4, field.data), "Unable to read field 0 in interior resource"},
        {"list count", lists(0, std::vector<std::uint8_t>{1, 0, 0, 0}), "the subobject count 1 does not fit"},
        {"trigger", lists(1, shortTrigger.data), "Unable to read trigger 0 in interior resource"},
        {"child", lists(3, hugeChild.data), "Unable to read child 0 in interior resource"},
        {"layout node", lists(5, shortSpecNode.data), "Unable to read SpecNode 0 in interior resource"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        Bytes b;
        b.u32(44);
        b.u8(0);
        b.u32(0);
        b.append(c.lists);
        CVFileBase* resource = Load(b.data);
        EXPECT_EQ(resource, nullptr) << c.name;
        delete resource;
        EXPECT_TRUE(console.Contains(c.message)) << c.name;
    }
}

TEST(InteriorLoader, registeredLoaderLoadsDifFiles)
{
    TempDir dir;
    ScopedResourceEnvironment env(dir.Path());
    RegisterInteriorLoader(*gResourceManager);
    const auto bytes = Container({WriteLevel(SmallLevel(14))}, 1, ExtraCollision());
    dir.WriteFile("Data/Interiors/Room.dif", std::string(bytes.begin(), bytes.end()));
    dir.WriteFile("Data/Interiors/Broken.dif", std::string(bytes.begin(), bytes.begin() + 100));
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
    CResourceRef room(gResourceManager->Load("Data/Interiors/Room.dif"));
    auto* resource = dynamic_cast<CInteriorResource*>(room.GetInstance());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->detailLevels.Count(), 1u);
    ConsoleCapture console;
    CResourceRef broken(gResourceManager->Load("Data/Interiors/Broken.dif"));
    EXPECT_EQ(broken.GetInstance(), nullptr);
}

TEST(InteriorLoader, sampleHutLoads)
{
    TempDir dir;
    const std::string kept = std::string(ZEV_SOURCE_DIR) + "/content/Data/Interiors/SampleHut.dif";
    std::string bytes;
    {
        std::FILE* file = std::fopen(kept.c_str(), "rb");
        ASSERT_NE(file, nullptr) << kept;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    dir.WriteFile("Data/Interiors/SampleHut.dif", bytes);
    ScopedResourceEnvironment env(dir.Path());
    RegisterInteriorLoader(*gResourceManager);
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
    ConsoleCapture console;
    CResourceRef hut(gResourceManager->Load("Data/Interiors/SampleHut.dif"));
    auto* resource = dynamic_cast<CInteriorResource*>(hut.GetInstance());
    ASSERT_NE(resource, nullptr) << (console.Lines().empty() ? "" : console.Lines().back());
    ASSERT_EQ(resource->detailLevels.Count(), 1u);
    const Interior& level = *resource->detailLevels[0];
    // The outside and two rooms, joined by doors.
    EXPECT_EQ(level.zones.Count(), 3u);
    EXPECT_GE(level.portals.Count(), 2u);
    EXPECT_GT(level.surfaces.Count(), 0u);
    EXPECT_GT(level.lightmaps.Count(), 0u);
    // The tree puts a point of each room in its zone and a point far off outside.
    const auto zoneAt = [&](CPoint3F p)
    {
        RHXu16 ref = 0;
        for (RHXu32 steps = 0; !Interior::isLeaf(ref) && steps <= level.bspNodes.Count(); ++steps)
        {
            const Interior::BSPNode& node = level.bspNodes[ref];
            const CPlaneF& plane = level.planes[Interior::planeIndex(node.planeRef)];
            const float d = plane.DistToPlane(p) * ((node.planeRef & Interior::kPlaneFlipBit) ? -1.0f : 1.0f);
            ref = d >= 0 ? node.frontChild : node.backChild;
        }
        return Interior::isLeaf(ref) && !Interior::isSolidLeaf(ref) ? int(Interior::leafIndex(ref)) : -1;
    };
    EXPECT_EQ(zoneAt({3, 2, 1}), 1);
    EXPECT_EQ(zoneAt({8, 2, 1}), 2);
    EXPECT_EQ(zoneAt({20, -5, 1}), 0);
    EXPECT_EQ(zoneAt({3, 2, 10}), 0);
    // The store's two lights, the triggerable flickering lamp first; every store surface has a
    // slot of each, and each of their states tints exactly the store's surfaces.
    ASSERT_EQ(level.animatedLights.Count(), 2u);
    EXPECT_EQ(level.triggerableLightCount, 1u);
    EXPECT_STREQ(level.getLightName(0), "lamp");
    EXPECT_STREQ(level.getLightName(1), "glow");
    EXPECT_EQ(level.animatedLights[0].lightFlags, 4u);
    EXPECT_EQ(level.animatedLights[1].lightFlags, 3u);
    const Interior::Zone& store = level.zones[2];
    for (const Interior::Light& light : level.animatedLights)
        for (RHXu32 i = 0; i < light.stateCount; ++i)
            EXPECT_EQ(level.lightStates[light.stateStart + i].dataCount, store.surfaceCount);
    EXPECT_EQ(level.surfaces[level.zoneSurfaces[store.surfaceStart]].slotCount, 2u);
    EXPECT_EQ(level.surfaces[level.zoneSurfaces[level.zones[1].surfaceStart]].slotCount, 0u);
    // The table in the hall: a box of six faces with one material; the store's back wall a mirror.
    ASSERT_EQ(level.staticMeshes.Count(), 1u);
    const InteriorStaticMesh& table = *level.staticMeshes[0];
    EXPECT_EQ(table.primitives.Count(), 6u);
    ASSERT_NE(table.materialList, nullptr);
    EXPECT_STREQ(table.materialList->getMaterialName(0), "table");
    EXPECT_EQ(table.box.min.x, 1.0f);
    EXPECT_EQ(table.box.max.z, 0.75f);
    ASSERT_EQ(level.subObjects.Count(), 1u);
    const auto* mirror = dynamic_cast<const MirrorSubObject*>(level.subObjects[0]);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->zone, 2u);
    ASSERT_GE(mirror->surfaceCount, 1u);
    const Interior::Surface& glass = level.surfaces[mirror->surfaceStart];
    const CPlaneF& plane = level.planes[Interior::planeIndex(glass.planeRef)];
    EXPECT_EQ(std::abs(plane.x), 1.0f);
    EXPECT_EQ(std::abs(plane.d), 10.0f);
    EXPECT_EQ(mirror->centre.x, 10.0f);

    // The hall's window: one pane surface of the window material seen from the hall and one seen
    // from outside, both on the west wall, and no wall surface left across the opening.
    ASSERT_NE(level.materialList, nullptr);
    ASSERT_EQ(level.materialList->size(), 3u);
    EXPECT_STREQ(level.materialList->getMaterialName(2), "window");
    const auto bounds = [&](const Interior::Surface& surface)
    {
        CBox3F box{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        for (RHXu32 i = 0; i < surface.windingCount; ++i)
        {
            const CPoint3F& p = level.points[level.windings[surface.windingStart + i]];
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
        }
        return box;
    };
    for (RHXu32 z : {0u, 1u})
    {
        int panes = 0;
        for (RHXu32 i = 0; i < level.zones[z].surfaceCount; ++i)
        {
            const Interior::Surface& surface = level.surfaces[level.zoneSurfaces[level.zones[z].surfaceStart + i]];
            const CBox3F box = bounds(surface);
            if (box.min.x != 0.0f || box.max.x != 0.0f)
                continue;
            const bool acrossPane = box.min.y < 2.5f && 2.5f < box.max.y && box.min.z < 1.6f && 1.6f < box.max.z;
            if (surface.textureIndex == 2)
            {
                ++panes;
                EXPECT_EQ(box.min.y, 1.5f);
                EXPECT_EQ(box.max.y, 3.5f);
                EXPECT_EQ(box.min.z, 1.0f);
                EXPECT_EQ(box.max.z, 2.2f);
            }
            else
                EXPECT_FALSE(acrossPane) << "zone " << z << ": a wall surface covers the window";
        }
        EXPECT_EQ(panes, 1) << "zone " << z;
    }
}

TEST(InteriorDescription, windowsAreRefusedWhereNoPaneCanStand)
{
    CStringTable::Create();
    const std::string rooms = "material wall\nmaterial floor\nmaterial glass\nlightmap 16 808080\n"
                              "room a 0 0 0 4 4 3\nroom b 4 0 0 8 4 3\ndoor a -y 1 0 2 2\n";
    struct Case
    {
        const char* line;
        const char* error; // a part of the message
    };
    const Case cases[] = {
        {"window a -x 1 1 2 2 frosted", "no material frosted"},
        {"window c -x 1 1 2 2 glass", "no room c"},
        {"window a +z 1 1 2 2 glass", "face is -x, +x, -y or +y"},
        {"window a -x 3 1 5 2 glass", "does not lie inside its wall"},
        {"window a -x 2 1 1 2 glass", "minimum below its maximum"},
        {"window a +x 1 1 2 2 glass", "not in an outer wall"},
        {"window a -y 1.5 1 3 2 glass", "overlaps a door"},
    };
    for (const Case& c : cases)
    {
        CInteriorContent content;
        Interior level;
        std::string error;
        const bool ok = CInteriorDescription::Parse(rooms + c.line + "\n", content, error) &&
                        CInteriorDescription::Build(content, level, error);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
    }
    // A pane in an outer wall beside the door builds.
    CInteriorContent content;
    Interior level;
    std::string error;
    EXPECT_TRUE(CInteriorDescription::Parse(rooms + "window a -y 2.5 1 3.5 2 glass\n", content, error) &&
                CInteriorDescription::Build(content, level, error))
        << error;
}
