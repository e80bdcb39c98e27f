// INI files of section and key lines, and the updater-settings rewrite.
#pragma once

#include <string>
#include <vector>

// One line of an INI file. A section line has an empty key and value; a key line holds the
// section in force; any other non-empty line has all three empty.
struct IniEntry
{
    std::string section;
    std::string key;
    std::string value;
};

class CIniFile
{
  public:
    virtual ~CIniFile() = default;

    // Stores the name and parses the file; false (entries unchanged) when it cannot be opened.
    bool Load(const std::string& fileName);
    // The value of the first entry with this section and key (both trimmed, compared exactly),
    // as stored; empty when there is none.
    std::string GetValue(const std::string& section, const std::string& key);
    bool HasSection(const std::string& section);
    bool HasKey(const std::string& section, const std::string& key);
    void GetSectionNames(std::vector<std::string>& names) const;
    void GetSectionHeaders(std::vector<IniEntry>& headers) const;
    void GetSectionEntries(std::vector<IniEntry>& entries, const std::string& section);
    // Append a section / set a value, then save; the result is the save's.
    bool AddSection(const std::string& section);
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);
    // Writes every entry in order with CR LF line ends; false only when the file cannot be opened.
    bool Save() const;

    const std::string& FileName() const { return m_fileName; }
    const std::vector<IniEntry>& Entries() const { return m_entries; }

  private:
    std::string m_fileName;
    std::vector<IniEntry> m_entries;
};

// Blanks of INI lines: space, tab, line feed, carriage return.
extern const char* const kIniBlanks;

enum class TrimMode
{
    Both = 0,
    Start = 1,
    End = 2,
};
// Removes characters of the set from the start, the end or both, in place.
void TrimChars(std::string& text, const char* characters, TrimMode mode);

// Rewrites Config\ZEV.ini so the updater fetches the data again: a line containing "version"
// becomes "version = 1", otherwise one containing "lastupdatesuc" becomes "lastupdatesuc = 0".
// The other lines stay whole. A file that cannot be read is rewritten empty.
void ResetUpdateState();
// The same on a named file (the path the client uses is kUpdaterSettingsPath).
void ResetUpdateState(const std::string& fileName);

extern const char* const kUpdaterSettingsPath;
