// Material lists (stream and text forms against hand-made bytes, the ".tjw" loader, texture
// loading by name) and the material property map with addMaterialMapping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{

std::vector<std::string> Names(const CMaterialList& list)
{
    std::vector<std::string> names;
    for (RHXu32 i = 0; i < list.size(); ++i)
        names.push_back(list.getMaterialName(i));
    return names;
}

bool ReadBytes(CMaterialList& list, Bytes bytes)
{
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    return list.read(stream);
}

struct ReadCase
{
    const char* what;
    Bytes bytes;
    bool ok;
    std::vector<std::string> names;
};

class MaterialListRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(MaterialListRead, readsEitherFormAndStripsDirectories)
{
    const ReadCase& c = GetParam();
    CMaterialList list;
    list.addMaterial("old"); // a read starts from an empty list
    EXPECT_EQ(ReadBytes(list, c.bytes), c.ok) << c.what;
    if (c.ok)
    {
        EXPECT_EQ(Names(list), c.names) << c.what;
    }
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MaterialListRead,
    ::testing::Values(
        // version 1, count 2, "textures/stone/rock" and "a\b"
        ReadCase{"stream form",
                 ByteWriter()
                     .u8(1)
                     .u32(2)
                     .u8(19)
                     .raw(Text("textures/stone/rock"))
                     .u8(3)
                     .raw(Text("a\\b"))
                     .bytes,
                 true,
                 {"rock", "b"}},
        ReadCase{"stream form, empty list", {1, 0, 0, 0, 0}, true, {}},
        // A name ending in a separator is empty once stripped: kept, and never loaded.
        ReadCase{"stream form, name ending in a separator", {1, 1, 0, 0, 0, 2, 'a', '/'}, true, {""}},
        ReadCase{"stream form, empty name fails", {1, 2, 0, 0, 0, 1, 'x', 0}, false, {}},
        ReadCase{"stream form, cut short", {1, 3, 0, 0, 0, 1, 'x'}, false, {}},
        ReadCase{"stream form, huge count", {1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 'x'}, false, {}},
        ReadCase{"text form ends at an empty line", Text("a\r\nb\r\n\r\nc\r\n"), true, {"a", "b"}},
        ReadCase{"text form ends at the end", Text("dir/one\nother\\two"), true, {"one", "two"}},
        ReadCase{"text form of one byte", Text("z"), true, {"z"}},
        ReadCase{"a zero first byte is an empty list", {0, 'a', '\n'}, true, {}},
        ReadCase{"nothing at all", {}, false, {}}));

TEST(MaterialListWrite, writesTheStreamAndTextFormsByteForByte)
{
    const char* names[] = {"rock", "grass"};
    CMaterialList list(2, names);
    Bytes buffer(64, 0xCC);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), true, true);
    ASSERT_TRUE(list.write(stream));
    const Bytes expected = ByteWriter().u8(1).u32(2).u8(4).raw(Text("rock")).u8(5).raw(Text("grass")).bytes;
    EXPECT_EQ(Slice(buffer, 0, stream.GetPosition()), expected);

    Bytes textBuffer(64, 0);
    CMemoryStream text(RHXu32(textBuffer.size()), textBuffer.data(), true, true);
    ASSERT_TRUE(list.writeText(text));
    EXPECT_EQ(Slice(textBuffer, 0, text.GetPosition()), Text("rock\r\ngrass\r\n\r\n"));
}

class MaterialListFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterBitmapLoaders(*gResourceManager);
        RegisterMaterialListLoader(*gResourceManager);
        CTextureManager::init();
    }
    void TearDown() override
    {
        CTextureManager::destroy();
        m_env.reset();
    }
    void Install(const std::vector<std::pair<std::string, Bytes>>& files)
    {
        for (const auto& [path, bytes] : files)
            m_dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
    }
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

Bytes SmallPng()
{
    CGraphicImage image(2, 2, false, RGB);
    return WriteWith([&](CStream& s) { return image.writePNG(s); });
}

TEST_F(MaterialListFiles, aTjwFileLoadsAsAListWhoseTexturesLoadBelowAPrefix)
{
    Install({{"Data/shapes/x/tree.tjw", Text("bark\r\nleaves\r\nmissing\r\n")},
             {"Data/shapes/x/bark.png", SmallPng()},
             {"Data/shapes/x/leaves.png", SmallPng()}});
    std::unique_ptr<CVFileBase> instance(gResourceManager->CreateInstance("Data/shapes/x/tree.tjw"));
    auto* list = dynamic_cast<CMaterialList*>(instance.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"bark", "leaves", "missing"}));
    list->setTextureType(TextureKeepBitmap);
    list->setClamp(true);
    EXPECT_TRUE(list->load("Data/shapes/x"));
    ASSERT_FALSE(list->getMaterial(0).isNull());
    EXPECT_EQ(list->getMaterial(0)->type, RHXu32(TextureKeepBitmap));
    EXPECT_TRUE(list->getMaterial(0)->clamp);
    EXPECT_FALSE(list->getMaterial(1).isNull());
    EXPECT_TRUE(list->getMaterial(2).isNull());
    EXPECT_EQ(list->getMaterialIndex("LEAVES"), 1);

    // A slot whose texture keeps its bitmap is not loaded again; the copy shares the handles.
    CTextureEntry* bark = list->getMaterial(0).getEntry();
    list->loadTexture(0, "Data/shapes/x");
    EXPECT_EQ(list->getMaterial(0).getEntry(), bark);
    {
        CMaterialList copy(*list);
        EXPECT_EQ(copy.getMaterial(0).getEntry(), bark);
        EXPECT_EQ(bark->refCount, 2);
    }
    EXPECT_EQ(bark->refCount, 1);
    list->releaseTextures();
    EXPECT_TRUE(list->getMaterial(0).isNull());
    EXPECT_EQ(list->size(), 3u);
    list->clearTextures();
    EXPECT_EQ(list->size(), 0u);

    // A path too long for its buffer is not loaded.
    CMaterialList longList;
    longList.addMaterial("bark");
    const std::string prefix(CMaterialList::kPathBufferSize, 'p');
    longList.loadTexture(0, prefix.c_str());
    EXPECT_TRUE(longList.getMaterial(0).isNull());
}

TEST_F(MaterialListFiles, anEmptyTjwFileGivesNoList)
{
    Install({{"Data/empty.tjw", {}}});
    EXPECT_EQ(gResourceManager->CreateInstance("Data/empty.tjw"), nullptr);
}

class MaterialMapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        m_map = new CMaterialPropertyMap;
        ASSERT_TRUE(m_map->RegisterWithName(CMaterialPropertyMap::kObjectName));
        GLLogClear();
    }
    void TearDown() override
    {
        if (m_map)
            m_map->DeleteObject();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    bool Add(std::vector<const char*> args)
    {
        args.insert(args.begin(), "addMaterialMapping");
        return addMaterialMapping(RHXi32(args.size()), args.data());
    }
    bool Logged(const std::string& text) const
    {
        for (int i = 0; i < GLLogLineCount(); ++i)
            if (std::string(GLLogLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    }
    CMaterialPropertyMap* m_map = nullptr;
};

TEST_F(MaterialMapTest, propertyTextsSetTheEntry)
{
    ASSERT_TRUE(Add({"Grass", "detail:\t details/grass", "environment: env/sky 0.75", "color: 1 0.5 0.25 0.8",
                     "SOUND: 3", ""}));
    const MaterialMapEntry* e = m_map->getMapEntry("GRASS");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->materialName, "Grass");
    EXPECT_STREQ(e->detailName, "details/grass");
    EXPECT_STREQ(e->environmentName, "env/sky");
    EXPECT_FLOAT_EQ(e->environmentStrength, 0.75f);
    EXPECT_EQ(e->soundId, 3);
    const RHXf32 color[4] = {1.0f, 0.5f, 0.25f, 0.8f}, second[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(e->color[i], color[i]);
        EXPECT_FLOAT_EQ(e->secondColor[i], second[i]);
    }
    EXPECT_EQ(GLLogLineCount(), 0);
    EXPECT_EQ(m_map->getMapIndex("grass"), 0);
    EXPECT_EQ(m_map->getEntry(1), nullptr);
}

TEST_F(MaterialMapTest, aSecondMappingWarnsClearsTheNamesAndKeepsTheRest)
{
    ASSERT_TRUE(Add({"stone", "detail: d", "environment: e", "color: 0.1 0.2 0.3 0.4 0.5", "sound: 9"}));
    ASSERT_TRUE(Add({"STONE", "bogus"}));
    EXPECT_EQ(m_map->getCount(), 1u);
    const MaterialMapEntry* e = m_map->getMapEntry("stone");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->detailName, nullptr);
    EXPECT_EQ(e->environmentName, nullptr);
    EXPECT_FLOAT_EQ(e->environmentStrength, 0.0f);
    EXPECT_FLOAT_EQ(e->color[2], 0.3f);
    EXPECT_FLOAT_EQ(e->secondColor[3], 0.5f);
    EXPECT_EQ(e->soundId, 9);
    EXPECT_TRUE(Logged("Warning, overwriting material properties for: stone"));
    EXPECT_TRUE(Logged("Warning, misunderstood material parameter: bogus in materialEntry stone"));
}

TEST_F(MaterialMapTest, newEntriesHaveNoSoundAndOpaqueBlack)
{
    ASSERT_TRUE(Add({"plain"}));
    const MaterialMapEntry* e = m_map->getMapEntry("plain");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->soundId, -1);
    EXPECT_FLOAT_EQ(e->color[3], 1.0f);
    EXPECT_FLOAT_EQ(e->secondColor[3], 1.0f);
    EXPECT_EQ(m_map->getMapEntry("other"), nullptr);
}

TEST_F(MaterialMapTest, theScriptFunctionNeedsTheMapAndItsArguments)
{
    const char* one[] = {"addMaterialMapping"};
    EXPECT_FALSE(addMaterialMapping(1, one));
    std::vector<const char*> many(100, "x");
    EXPECT_FALSE(addMaterialMapping(100, many.data()));
    EXPECT_TRUE(addMaterialMapping(99, many.data()));
    m_map->DeleteObject();
    m_map = nullptr;
    GLLogClear();
    EXPECT_FALSE(Add({"grass"}));
    EXPECT_TRUE(Logged("Error, cannot find the global material map object"));
}

} // namespace
