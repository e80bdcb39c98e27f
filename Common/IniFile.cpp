// INI files of section and key lines, and the updater-settings rewrite.
#include "Common/IniFile.h"

#include <fstream>

#include "Common/FilePath.h"

const char* const kIniBlanks = " \t\n\r";
const char* const kUpdaterSettingsPath = "Config\\ZEV.ini";

void TrimChars(std::string& text, const char* characters, TrimMode mode)
{
    if (mode == TrimMode::Both || mode == TrimMode::End)
    {
        const std::size_t last = text.find_last_not_of(characters);
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (mode == TrimMode::Both || mode == TrimMode::Start)
        text.erase(0, text.find_first_not_of(characters));
}

bool CIniFile::Load(const std::string& fileName)
{
    m_fileName = fileName;
    std::ifstream in(ResolveFilePath(fileName));
    if (!in)
        return false;
    m_entries.clear();
    std::string section;
    std::string line;
    while (std::getline(in, line))
    {
        TrimChars(line, kIniBlanks, TrimMode::Both);
        if (line.empty())
            continue;
        IniEntry entry;
        if (line.find('[') != std::string::npos)
        {
            // The first character goes and so does everything from the first "]" on; a line with
            // no "]" keeps the rest as the section name.
            line.erase(0, 1);
            const std::size_t close = line.find(']');
            if (close != std::string::npos)
                line.erase(close);
            entry.section = line;
            section = line;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
        {
            entry.section = section;
            entry.key = line.substr(0, equals);
            entry.value = line.substr(equals + 1);
        }
        m_entries.push_back(std::move(entry));
    }
    return true;
}

namespace
{
bool SameTrimmed(std::string& stored, const std::string& wanted)
{
    TrimChars(stored, kIniBlanks, TrimMode::Both);
    return stored == wanted;
}
} // namespace

std::string CIniFile::GetValue(const std::string& section, const std::string& key)
{
    for (IniEntry& e : m_entries)
        if (SameTrimmed(e.section, section) && SameTrimmed(e.key, key))
            return e.value;
    return std::string();
}

bool CIniFile::HasSection(const std::string& section)
{
    for (IniEntry& e : m_entries)
        if (SameTrimmed(e.section, section))
            return true;
    return false;
}

bool CIniFile::HasKey(const std::string& section, const std::string& key)
{
    for (IniEntry& e : m_entries)
        if (SameTrimmed(e.section, section) && SameTrimmed(e.key, key))
            return true;
    return false;
}

void CIniFile::GetSectionNames(std::vector<std::string>& names) const
{
    for (const IniEntry& e : m_entries)
        if (e.key.empty())
            names.push_back(e.section);
}

void CIniFile::GetSectionHeaders(std::vector<IniEntry>& headers) const
{
    for (const IniEntry& e : m_entries)
        if (e.key.empty())
            headers.push_back(e);
}

void CIniFile::GetSectionEntries(std::vector<IniEntry>& entries, const std::string& section)
{
    for (IniEntry& e : m_entries)
        if (SameTrimmed(e.section, section) && !e.key.empty())
            entries.push_back(e);
}

bool CIniFile::AddSection(const std::string& section)
{
    m_entries.push_back(IniEntry{section, std::string(), std::string()});
    return Save();
}

bool CIniFile::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    std::size_t first = m_entries.size();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        IniEntry& e = m_entries[i];
        if (!SameTrimmed(e.section, section))
            continue;
        if (first == m_entries.size())
            first = i;
        if (SameTrimmed(e.key, key))
        {
            e.value = value;
            return Save();
        }
    }
    if (first < m_entries.size())
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(first) + 1, IniEntry{section, key, value});
    else
    {
        m_entries.push_back(IniEntry{section, std::string(), std::string()});
        m_entries.push_back(IniEntry{section, key, value});
    }
    return Save();
}

bool CIniFile::Save() const
{
    std::ofstream out(ResolveFilePathForWrite(m_fileName), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const IniEntry& e : m_entries)
    {
        if (e.key.empty())
            out << '[' << e.section << ']';
        else
            out << e.key << '=' << e.value;
        out << "\r\n";
    }
    return true;
}

void ResetUpdateState()
{
    ResetUpdateState(kUpdaterSettingsPath);
}

void ResetUpdateState(const std::string& fileName)
{
    std::vector<std::string> lines;
    {
        std::ifstream in(ResolveFilePath(fileName));
        std::string line;
        while (in && std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.find("version") != std::string::npos)
                line = "version = 1";
            else if (line.find("lastupdatesuc") != std::string::npos)
                line = "lastupdatesuc = 0";
            lines.push_back(std::move(line));
        }
    }
    std::ofstream out(ResolveFilePathForWrite(fileName), std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\r\n";
}
