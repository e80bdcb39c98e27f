// The sound and profile tables: their bytes worked from the layouts, bad files, the folder search,
// the bulk releases and the sample content's tables.
#include "AudioTestSupport.h"

#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

namespace
{
// Two sound records in the file layout, in name order.
std::string SoundBytes()
{
    return Le32(2) + Name17("alpha") + Le32(0) + Byte(1) + Le32(1) + Byte(0) + Byte(1) + Byte(1) + Le32(3) +
           Byte(5) + "a.wav" + Name17("beta") + Le32(1) + Byte(0) + Le32(0) + Byte(1) + Byte(0) + Byte(7) +
           Le32(0xFFFFFFFFu) + Byte(5) + "b.ogg";
}

std::string ProfileRecord(const std::string& sound, const std::string& mission, const std::string& name, RHXi32 group)
{
    return Name17(sound) + Name17(mission) + Name17(name) + Le32(64) + LeF32(1) + LeF32(2) + LeF32(3) + LeF32(-1) +
           LeF32(0) + LeF32(0.5f) + Byte(1) + Le32(2) + Le32(static_cast<RHXu32>(group)) + LeF32(0.75f) + Byte(0) +
           Byte(1) + Le32(4) + LeF32(30) + LeF32(2.5f);
}

std::string ProfileBytes()
{
    return Le32(2) + ProfileRecord("beta", "SamplePlain", "Brook", 2) + ProfileRecord("alpha", "", "Wind", 3);
}
} // namespace

TEST_F(AudioTest, soundTableReadsItsLayoutAndWritesItBack)
{
    InitManager();
    Write("Data/SoundData.dat", SoundBytes());
    Write("Data/Sounds/a.wav", "alpha sound");
    Scan();
    EXPECT_TRUE(LoadSoundTable("Data/SoundData.dat"));
    ASSERT_EQ(2u, GetSoundTable().size());
    const SoundRecord* alpha = FindSoundRecord("alpha");
    const SoundRecord* beta = FindSoundRecord("beta");
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(0, alpha->streamKind);
    EXPECT_TRUE(alpha->resident);
    EXPECT_EQ(1, alpha->softwareFallback);
    EXPECT_FALSE(alpha->is3D);
    EXPECT_TRUE(alpha->loop);
    EXPECT_EQ(3, alpha->loopCount);
    EXPECT_STREQ("a.wav", alpha->fileName);
    EXPECT_EQ(1, beta->streamKind);
    EXPECT_FALSE(beta->resident);
    EXPECT_TRUE(beta->is3D);
    EXPECT_EQ(7, beta->reserved);
    EXPECT_EQ(-1, beta->loopCount);
    EXPECT_STREQ("b.ogg", beta->fileName);
    // The resident record loaded (found in "Data/Sounds/"), looping with its count; beta waits.
    EXPECT_NE(0u, alpha->sound);
    EXPECT_EQ(0u, beta->sound);
    EXPECT_EQ(3, m_fake->sounds.at(alpha->sound).loopCount);
    EXPECT_EQ(nullptr, FindSoundRecord("Alpha"));

    ASSERT_TRUE(WriteSoundTable(m_dir.Path("written.dat").c_str()));
    EXPECT_EQ(SoundBytes(), m_dir.ReadFile("written.dat"));
}

TEST_F(AudioTest, profileTableReadsItsLayoutAndWritesItBack)
{
    InitManager();
    Write("Data/SoundData.dat", SoundBytes());
    Write("Data/AudioProfileData.dat", ProfileBytes());
    Scan();
    LoadSoundTable("Data/SoundData.dat");
    EXPECT_TRUE(LoadAudioProfileTable("Data/AudioProfileData.dat"));
    AudioProfile* brook = AudioManagerEx::FindProfile("Brook");
    AudioProfile* wind = AudioManagerEx::FindProfile("Wind");
    ASSERT_TRUE(brook && wind);
    EXPECT_EQ(FindSoundRecord("beta"), brook->soundRecord);
    EXPECT_EQ(FindSoundRecord("alpha"), wind->soundRecord);
    EXPECT_STREQ("SamplePlain", brook->missionName);
    EXPECT_EQ(64, brook->priority);
    EXPECT_FLOAT_EQ(3.0f, brook->position.z);
    EXPECT_FLOAT_EQ(-1.0f, brook->velocity.x);
    EXPECT_FLOAT_EQ(0.5f, brook->velocity.z);
    EXPECT_TRUE(brook->applyLoopCount);
    EXPECT_EQ(2, brook->kind);
    EXPECT_EQ(2, brook->group);
    EXPECT_FLOAT_EQ(0.75f, brook->volume);
    EXPECT_FLOAT_EQ(0.75f, brook->currentVolume);
    EXPECT_FALSE(brook->startPaused);
    EXPECT_TRUE(brook->loop);
    EXPECT_EQ(4, brook->loopCount);
    EXPECT_FLOAT_EQ(30.0f, brook->maxDistance);
    EXPECT_FLOAT_EQ(2.5f, brook->minDistance);
    EXPECT_EQ(3, wind->group);
    // Mission names are interned without regard to case.
    EXPECT_EQ(gStringTable->Intern("sampleplain"), brook->missionName);

    ASSERT_TRUE(WriteAudioProfileTable(m_dir.Path("written.dat").c_str()));
    EXPECT_EQ(ProfileBytes(), m_dir.ReadFile("written.dat"));
}

TEST_F(AudioTest, badTableFilesKeepTheWholeRecordsBeforeTheFault)
{
    InitManager();
    const std::string one = Name17("first") + Le32(0) + Byte(0) + Le32(0) + Byte(0) + Byte(0) + Byte(1) + Le32(0) +
                            Byte(1) + "f";
    const std::string again = Name17("first") + Le32(1) + Byte(0) + Le32(0) + Byte(0) + Byte(0) + Byte(1) + Le32(0) +
                              Byte(1) + "g";
    const std::string longName = std::string(17, 'n') + Le32(0) + Byte(0) + Le32(0) + Byte(0) + Byte(0) + Byte(1) +
                                 Le32(0) + Byte(0);
    const struct
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"cut", Le32(2) + one + again.substr(0, 20), {"first"}},
        {"duplicate", Le32(2) + one + again, {"first"}},
        {"longName", Le32(1) + longName, {std::string(16, 'n')}},
        {"zeroCount", Le32(0) + one, {}},
        {"negativeCount", Le32(0xFFFFFFFFu) + one, {}},
        {"countOnly", Le32(5), {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
    {
        GetSoundTable().clear();
        const std::string path = std::string("Data/") + c.name + ".dat";
        Write(path, c.bytes);
        Scan();
        EXPECT_TRUE(LoadSoundTable(path.c_str())) << c.name;
        std::vector<std::string> names;
        for (auto& entry : GetSoundTable())
            names.push_back(entry.first);
        EXPECT_EQ(c.names, names) << c.name;
    }
    // The duplicate kept the first record's fields.
    GetSoundTable().clear();
    LoadSoundTable("Data/duplicate.dat");
    EXPECT_STREQ("f", FindSoundRecord("first")->fileName);

    // Profiles likewise; a missing file leaves the tables empty.
    Write("Data/profiles.dat", Le32(3) + ProfileRecord("a", "", "P", 1) + ProfileRecord("b", "", "P", 2) +
                                   ProfileRecord("c", "", "Q", 1).substr(0, 40));
    Scan();
    EXPECT_TRUE(LoadAudioProfileTable("Data/profiles.dat"));
    ASSERT_EQ(1u, GetAudioProfileTable().size());
    EXPECT_STREQ("a", AudioManagerEx::FindProfile("P")->soundName);
    GetSoundTable().clear();
    GetAudioProfileTable().clear();
    EXPECT_FALSE(LoadSoundTable("Data/none.dat"));
    EXPECT_FALSE(LoadAudioProfileTable("Data/none.dat"));
    EXPECT_TRUE(GetSoundTable().empty());
    EXPECT_TRUE(GetAudioProfileTable().empty());
}

TEST_F(AudioTest, theSearchFindsAFileInTheLastFolderThatHasIt)
{
    InitManager();
    Write("Data/Sounds/Dynamic/only.wav", "dynamic!");
    Write("Data/Sounds/Ui/twice.wav", "from ui");
    Write("Data/Sounds/Ambient/twice.wav", "from ambient");
    Scan();
    SoundRecord& only = AddSound("only", "only.wav");
    SoundRecord& twice = AddSound("twice", "twice.wav");
    SoundRecord& gone = AddSound("gone", "gone.wav");
    EXPECT_EQ(0, only.Load(SoundFolderSearch));
    EXPECT_EQ(0, twice.Load(SoundFolderSearch));
    EXPECT_EQ(70, gone.Load(SoundFolderSearch));
    const std::vector<std::string> creations = m_fake->CallsStartingWith("CreateSound(");
    ASSERT_EQ(2u, creations.size());
    // The lengths show which file was read: 8 bytes from Dynamic, 12 from Ambient (before Ui).
    EXPECT_NE(std::string::npos, creations[0].find(",76,8)"));
    EXPECT_NE(std::string::npos, creations[1].find(",76,12)"));
    // A folder kind names its folder; an unknown kind takes the file name alone.
    SoundRecord& direct = AddSound("direct", "Data/Sounds/Dynamic/only.wav");
    EXPECT_EQ(0, direct.Load(5));
    EXPECT_EQ(70, AddSound("ui", "only.wav").Load(SoundFolderInterface));
}

TEST_F(AudioTest, bulkReleasesSpareResidentAndFadingRecords)
{
    InitManager();
    Write("Data/Sounds/Ui/x.wav", "x");
    Scan();
    SoundRecord& resident = AddSound("resident", "x.wav");
    resident.resident = true;
    SoundRecord& held = AddSound("held", "x.wav");
    SoundRecord& loose = AddSound("loose", "x.wav");
    for (SoundRecord* record : {&resident, &held, &loose})
        ASSERT_EQ(0, record->Load(SoundFolderInterface));
    held.userCount = 1;
    ReleaseUnusedSounds(false);
    EXPECT_NE(0u, resident.sound);
    EXPECT_NE(0u, held.sound);
    EXPECT_EQ(0u, loose.sound);
    ReleaseUnusedSounds(true);
    EXPECT_EQ(0u, held.sound);
    EXPECT_NE(0u, resident.sound);
    EXPECT_TRUE(ReleaseAllSounds());
    EXPECT_EQ(0u, resident.sound);
    EXPECT_TRUE(m_fake->sounds.empty());

    // A release the layer refuses keeps the sound and fails the bulk release.
    ASSERT_EQ(0, loose.Load(SoundFolderInterface));
    m_fake->failures["SoundRelease"] = SoundLayer::ErrBadSound;
    EXPECT_FALSE(ReleaseAllSounds());
    EXPECT_NE(0u, loose.sound);
    m_fake->failures.clear();
    loose.Clear();
    EXPECT_EQ(0u, loose.sound);
    EXPECT_EQ(nullptr, loose.fileName);
}

TEST_F(AudioTest, theSampleContentTablesLoadAndResolve)
{
    m_env.reset();
    m_env = std::make_unique<ScopedResourceEnvironment>(std::string(ZEV_SOURCE_DIR) + "/content");
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
    InitManager();
    EXPECT_TRUE(LoadSoundTable("Data/SoundData.dat"));
    EXPECT_TRUE(LoadAudioProfileTable("Data/AudioProfileData.dat"));
    for (const char* name : {"GUI_0001", "GUI_0013", "GUI_0027", "GUI_0028", "ENTERWORLD", "SamplePlain", "GUI_0016_1",
                             "GUI_0016_2", "GUI_0017"})
    {
        AudioProfile* profile = AudioManagerEx::FindProfile(name);
        ASSERT_NE(nullptr, profile) << name;
        ASSERT_NE(nullptr, profile->soundRecord) << name;
        EXPECT_EQ(0, profile->Play(AudioPlayOverlap)) << name;
    }
    EXPECT_EQ(1, AudioManagerEx::FindProfile("GUI_0001")->soundRecord->streamKind);
    int ambient = 0;
    for (auto& entry : GetAudioProfileTable())
        if (entry.second->kind == AudioKindAmbient && entry.second->missionName == gStringTable->Intern("SamplePlain"))
            ++ambient;
    EXPECT_EQ(2, ambient);
}
