// The quest files' header, records and query entries.
#include "UI/Core/QuestFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

namespace
{
RHXi32 ReadI32(const RHXu8* p)
{
    const RHXu32 v = static_cast<RHXu32>(p[0]) | (static_cast<RHXu32>(p[1]) << 8) | (static_cast<RHXu32>(p[2]) << 16) |
                     (static_cast<RHXu32>(p[3]) << 24);
    return static_cast<RHXi32>(v);
}

RHXi16 ReadI16(const RHXu8* p)
{
    return static_cast<RHXi16>(static_cast<RHXu16>(p[0] | (p[1] << 8)));
}

// The text of a field: up to its first zero, or the whole field.
std::string ReadText(const RHXu8* p, std::size_t size)
{
    const void* zero = std::memchr(p, 0, size);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const RHXu8*>(zero) - p) : size;
    return std::string(reinterpret_cast<const char*>(p), length);
}

void ReadItems(const RHXu8* p, QuestRewardItem* items, RHXi32 count)
{
    for (RHXi32 i = 0; i < count; ++i, p += QuestRewardItem::kSize)
    {
        items[i].code = ReadText(p, QuestRewardItem::kCodeSize);
        items[i].count = ReadI32(p + QuestRewardItem::kCodeSize);
    }
}
} // namespace

bool QuestFileHeader::IsValid() const
{
    return std::memcmp(magic, "ZEV ", 4) == 0 && std::memcmp(kind, "MISI", 4) == 0 && version == kVersion;
}

bool QuestFileHeader::Read(CStream& stream)
{
    RHXu8 bytes[kSize];
    if (!stream.ReadExact(kSize, bytes))
        return false;
    std::memcpy(magic, bytes, 4);
    std::memcpy(kind, bytes + 4, 4);
    version = static_cast<RHXu32>(ReadI32(bytes + 8));
    count = static_cast<RHXu32>(ReadI32(bytes + 12));
    return true;
}

QuestStepRecord QuestStepRecord::Parse(const RHXu8* b)
{
    QuestStepRecord r;
    r.experience = ReadI32(b);
    r.ec = ReadI32(b + 4);
    r.questId = ReadI16(b + 8);
    r.difficulty = b[11];
    r.level = ReadI16(b + 12);
    r.mapId = ReadI16(b + 14);
    r.name = ReadText(b + 16, 32);
    r.description = ReadText(b + 48, kTextSize);
    r.objective = ReadText(b + 1072, kTextSize);
    r.tracking = ReadText(b + 2096, kTextSize);
    r.conditionName = ReadText(b + 3120, kConditionNameSize);
    r.conditionValue = ReadText(b + 3130, 38);
    r.npcName = ReadText(b + 3168, 20);
    ReadItems(b + 3588, r.items, kItemCount);
    return r;
}

QuestQueryRecord QuestQueryRecord::Parse(const RHXu8* b)
{
    QuestQueryRecord r;
    r.experience = ReadI32(b);
    r.ec = ReadI32(b + 4);
    r.questId = ReadI16(b + 8);
    r.mapId = ReadI16(b + 10);
    r.level = ReadI16(b + 12);
    r.difficulty = b[14];
    r.category = b[15];
    r.name = ReadText(b + 16, 32);
    r.description = ReadText(b + 48, 1024);
    r.npcName = ReadText(b + 1072, 20);
    ReadItems(b + kRewardOffset, r.items, kItemCount);
    return r;
}

QuestQueryEntry QuestQueryEntry::FromRecord(const QuestQueryRecord& record, const std::string& npcDisplayName)
{
    QuestQueryEntry e;
    e.questId = record.questId;
    e.mapId = record.mapId;
    e.level = record.level;
    e.category = record.category;
    e.ecText = std::to_string(record.ec);
    e.expText = std::to_string(record.experience);
    e.npcName = record.npcName;
    char level[16];
    std::snprintf(level, sizeof level, "[%d] ", static_cast<int>(record.level));
    e.title = std::string(level) + record.name;
    e.description = record.description;
    e.difficultyText = QuestFiles::Stars(record.difficulty);
    e.npcDisplayName = npcDisplayName;
    for (const QuestRewardItem& item : record.items)
        if (!item.IsEmpty())
            e.rewards[item.code] = item.count;
    return e;
}

namespace QuestFiles
{
std::string StepFilePath(RHXi32 questId)
{
    char path[64];
    std::snprintf(path, sizeof path, "Data/Mission/%d.mi", questId);
    return path;
}

std::string Stars(RHXu32 difficulty)
{
    std::string text;
    for (RHXu32 i = 0; i < difficulty; ++i)
        text += kStar;
    return text;
}

bool ReadRecords(CStream& stream, RHXu32 recordSize, const std::function<void(const RHXu8*)>& record)
{
    QuestFileHeader header;
    if (!header.Read(stream) || !header.IsValid())
        return false;
    std::vector<RHXu8> buffer(recordSize);
    for (RHXu32 i = 0; i < header.count; ++i)
    {
        const RHXu32 size = stream.GetStreamSize();
        const RHXu32 at = stream.GetPosition();
        const RHXu32 left = at < size ? size - at : 0;
        if (left == 0)
            break;
        std::fill(buffer.begin(), buffer.end(), RHXu8(0));
        const RHXu32 take = left < recordSize ? left : recordSize;
        if (!stream.ReadExact(take, buffer.data()))
            break;
        record(buffer.data());
    }
    return true;
}

bool NpcNumberFromName(const char* name, RHXi32& number)
{
    if (!name || std::strncmp(name, "NPC_", 4) != 0)
        return false;
    const char* p = name + 4;
    const auto digits = [](const char*& q, RHXi32& value)
    {
        const char* start = q;
        value = 0;
        while (*q >= '0' && *q <= '9' && q - start < 6)
            value = value * 10 + (*q++ - '0');
        return q > start;
    };
    RHXi32 first = 0;
    RHXi32 second = 0;
    if (!digits(p, first) || *p++ != '_' || !digits(p, second) || *p != '\0' || second > 999)
        return false;
    number = first * 1000 + second;
    return true;
}

std::string NpcNameFromNumber(RHXi32 number)
{
    char text[32];
    std::snprintf(text, sizeof text, "NPC_%02d_%03d", number / 1000, number % 1000);
    return text;
}

void CutText(std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t step = (static_cast<RHXu8>(text[at]) & 0x80) && at + 1 < text.size() ? 2 : 1;
        if (at + step > maxBytes)
            break;
        at += step;
    }
    text.resize(at);
}
} // namespace QuestFiles

const char* GetMissionName(RHXi32 questId)
{
    if (!gResourceManager || !gStringTable)
        return nullptr;
    const std::string path = QuestFiles::StepFilePath(static_cast<RHXi16>(questId));
    CStreamGuard stream(gResourceManager->OpenStream(path.c_str()));
    if (!stream)
        return nullptr;
    QuestFileHeader header;
    std::string name;
    if (header.Read(*stream.Get()) && header.IsValid() && header.count > 0)
    {
        std::vector<RHXu8> record(QuestStepRecord::kSize, 0);
        const RHXu32 size = stream->GetStreamSize();
        const RHXu32 at = stream->GetPosition();
        const RHXu32 left = at < size ? size - at : 0;
        const RHXu32 take = left < QuestStepRecord::kSize ? left : QuestStepRecord::kSize;
        if (take > 0 && stream->ReadExact(take, record.data()))
            name = QuestStepRecord::Parse(record.data()).name;
    }
    return gStringTable->Intern(name.c_str(), true);
}
