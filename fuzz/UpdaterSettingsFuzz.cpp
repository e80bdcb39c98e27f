// Feeds arbitrary bytes to the updater's rewrite of Config\ZEV.ini as the file: the rewrite keeps
// every line, ends each with CR LF, and turns every line naming "version" or "lastupdatesuc" into
// the reset setting.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Common/IniFile.h"

namespace
{
// The lines as a text reader splits them: at each LF, one CR before it dropped; no empty last line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        char name[] = "/tmp/zevfuzz-updater-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        std::filesystem::current_path(name);
        std::filesystem::create_directories("Config");
        return true;
    }();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out("Config/ZEV.ini", std::ios::binary | std::ios::trunc);
        out << input;
    }
    ResetUpdateState(kUpdaterSettingsPath);
    std::ifstream in("Config/ZEV.ini", std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::vector<std::string> before = Lines(input);
    std::vector<std::string> after;
    for (std::size_t start = 0; start < output.size();)
    {
        const std::size_t end = output.find("\r\n", start);
        if (end == std::string::npos)
            std::abort(); // every line ends with CR LF
        after.push_back(output.substr(start, end - start));
        start = end + 2;
    }
    if (after.size() != before.size())
        std::abort();
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        const std::string& line = before[i];
        const std::string expected = line.find("version") != std::string::npos         ? "version = 1"
                                     : line.find("lastupdatesuc") != std::string::npos ? "lastupdatesuc = 0"
                                                                                       : line;
        if (after[i] != expected)
            std::abort();
    }
    return 0;
}
