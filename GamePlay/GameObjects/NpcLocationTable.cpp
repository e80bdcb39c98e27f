// NpcLocationTable and NpcRoleTextTable: the fixed-record location file and the role words.
#include "GamePlay/GameObjects/NpcLocationTable.h"

#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
// The role bits: 1-14 and 18-25.
bool IsRoleBit(RHXu32 bit)
{
    return (bit >= 1 && bit <= 14) || (bit >= 18 && bit <= 25);
}

std::string FixedText(const RHXu8* field, RHXu32 size)
{
    const void* end = std::memchr(field, 0, size);
    const RHXu32 length = end ? static_cast<RHXu32>(static_cast<const RHXu8*>(end) - field) : size;
    return std::string(reinterpret_cast<const char*>(field), length);
}

RHXu32 U32At(const RHXu8* p)
{
    return static_cast<RHXu32>(p[0]) | (static_cast<RHXu32>(p[1]) << 8) | (static_cast<RHXu32>(p[2]) << 16) |
           (static_cast<RHXu32>(p[3]) << 24);
}

bool ReadWord(CDataTableReader& r, std::string& word)
{
    return r.ReadText(NpcRoleTextTable::kWordLength, word);
}
} // namespace

std::string NpcLocationRecord::GetRoleText() const
{
    std::string text;
    if (flags == kNoRoleTextFlags)
        return text;
    const NpcRoleTextTable& words = NpcRoleTextTable::Instance();
    for (RHXu32 bit = 0; bit < NpcRoleTextTable::kBitCount; ++bit)
    {
        if (!IsRoleBit(bit) || !(flags & (1u << bit)) || !*words.GetWord(bit))
            continue;
        text += words.GetWord(bit);
        text += ' ';
    }
    return text;
}

NpcLocationTable& NpcLocationTable::Instance()
{
    static NpcLocationTable table;
    return table;
}

bool NpcLocationTable::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    const RHXu32 whole = size / kRecordSize;
    for (RHXu32 i = 0; i < whole; ++i)
    {
        const RHXu8* p = data + static_cast<std::size_t>(i) * kRecordSize;
        NpcLocationRecord record;
        record.name = FixedText(p, kNameBytes);
        record.npcKey = FixedText(p + kNameBytes, kKeyBytes);
        record.pointLinkId = FixedText(p + kNameBytes + kKeyBytes, kPointLinkBytes);
        record.flags = U32At(p + kNameBytes + kKeyBytes + kPointLinkBytes);
        record.mapNumber = U32At(p + kNameBytes + kKeyBytes + kPointLinkBytes + 4);
        m_records.push_back(std::move(record));
    }
    if (size % kRecordSize != 0)
    {
        Report(source, ("the last record is partial (" + std::to_string(size % kRecordSize) + " of " +
                        std::to_string(kRecordSize) + " bytes) and is refused")
                           .c_str());
        return false;
    }
    return true;
}

void NpcLocationTable::CollectNpcs(RHXu32 mapNumber, std::vector<const NpcLocationRecord*>& out) const
{
    for (const NpcLocationRecord& record : m_records)
        if (record.mapNumber == mapNumber && record.IsNpc())
            out.push_back(&record);
}

void NpcLocationTable::CollectMonsters(RHXu32 mapNumber, std::vector<const NpcLocationRecord*>& out) const
{
    for (const NpcLocationRecord& record : m_records)
        if (record.mapNumber == mapNumber && !record.IsNpc())
            out.push_back(&record);
}

NpcRoleTextTable& NpcRoleTextTable::Instance()
{
    static NpcRoleTextTable table;
    return table;
}

bool NpcRoleTextTable::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<std::string> words;
    std::string error;
    if (!ReadDataTable(data, size, kTag, 2, ReadWord, words, error))
    {
        Report(source, error.c_str());
        return false;
    }
    if (words.size() > kBitCount)
    {
        Report(source, ("the table holds " + std::to_string(words.size()) + " words; the flags have 32 bits").c_str());
        return false;
    }
    m_words = std::move(words);
    return true;
}
