// LuckyStarData: reads the lucky file and builds the items of the draw's slots.
#include "GamePlay/Items/LuckyStarData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ReportHandler.h"

LuckyStarData* g_LuckyStarData = nullptr;

namespace
{
constexpr std::size_t kNumberLength = 31;

class CharReader
{
  public:
    CharReader(const char* text, std::size_t size) : m_text(text), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    bool Char(char& c)
    {
        if (AtEnd())
            return false;
        c = m_text[m_at++];
        return true;
    }
    // Up to the next tab (consumed), keeping at most maxLength characters. False when the text
    // ends before the tab.
    bool Field(std::string& field, std::size_t maxLength)
    {
        field.clear();
        char c = 0;
        while (Char(c))
        {
            if (c == '\t')
                return true;
            if (field.size() < maxLength)
                field.push_back(c);
        }
        return false;
    }
    bool Number(RHXi32& value)
    {
        std::string field;
        if (!Field(field, kNumberLength))
            return false;
        value = static_cast<RHXi32>(std::strtol(field.c_str(), nullptr, 10));
        return true;
    }

  private:
    const char* m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
};

void CopyText(char* to, std::size_t size, const std::string& from)
{
    const std::size_t length = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), length);
    to[length] = 0;
}
} // namespace

bool LuckyStarData::Load(const char* path)
{
    delete g_LuckyStarData;
    g_LuckyStarData = new LuckyStarData();
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        ShowAlertRetry("Error", "LuckyFileData not find!"); // the answer changes nothing
        return false;
    }
    g_LuckyStarData->ReadText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
    return true;
}

void LuckyStarData::Clear()
{
    delete g_LuckyStarData;
    g_LuckyStarData = nullptr;
}

void LuckyStarData::ReadText(const char* text, std::size_t size, const char* source)
{
    CharReader reader(text ? text : "", text ? size : 0);
    source = source ? source : "(memory)";
    for (Section& section : m_sections)
    {
        char c = 0;
        for (bool& flag : section.flags)
        {
            if (!reader.Char(c))
                return Con::warn("LuckyStarData: %s ends inside its sections.", source);
            flag = c != '0' && c != 0; // a digit flag: '0' is false
        }
        if (!reader.Char(c)) // the separator after the flags
            return Con::warn("LuckyStarData: %s ends inside its sections.", source);
        for (auto& row : section.rows)
            for (RHXi32& value : row)
                if (!reader.Number(value))
                    return Con::warn("LuckyStarData: %s ends inside its sections.", source);
    }
    RHXi32 count = 0;
    if (!reader.Number(count))
        return Con::warn("LuckyStarData: %s ends before its entry count.", source);
    const std::size_t promised = count > 0 ? static_cast<std::size_t>(count) : 0;
    m_entries.reserve(std::min(promised, size / kMinEntryBytes));
    for (std::size_t i = 0; i < promised; ++i)
    {
        Entry entry;
        std::string name, line;
        bool ok = reader.Field(name, kNameSize - 1) && reader.Field(line, kTextSize - 1) && reader.Number(entry.number);
        for (RHXi32& value : entry.values)
            ok = ok && reader.Number(value);
        if (!ok)
            return Con::warn("LuckyStarData: %s ends after %zu of its %zu entries.", source, i, promised);
        CopyText(entry.name, sizeof entry.name, name);
        CopyText(entry.text, sizeof entry.text, line);
        m_entries.push_back(entry);
    }
}

void LuckyStarData::SetDraw(RHXi32 drawValue, const std::array<RHXi32, kSlots>& slots, RHXi32 finalSlot,
                            const std::array<RHXu8, kSlots * kCodesPerSlot>& codes)
{
    m_drawValue = drawValue;
    m_slots = slots;
    m_finalSlot = finalSlot;
    m_codes = codes;
}

ItemShortcut* LuckyStarData::CreateSlotItem(RHXi32 slot) const
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    auto shortcut = std::make_unique<ItemShortcut>();
    CItem* item = shortcut->SetItemById(static_cast<RHXu32>(m_slots[slot]), 1);
    if (!item)
        return nullptr;
    const RHXu32 kind = item->GetKind();
    if (kind == 1 || kind == 2 || kind == 4)
        for (RHXi32 i = 0; i < kCodesPerSlot; ++i)
            if (const RHXu8 code = m_codes[slot * kCodesPerSlot + i]; code != 0)
                item->SetAttribute(i, code);
    return shortcut.release();
}
