// MaskBadWords and FilterText on a 200-byte GBK chat line against 2,000 listed words (none of
// which occurs, so every word is searched over the whole line), beside one iconv round trip of
// the same line, GBK to UTF-16 and back (the floor). Budget: 0.2 ms per line.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "GamePlay/Interface/WordFilter.h"

namespace
{
// A line of ASCII words and GBK characters, about 200 bytes.
std::string ChatLine()
{
    std::string line;
    while (line.size() < 190)
        line += "hello \xc4\xe3\xba\xc3 world ";
    return line;
}

CBadWordFilter& Filter()
{
    static CBadWordFilter filter;
    static bool read = false;
    if (!read)
    {
        std::string words;
        for (int i = 0; i < 2000; ++i)
            words += "word" + std::to_string(i) + (i % 3 == 0 ? "\xb1\xbf\n" : "\n");
        filter.ReadLists(std::vector<RHXu8>(words.begin(), words.end()), "words", {}, "names");
        read = true;
    }
    return filter;
}

void MaskBadWords(benchmark::State& state)
{
    const std::string line = ChatLine();
    CBadWordFilter& filter = Filter();
    for (auto _ : state)
    {
        std::string text = line;
        benchmark::DoNotOptimize(filter.MaskBadWords(text.data()));
    }
}
BENCHMARK(MaskBadWords)->Unit(benchmark::kMicrosecond);

void FilterText(benchmark::State& state)
{
    const std::string line = ChatLine();
    CBadWordFilter& filter = Filter();
    const RHXi32 starts[] = {10, 60};
    const RHXi32 lengths[] = {12, 20};
    for (auto _ : state)
    {
        std::string text = line;
        benchmark::DoNotOptimize(filter.FilterText(text.data(), starts, lengths, 2));
    }
}
BENCHMARK(FilterText)->Unit(benchmark::kMicrosecond);

void IconvRoundTrip(benchmark::State& state)
{
    const std::string line = ChatLine();
    iconv_t toWide = iconv_open("UTF-16LE", "GBK");
    iconv_t toGbk = iconv_open("GBK", "UTF-16LE");
    char wide[1024];
    char back[1024];
    for (auto _ : state)
    {
        char* in = const_cast<char*>(line.data());
        std::size_t inLeft = line.size();
        char* out = wide;
        std::size_t outLeft = sizeof(wide);
        iconv(toWide, &in, &inLeft, &out, &outLeft);
        char* wideIn = wide;
        std::size_t wideLeft = sizeof(wide) - outLeft;
        char* backOut = back;
        std::size_t backLeft = sizeof(back);
        iconv(toGbk, &wideIn, &wideLeft, &backOut, &backLeft);
        benchmark::DoNotOptimize(back);
    }
    iconv_close(toWide);
    iconv_close(toGbk);
}
BENCHMARK(IconvRoundTrip)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
