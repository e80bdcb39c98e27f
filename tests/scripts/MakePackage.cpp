// zev_script_package BASE FOLDER: packs every file below FOLDER, under its path relative to FOLDER,
// into the resource package BASE.zevpi with its volume BASE1.zevpf (for the script-level tests).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "PackageWriter.h"

namespace
{
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zev_script_package BASE FOLDER\n";
        return 2;
    }
    const std::string base = argv[1];
    const std::filesystem::path folder = argv[2];
    PackageWriter writer;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Larger files are compressed and small ones stored, so that both ways of reading are used.
        const auto storage = bytes.size() > 64 ? PackageWriter::Storage::Compressed : PackageWriter::Storage::Stored;
        writer.Add(std::filesystem::relative(entry.path(), folder).generic_string(), bytes, storage);
    }
    if (error)
    {
        std::cerr << "zev_script_package: cannot read " << folder << "\n";
        return 1;
    }
    writer.Build();
    bool ok = WriteBytes(base + ".zevpi", writer.Index());
    for (RHXu32 i = 0; i < writer.VolumeFileCount(); ++i)
        ok = WriteBytes(base + std::to_string(i + 1) + ".zevpf", writer.Volume(i)) && ok;
    return ok ? 0 : 1;
}
