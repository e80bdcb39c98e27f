// ItemTableWriter: the item record layouts written field by field.
#include "ItemTableWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
void Put(std::uint8_t* at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A zero-padded text field; a text that does not fit is cut to size - 1 characters.
void PutText(std::uint8_t* at, const std::string& text, std::size_t size)
{
    std::memcpy(at, text.data(), std::min(text.size(), size - 1));
}
} // namespace

std::vector<std::uint8_t> ItemTableWriter::WriteRecord(const ItemRecordFixture& r)
{
    std::vector<std::uint8_t> out(kFixedSize, 0);
    std::uint8_t* b = out.data();
    Put(b + 0, r.itemId, 4);
    PutText(b + 4, r.code, 33);
    Put(b + 37, r.kind, 4);
    Put(b + 41, r.subKind, 4);
    Put(b + 45, r.number, 4);
    for (std::size_t i = 0; i < 4; ++i)
        PutText(b + 49 + 33 * i, r.models[i], 33);
    PutText(b + 181, r.icon, 33);
    PutText(b + 214, r.name, 120);
    PutText(b + 334, r.displayName, 120);
    Put(b + 454, r.price, 4);
    Put(b + 458, static_cast<std::uint32_t>(r.stackLimit), 4);
    Put(b + 462, r.maxDurability, 4);
    PutText(b + 466, r.description, 128);
    Put(b + 594, r.levelValue, 4);
    Put(b + 613, r.basePrice, 4);
    Put(b + 627, r.useFlags, 4);
    Put(b + 631, r.itemLevel, 4);
    Put(b + 647, r.useTargetFlags, 4);
    b[867] = r.defaultBindState;
    for (std::size_t i = 0; i <= 20; ++i)
        Put(b + 876 + 2 * i, static_cast<std::uint16_t>(r.attributeValue[i]), 2);
    for (std::size_t i = 0; i < 6; ++i)
        Put(b + 918 + 4 * i, static_cast<std::uint32_t>(r.wideAttribute[i]), 4);
    Put(b + 942, static_cast<std::uint16_t>(r.attributeValue[21]), 2);
    Put(b + 944, static_cast<std::uint16_t>(r.attributeValue[22]), 2);
    for (std::size_t i = 0; i < 5; ++i)
        Put(b + 946 + 4 * i, static_cast<std::uint32_t>(r.wideAttribute[6 + i]), 4);
    b[966] = r.questFlag ? 1 : 0;
    b[968] = r.classGroup;
    b[974] = r.weaponClass;
    Put(b + 969, static_cast<std::uint32_t>(r.wideAttribute[11]), 4);
    Put(b + 975, r.chargeCapacity, 4);
    for (std::size_t i = 0; i < 21; ++i)
        b[979 + i] = r.attributeFlag[i] ? 1 : 0;
    for (std::size_t i = 0; i < 13; ++i)
    {
        b[1000 + i] = r.strengthenFlag[i] ? 1 : 0;
        Put(b + 1013 + 4 * i, static_cast<std::uint32_t>(r.strengthenAmount[i]), 4);
    }
    b[1065] = r.hasEffect;
    for (const std::string& text : r.countedTexts)
    {
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    std::uint8_t tail[16] = {};
    Put(tail + 5, r.maxLevel, 4);
    out.insert(out.end(), tail, tail + sizeof tail);
    return out;
}

std::vector<std::uint8_t> ItemTableWriter::WriteRepository(const std::vector<ItemRecordFixture>& records)
{
    std::vector<std::uint8_t> out(4, 0);
    Put(out.data(), records.size(), 4);
    for (const ItemRecordFixture& record : records)
    {
        const std::vector<std::uint8_t> bytes = WriteRecord(record);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::array<std::uint8_t, 78> ItemTableWriter::WriteItemData(const ItemDataFixture& r)
{
    std::array<std::uint8_t, 78> out = {};
    std::uint8_t* b = out.data();
    Put(b + 8, r.itemId, 4);
    Put(b + 12, static_cast<std::uint32_t>(r.timeStamp), 4);
    Put(b + 16, r.currentValue, 2);
    Put(b + 18, r.maxValue, 2);
    b[20] = r.count;
    b[21] = r.strengthenLevel;
    b[22] = r.extraValue;
    Put(b + 23, static_cast<std::uint32_t>(r.extraWord), 4);
    b[27] = r.bindState;
    std::memcpy(b + 28, r.attributes.data(), r.attributes.size());
    return out;
}
