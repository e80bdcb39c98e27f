// Bounded formatting, scanning, GBK conversion, wildcard matching, the string hash and the sort entry.
#include "Common/StringUtil.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/ConsoleOutput.h"

int FormatStringV(char* buffer, std::size_t size, const char* format, va_list args)
{
    // vsnprintf already bounds and terminates; it returns the uncut length the callers rely on.
    const int length = std::vsnprintf(buffer, size, format, args);
    if (length < 0 && size > 0)
        buffer[0] = '\0';
    return length;
}

RHXu32 FormatDecimal(char* out, RHXi32 value)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    // Digits are written backwards from the middle of the room, so that a fixed-size copy of the
    // 12 bytes from the first character never reads outside it.
    char room[24];
    char* const end = room + 12;
    char* p = end;
    RHXu32 magnitude = value < 0 ? 0u - static_cast<RHXu32>(value) : static_cast<RHXu32>(value);
    while (magnitude >= 100)
    {
        const RHXu32 pair = magnitude % 100;
        magnitude /= 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * pair, 2);
    }
    if (magnitude >= 10)
    {
        p -= 2;
        std::memcpy(p, kPairs + 2 * magnitude, 2);
    }
    else
        *--p = static_cast<char>('0' + magnitude);
    if (value < 0)
        *--p = '-';
    const RHXu32 length = static_cast<RHXu32>(end - p);
    std::memcpy(out, p, 12);
    out[length] = 0;
    return length;
}

RHXu32 FormatGeneral(char* out, RHXf64 value)
{
    if (IsShortWholeNumber(value))
        return FormatDecimal(out, static_cast<RHXi32>(value));
    const int length = FormatString(out, kNumberTextRoom, "%g", value);
    return length > 0 ? static_cast<RHXu32>(length) : 0;
}

int FormatString(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = FormatStringV(buffer, size, format, args);
    va_end(args);
    return length;
}

const char* FormatTemp(const char* format, ...)
{
    static char temp[kFormatTempSize];
    va_list args;
    va_start(args, format);
    FormatStringV(temp, sizeof temp, format, args);
    va_end(args);
    return temp;
}

char* StrCatList(char* buffer, std::size_t size, const char* text, ...)
{
    va_list args;
    va_start(args, text);
    StrCatListV(buffer, size, text, args);
    va_end(args);
    return buffer;
}

char* StrCatListV(char* buffer, std::size_t size, const char* text, va_list rest)
{
    if (size == 0)
        return buffer;
    std::size_t used = 0;
    for (const char* piece = text; piece; piece = va_arg(rest, const char*))
    {
        while (*piece && used < size - 1)
            buffer[used++] = *piece++;
    }
    buffer[used] = '\0';
    return buffer;
}

RHXu32 MultiByteLength(const char* text)
{
    RHXu32 count = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++count)
        p += (*p >= 0x81 && *p <= 0xFE && p[1]) ? 2 : 1;
    return count;
}

void PrintText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintTextV(format, args);
    va_end(args);
}

void PrintTextV(const char* format, va_list args)
{
    Con::printfV(format, args);
}

int ScanString(const char* text, const char* format, ...)
{
    int conversions = 0;
    for (const char* p = format; *p; ++p)
        if (p[0] == '%' && p[1] != '%')
            ++conversions;
    if (conversions == 0 || conversions > kScanStringMaxOutputs)
        return 0;
    // vsscanf takes exactly the pointers the format consumes, never more than the caller passed.
    va_list args;
    va_start(args, format);
    const int result = std::vsscanf(text, format, args);
    va_end(args);
    return result;
}

namespace
{
// One converter per thread: opening iconv is far dearer than a conversion.
struct GbkConverter
{
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    ~GbkConverter()
    {
        if (Valid())
            iconv_close(cd);
    }
    bool Valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};
constexpr std::size_t kGbkChunkUnits = 256;
} // namespace

int GbkToWide(const char* gbk, int byteCount, RHXwchar* wide, int wideCount)
{
    if (!gbk || (wide && wideCount <= 0))
        return 0;
    const std::size_t total = byteCount < 0 ? std::strlen(gbk) : static_cast<std::size_t>(byteCount);
    thread_local GbkConverter converter;
    const bool counting = wide == nullptr;
    std::size_t pos = 0;
    int written = 0;
    auto emit = [&](const RHXwchar* units, std::size_t n) {
        if (!counting)
            std::memcpy(wide + written, units, n * sizeof(RHXwchar));
        written += static_cast<int>(n);
    };
    if (converter.Valid())
        iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
    while (pos < total && (counting || written < wideCount))
    {
        const std::size_t room =
            counting ? kGbkChunkUnits : std::min<std::size_t>(kGbkChunkUnits, static_cast<std::size_t>(wideCount - written));
        unsigned char out[kGbkChunkUnits * 2];
        char* src = const_cast<char*>(gbk + pos);
        std::size_t srcLeft = total - pos;
        char* dst = reinterpret_cast<char*>(out);
        std::size_t dstLeft = room * 2;
        std::size_t result = static_cast<std::size_t>(-1);
        int error = EILSEQ;
        if (converter.Valid())
        {
            result = iconv(converter.cd, &src, &srcLeft, &dst, &dstLeft);
            error = errno;
        }
        RHXwchar units[kGbkChunkUnits];
        const std::size_t made = (room * 2 - dstLeft) / 2;
        for (std::size_t i = 0; i < made; ++i)
            units[i] = static_cast<RHXwchar>(out[2 * i] | (out[2 * i + 1] << 8));
        emit(units, made);
        pos = total - srcLeft;
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // An invalid or cut-off sequence: keep ASCII as it is, the offending byte becomes '?'.
        if (!counting && written >= wideCount)
            break;
        const auto byte = static_cast<unsigned char>(gbk[pos]);
        const RHXwchar unit = byte < 0x80 ? byte : u'?';
        emit(&unit, 1);
        ++pos;
        if (converter.Valid())
            iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return written;
}

namespace
{
inline char FoldUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool MatchWildcard(const char* pattern, const char* text, bool caseSensitive)
{
    while (*pattern && *text)
    {
        if (*pattern == '*')
        {
            // The rest must start at an exact occurrence of the character after the "*"; the
            // terminating zero counts, so a trailing "*" matches any non-empty rest.
            const char next = pattern[1];
            for (const char* at = std::strchr(text, next); at; at = *at ? std::strchr(at + 1, next) : nullptr)
            {
                if (MatchWildcard(pattern + 1, at, caseSensitive))
                    return true;
            }
            return false;
        }
        if (*pattern != '?')
        {
            const bool same = caseSensitive ? *pattern == *text : FoldUpper(*pattern) == FoldUpper(*text);
            if (!same)
                return false;
        }
        ++pattern;
        ++text;
    }
    return *pattern == '\0' && *text == '\0';
}

RHXu32 HashString(const char* text)
{
    RHXu32 h = 0;
    for (const char* p = text; *p; ++p)
    {
        const auto b = static_cast<RHXi32>(static_cast<signed char>(*p));
        h = (h << 4) + static_cast<RHXu32>(b);
        const RHXu32 g = h & 0xF0000000u;
        if (g != 0)
            h = h ^ (g >> 24) ^ g;
    }
    return h;
}

void QuickSort(void* base, std::size_t count, std::size_t elementSize, int (*compare)(const void*, const void*))
{
    if (count > 1)
        std::qsort(base, count, elementSize, compare);
}

void UpperCaseAscii(char* text)
{
    for (; *text; ++text)
        *text = FoldUpper(*text);
}

std::size_t GbkCutLength(const char* text, std::size_t length)
{
    std::size_t at = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (at < length && bytes[at])
    {
        const std::size_t step = (bytes[at] >= 0x81 && bytes[at] <= 0xFE && bytes[at + 1]) ? 2 : 1;
        if (at + step > length)
            break;
        at += step;
    }
    return at;
}

std::size_t GbkCopy(char* field, std::size_t size, const char* text)
{
    const std::size_t length = text ? GbkCutLength(text, size - 1) : 0;
    if (length)
        std::memmove(field, text, length);
    field[length] = '\0';
    return length;
}
