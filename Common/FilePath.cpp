// Case-blind resolution of the paths that data and scripts name, against the real directory entries.
#include "Common/FilePath.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace
{
std::mutex gCacheMutex;
// Lower-cased folder/name (as given, after the real folder) to the real entry name.
std::unordered_map<std::string, std::string> gCache;

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The real name of the entry of folder matching name without case, or empty.
std::string FindEntry(const std::string& folder, std::string_view name)
{
    const std::string key = folder + '\x01' + LowerAscii(name);
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        auto it = gCache.find(key);
        if (it != gCache.end())
            return it->second;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    const std::string wanted = LowerAscii(name);
    std::string found;
    while (const dirent* entry = ::readdir(dir))
    {
        if (LowerAscii(entry->d_name) == wanted)
        {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (!found.empty())
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        gCache[key] = found;
    }
    return found;
}

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + '/' + std::string(name);
}

// Resolves component by component; stops at the first component with no match. rest receives
// the unresolved tail (empty when everything matched).
std::string ResolvePrefix(const std::string& path, std::string& rest)
{
    std::string resolved;
    std::size_t pos = 0;
    if (!path.empty() && path[0] == '/')
    {
        resolved.assign(1, '/'); // assign(1, c): g++ 12 warns falsely on a literal here
        pos = 1;
    }
    while (pos <= path.size())
    {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string_view name(path.data() + pos, slash - pos);
        const std::string folder = resolved;
        if (name.empty())
        {
            // "a//b" and a trailing "/" add nothing.
        }
        else if (name == "." || name == "..")
            resolved = Join(folder, name);
        else
        {
            std::string exact = Join(folder, name);
            if (Exists(exact))
                resolved = std::move(exact);
            else
            {
                const std::string real = FindEntry(folder, name);
                if (real.empty())
                {
                    rest = path.substr(pos);
                    return resolved;
                }
                resolved = Join(folder, real);
            }
        }
        if (slash == path.size())
            break;
        pos = slash + 1;
    }
    rest.clear();
    return resolved;
}
} // namespace

std::string NormalizeSlashes(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string ResolveFilePath(const std::string& path)
{
    const std::string normal = NormalizeSlashes(path);
    if (normal.empty() || Exists(normal))
        return normal;
    std::string rest;
    std::string resolved = ResolvePrefix(normal, rest);
    if (!rest.empty())
        return normal;
    if (!Exists(resolved))
    {
        // A remembered match went stale: forget everything and look again.
        ClearFilePathCache();
        resolved = ResolvePrefix(normal, rest);
        if (!rest.empty())
            return normal;
    }
    return resolved;
}

std::string ResolveFilePathForWrite(const std::string& path)
{
    const std::string normal = NormalizeSlashes(path);
    if (normal.empty() || Exists(normal))
        return normal;
    std::string rest;
    const std::string resolved = ResolvePrefix(normal, rest);
    if (rest.empty())
        return resolved;
    return Join(resolved, rest);
}

void ClearFilePathCache()
{
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gCache.clear();
}

bool IsRelativeResourcePath(const char* path)
{
    if (!path || !path[0])
        return true;
    if (path[0] == '/' || std::strchr(path, '\\') || std::strchr(path, ':'))
        return false;
    for (const char* p = path; *p;)
    {
        const char* end = std::strchr(p, '/');
        const std::size_t length = end ? std::size_t(end - p) : std::strlen(p);
        if (length == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!end)
            break;
        p = end + 1;
    }
    return true;
}
