// The market table.
#include "GamePlay/Items/MarketInfoTable.h"

#include <algorithm>
#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "Platform/ConsoleOutput.h"

namespace
{
constexpr std::size_t kKeySize = 32, kCaptionSize = 64, kTitleSize = 32, kTextSize = 128;

// Reads little-endian fields from the bytes; past the end it reads nothing more and stays failed.
class Reader
{
  public:
    Reader(const RHXu8* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    std::size_t Left() const { return m_size - m_at; }
    RHXu32 U32()
    {
        if (!Take(4))
            return 0;
        const RHXu8* p = m_data + m_at - 4;
        return static_cast<RHXu32>(p[0]) | static_cast<RHXu32>(p[1]) << 8 | static_cast<RHXu32>(p[2]) << 16 |
               static_cast<RHXu32>(p[3]) << 24;
    }
    // A zero-terminated text within a field of that size.
    std::string Text(std::size_t size)
    {
        if (!Take(size))
            return std::string();
        const char* field = reinterpret_cast<const char*>(m_data + m_at - size);
        return std::string(field, strnlen(field, size));
    }
    // A signed count, 0 when it is 0 or less, capped by the items of itemSize the bytes left hold.
    std::size_t Count(std::size_t itemSize)
    {
        const RHXi32 count = static_cast<RHXi32>(U32());
        if (!m_ok || count <= 0)
            return 0;
        return std::min<std::size_t>(static_cast<std::size_t>(count), Left() / itemSize);
    }

  private:
    bool Take(std::size_t n)
    {
        if (!m_ok || Left() < n)
        {
            m_ok = false;
            return false;
        }
        m_at += n;
        return true;
    }
    const RHXu8* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};
} // namespace

RHXi32 MarketInfoRecord::GetEffectivePrice() const
{
    if ((Flags & kDiscounted) == 0)
        return Price;
    const RHXi64 price = static_cast<RHXi64>(Price) * DiscountPercent / 100;
    return static_cast<RHXi32>(std::clamp<RHXi64>(price, -0x7fffffffLL - 1, 0x7fffffffLL));
}

MarketInfoTable& MarketInfoTable::Instance()
{
    static MarketInfoTable table;
    return table;
}

bool MarketInfoTable::Load(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("MarketInfoTable: cannot open %s.", path ? path : "(none)");
        return false;
    }
    Instance().LoadBytes(bytes.data(), bytes.size(), path);
    return true;
}

void MarketInfoTable::LoadBytes(const RHXu8* data, std::size_t size, const char* source)
{
    Reader in(data, data ? size : 0);
    const std::size_t records = in.Count(MarketInfoRecord::kFileSize);
    for (std::size_t i = 0; i < records; ++i)
    {
        MarketInfoRecord record;
        record.Flags = in.U32();
        record.Key = in.Text(kKeySize);
        record.Caption = in.Text(kCaptionSize);
        record.Title = in.Text(kTitleSize);
        record.Extra = in.U32();
        record.Price = static_cast<RHXi32>(in.U32());
        record.DiscountPercent = static_cast<RHXi32>(in.U32());
        for (std::string& text : record.Text)
            text = in.Text(kTextSize);
        m_records.push_back(std::move(record));
    }
    for (std::vector<RHXu32>& list : m_lists)
    {
        const std::size_t count = in.Count(4);
        if (!in.Ok())
            break;
        list.clear();
        for (std::size_t n = 0; n < count; ++n)
            list.push_back(in.U32());
    }
    if (!in.Ok())
        Con::warn("MarketInfoTable: %s ends early; what was read whole is kept.", source ? source : "(memory)");
}

void MarketInfoTable::Clear()
{
    m_records.clear();
    for (std::vector<RHXu32>& list : m_lists)
        list.clear();
}

const MarketInfoRecord* MarketInfoTable::Find(const char* key) const
{
    if (!key)
        return nullptr;
    for (const MarketInfoRecord& record : m_records)
        if (record.Key == key)
            return &record;
    return nullptr;
}
