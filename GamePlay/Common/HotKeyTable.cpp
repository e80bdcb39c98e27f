// The hot-key table's entries and its file.
#include "GamePlay/Common/HotKeyTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Common/FileStream.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"

HotKeyTable* gHotKeyTable = nullptr;

namespace
{
constexpr const char* kAlertCaption = "Error";
constexpr const char* kMissingDefaultText = "Default Hot Key Config File Missing";
constexpr const char* kFileErrorText = "Key Config File Error";
// The begin marker line is read up to this many bytes; a longer first line is no marker.
constexpr std::size_t kMaxMarkerLine = 64;
// An action number token longer than this is no number.
constexpr std::size_t kMaxNumberToken = 16;

// Reads one hot-key file byte by byte. Every token ends at its separator or at the end of the
// file, whatever the file holds: a text keeps at most 63 bytes and the rest up to the separator
// is skipped.
class HotKeyFileReader
{
  public:
    explicit HotKeyFileReader(CStream& stream) : m_stream(stream) {}

    // The first line up to its line feed, without the carriage return before it.
    bool ReadMarkerLine(std::string& line)
    {
        line.clear();
        char c;
        while (Next(c))
        {
            if (c == '\n')
            {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
            if (line.size() > kMaxMarkerLine)
                return false;
            line.push_back(c);
        }
        return false;
    }

    // Bytes up to the separator (not kept); false at the end of the file. With lineEnd the token
    // ends at a carriage return or a line feed instead of a comma.
    bool ReadToken(std::string& token, std::size_t keep, bool lineEnd)
    {
        token.clear();
        char c;
        while (Next(c))
        {
            if (lineEnd ? (c == '\r' || c == '\n') : c == ',')
                return true;
            if (token.size() < keep)
                token.push_back(c);
        }
        return false;
    }

  private:
    bool Next(char& c) { return m_stream.Read(1, &c); }
    CStream& m_stream;
};

// The decimal number of a token after leading white space and an optional sign (0 for none).
RHXi32 TokenNumber(const std::string& token)
{
    return static_cast<RHXi32>(std::strtol(token.c_str(), nullptr, 10));
}

CStream* OpenResource(const char* path)
{
    return gResourceManager ? gResourceManager->OpenStream(path) : nullptr;
}

// The begin marker and the 86 entries into entries; false for a file of any other form.
bool ReadHotKeyFile(CStream& stream, HotKeyEntry (&entries)[HotKeyTable::kActionCount])
{
    HotKeyFileReader reader(stream);
    std::string token;
    if (!reader.ReadMarkerLine(token) || token != HotKeyTable::kBeginMarker)
        return false;
    for (RHXi32 k = 1; k <= HotKeyTable::kActionCount; ++k)
    {
        if (!reader.ReadToken(token, kMaxNumberToken + 1, false) || token.size() > kMaxNumberToken ||
            TokenNumber(token) != k)
            return false;
        HotKeyEntry& entry = entries[k - 1];
        for (RHXi32 t = 0; t < HotKeyEntry::TextCount; ++t)
        {
            // One byte beyond a full text, so that the cut can keep a whole last character.
            if (!reader.ReadToken(token, HotKeyEntry::kTextSize, t == HotKeyEntry::TextCount - 1))
                return false;
            HotKeyTable::SetText(entry.texts[t], token.c_str());
        }
    }
    return true;
}
} // namespace

bool HotKeyTable::Load()
{
    m_loaded = false;
    CStream* playerFile = OpenResource(kLoadFileName);
    if (!playerFile)
        playerFile = OpenResource(kDefaultFileName);
    if (!playerFile)
    {
        ShowAlertOK(kAlertCaption, kMissingDefaultText);
        return false;
    }
    CStreamGuard playerGuard(playerFile);
    if (!ReadHotKeyFile(*playerFile, m_entries))
    {
        ShowAlertRetry(kAlertCaption, kFileErrorText);
        return false;
    }
    // The defaults are read again even when they were the file just read: the window restores
    // from this copy.
    CStream* defaultFile = OpenResource(kDefaultFileName);
    if (!defaultFile)
    {
        ShowAlertOK(kAlertCaption, kMissingDefaultText);
        return false;
    }
    CStreamGuard defaultGuard(defaultFile);
    if (!ReadHotKeyFile(*defaultFile, m_defaults))
    {
        ShowAlertRetry(kAlertCaption, kFileErrorText);
        return false;
    }
    m_loaded = true;
    return true;
}

bool HotKeyTable::Save() const
{
    // A first save makes the config folder.
    CreateDirectoryPath(kFileName);
    CFileStream file;
    if (!file.OpenReplacing(kFileName))
        return false;
    bool written = file.WriteLine(kBeginMarker);
    // Four texts of at most 63 bytes, the commas and the action number.
    char line[HotKeyEntry::TextCount * HotKeyEntry::kTextSize + 16];
    for (RHXi32 k = 0; k < kActionCount && written; ++k)
    {
        const HotKeyEntry& entry = m_entries[k];
        std::snprintf(line, sizeof line, "%d,%s,%s,%s,%s", k + 1, entry.texts[0], entry.texts[1], entry.texts[2],
                      entry.texts[3]);
        written = file.WriteLine(line);
    }
    written = written && file.WriteLine(kEndMarker);
    return file.Close() && written;
}

HotKeyEntry* HotKeyTable::GetEntry(RHXi32 index)
{
    return index >= 0 && index < kActionCount ? &m_entries[index] : nullptr;
}

HotKeyEntry* HotKeyTable::GetDefaultEntry(RHXi32 index)
{
    return index >= 0 && index < kActionCount ? &m_defaults[index] : nullptr;
}

void HotKeyTable::SetText(char (&slot)[HotKeyEntry::kTextSize], const char* text)
{
    GbkCopy(slot, sizeof slot, text ? text : "");
}
