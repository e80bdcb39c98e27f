// Splits arbitrary bytes as a script file for the debugger's source view: no row holds a line feed,
// carriage return or tab, the row count matches the line feeds, and the visible bytes are kept.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "UI/Tools/DebugFileView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The file is read up to its first zero byte, as the view reads it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string file(text.c_str());
    std::vector<std::string> lines;
    CDebugFileView::SplitSource(file.c_str(), lines);
    std::size_t feeds = 0, kept = 0;
    for (char c : file)
    {
        feeds += c == '\n';
        kept += c == '\t' ? 3 : (c != '\r' && c != '\n');
    }
    const std::size_t expected = feeds + (!file.empty() && file.back() != '\n');
    if (lines.size() != expected)
        std::abort();
    std::size_t total = 0;
    for (const std::string& line : lines)
    {
        if (line.find_first_of("\r\n\t") != std::string::npos)
            std::abort();
        total += line.size();
    }
    if (total != kept)
        std::abort();
    return 0;
}
