// The quest data files: the 16-byte header both kinds share, the step records of
// "Data/Mission/%d.mi" and the query records of "Data/Mission/MissionQuery.miq", read field by
// field (little-endian), with the query entries made from accepted query records.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "Common/Types.h"

class CStream;

// "ZEV ", "MISI", version 0x01000000, record count.
struct QuestFileHeader
{
    static constexpr RHXu32 kSize = 16;
    static constexpr RHXu32 kVersion = 0x01000000;

    char magic[4] = {'Z', 'E', 'V', ' '};
    char kind[4] = {'M', 'I', 'S', 'I'};
    RHXu32 version = kVersion;
    RHXu32 count = 0;

    // Both magics and the version match exactly (the count is not checked against the size).
    bool IsValid() const;
    // Reads the 16 bytes; false (the header left as it was) when fewer arrive.
    bool Read(CStream& stream);
};

// An item code (16 bytes of text) and a count.
struct QuestRewardItem
{
    static constexpr RHXu32 kSize = 20;
    static constexpr RHXu32 kCodeSize = 16;
    std::string code;
    RHXi32 count = 0;
    bool IsEmpty() const { return code.empty(); }
};

// One step of a quest (3688 bytes in the file). Texts are read up to their first zero or to the
// field's end.
struct QuestStepRecord
{
    static constexpr RHXu32 kSize = 3688;
    static constexpr RHXu32 kTextSize = 1024;
    static constexpr RHXu32 kConditionNameSize = 10;
    static constexpr RHXi32 kItemCount = 5;

    RHXi32 experience = 0;
    RHXi32 ec = 0;
    RHXi16 questId = 0;
    RHXu8 difficulty = 0;
    RHXi16 level = 0;
    RHXi16 mapId = 0;
    std::string name;
    std::string description;
    std::string objective;
    std::string tracking;
    std::string conditionName;
    std::string conditionValue;
    std::string npcName;
    QuestRewardItem items[kItemCount];
    // 1 when the step's NPC reports that it can be handed in.
    RHXu8 ready = 0;

    static QuestStepRecord Parse(const RHXu8* bytes);
};

// One quest of the query list (1192 bytes in the file).
struct QuestQueryRecord
{
    static constexpr RHXu32 kSize = 1192;
    static constexpr RHXu32 kRewardOffset = 1092;
    static constexpr RHXi32 kItemCount = 5;

    RHXi32 experience = 0;
    RHXi32 ec = 0;
    RHXi16 questId = 0;
    RHXi16 mapId = 0;
    RHXi16 level = 0;
    RHXu8 difficulty = 0;
    RHXu8 category = 0;
    std::string name;
    std::string description;
    std::string npcName;
    QuestRewardItem items[kItemCount];

    // A map id, a quest name and an NPC name.
    bool IsAcceptable() const { return mapId != 0 && !name.empty() && !npcName.empty(); }
    static QuestQueryRecord Parse(const RHXu8* bytes);
};

// The query list's view of one quest.
struct QuestQueryEntry
{
    RHXi16 questId = 0;
    RHXi16 mapId = 0;
    RHXi16 level = 0;
    RHXu8 category = 0;
    std::string ecText;
    std::string expText;
    std::string npcName;
    // "[level] name".
    std::string title;
    std::string description;
    std::string difficultyText;
    std::string npcDisplayName;
    // Item code -> count (a code given twice keeps its last count), in ascending code order.
    std::map<std::string, RHXi32> rewards;

    // npcDisplayName is the display name of the record's NPC ("" when unknown).
    static QuestQueryEntry FromRecord(const QuestQueryRecord& record, const std::string& npcDisplayName);
};

namespace QuestFiles
{
constexpr RHXi32 kFirstQuestId = 1001;
constexpr RHXi32 kLastQuestId = 5999;
constexpr const char* kQueryPath = "Data/Mission/MissionQuery.miq";
// The star a difficulty point shows.
constexpr const char* kStar = "\xA1\xEF";

inline bool IsQuestId(RHXi32 id)
{
    return id >= kFirstQuestId && id <= kLastQuestId;
}
// "Data/Mission/%d.mi" of the quest id.
std::string StepFilePath(RHXi32 questId);
// The star repeated difficulty times.
std::string Stars(RHXu32 difficulty);

// Reads the header and then up to header-count records of recordSize bytes, handing each to
// record (a zero-filled buffer; a last short record stays zero-padded). The reading ends when a
// read delivers no bytes, whatever the count says. False, with nothing read, when the header is
// short or invalid.
bool ReadRecords(CStream& stream, RHXu32 recordSize, const std::function<void(const RHXu8*)>& record);

// "NPC_%02d_%03d" -> first x 1000 + second; false for any other name.
bool NpcNumberFromName(const char* name, RHXi32& number);
// The reverse: "NPC_" + n / 1000 (two digits at least) + "_" + n mod 1000 (three at least).
std::string NpcNameFromNumber(RHXi32 number);

// Cuts text to at most maxBytes bytes without splitting a double-byte character.
void CutText(std::string& text, std::size_t maxBytes);
} // namespace QuestFiles

// The name of the first step of the quest's step file, interned; the interned empty text when the
// header is invalid or the file holds no step; null when the file cannot be opened.
const char* GetMissionName(RHXi32 questId);
