// File stream typed reads over a 64 MB file against fread with stdio's default buffer, large reads
// against memcpy, and the inflating stream against zlib's own inflate loop on the same data.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "Common/FileStream.h"
#include "Common/MemoryStream.h"
#include "Common/ZipStream.h"

namespace
{
constexpr RHXu32 kFileSize = 64u << 20;
constexpr RHXu32 kLargeRead = 1u << 20;
constexpr RHXu32 kInflatedSize = 32u << 20;
constexpr RHXu32 kReadPiece = 64u << 10;

std::vector<unsigned char> MakeBytes(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    RHXu32 seed = 12345;
    for (std::size_t i = 0; i < size; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// One 64 MB file of fixed bytes, written once per run and removed at exit.
const std::string& TestFile()
{
    static const std::string path = []
    {
        char name[] = "/tmp/zev-bench-stream-XXXXXX";
        const int fd = mkstemp(name);
        const auto bytes = MakeBytes(kFileSize);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        close(fd);
        std::atexit([] { unlink(TestFile().c_str()); });
        return std::string(name);
    }();
    return path;
}

template <typename T> bool ReadTyped(CFileStream& s, T& v);
template <> bool ReadTyped(CFileStream& s, RHXu8& v)
{
    return s.ReadUInt8(v);
}
template <> bool ReadTyped(CFileStream& s, RHXu16& v)
{
    return s.ReadUInt16(v);
}
template <> bool ReadTyped(CFileStream& s, RHXu32& v)
{
    return s.ReadUInt32(v);
}

template <typename T> void BM_FileStreamTyped(benchmark::State& state)
{
    const std::string& path = TestFile();
    for (auto _ : state)
    {
        CFileStream stream;
        if (!stream.Open(path.c_str(), CFileStream::ModeRead))
            state.SkipWithError("open failed");
        T value{};
        RHXu64 sum = 0;
        for (RHXu32 i = 0; i < kFileSize / sizeof(T); ++i)
        {
            ReadTyped(stream, value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}

template <typename T> void BM_FreadTyped(benchmark::State& state)
{
    const std::string& path = TestFile();
    for (auto _ : state)
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            state.SkipWithError("open failed");
        T value{};
        RHXu64 sum = 0;
        for (RHXu32 i = 0; i < kFileSize / sizeof(T); ++i)
        {
            if (std::fread(&value, sizeof(T), 1, f) != 1)
                break;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}

void BM_FileStreamLargeReads(benchmark::State& state)
{
    const std::string& path = TestFile();
    std::vector<unsigned char> buffer(kLargeRead);
    for (auto _ : state)
    {
        CFileStream stream;
        if (!stream.Open(path.c_str(), CFileStream::ModeRead))
            state.SkipWithError("open failed");
        for (RHXu32 done = 0; done < kFileSize; done += kLargeRead)
            stream.Read(kLargeRead, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}

void BM_MemcpyLargeReads(benchmark::State& state)
{
    static const auto source = MakeBytes(kFileSize);
    std::vector<unsigned char> buffer(kLargeRead);
    for (auto _ : state)
    {
        for (RHXu32 done = 0; done < kFileSize; done += kLargeRead)
        {
            std::memcpy(buffer.data(), source.data() + done, kLargeRead);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}

// Text-like data deflated raw, as the lighting cache sections are.
const std::vector<unsigned char>& Deflated()
{
    static const std::vector<unsigned char> data = []
    {
        std::vector<unsigned char> plain(kInflatedSize);
        static const char words[] = "light map texel colour alarm level interior terrain section 0123456789 ";
        RHXu32 seed = 99;
        for (std::size_t i = 0; i < plain.size(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            plain[i] = (seed >> 28) == 0 ? static_cast<unsigned char>(seed >> 16)
                                         : static_cast<unsigned char>(words[(i + (seed >> 29)) % (sizeof(words) - 1)]);
        }
        std::vector<unsigned char> out(compressBound(kInflatedSize));
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        z.next_in = plain.data();
        z.avail_in = kInflatedSize;
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }();
    return data;
}

void BM_ZipReadStream(benchmark::State& state)
{
    auto data = Deflated();
    std::vector<unsigned char> out(kReadPiece);
    for (auto _ : state)
    {
        CMemoryStream inner(static_cast<RHXu32>(data.size()), data.data(), true, false);
        CZipReadStream zip;
        zip.AttachStream(&inner);
        RHXu32 total = 0;
        while (total < kInflatedSize && zip.Read(kReadPiece, out.data()))
            total += kReadPiece;
        if (total != kInflatedSize)
            state.SkipWithError("short inflate");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kInflatedSize);
}

// zlib's own loop (as in its zpipe example): 16 KB of input at a time from memory, inflated into
// the same 64 KB output pieces.
void BM_ZlibInflateLoop(benchmark::State& state)
{
    auto data = Deflated();
    constexpr RHXu32 kChunk = 16384;
    std::vector<unsigned char> in(kChunk);
    std::vector<unsigned char> out(kReadPiece);
    for (auto _ : state)
    {
        z_stream z{};
        inflateInit2(&z, -15);
        std::size_t offset = 0;
        RHXu64 total = 0;
        int rc = Z_OK;
        do
        {
            const std::size_t n = std::min<std::size_t>(kChunk, data.size() - offset);
            std::memcpy(in.data(), data.data() + offset, n);
            offset += n;
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(n);
            do
            {
                z.next_out = out.data();
                z.avail_out = kReadPiece;
                rc = inflate(&z, Z_NO_FLUSH);
                total += kReadPiece - z.avail_out;
            } while (z.avail_out == 0 && rc == Z_OK);
        } while (rc != Z_STREAM_END && offset < data.size());
        inflateEnd(&z);
        if (total != kInflatedSize)
            state.SkipWithError("short inflate");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kInflatedSize);
}
} // namespace

BENCHMARK_TEMPLATE(BM_FileStreamTyped, RHXu8)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FreadTyped, RHXu8)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FileStreamTyped, RHXu16)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FreadTyped, RHXu16)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FileStreamTyped, RHXu32)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FreadTyped, RHXu32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStreamLargeReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLargeReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipReadStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
