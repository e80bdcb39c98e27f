// Texture cache: a hit by name (interning and the bucket walk) and by interned name, against a
// std::unordered_map keyed by name, type and clamp; zombify and resurrect of 1,000 textures made
// from memory and from PNG files, on Mesa through SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "BenchGLWindow.h"
#include "Common/FileStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/Display.h"

namespace
{
constexpr int kTextures = 1000;

std::string NameOf(int i)
{
    char name[64];
    std::snprintf(name, sizeof(name), "textures/world/stone/tile_%04d", i);
    return name;
}

CGraphicImage* Image(RHXu32 side, RHXu32 format = RGBA)
{
    auto* image = new CGraphicImage(side, side, false, format);
    for (RHXu32 i = 0; i < image->getByteSize(); ++i)
        image->getBits()[i] = RHXu8(i * 13);
    return image;
}

struct Key
{
    std::string name;
    RHXu32 type;
    bool clamp;
    bool operator==(const Key&) const = default;
};
struct KeyHash
{
    std::size_t operator()(const Key& k) const
    {
        return std::hash<std::string>()(k.name) ^ (k.type * 2654435761u) ^ (k.clamp ? 0x9E37u : 0);
    }
};

// The cache filled with entries that have no GL texture (no context is needed to look them up).
struct Cache
{
    Cache()
    {
        CStringTable::Create();
        CTextureManager::init();
        for (int i = 0; i < kTextures; ++i)
        {
            names.push_back(NameOf(i));
            CTextureEntry* e = CTextureManager::createTexture(names.back().c_str(), Image(4), TextureInterface, true);
            refs.emplace_back();
            map.emplace(Key{names.back(), TextureInterface, true}, e);
            interned.push_back(gStringTable->Intern(names.back().c_str()));
        }
    }
    ~Cache()
    {
        refs.clear();
        CTextureManager::destroy();
        CStringTable::Destroy();
    }
    std::vector<std::string> names;
    std::vector<const char*> interned;
    std::vector<CTextureRef> refs;
    std::unordered_map<Key, CTextureEntry*, KeyHash> map;
};

void BM_CacheHitByName(benchmark::State& state)
{
    Cache cache;
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CTextureManager::loadTexture(cache.names[i].c_str(), TextureInterface, true));
        i = (i + 1) % kTextures;
    }
}
BENCHMARK(BM_CacheHitByName);

void BM_CacheHitByInternedName(benchmark::State& state)
{
    Cache cache;
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CTextureManager::findEntry(cache.interned[i], TextureInterface, true));
        i = (i + 1) % kTextures;
    }
}
BENCHMARK(BM_CacheHitByInternedName);

void BM_UnorderedMapHitByName(benchmark::State& state)
{
    Cache cache;
    int i = 0;
    Key key{"", TextureInterface, true};
    for (auto _ : state)
    {
        key.name = cache.names[i]; // the caller has a C string, as loadTexture's callers do
        benchmark::DoNotOptimize(cache.map.find(key));
        i = (i + 1) % kTextures;
    }
}
BENCHMARK(BM_UnorderedMapHitByName);

void BM_ReleaseRestoreRegistered(benchmark::State& state)
{
    ScopedBenchGLWindow gl(64, 64);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context");
        return;
    }
    CStringTable::Create();
    CTextureManager::init();
    std::vector<CTextureRef> refs(kTextures);
    for (int i = 0; i < kTextures; ++i)
        refs[i].set(NameOf(i).c_str(), Image(64), TextureRegistered, false);
    for (auto _ : state)
    {
        CTextureManager::zombify();
        CTextureManager::resurrect();
        GLActiveTable.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTextures);
    refs.clear();
    CTextureManager::destroy();
    CStringTable::Destroy();
}
BENCHMARK(BM_ReleaseRestoreRegistered)->Unit(benchmark::kMillisecond);

// Type-0 textures whose files are read again at every restore: 1,000 PNG files of 32 x 32.
void BM_ReleaseRestoreFromFiles(benchmark::State& state)
{
    ScopedBenchGLWindow gl(64, 64);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context");
        return;
    }
    char pattern[] = "/tmp/zev_texbench_XXXXXX";
    const char* dir = mkdtemp(pattern);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::filesystem::create_directories("a/textures/world/stone");
    CStringTable::Create();
    ScratchCreate(64 * 1024);
    CreateResourceManager();
    RegisterBitmapLoaders(*gResourceManager);
    for (int i = 0; i < kTextures; ++i)
    {
        std::unique_ptr<CGraphicImage> image(Image(32, RGB));
        CFileStream file;
        if (!file.Open(("a/" + NameOf(i) + ".png").c_str(), CFileStream::ModeWrite) || !image->writePNG(file))
        {
            state.SkipWithError("cannot write the files");
            return;
        }
    }
    const char* mods[] = {"a"};
    gResourceManager->SetModPaths(1, mods);
    CTextureManager::init();
    std::vector<CTextureRef> refs(kTextures);
    for (int i = 0; i < kTextures; ++i)
        if (!refs[i].set(("a/" + NameOf(i)).c_str(), TextureInterface, false))
        {
            state.SkipWithError("a texture did not load");
            return;
        }
    for (auto _ : state)
    {
        CTextureManager::zombify();
        CTextureManager::resurrect();
        GLActiveTable.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTextures);
    refs.clear();
    CTextureManager::destroy();
    DestroyResourceManager();
    ScratchDestroy();
    CStringTable::Destroy();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReleaseRestoreFromFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
