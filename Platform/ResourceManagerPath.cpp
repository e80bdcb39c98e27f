// Resource paths: normalising, hashing into the file-table key, and canonical write paths.
#include "Platform/ResourceManagerPath.h"

#include <cstring>
#include <strings.h>

#include "Common/StringUtil.h"
#include "Platform/ResPackFormat.h"

namespace
{
// Paths up to this length are keyed without touching the heap.
constexpr std::size_t kKeyStackBuffer = 512;

char* CopyInto(char* stackBuffer, std::string& heapBuffer, std::size_t length)
{
    if (length < kKeyStackBuffer)
        return stackBuffer;
    heapBuffer.resize(length + 1);
    return heapBuffer.data();
}

ResourceKey HashNormalized(char* text)
{
    NormalizeResourcePath(text);
    return ResourceKey{HashString(text), HashString31(text)};
}
} // namespace

void NormalizeResourcePath(char* text)
{
    std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; ++i)
    {
        char& c = text[i];
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (length > 2 && text[0] == '.' && text[1] == '\\')
        std::memmove(text, text + 2, length - 1);
}

ResourceKey MakeResourceKey(const char* path)
{
    // Both hashes of the normalised path in one pass over the path as given, normalising each
    // character on the way: no copy, no allocation, whatever the path's length. This is every
    // lookup's path, so it must not cost more than hashing the text once.
    const char* p = path;
    if (p[0] == '.' && (p[1] == '/' || p[1] == '\\') && p[2] != '\0')
        p += 2;
    RHXu32 hash1 = 0;
    RHXu32 hash2 = 0;
    for (; *p; ++p)
    {
        char c = *p;
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // HashString's step, then HashString31's.
        hash1 = (hash1 << 4) + static_cast<RHXu32>(static_cast<RHXi32>(static_cast<signed char>(c)));
        const RHXu32 g = hash1 & 0xF0000000u;
        if (g != 0)
            hash1 = hash1 ^ (g >> 24) ^ g;
        hash2 = hash2 * 31u + static_cast<RHXu8>(c);
    }
    return ResourceKey{hash1, hash2};
}

ResourceKey MakeResourceKey(const char* directory, const char* fileName)
{
    if (!directory)
        return MakeResourceKey(fileName);
    const std::size_t dirLength = std::strlen(directory);
    const std::size_t nameLength = std::strlen(fileName);
    char stackBuffer[kKeyStackBuffer];
    std::string heapBuffer;
    char* text = CopyInto(stackBuffer, heapBuffer, dirLength + 1 + nameLength);
    std::memcpy(text, directory, dirLength);
    text[dirLength] = '\\';
    std::memcpy(text + dirLength + 1, fileName, nameLength + 1);
    return HashNormalized(text);
}

bool CanonicalizeWritePath(std::string_view path, std::string& canonical)
{
    canonical.clear();
    if (path.empty() || path.find(':') != std::string_view::npos)
        return false;
    // NUL and the other control characters never name a file the program writes.
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    std::string text(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.front() == '/')
        return false;

    std::size_t segments = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view segment(text.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (segments == 0)
        {
            bool known = false;
            for (const char* root : kWriteRootFolders)
                if (segment.size() == std::strlen(root) && strncasecmp(segment.data(), root, segment.size()) == 0)
                    known = true;
            if (!known)
                return false;
        }
        ++segments;
        start = end + 1;
    }
    // A root folder alone names no file.
    if (segments < 2)
        return false;
    canonical = std::move(text);
    return true;
}
