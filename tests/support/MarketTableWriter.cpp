// The market table writer.
#include "MarketTableWriter.h"

namespace
{
void U32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Field(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(i + 1 < size && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}
} // namespace

std::vector<std::uint8_t> MarketTableWriter::Write(const std::vector<MarketRecordFixture>& records,
                                                   const std::vector<std::vector<std::uint32_t>>& lists)
{
    std::vector<std::uint8_t> out;
    U32(out, static_cast<std::uint32_t>(records.size()));
    for (const MarketRecordFixture& r : records)
    {
        U32(out, r.flags);
        Field(out, r.key, 32);
        Field(out, r.caption, 64);
        Field(out, r.title, 32);
        U32(out, r.extra);
        U32(out, static_cast<std::uint32_t>(r.price));
        U32(out, static_cast<std::uint32_t>(r.discountPercent));
        for (const std::string& text : r.texts)
            Field(out, text, 128);
    }
    for (std::size_t n = 0; n < 8; ++n)
    {
        const std::vector<std::uint32_t> none;
        const std::vector<std::uint32_t>& list = n < lists.size() ? lists[n] : none;
        U32(out, static_cast<std::uint32_t>(list.size()));
        for (std::uint32_t value : list)
            U32(out, value);
    }
    return out;
}
