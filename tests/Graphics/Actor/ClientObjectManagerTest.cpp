// The client object list manager: the sections read in order on one stream, the objects created
// in the same order, ghosts under a ghost manager, the sections that are not available, bad files,
// removal, and the sample map's list in content/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Common/MemoryStream.h"
#include "Common/Stream.h"
#include "ConsoleCapture.h"
#include "Graphics/Actor/ClientObjectManager.h"
#include "Graphics/Actor/StaticActor.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "StaticActorFixture.h"
#include "WorldDescription.h"

namespace
{
using Bytes = std::vector<RHXu8>;

void AddU32(Bytes& b, RHXu32 v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<RHXu8>(v >> (8 * i)));
}

// One record of section 1: the crate's path, the identity rotation with a translation, a scale,
// flags. Floats by their bit patterns: 1.0f = 0x3F800000, 2.0f = 0x40000000, 4.0f = 0x40800000,
// 5.0f = 0x40A00000.
void AddCrateRecord(Bytes& b, RHXu32 tx, RHXu32 ty, RHXu32 scale, RHXu8 flags)
{
    const std::string name = "Data/Scene/Crate/Crate.dts";
    b.push_back(static_cast<RHXu8>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    const RHXu32 one = 0x3F800000;
    for (RHXu32 v : {one, 0u, 0u, tx, 0u, one, 0u, ty, 0u, 0u, one, 0u, 0u, 0u, 0u, one})
        AddU32(b, v);
    for (int i = 0; i < 3; ++i)
        AddU32(b, scale);
    b.push_back(flags);
}

// Two crates, at (1, 2, 0) casting shadows and at (4, 5, 0) twice the size; then sections 2 to 5
// empty (a count of 0 each).
Bytes GoldenFile()
{
    Bytes b;
    AddU32(b, 2);
    AddCrateRecord(b, 0x3F800000, 0x40000000, 0x3F800000, 0x01);
    AddCrateRecord(b, 0x40800000, 0x40A00000, 0x40000000, 0x00);
    for (int section = 2; section <= 5; ++section)
        AddU32(b, 0);
    return b;
}

// A section double: reads a u32 count and logs what it is asked to do.
std::vector<std::string> gLog;
template <int N> class CountSection : public IClientObjectSection
{
  public:
    bool Read(CStream& stream) override
    {
        RHXu32 count = 0;
        const bool ok = stream.Read(4, &count);
        gLog.push_back("read " + std::to_string(N) + (ok ? "" : " failed"));
        return ok;
    }
    void CreateObjects(ClientObjectManager& manager) override
    {
        gLog.push_back("create " + std::to_string(N) + " after " + std::to_string(manager.GetCreatedIds().size()));
    }
    static std::unique_ptr<IClientObjectSection> Make() { return std::make_unique<CountSection<N>>(); }
};

// An object that refuses to be added.
class Refuser : public CNetObject
{
  public:
    bool OnAdd() override { return false; }
};
class RefusingSection : public IClientObjectSection
{
  public:
    bool Read(CStream& stream) override
    {
        RHXu32 count = 0;
        return stream.Read(4, &count);
    }
    void CreateObjects(ClientObjectManager& manager) override { EXPECT_FALSE(manager.AddCreatedObject(new Refuser)); }
    static std::unique_ptr<IClientObjectSection> Make() { return std::make_unique<RefusingSection>(); }
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

class ClientObjectManagerTest : public ::testing::Test, public StaticActorFixture
{
  protected:
    void SetUp() override { gLog.clear(); }
    void TearDown() override
    {
        for (RHXu32 section = 2; section <= 5; ++section)
            ClientObjectManager::SetSectionMaker(section, nullptr);
    }
    void InstallDoubles()
    {
        ClientObjectManager::SetSectionMaker(2, CountSection<2>::Make);
        ClientObjectManager::SetSectionMaker(3, CountSection<3>::Make);
        ClientObjectManager::SetSectionMaker(4, CountSection<4>::Make);
        ClientObjectManager::SetSectionMaker(5, CountSection<5>::Make);
    }
    void WriteList(const std::string& name, const Bytes& bytes)
    {
        m_dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        Rescan();
    }
    ClientObjectManager* AddManager(const char* file, bool ghost)
    {
        auto* manager = new ClientObjectManager;
        if (ghost)
            Ghost(*manager);
        manager->SetFileName(file);
        EXPECT_TRUE(manager->Register());
        return Keep(manager);
    }
    static CStaticActor* Actor(RHXi32 id)
    {
        return dynamic_cast<CStaticActor*>(ObjectRegistry::IdDictionary()->Find(id));
    }
};

TEST_F(ClientObjectManagerTest, theGoldenFileCreatesExactlyTwoActorsAsGhostsUnderAGhostManager)
{
    WriteList("Data/Missions/Test.col", GoldenFile());
    InstallDoubles();
    for (bool ghost : {false, true})
    {
        SCOPED_TRACE(ghost);
        gLog.clear();
        ClientObjectManager* manager = AddManager("Data/Missions/Test.col", ghost);
        EXPECT_EQ(manager->GetSectionsRead(), 5u);
        // Every section is read before any is created; the static actors come first.
        EXPECT_EQ(gLog, (std::vector<std::string>{"read 2", "read 3", "read 4", "read 5", "create 2 after 2",
                                                  "create 3 after 2", "create 4 after 2", "create 5 after 2"}));
        ASSERT_EQ(manager->GetCreatedIds().size(), 2u);
        CStaticActor* first = Actor(manager->GetCreatedIds()[0]);
        CStaticActor* second = Actor(manager->GetCreatedIds()[1]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->IsGhostObject(), ghost);
        EXPECT_EQ(second->IsGhostObject(), ghost);
        EXPECT_EQ((second->GetNetFlags() & CNetObject::Ghostable) != 0, ghost);
        EXPECT_EQ(first->GetContainer(), ghost ? &gClientObjectDB : &gServerObjectDB);
        EXPECT_NE(first->GetShapeInstance(), nullptr);
        EXPECT_EQ(first->GetWorldPosition().x, 1.0f);
        EXPECT_EQ(first->GetWorldPosition().y, 2.0f);
        EXPECT_TRUE(first->GetCastShadows());
        EXPECT_EQ(second->GetWorldPosition().x, 4.0f);
        EXPECT_EQ(second->GetScale().z, 2.0f);
        EXPECT_FALSE(second->GetCastShadows());
        EXPECT_NEAR(second->GetWorldBox().max.z, 2.0f, 1e-5f);
    }
}

TEST_F(ClientObjectManagerTest, readingStopsAtTheFirstSectionWithoutReaderAndKeepsWhatWasRead)
{
    WriteList("Data/Missions/Test.col", GoldenFile());
    ClientObjectManager::SetSectionMaker(2, CountSection<2>::Make);
    ConsoleCapture console;
    ClientObjectManager* manager = AddManager("Data/Missions/Test.col", false);
    EXPECT_EQ(manager->GetSectionsRead(), 2u);
    EXPECT_EQ(gLog, (std::vector<std::string>{"read 2", "create 2 after 2"}));
    EXPECT_EQ(manager->GetCreatedIds().size(), 2u);
    EXPECT_TRUE(console.Contains("the grass reader is not available; reading stops at section 3"));
}

TEST_F(ClientObjectManagerTest, badFilesPlaceWhatTheyCanAndSayWhy)
{
    InstallDoubles();
    Bytes cut = GoldenFile();
    cut.resize(4 + 1 + 26 + 64 + 12 + 1 + 10); // the second record breaks off in its transform
    WriteList("Data/Missions/Cut.col", cut);
    {
        ConsoleCapture console;
        ClientObjectManager* manager = AddManager("Data/Missions/Cut.col", false);
        EXPECT_EQ(manager->GetSectionsRead(), 0u);
        EXPECT_EQ(manager->GetCreatedIds().size(), 1u);
        EXPECT_TRUE(gLog.empty());
        EXPECT_TRUE(console.Contains("static actor record 2 of 2 is truncated"));
    }
    {
        ConsoleCapture console;
        ClientObjectManager* manager = AddManager("Data/Missions/Missing.col", false);
        EXPECT_TRUE(manager->GetCreatedIds().empty());
        EXPECT_TRUE(console.Contains("unable to open \"Data/Missions/Missing.col\""));
    }
    {
        // Section 4 runs out: sections 2 and 3 are still created, 4 and 5 are not.
        Bytes shortFile = GoldenFile();
        shortFile.resize(shortFile.size() - 6);
        WriteList("Data/Missions/Short.col", shortFile);
        gLog.clear();
        ConsoleCapture console;
        ClientObjectManager* manager = AddManager("Data/Missions/Short.col", false);
        EXPECT_EQ(manager->GetSectionsRead(), 3u);
        EXPECT_EQ(gLog, (std::vector<std::string>{"read 2", "read 3", "read 4 failed", "create 2 after 2",
                                                  "create 3 after 2", "create 4 after 2"}));
        EXPECT_TRUE(console.Contains("section 4 (water) is bad"));
    }
}

TEST_F(ClientObjectManagerTest, anObjectThatFailsToRegisterIsDeletedAndRemovalDeletesWhatWasMade)
{
    WriteList("Data/Missions/Test.col", GoldenFile());
    ClientObjectManager::SetSectionMaker(2, RefusingSection::Make);
    ConsoleCapture console;
    auto* manager = new ClientObjectManager;
    manager->SetFileName("Data/Missions/Test.col");
    ASSERT_TRUE(manager->Register());
    EXPECT_TRUE(console.Contains("did not register"));
    const std::vector<RHXi32> ids = manager->GetCreatedIds();
    ASSERT_EQ(ids.size(), 2u);
    // One actor deleted by someone else first: removal deletes the other and skips the gone one.
    Actor(ids[0])->DeleteObject();
    manager->DeleteObject();
    for (RHXi32 id : ids)
        EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(id), nullptr);
}

TEST_F(ClientObjectManagerTest, aScriptMadeManagerReadsTheFileItsFieldNames)
{
    WriteList("Data/Missions/Test.col", GoldenFile());
    ConsoleCapture console(0);
    Eval("new ClientObjectManager(Objects) { ClientObjectFileName = \"Data/Missions/Test.col\"; };");
    auto* manager = dynamic_cast<ClientObjectManager*>(Find("Objects"));
    ASSERT_NE(manager, nullptr);
    Keep(manager);
    EXPECT_STREQ(manager->GetFileName(), "Data/Missions/Test.col");
    EXPECT_EQ(manager->GetCreatedIds().size(), 2u);
    EXPECT_EQ(Eval("return Objects.ClientObjectFileName;"), "Data/Missions/Test.col");
}

namespace
{
// A manager's ghost update for the mask, as its PackUpdate writes it.
Bytes Update(const char* file, RHXu32 mask)
{
    ClientObjectManager manager;
    manager.SetFileName(file);
    Bytes buffer(512, 0);
    CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
    RHXu32 remaining2 = 0;
    manager.PackUpdate(nullptr, mask, 0, &out, remaining2);
    buffer.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return buffer;
}
} // namespace

// The map server ghosts its map's list: the update names the file, the ghost reads it when added
// and its objects are ghosts of the client's database; a new name places the new list instead.
TEST_F(ClientObjectManagerTest, aGhostManagerReadsTheFileItsUpdateNamesAndANewNameReplacesTheObjects)
{
    WriteList("Data/Missions/Test.col", GoldenFile());
    WriteList("Data/Missions/Other.col", GoldenFile());
    // The flag, then the name as the packet stream writes strings.
    Bytes expected(512, 0);
    CPacketStream golden(expected.data(), static_cast<RHXi32>(expected.size()));
    golden.WriteFlag(true);
    golden.WriteString("Data/Missions/Test.col");
    expected.resize(static_cast<std::size_t>(golden.GetBytePosition()));
    EXPECT_EQ(Update("Data/Missions/Test.col", ClientObjectManager::kFileNameMask), expected);
    EXPECT_EQ(Update("Data/Missions/Test.col", 0), Bytes{0});

    CNetConn::GetLastErrorBuffer()[0] = '\0';
    auto* ghost = new ClientObjectManager;
    Ghost(*ghost);
    Read(*ghost, expected);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_STREQ(ghost->GetFileName(), "Data/Missions/Test.col");
    EXPECT_TRUE(ghost->GetCreatedIds().empty());
    ASSERT_TRUE(ghost->Register());
    Keep(ghost);
    const std::vector<RHXi32> first = ghost->GetCreatedIds();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(Actor(first[0])->GetContainer(), &gClientObjectDB);

    // The same name again, or no name, changes nothing.
    Read(*ghost, expected);
    Read(*ghost, Bytes{0});
    EXPECT_EQ(ghost->GetCreatedIds(), first);
    Read(*ghost, Update("Data/Missions/Other.col", ClientObjectManager::kFileNameMask));
    ASSERT_EQ(ghost->GetCreatedIds().size(), 2u);
    for (RHXi32 id : first)
        EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(id), nullptr);
    EXPECT_TRUE(Actor(ghost->GetCreatedIds()[0])->IsGhostObject());
    EXPECT_STREQ(CNetConn::GetLastError(), "");
}

TEST_F(ClientObjectManagerTest, aGhostUpdateWithANameOutsideTheContentIsBadAndChangesNothing)
{
    Bytes cut = Update("Data/Missions/Test.col", ClientObjectManager::kFileNameMask);
    cut.resize(3);
    const std::vector<Bytes> bad = {Update("", ClientObjectManager::kFileNameMask),
                                    Update("/etc/passwd", ClientObjectManager::kFileNameMask),
                                    Update("Data/../../up.col", ClientObjectManager::kFileNameMask),
                                    Update("C:\\list.col", ClientObjectManager::kFileNameMask), cut, Bytes{}};
    for (std::size_t i = 0; i < bad.size(); ++i)
    {
        SCOPED_TRACE(i);
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        ClientObjectManager ghost;
        Ghost(ghost);
        ghost.SetFileName("Data/Missions/Kept.col");
        Read(ghost, bad[i]);
        EXPECT_STREQ(CNetConn::GetLastError(), "Invalid client object list update.");
        EXPECT_STREQ(ghost.GetFileName(), "Data/Missions/Kept.col");
    }
}

// The sample map's mission names its client object list; the list in content/ is what zevworld
// writes from its description, and places the crates.
TEST_F(ClientObjectManagerTest, samplePlainPlacesItsCrates)
{
    const std::filesystem::path content = std::filesystem::path(ZEV_SOURCE_DIR) / "content";
    const std::string mission = ReadText(content / "Data/Missions/SamplePlain.mis");
    const std::string field = "ClientObjectFileName = \"";
    const std::size_t start = mission.find(field);
    ASSERT_NE(start, std::string::npos);
    const std::size_t first = start + field.size();
    const std::size_t end = mission.find('"', first);
    ASSERT_NE(end, std::string::npos);
    const std::string listName = mission.substr(first, end - first);
    const std::string kept = ReadText(content / listName);
    ASSERT_FALSE(kept.empty()) << listName;

    CWorldContent world;
    std::string error;
    ASSERT_TRUE(CWorldDescription::Parse(ReadText(content / "WorldSources/SamplePlain.world"), world, error)) << error;
    // The hut of the interior section is made by the interiors' reader, which this library does
    // not have: here only the crates are placed.
    ASSERT_EQ(world.interiors.size(), 1u);
    EXPECT_EQ(world.interiors[0].shapeName, "Data/Interiors/SampleHut.dif");
    const std::vector<StaticActorPlacement>& placements = world.actors;
    Bytes written(1 << 16);
    CMemoryStream out(static_cast<RHXu32>(written.size()), written.data(), false, true);
    ASSERT_TRUE(CWorldDescription::Write(out, world));
    EXPECT_EQ(std::string(written.begin(), written.begin() + out.GetPosition()), kept)
        << "content/" << listName << " is not what zevworld writes from content/WorldSources/SamplePlain.world";

    WriteList(listName, Bytes(kept.begin(), kept.end()));
    ConsoleCapture console(0);
    ClientObjectManager* manager = AddManager(listName.c_str(), true);
    ASSERT_EQ(manager->GetCreatedIds().size(), placements.size());
    ASSERT_GE(placements.size(), 3u);
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        CStaticActor* crate = Actor(manager->GetCreatedIds()[i]);
        ASSERT_NE(crate, nullptr);
        EXPECT_NE(crate->GetShapeInstance(), nullptr) << i;
        EXPECT_EQ(crate->GetContainer(), &gClientObjectDB);
        EXPECT_EQ(crate->GetWorldPosition().x, placements[i].transform.GetColumn(3).x);
    }
}
