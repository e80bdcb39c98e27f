// Shape loading: the sample figure from a packaged entry through the ".dts" loader, against reading
// the same entry's bytes with CStream::ReadExact alone (the cost of the package below the parse).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "PackageWriter.h"
#include "Platform/ResourceManager.h"
#include "ShapeDescription.h"
#include "TempDir.h"

namespace
{
constexpr const char* kFigurePath = "Data/Character/Player/Player_01.dts";

std::string FigureBytes()
{
    std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/ShapeSources/Figure.shape");
    std::ostringstream text;
    text << in.rdbuf();
    CActorGeometry shape;
    std::string error;
    if (!CShapeDescription::Compile(text.str(), shape, error))
    {
        std::fprintf(stderr, "Figure.shape: %s\n", error.c_str());
        std::abort();
    }
    std::vector<unsigned char> buffer(1 << 20);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
    if (!shape.Write(stream))
        std::abort();
    return std::string(buffer.begin(), buffer.begin() + stream.GetPosition());
}

// A resource manager over a package that holds the figure, compressed like shipped data.
struct PackageFixture
{
    TempDir dir;
    std::unique_ptr<ScopedWorkingDir> cwd;
    RHXu32 size = 0;

    PackageFixture()
    {
        const std::string bytes = FigureBytes();
        size = RHXu32(bytes.size());
        PackageWriter writer;
        writer.Add(kFigurePath, bytes, PackageWriter::Storage::Compressed);
        writer.Build();
        writer.WriteFiles(dir, "Packs/ResPack");
        cwd = std::make_unique<ScopedWorkingDir>(dir.Path());
        CStringTable::Create();
        CreateResourceManager();
        RegisterActorGeometryLoader(*gResourceManager);
        const char* folders[] = {"Packs"};
        gResourceManager->SetModPaths(1, folders);
        if (!gResourceManager->OpenPackage("Packs/ResPack.zevpi") || !gResourceManager->Find(kFigurePath))
            std::abort();
    }
};

PackageFixture& Package()
{
    static PackageFixture fixture;
    return fixture;
}

void BM_LoadFigureFromPackage(benchmark::State& state)
{
    Package();
    for (auto _ : state)
    {
        CVFileBase* shape = gResourceManager->CreateInstance(kFigurePath);
        if (!shape)
            state.SkipWithError("the figure did not load");
        benchmark::DoNotOptimize(shape);
        delete shape;
    }
}
BENCHMARK(BM_LoadFigureFromPackage)->Unit(benchmark::kMicrosecond);

void BM_ReadFigureBytesExact(benchmark::State& state)
{
    PackageFixture& f = Package();
    std::vector<unsigned char> buffer(f.size);
    for (auto _ : state)
    {
        CStream* stream = gResourceManager->OpenStream(kFigurePath);
        if (!stream || !stream->ReadExact(f.size, buffer.data()))
            state.SkipWithError("the figure's bytes did not read");
        benchmark::DoNotOptimize(buffer.data());
        gResourceManager->CloseStream(stream);
    }
}
BENCHMARK(BM_ReadFigureBytesExact)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
