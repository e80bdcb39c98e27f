// The actor repository over a file table of loose shapes and package entries: names, paths, the
// two path settings, sequence lookups, refusals and the reset that rebuilds its lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ConsoleCapture.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorRepository.h"
#include "PackageWriter.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "ShapeFixtures.h"
#include "TempDir.h"

namespace
{
std::string GoldenText()
{
    const Bytes bytes = GoldenShapeBytes();
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

class ActorRepositoryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir.WriteFile("Data/Character/Player/Player_01.dts", GoldenText());
        m_dir.WriteFile("Data/Scene/Broken.dts", "ZDTS not really");
        m_dir.WriteFile("Data/Scene/Readme.txt", "not a shape");
        PackageWriter package;
        package.Add("Data/Packed/Statue.dts", GoldenText(), PackageWriter::Storage::Compressed);
        package.Build();
        package.WriteFiles(m_dir, "Packs/ResPack");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterActorGeometryLoader(*gResourceManager);
        Scan();
        ASSERT_TRUE(gResourceManager->OpenPackage("Packs/ResPack.zevpi"));
        ActorRepository::SetPathPrefix("");
        ActorRepository::SetPathSuffix("");
    }
    void TearDown() override
    {
        ResetActorRepository();
        m_env.reset();
    }
    void Scan()
    {
        const char* names[] = {"Data", "Packs"};
        gResourceManager->SetModPaths(2, names);
    }
    RHXi32 References(const char* path) { return gResourceManager->Find(path)->refCount; }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

TEST_F(ActorRepositoryTest, knownNamesAndPathsLoadInAnyCase)
{
    const char* known[] = {"Data/Character/Player/Player_01.dts", "DATA\\character\\player\\player_01.DTS",
                           "player_01", "Player_01", "PLAYER_01.dts"};
    for (const char* name : known)
        EXPECT_TRUE(ActorRepository::InitializeActor(name)) << name;
    const CActorGeometry* shape = ActorRepository::FindShape("player_01");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetNodeCount(), 2u);
    // One load, one reference held by the repository, however often it was asked.
    EXPECT_EQ(References("Data/Character/Player/Player_01.dts"), 1);
}

TEST_F(ActorRepositoryTest, unknownNamesAndUnusableFilesAreFalse)
{
    ConsoleCapture console;
    const char* refused[] = {"Player_02", "Data/Character/Player/Player_02.dts", "Readme", "Data/Scene/Readme.txt",
                             "", "Data/Character/Player", "Broken"};
    for (const char* name : refused)
        EXPECT_FALSE(ActorRepository::InitializeActor(name)) << name;
    EXPECT_FALSE(ActorRepository::InitializeActor(nullptr));
    EXPECT_EQ(ActorRepository::FindShape("Broken"), nullptr);
    // The damaged file's warning names it.
    EXPECT_TRUE(console.Contains("Data/Scene/Broken.dts")) << (console.Lines().empty() ? "" : console.Lines()[0]);
}

TEST_F(ActorRepositoryTest, aPackageEntryIsKnownByItsPathBeforeItsName)
{
    // The file table learns a package entry's name only when it is looked up by path.
    EXPECT_FALSE(ActorRepository::InitializeActor("Statue"));
    EXPECT_TRUE(ActorRepository::InitializeActor("data/packed/statue.dts"));
    EXPECT_TRUE(ActorRepository::InitializeActor("Statue"));
    EXPECT_NE(ActorRepository::FindShape("Data/Packed/Statue.dts"), nullptr);
}

TEST_F(ActorRepositoryTest, namesResolveThroughThePrefixAndSuffix)
{
    ActorRepository::SetPathPrefix("Data/Character/Player/");
    ActorRepository::SetPathSuffix(".dts");
    EXPECT_STREQ(ActorRepository::GetPathPrefix(), "Data/Character/Player/");
    EXPECT_TRUE(ActorRepository::InitializeActor("Player_01"));
    EXPECT_FALSE(ActorRepository::InitializeActor("Data/Character/Player/Player_01.dts"));
    ActorRepository::SetPathPrefix(nullptr);
    ActorRepository::SetPathSuffix("");
    EXPECT_STREQ(ActorRepository::GetPathPrefix(), "");
    EXPECT_TRUE(ActorRepository::InitializeActor("Data/Character/Player/Player_01.dts"));
}

TEST_F(ActorRepositoryTest, sequencesAreFoundByAnimationNameAndShapePath)
{
    const char* path = "Data/Character/Player/Player_01.dts";
    EXPECT_EQ(ActorRepository::FindSequence("wave", path), 0);
    EXPECT_EQ(ActorRepository::FindSequence("Run", path), -1);
    EXPECT_EQ(ActorRepository::FindSequence("Tip", path), -1) << "a node's name is no sequence";
    EXPECT_EQ(ActorRepository::FindSequence("Wave", "Data/Nowhere.dts"), -1);
    EXPECT_EQ(ActorRepository::FindSequence(nullptr, path), -1);
}

TEST_F(ActorRepositoryTest, theImportFlagIsKeptPerActor)
{
    EXPECT_FALSE(ActorRepository::AnimationsImported("Player_01"));
    ASSERT_TRUE(ActorRepository::InitializeActor("Player_01", false));
    EXPECT_FALSE(ActorRepository::AnimationsImported("Player_01"));
    ASSERT_TRUE(ActorRepository::InitializeActor("Player_01"));
    EXPECT_TRUE(ActorRepository::AnimationsImported("Player_01"));
}

TEST_F(ActorRepositoryTest, aResetReleasesTheShapesAndRebuildsTheLists)
{
    ASSERT_TRUE(ActorRepository::InitializeActor("Player_01"));
    // The two loose files; the package entry's name is not known to the file table yet.
    EXPECT_EQ(ActorRepository::KnownShapeCount(), 2u);
    // A file that appears after the lists were built is not known until a reset.
    m_dir.WriteFile("Data/Character/Monster/Monster_01.dts", GoldenText());
    Scan();
    EXPECT_FALSE(ActorRepository::InitializeActor("Monster_01"));

    ResetActorRepository();
    EXPECT_EQ(References("Data/Character/Player/Player_01.dts"), 0);
    EXPECT_EQ(ActorRepository::FindShape("Player_01"), nullptr) << "no shape is held after a reset";
    EXPECT_TRUE(ActorRepository::InitializeActor("Monster_01"));
    EXPECT_EQ(ActorRepository::KnownShapeCount(), 3u);
    EXPECT_TRUE(ActorRepository::InitializeActor("Player_01"));
    EXPECT_EQ(References("Data/Character/Player/Player_01.dts"), 1);
}

TEST_F(ActorRepositoryTest, aNewResourceManagerStartsTheRepositoryAfresh)
{
    ASSERT_TRUE(ActorRepository::InitializeActor("Player_01"));
    // Shutdown and a new start-up without a reset in between: the old entries are gone with their
    // manager, and the repository must neither release them nor answer from them.
    m_env.reset();
    m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
    EXPECT_FALSE(ActorRepository::InitializeActor("Player_01")) << "no folder scanned yet";
    RegisterActorGeometryLoader(*gResourceManager);
    Scan();
    ResetActorRepository();
    EXPECT_TRUE(ActorRepository::InitializeActor("Player_01"));
}
