// Puts a fuzz input into a file, for readers that take a path rather than bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the bytes to one temporary file per process (named after tag) and returns its path.
inline const std::string& WriteFuzzInputFile(const char* tag, const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [tag] {
        std::string name = std::string("/tmp/zevfuzz-") + tag + "-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd >= 0)
            close(fd);
        return name;
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
