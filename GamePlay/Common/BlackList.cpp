// The black list object: timed entries by player id and their text dump.
#include "GamePlay/Common/BlackList.h"

#include <cstdio>
#include <cstring>

#include "Common/FileStream.h"
#include "GamePlay/Common/GameplayClock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"

CClass<CBlackList> CBlackList::sClassRecord("CBlackList");

namespace
{
// The instance the program keeps from start-up to exit.
CBlackList gStartupBlackList;

constexpr std::size_t kPathSize = 1024;
} // namespace

CClassBase* CBlackList::GetClassRecord() const
{
    return &sClassRecord;
}

void CBlackList::AddEntry(RHXu8 type, RHXi32 playerId, RHXi32 duration)
{
    const RHXi64 now = GameplayClock::CalendarSeconds();
    const RHXi32 endTime = duration == kNoEnd ? 0 : static_cast<RHXi32>(now + duration);
    SetEntry(type, playerId, endTime);
}

bool CBlackList::SetEntry(RHXu8 type, RHXi32 playerId, RHXi32 endTime)
{
    if (endTime != 0 && endTime < GameplayClock::CalendarSeconds())
        return false;
    BlackListEntry& entry = m_entries[playerId];
    entry.type = type;
    entry.playerId = playerId;
    entry.endTime = endTime;
    return true;
}

const BlackListEntry* CBlackList::FindEntry(RHXi32 playerId) const
{
    const auto found = m_entries.find(playerId);
    return found == m_entries.end() ? nullptr : &found->second;
}

bool CBlackList::DumpToFile(const char* fileName) const
{
    if (!fileName || !gResourceManager)
        return false;
    // A script chooses the name: it stays below the write paths.
    if (std::strstr(fileName, ".."))
    {
        Con::warn("CBlackList: refused to write %s.", fileName);
        return false;
    }
    char path[kPathSize];
    if (!Con::expandScriptFileName(path, sizeof path, fileName) || std::strstr(path, ".."))
        return false;
    CFileStream stream;
    if (!gResourceManager->OpenFileForWrite(stream, path, CFileStream::ModeWrite))
        return false;
    for (const auto& [id, entry] : m_entries)
    {
        char text[160];
        const int length = std::snprintf(text, sizeof text, "Player ID: %d. \nBlacklist type: %d. \nEnd time: %d. \n\n",
                                         entry.playerId, entry.type, entry.endTime);
        stream.Write(static_cast<RHXu32>(length), text);
    }
    stream.Close();
    return true;
}
