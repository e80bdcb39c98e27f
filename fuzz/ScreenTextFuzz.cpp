// Feeds any bytes to the message ticker as an announcement and to the slip's content-file split:
// every queued piece must fit the piece size and end on a whole character, one piece per line
// feed plus one; the split must keep every byte that is no line break.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Chat/UIScreenMsg.h"
#include "UI/Chat/UIScreenSlip.h"
#include "UI/Controls/UIText.h"
#include "UIScriptStart.h"

namespace
{
bool Setup()
{
    StartUIScriptEngine();
    return true;
}

void CheckTicker(const std::string& text)
{
    CUIScreenMsg ticker;
    ticker.AddMessageLines(text.c_str());
    const std::size_t expected = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    if (ticker.MessageCount() != expected)
        std::abort();
    for (RHXu32 i = 0; i < ticker.MessageCount(); ++i)
    {
        const std::string& piece = ticker.Message(i).text;
        if (piece.size() > CUIScreenMsg::kPieceBytes || piece.find('\n') != std::string::npos)
            std::abort();
        if (GbkCutLength(piece.c_str(), RHXu32(piece.size()), RHXu32(piece.size())) != piece.size())
            std::abort();
    }
}

void CheckSplit(const std::string& bytes)
{
    std::vector<std::string> lines;
    CUIScreenSlip::SplitContentLines(bytes, lines);
    std::size_t kept = 0;
    for (const std::string& line : lines)
    {
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort();
        kept += line.size();
    }
    std::size_t expected = 0;
    for (char c : bytes)
        expected += c != '\r' && c != '\n';
    if (kept != expected)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Setup();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Announcements arrive as terminated texts: everything after a zero byte is not part of one.
    CheckTicker(std::string(bytes.c_str()));
    CheckSplit(bytes);
    return 0;
}
