// ItemPropertyTables: reads the item-information texts token by token and answers the attribute
// lookups of item instances.
#include "GamePlay/Items/ItemPropertyTables.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "GamePlay/Items/Item.h"
#include "Platform/ReportHandler.h"

ItemPropertyTables* g_ItemPropertyTables = nullptr;

namespace
{
// Base and variant code of each attribute pair.
constexpr RHXu8 kPairCodes[ItemPropertyTables::kPairs][2] = {
    {48, 49}, {18, 50}, {23, 51}, {41, 52}, {42, 53}, {43, 54}, {0, 55},  {6, 56},  {1, 57},
    {9, 58},  {3, 59},  {12, 60}, {16, 61}, {14, 62}, {15, 63}, {36, 64}, {37, 65},
};

// The pair of every byte code (-1: none), so that lookups of the hot queries take one step.
constexpr std::array<RHXi8, 256> MakePairOfCode()
{
    std::array<RHXi8, 256> pairs = {};
    for (RHXi8& pair : pairs)
        pair = -1;
    for (RHXi32 k = 0; k < ItemPropertyTables::kPairs; ++k)
        for (RHXu8 code : kPairCodes[k])
            pairs[code] = static_cast<RHXi8>(k);
    return pairs;
}
constexpr std::array<RHXi8, 256> kPairOfCode = MakePairOfCode();

struct FileName
{
    ItemPropertyTables::File file;
    const char* name;
    const char* missing; // the text of the "Error" box
};
constexpr FileName kFiles[] = {
    {ItemPropertyTables::File::InlayValues, "InlayPropertyValue.txt", "InlayPropertyValue not find!"},
    {ItemPropertyTables::File::ExtValues, "ExtPropertyValue.txt", "ExtPropertyValue not find!"},
    {ItemPropertyTables::File::StrengthenList, "EmbPropertyValue.txt", "EmbPropertyValue not find!"},
    {ItemPropertyTables::File::CombinationList, "InlayCodeList.txt", "InlayCodeList not find!"},
    {ItemPropertyTables::File::CombinationInfo, "InlayCodeInfoList.txt", "InlayCodeName not find!"},
    {ItemPropertyTables::File::CombinationNames, "InlayCodeInfoList.txt", "InlayCodeName not find!"},
    {ItemPropertyTables::File::RewardValues, "InlayRewardList.txt", "InlayRewardList not find!"},
};

// Tokens in sequence: the run of characters up to the next tab or line feed (or tab only), the
// separator consumed. Line breaks are only separators, so rows are not checked; a token keeps at
// most a bounded number of characters and the rest of it is skipped.
class TokenReader
{
  public:
    TokenReader(const char* text, std::size_t size) : m_text(text), m_size(size) {}

    // False when the end of the text comes before the token's first character.
    bool Token(std::string& token, std::size_t maxLength, bool tabOnly = false)
    {
        token.clear();
        if (m_at >= m_size)
            return false;
        while (m_at < m_size)
        {
            const char c = m_text[m_at++];
            if (c == '\t' || (!tabOnly && c == '\n'))
                break;
            if (token.size() < maxLength)
                token.push_back(c);
        }
        return true;
    }
    bool Number(RHXi32& value)
    {
        std::string token;
        if (!Token(token, ItemPropertyTables::kTokenLength))
            return false;
        value = ParseNumber(token.c_str());
        return true;
    }
    bool Skip() { return Token(m_scratch, 0); }

    // The standard decimal reading: leading white space, an optional sign, digits; 0 without
    // digits. Values beyond 32 bits are held at the limit.
    static RHXi32 ParseNumber(const char* text)
    {
        while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
            ++text;
        bool negative = false;
        if (*text == '+' || *text == '-')
            negative = *text++ == '-';
        long long value = 0;
        for (; *text >= '0' && *text <= '9'; ++text)
            value = std::min(value * 10 + (*text - '0'), static_cast<long long>(INT_MAX) + 1);
        value = negative ? -value : value;
        return static_cast<RHXi32>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
    }

  private:
    const char* m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::string m_scratch;
};

template <std::size_t Rows, std::size_t Columns>
void ReadGrid(TokenReader& reader, std::array<std::array<RHXi32, Columns>, Rows>& grid)
{
    for (auto& row : grid)
        for (RHXi32& value : row)
            if (!reader.Number(value))
                return;
}
} // namespace

bool ItemPropertyTables::Load()
{
    delete g_ItemPropertyTables;
    g_ItemPropertyTables = new ItemPropertyTables();
    return g_ItemPropertyTables->LoadFolder("data/iteminfo");
}

void ItemPropertyTables::Clear()
{
    delete g_ItemPropertyTables;
    g_ItemPropertyTables = nullptr;
}

bool ItemPropertyTables::LoadFolder(const char* folder)
{
    for (const FileName& file : kFiles)
    {
        const std::string path = std::string(folder ? folder : "") + "/" + file.name;
        std::vector<RHXu8> bytes;
        if (!ReadDataTableFile(path.c_str(), bytes))
        {
            ShowAlertRetry("Error", file.missing); // the answer changes nothing
            return false;
        }
        ReadText(file.file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return true;
}

void ItemPropertyTables::ReadText(File file, const char* text, std::size_t size)
{
    TokenReader reader(text ? text : "", text ? size : 0);
    switch (file)
    {
    case File::InlayValues:
        ReadGrid(reader, m_inlayValues);
        break;
    case File::ExtValues:
        ReadGrid(reader, m_extValues);
        break;
    case File::RewardValues:
        ReadGrid(reader, m_rewardValues);
        break;
    case File::StrengthenList:
        for (RHXi32 line = 0; line < kStrengthenLines; ++line)
        {
            std::string code;
            if (!reader.Token(code, kCodeTokenLength, true))
                return;
            std::array<RHXi32, 6> values = {};
            for (RHXi32& value : values)
                reader.Number(value);
            m_strengthen[ItemIdFromCodeDigits(code.c_str())] = values; // a later line replaces
        }
        break;
    case File::CombinationList:
        ReadGrid(reader, m_combinations);
        break;
    case File::CombinationInfo:
        for (auto& row : m_combinationInfo)
        {
            if (!reader.Number(row[0]) || !reader.Skip())
                return;
            for (std::size_t i = 1; i < row.size(); ++i)
                if (!reader.Number(row[i]))
                    return;
        }
        break;
    case File::CombinationNames:
        for (CombinationName& record : m_combinationNames)
        {
            std::string name;
            if (!reader.Number(record.number) || !reader.Token(name, kTokenLength))
                return;
            std::memcpy(record.name, name.data(), name.size());
            record.name[name.size()] = 0;
            for (int i = 0; i < 4; ++i)
                if (!reader.Skip())
                    return;
        }
        break;
    }
}

RHXu8 ItemPropertyTables::GetAttributeCode(RHXi32 column)
{
    if (column < 0 || column >= kColumns)
        return kNone;
    return kPairCodes[column / 2][column % 2];
}

RHXi32 ItemPropertyTables::GetPairIndex(RHXu8 code)
{
    return kPairOfCode[code];
}

bool ItemPropertyTables::IsAttributeCode(RHXu8 code)
{
    return GetPairIndex(code) >= 0;
}

RHXi32 ItemPropertyTables::GetAttributeColumn(RHXu8 code)
{
    const RHXi32 k = GetPairIndex(code);
    if (k < 0)
        return 0;
    return 2 * k + (kPairCodes[k][0] == code ? 0 : 1);
}

RHXu8 ItemPropertyTables::GetBaseCode(RHXu8 code)
{
    const RHXi32 k = GetPairIndex(code);
    return k < 0 ? 0 : kPairCodes[k][0];
}

RHXi32 ItemPropertyTables::GetExtValue(RHXi32 row, RHXu8 code) const
{
    const RHXi32 k = GetPairIndex(code);
    if (!IsRow(row) || k < 0)
        return 0;
    return m_extValues[row - 1][k];
}

RHXi32 ItemPropertyTables::GetInlayValue(RHXi32 row, RHXu8 code) const
{
    if (!IsRow(row) || !IsAttributeCode(code))
        return 0;
    return m_inlayValues[row - 1][GetAttributeColumn(code)];
}

RHXi32 ItemPropertyTables::GetRewardValue(RHXi32 row, RHXi32 column) const
{
    if (!IsRow(row) || column < 0 || column >= kColumns)
        return 0;
    return m_rewardValues[row - 1][column];
}

const std::array<RHXi32, 6>* ItemPropertyTables::FindStrengthenRow(RHXu32 itemId) const
{
    const auto found = m_strengthen.find(itemId);
    return found == m_strengthen.end() ? nullptr : &found->second;
}

RHXi32 ItemPropertyTables::GetStrengthenBonus(const char* itemCode, RHXi32 level) const
{
    RHXi32 column = -1;
    if (level >= 1 && level <= 4)
        column = 0;
    else if (level >= 5 && level <= 8)
        column = 1;
    else if (level >= 9 && level <= 12)
        column = level - 7;
    if (column < 0)
        return 0;
    const std::array<RHXi32, 6>* row = FindStrengthenRow(ItemIdFromCodeDigits(itemCode));
    return row ? (*row)[column] : 0; // an item without a line reads as a line of zeros
}

RHXi64 ItemPropertyTables::GetStrengthenSum(const char* itemCode, RHXi32 level) const
{
    const std::array<RHXi32, 6>* row = level >= 1 ? FindStrengthenRow(ItemIdFromCodeDigits(itemCode)) : nullptr;
    if (!row)
        return 0;
    // Levels 1-4 give the first value, 5-8 the second, 9 to 12 one value each.
    const RHXi32 top = std::min(level, kMaxStrengthenLevel);
    RHXi64 sum = static_cast<RHXi64>(std::min(top, 4)) * (*row)[0];
    if (top > 4)
        sum += static_cast<RHXi64>(std::min(top, 8) - 4) * (*row)[1];
    for (RHXi32 n = 9; n <= top; ++n)
        sum += (*row)[static_cast<std::size_t>(n - 7)];
    return sum;
}

RHXi32 ItemPropertyTables::FindInlayCombination(const CItem& item, RHXi32 first) const
{
    if (first < 0 || first + 1 >= CItem::kAttributeCount)
        return 0;
    const RHXu8 a = item.Attributes[first].Code;
    const RHXu8 b = item.Attributes[first + 1].Code;
    if (a == kNoPlace || a == kNone || b == kNoPlace || b == kNone)
        return 0;
    for (const auto& row : m_combinations)
        if (GetAttributeCode(row[1]) == a && GetAttributeCode(row[2]) == b)
            return row[0];
    return 0;
}

void ItemPropertyTables::GetInlayCodeName(RHXi32 number, char* buffer) const
{
    if (!buffer)
        return;
    for (const CombinationName& record : m_combinationNames)
        if (record.number == number)
        {
            std::memcpy(buffer, record.name, kNameSize);
            return;
        }
}

RHXu32 ItemIdFromCodeDigits(const char* itemCode)
{
    if (!itemCode || std::strlen(itemCode) < 12)
        return 0;
    static constexpr int kDigitAt[] = {4, 5, 7, 9, 10, 11};
    RHXu32 id = 0;
    for (int at : kDigitAt)
    {
        const char c = itemCode[at];
        if (c < '0' || c > '9')
            break;
        id = id * 10 + static_cast<RHXu32>(c - '0');
    }
    return id;
}
