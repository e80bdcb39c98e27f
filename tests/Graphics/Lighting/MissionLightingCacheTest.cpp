// The mission lighting cache file: golden bytes of a mission chunk and a terrain chunk header, a
// file built from the layout outside this code read back field by field, the files that must not
// load (version, chunk count and types, cut short, damaged deflate data, counts that do not fit),
// and the purge of old and surplus cache files in each method's order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/Lighting/PersistInfo.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "TempDir.h"

namespace
{
std::vector<RHXu8> Seed(const char* name)
{
    std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/fuzz/corpus/fuzz_MissionLighting/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Reads(std::vector<RHXu8> bytes, PersistInfo* out = nullptr)
{
    PersistInfo local;
    PersistInfo& info = out != nullptr ? *out : local;
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    return info.read(stream);
}

void Put(std::vector<RHXu8>& bytes, std::size_t at, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = RHXu8(value >> (8 * i));
}

std::vector<std::string> gWarnings;
void Capture(RHXi32, const char* text)
{
    gWarnings.push_back(text);
}
} // namespace

TEST(MissionLightingCache, GoldenBytesOfTheMissionChunkAndTheTerrainChunkHeader)
{
    PersistInfo info;
    auto mission = std::make_unique<PersistInfo::MissionChunk>();
    mission->validationWord = PersistInfo::kVersion ^ 0x12345678u;
    info.chunks.push_back(std::move(mission));
    auto terrain = std::make_unique<PersistInfo::TerrainChunk>();
    terrain->validationWord = 0xCAFEF00Du;
    // Red 31, green 0, blue 16 in the first texel; the rest white.
    std::fill(terrain->texels.get(), terrain->texels.get() + 512 * 512, RHXu16(0xFFFF));
    terrain->texels[0] = RHXu16((16u << 11) | (31u << 1) | 1u);
    info.chunks.push_back(std::move(terrain));
    std::vector<RHXu8> buffer(1u << 20);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(info.write(out));
    const std::vector<RHXu8> head(buffer.begin(), buffer.begin() + 16);
    EXPECT_EQ(head, (std::vector<RHXu8>{0x11, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x69, 0x56, 0x34, 0x12}));
    const std::vector<RHXu8> terrainHead(buffer.begin() + 16, buffer.begin() + 48);
    EXPECT_EQ(terrainHead, (std::vector<RHXu8>{2, 0, 0, 0, 0x0D, 0xF0, 0xFE, 0xCA, 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A,
                                               '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 2, 0, 0, 0, 2, 0}));
    EXPECT_EQ(buffer[48], 8) << "8 bits per channel";
    EXPECT_EQ(buffer[49], 2) << "RGB";
    buffer.resize(out.GetPosition());
    PersistInfo back;
    ASSERT_TRUE(Reads(buffer, &back));
    auto* read = dynamic_cast<PersistInfo::TerrainChunk*>(back.chunks[1].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->texels[0], RHXu16((16u << 11) | (31u << 1) | 1u));
    EXPECT_EQ(read->texels[777], 0xFFFFu);
}

TEST(MissionLightingCache, AFileBuiltFromTheLayoutReadsFieldByField)
{
    PersistInfo info;
    ASSERT_TRUE(Reads(Seed("terrain"), &info));
    ASSERT_EQ(info.chunks.size(), 3u);
    EXPECT_EQ(info.chunks[0]->validationWord, 0x11u ^ 1234u);
    auto* interior = dynamic_cast<PersistInfo::InteriorChunk*>(info.chunks[1].get());
    ASSERT_NE(interior, nullptr);
    EXPECT_EQ(interior->validationWord, 0xABCDu);
    EXPECT_EQ(interior->mapCounts, std::vector<RHXu32>{1});
    EXPECT_EQ(interior->mapIndices, std::vector<RHXu32>{0});
    ASSERT_EQ(interior->mapImages.size(), 1u);
    EXPECT_EQ(interior->mapImages[0]->getWidth(0), 4u);
    EXPECT_EQ(interior->mapImages[0]->getBits(0)[5], 3);
    EXPECT_TRUE(interior->hasAlarm);
    EXPECT_EQ(interior->normalColours[0], (std::vector<RHXu32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(interior->alarmColours[0], interior->normalColours[0]) << "the same-flag copies them";
    auto* terrain = dynamic_cast<PersistInfo::TerrainChunk*>(info.chunks[2].get());
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->texels[1234], 0x7BDFu) << "channels of 15 make the neutral texel";

    // With vertex lighting the light-map section is skipped and the colours still read.
    PersistInfo skipping;
    skipping.vertexLighting = true;
    ASSERT_TRUE(Reads(Seed("terrain"), &skipping));
    auto* skipped = dynamic_cast<PersistInfo::InteriorChunk*>(skipping.chunks[1].get());
    EXPECT_TRUE(skipped->mapImages.empty());
    EXPECT_EQ(skipped->normalColours[0].size(), 6u);
}

TEST(MissionLightingCache, DamagedOrForeignFilesDoNotLoad)
{
    const std::vector<RHXu8> good = Seed("terrain");
    ASSERT_TRUE(Reads(good));
    // Offsets in the seed: version 0, count 4, mission type 8, interior type 16, its light-map
    // section size 24, map count A 28, the colour section after the maps.
    struct Case
    {
        const char* what;
        std::size_t at;
        RHXu32 value;
    };
    const Case cases[] = {
        {"another version", 0, 0x10},
        {"chunk count 0", 4, 0},
        {"more chunks than the file holds", 4, 4},
        {"the first chunk not a mission chunk", 8, 1},
        {"a second mission chunk", 16, 0},
        {"chunk type 3", 16, 3},
        {"a light-map section longer than the file", 24, 0x7FFFFFFF},
        {"a map count beyond its section", 28, 1000000},
    };
    for (const Case& c : cases)
    {
        std::vector<RHXu8> bytes = good;
        Put(bytes, c.at, c.value);
        EXPECT_FALSE(Reads(bytes)) << c.what;
    }
    // Cut anywhere: the interior's sections, the PNG, the last byte.
    for (std::size_t length : {std::size_t(3), std::size_t(20), std::size_t(60), std::size_t(140),
                               good.size() - 200, good.size() - 1})
        EXPECT_FALSE(Reads(std::vector<RHXu8>(good.begin(), good.begin() + RHXi64(length)))) << length;
    // Damaged deflate data in the colour section (it ends 4 bytes before the terrain chunk).
    const std::vector<RHXu8> interiorOnly = Seed("interior");
    ASSERT_TRUE(Reads(interiorOnly));
    std::vector<RHXu8> damaged = interiorOnly;
    for (std::size_t i = damaged.size() - 12; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    EXPECT_FALSE(Reads(damaged));
    // A terrain image of another size.
    PersistInfo::TerrainChunk small;
    std::vector<RHXu8> buffer(1u << 16);
    {
        CGraphicImage image(64, 64, false, RGB);
        CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
        out.WriteUInt32(7);
        ASSERT_TRUE(image.writePNG(out));
        buffer.resize(out.GetPosition());
    }
    CMemoryStream in(RHXu32(buffer.size()), buffer.data(), true, false);
    EXPECT_FALSE(small.read(in));
}

TEST(MissionLightingCache, PurgeRemovesOldVersionsThenSurplusFilesInEachMethodsOrder)
{
    TempDir dir;
    ScopedResourceEnvironment env(dir.Path());
    Con::registerBuiltinTypes();
    Con::init();
    Con::setTraceMode(2);
    Con::addConsumer(&Capture);
    const std::filesystem::path folder = std::filesystem::path(dir.Path()) / "Data/Missions";
    std::filesystem::create_directories(folder);
    const RHXu32 kb[6] = {3000, 8000, 5000, 7000, 4000, 6000};
    // How each method orders the deletions: by size, or by the times the platform reports.
    enum class Key
    {
        SmallestFirst,
        LargestFirst,
        OldestCreatedFirst,
        OldestWrittenFirst
    };
    struct Case
    {
        const char* method;
        bool writtenReversed;
        Key key;
    };
    const Case cases[] = {
        {"minSize", false, Key::SmallestFirst},
        {"MAXSIZE", false, Key::LargestFirst},
        {"lastCreated", false, Key::OldestCreatedFirst},
        {"", false, Key::OldestCreatedFirst},
        {"lastWritten", true, Key::OldestWrittenFirst},
    };
    for (const Case& c : cases)
    {
        gWarnings.clear();
        const std::time_t now = std::time(nullptr);
        for (int i = 0; i < 6; ++i)
        {
            const std::filesystem::path file = folder / ("m" + std::to_string(i) + ".ml");
            std::filesystem::remove(file);
            {
                std::ofstream out(file, std::ios::binary);
                const char version[4] = {0x11, 0, 0, 0};
                out.write(version, 4);
            }
            std::filesystem::resize_file(file, std::uintmax_t(kb[i]) * 1024);
            // Apart by more than the file system's clock step, so the creation times differ.
            usleep(20000);
            const int order = c.writtenReversed ? 5 - i : i;
            const struct timespec times[2] = {{now, 0}, {now - 3600 * (10 - order), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        }
        // An old version and the run's own file (which only counts towards the total).
        {
            std::ofstream(folder / "old.ml", std::ios::binary) << "\x10\x00\x00\x00";
            std::ofstream(folder / "current.ml", std::ios::binary) << "\x11";
        }
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        DiskFileTime created[6] = {}, written[6] = {};
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(GetFileTimes(("Data/Missions/m" + std::to_string(i) + ".ml").c_str(), &created[i], &written[i]));
        Con::setVariable("$Config::sceneLighting::purgeMethod", c.method);
        CSceneLighting run;
        std::snprintf(run.cachePath, sizeof(run.cachePath), "%s", "Data/Missions/current.ml");
        CSceneLighting::purgeCacheFileList(run);
        // The expected deletions: in the method's order while more than 20000 KB remain (the
        // run's own file, one byte, counts too).
        std::vector<int> order = {0, 1, 2, 3, 4, 5};
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            switch (c.key)
            {
            case Key::SmallestFirst:
                return kb[a] < kb[b];
            case Key::LargestFirst:
                return kb[a] > kb[b];
            default:
                return CompareFileTimes(c.key == Key::OldestCreatedFirst ? created[a] : written[a],
                                        c.key == Key::OldestCreatedFirst ? created[b] : written[b]) < 0;
            }
        });
        RHXu64 total = 1;
        for (RHXu32 size : kb)
            total += RHXu64(size) * 1024;
        std::vector<int> removed;
        for (int i : order)
            if (total / 1024 > CSceneLighting::kPurgeLimitKB)
            {
                total -= RHXu64(kb[i]) * 1024;
                removed.push_back(i);
            }
        ASSERT_GE(removed.size(), 2u);
        std::vector<std::string> expected = {"Removing old lighting file 'Data/Missions/old.ml'."};
        for (int i : removed)
            expected.push_back("Removing lighting file 'Data/Missions/m" + std::to_string(i) + ".ml'.");
        ASSERT_EQ(gWarnings.size(), expected.size()) << c.method;
        for (std::size_t w = 0; w < expected.size(); ++w)
            EXPECT_NE(gWarnings[w].find(expected[w]), std::string::npos) << c.method << ": " << gWarnings[w];
        EXPECT_FALSE(std::filesystem::exists(folder / "old.ml"));
        EXPECT_TRUE(std::filesystem::exists(folder / "current.ml"));
        for (int i : removed)
            EXPECT_FALSE(std::filesystem::exists(folder / ("m" + std::to_string(i) + ".ml"))) << c.method;
    }
    Con::removeConsumer(&Capture);
    Con::setTraceMode(0);
    Con::shutdown();
}
