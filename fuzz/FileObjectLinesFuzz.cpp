// Feeds arbitrary bytes to the file object as a text file read line by line: every line must be
// the file's bytes up to its CR LF, LF or CR, and the reading must end at the file's end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"
#include "Script/Library/FileObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        char name[] = "/tmp/zevfuzz-lines-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories("Data");
        CStringTable::Create();
        return true;
    }();
    (void)ready;
    if (FILE* f = std::fopen("Data/lines.txt", "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CreateResourceManager();
    const char* modPaths[] = {"Data"};
    gResourceManager->SetModPaths(1, modPaths);
    {
        CFileObject file;
        if (file.OpenForRead("Data/lines.txt"))
        {
            std::size_t position = 0;
            while (!file.IsEOF())
            {
                // The expected line: up to the next CR or LF; the reader's text stops at a zero
                // byte inside it.
                std::size_t end = position;
                while (end < size && data[end] != '\r' && data[end] != '\n')
                    ++end;
                if (position >= size)
                    std::abort(); // not at the end, but every byte was returned
                const char* line = file.ReadLine();
                const std::size_t length = std::strlen(line);
                const void* zero = std::memchr(data + position, 0, end - position);
                const std::size_t visible =
                    zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - (data + position))
                         : end - position;
                if (length != visible || std::memcmp(line, data + position, length) != 0)
                    std::abort();
                position = end;
                if (position < size && data[position] == '\r')
                    ++position;
                else if (position < size)
                    ++position; // LF
                if (end < size && data[end] == '\r' && position < size && data[position] == '\n')
                    ++position; // CR LF
            }
            if (position != size)
                std::abort();
            if (file.ReadLine()[0] != '\0')
                std::abort(); // at the end only empty lines
        }
    }
    DestroyResourceManager();
    return 0;
}
