// The list of missions with a waiting time before they may be done again.
#include "GamePlay/Common/EspecialMissionList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Common/Stream.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

EspecialMissionList g_EspecialMissions;

namespace
{
// The line reader's buffer: longer lines are cut, as the file's writer never makes them.
constexpr RHXu32 kLineSize = 512;

// Whether the line starts, after blanks, with an optional sign and a digit (what atoi reads).
bool StartsWithNumber(const char* line)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    if (*line == '+' || *line == '-')
        ++line;
    return std::isdigit(static_cast<unsigned char>(*line)) != 0;
}

bool IsEmptyLine(const char* line)
{
    for (; *line; ++line)
        if (!std::isspace(static_cast<unsigned char>(*line)))
            return false;
    return true;
}
} // namespace

bool EspecialMissionList::Load(const char* path)
{
    m_missions.clear();
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
        return false;
    char line[kLineSize];
    bool reported = false;
    while (stream->ReadLine(line, sizeof line))
    {
        if (!StartsWithNumber(line))
        {
            // Text where a number belongs is the file's fault; empty lines are harmless.
            if (!reported && !IsEmptyLine(line))
            {
                Con::warn("EspecialMissionList: %s has lines that are not a mission number; they are skipped.", path);
                reported = true;
            }
            continue;
        }
        // The decimal conversion, kept to its low 16 bits: 70000 is mission 4464.
        const long value = std::strtol(line, nullptr, 10);
        const auto mission = static_cast<RHXi16>(static_cast<RHXu16>(static_cast<unsigned long>(value) & 0xFFFFu));
        if (mission >= 1)
            m_missions.push_back(mission);
    }
    gResourceManager->CloseStream(stream);
    return true;
}

bool EspecialMissionList::Contains(RHXi32 missionId) const
{
    const auto wanted = static_cast<RHXi16>(static_cast<RHXu16>(static_cast<RHXu32>(missionId) & 0xFFFFu));
    return std::find(m_missions.begin(), m_missions.end(), wanted) != m_missions.end();
}
