// File-table lookups against an unordered_map, packaged-entry reads against plain zlib, and block seeks.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Platform/ResPackFormat.h"
#include "Platform/ResPackReader.h"
#include "Platform/ResPackStream.h"
#include "Platform/ResourceManager.h"

namespace
{
constexpr int kEntryCount = 50000;
constexpr RHXu32 kEntrySize = 8u * 1024 * 1024;
constexpr RHXu32 kBlockSize = 8192;

struct Dummy : CVFileBase
{
};

std::vector<std::string> MakePaths()
{
    std::vector<std::string> paths;
    for (int i = 0; i < kEntryCount; ++i)
        paths.push_back("Data/Scene/Map" + std::to_string(i % 97) + "/Object" + std::to_string(i) + ".dts");
    return paths;
}

// A manager whose table holds kEntryCount named entries.
struct LookupFixture
{
    std::vector<std::string> paths = MakePaths();
    LookupFixture()
    {
        CStringTable::Create();
        CreateResourceManager();
        for (const std::string& p : paths)
            gResourceManager->AddInstance(p.c_str(), new Dummy(), true);
    }
};

LookupFixture& Lookups()
{
    static LookupFixture fixture;
    return fixture;
}

void BM_ResourceManagerFind(benchmark::State& state)
{
    LookupFixture& f = Lookups();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(gResourceManager->Find(f.paths[i].c_str()));
        i = (i + 7919) % f.paths.size();
    }
}
BENCHMARK(BM_ResourceManagerFind);

void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<std::string> paths = MakePaths();
    std::unordered_map<std::string, int> map;
    for (std::size_t i = 0; i < paths.size(); ++i)
        map.emplace(paths[i], static_cast<int>(i));
    std::size_t i = 0;
    for (auto _ : state)
    {
        // Looked up from the C text, as the manager's callers hold paths.
        benchmark::DoNotOptimize(map.find(paths[i].c_str()));
        i = (i + 7919) % paths.size();
    }
}
BENCHMARK(BM_UnorderedMapFind);

// Text-like bytes that compress about three to one, as the game's tables and scripts do.
std::string MakeContent()
{
    static const char* words[] = {"item", "monster", "NPC", "skill", "=", "1;", "0.5;", "\"name\"", "\n", "{",
                                  "}", "datablock", "function", "%obj", "return", "if", "(", ")"};
    std::mt19937 random(42);
    std::string s;
    while (s.size() < kEntrySize)
    {
        s += words[random() % (sizeof words / sizeof words[0])];
        s += static_cast<char>('a' + random() % 26);
        s += ' ';
    }
    s.resize(kEntrySize);
    return s;
}

// One multi-block entry written as a volume, and the same compressed blocks in memory.
struct ReadFixture
{
    std::string content = MakeContent();
    std::vector<std::string> blocks;
    std::string path;
    RHXu32 headerOffset = 0;

    ReadFixture()
    {
        std::string table;
        std::string body;
        for (RHXu32 at = 0; at < kEntrySize; at += kBlockSize)
        {
            uLongf length = compressBound(kBlockSize);
            std::string block(length, '\0');
            compress(reinterpret_cast<Bytef*>(block.data()), &length,
                     reinterpret_cast<const Bytef*>(content.data() + at), kBlockSize);
            block.resize(length);
            if (length > ResPack::kMaxCompressedBlock)
                std::abort();
            std::string offset(4, '\0');
            WritePackU32(reinterpret_cast<RHXu8*>(offset.data()), static_cast<RHXu32>(body.size()));
            table += offset;
            body += block;
            blocks.push_back(block);
        }
        std::string end(4, '\0');
        WritePackU32(reinterpret_cast<RHXu8*>(end.data()), static_cast<RHXu32>(body.size()));
        table += end;
        RHXu8 header[ResPack::kFileHeaderSize] = {};
        WritePackU32(header + 12, kEntrySize);
        WritePackU32(header + 16, ResPack::kMethodZlib);
        WritePackU32(header + 20, kBlockSize);
        char dir[] = "/tmp/zevbench-pack-XXXXXX";
        if (!mkdtemp(dir))
            std::abort();
        path = std::string(dir) + "/ResPack1.zevpf";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(header, 1, sizeof header, f);
        std::fwrite(table.data(), 1, table.size(), f);
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
    ~ReadFixture() { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }
};

ReadFixture& Reads()
{
    static ReadFixture fixture;
    return fixture;
}

void BM_PackagedEntryRead(benchmark::State& state)
{
    ReadFixture& f = Reads();
    NS_FileSystem::SharedPtr volume(NS_FileSystem::NFileReader::Open(f.path.c_str()));
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state)
    {
        CFileSystemStream stream;
        stream.SetReader(NS_FileSystem::OpenPackageEntry(volume, 0));
        while (stream.Read(static_cast<RHXu32>(buffer.size()), buffer.data()))
            benchmark::DoNotOptimize(buffer.data());
        if (stream.GetPosition() != kEntrySize)
            state.SkipWithError("entry did not read whole");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}
BENCHMARK(BM_PackagedEntryRead)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressSameBlocks(benchmark::State& state)
{
    ReadFixture& f = Reads();
    std::vector<char> out(kBlockSize);
    for (auto _ : state)
    {
        for (const std::string& block : f.blocks)
        {
            uLongf length = kBlockSize;
            uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(block.data()),
                       block.size());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}
BENCHMARK(BM_ZlibUncompressSameBlocks)->Unit(benchmark::kMillisecond);

// A seek and a 16-byte read at random places of the 1,024-block entry: one block decompressed each.
void BM_PackagedEntrySeek(benchmark::State& state)
{
    ReadFixture& f = Reads();
    NS_FileSystem::SharedPtr volume(NS_FileSystem::NFileReader::Open(f.path.c_str()));
    NS_FileSystem::SharedPtr entry = NS_FileSystem::OpenPackageEntry(volume, 0);
    auto* blocks = dynamic_cast<NS_FileSystem::PZipMReader*>(entry.Get());
    CFileSystemStream stream;
    stream.SetReader(entry);
    std::mt19937 random(7);
    char buffer[16];
    const RHXu32 before = blocks->BlockFetchCount();
    for (auto _ : state)
    {
        stream.SetPosition(random() % (kEntrySize - sizeof buffer));
        stream.Read(sizeof buffer, buffer);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["blocks_per_seek"] =
        static_cast<double>(blocks->BlockFetchCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PackagedEntrySeek);
} // namespace
BENCHMARK_MAIN();
