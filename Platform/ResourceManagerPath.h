// Resource paths: the normalised key of the file table and the canonical form of write paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Common/Types.h"

// In place: every "/" becomes "\", a leading ".\" is dropped when the text is longer than two
// characters, and A-Z become a-z (other bytes, GBK included, unchanged).
void NormalizeResourcePath(char* text);

// The key of one path in the file table: HashString and HashString31 of the normalised path,
// ordered as two unsigned numbers, hash1 first.
struct ResourceKey
{
    RHXu32 hash1 = 0;
    RHXu32 hash2 = 0;

    bool operator<(const ResourceKey& other) const
    {
        return hash1 != other.hash1 ? hash1 < other.hash1 : hash2 < other.hash2;
    }
    bool operator==(const ResourceKey& other) const = default;
};

// Mixes both hashes for hashed containers of keys. Paths that differ only in their last
// characters give hashes that differ only in their low bits, so the 64 bits of both are put through
// a full avalanche (the 64-bit finaliser of MurmurHash3) before a bucket is chosen from them.
struct ResourceKeyHash
{
    std::size_t operator()(const ResourceKey& key) const
    {
        RHXu64 k = (static_cast<RHXu64>(key.hash1) << 32) | key.hash2;
        k ^= k >> 33;
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        k *= 0xC4CEB9FE1A85EC53ull;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
};

// The key of a path as written by data or scripts ("/" and "\" alike, any letter case).
ResourceKey MakeResourceKey(const char* path);
// The key of directory + "\" + file name (the file name alone when directory is null).
ResourceKey MakeResourceKey(const char* directory, const char* fileName);

// The folders under which the program may create or change files: every file it writes lies below
// one of them.
inline constexpr const char* kWriteRootFolders[] = {"Client", "Config", "Data", "ScreenShot", "Log", "Packs"};

// Puts a path that scripts or data want to write into its one canonical form, or refuses it.
// "\" becomes "/"; refused are empty paths, control characters (NUL included), absolute paths, drive letters (any ":"),
// empty segments ("a//b", a trailing "/"), "." and ".." segments, and paths whose first folder is
// not one of kWriteRootFolders (compared without case) or that name no file below it.
bool CanonicalizeWritePath(std::string_view path, std::string& canonical);
