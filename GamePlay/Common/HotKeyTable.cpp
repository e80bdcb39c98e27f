// The hot-key table's entries and its file.
#include "GamePlay/Common/HotKeyTable.h"

#include <cstdio>

#include "Common/FileStream.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"

HotKeyTable* gHotKeyTable = nullptr;

bool HotKeyTable::Load()
{
    Con::warn("HotKeyTable: the hot keys are not read yet; every entry stays empty.");
    return false;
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
