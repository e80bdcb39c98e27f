// Fuzz target: received chat text through ExpandItemLinks, and items made from the input through
// CItem::BuildLinkText. The display form never holds a 0 byte or more than the text allows; a
// written link has no 0 byte, is at most 60 bytes and reads back through the chat list's reader
// with the item's id.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/ItemLinkText.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "UI/Chat/ChatItemLink.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Items 1-4 of an equipment, an ammunition, a mission item and an ordinary kind; id 0x0A0005 too.
void Prepare()
{
    CStringTable::Create();
    std::vector<ItemRecordFixture> records;
    const std::uint32_t kinds[] = {1, 8, 10, 5, 7};
    const std::uint32_t ids[] = {1, 2, 3, 4, 0x0A0005};
    for (std::size_t i = 0; i < 5; ++i)
    {
        ItemRecordFixture r;
        r.itemId = ids[i];
        r.code = ItemIdToCode(r.itemId);
        r.kind = kinds[i];
        r.name = std::string(i * 20, 'n');
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
}

RHXi32 Word(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | (at + i < size ? data[at + i] : 0);
    return static_cast<RHXi32>(value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string shown;
    ExpandItemLinks(text.c_str(), shown);
    Require(shown.find('\0') == std::string::npos);
    // Each shown link replaces at least 30 bytes with at most 65.
    Require(shown.size() <= std::strlen(text.c_str()) * 3);

    if (size < 2)
        return 0;
    static const std::uint32_t ids[] = {1, 2, 3, 4, 0x0A0005};
    CItem item;
    item.SetTemplate(g_ItemRepository.FindById(ids[data[0] % 5]));
    item.MaxDurability = Word(data, size, 1);
    item.CurrentDurability = Word(data, size, 5);
    item.MaxAmount = Word(data, size, 9);
    item.CurrentAmount = Word(data, size, 13);
    item.StrengthenLevel = Word(data, size, 17);
    item.TimeStamp = Word(data, size, 21);
    for (std::size_t i = 0; i < CItem::kAttributeCount; ++i)
        item.Attributes[i] = {25 + 2 * i < size ? data[25 + 2 * i] : RHXu8{0},
                              26 + 2 * i < size ? data[26 + 2 * i] : RHXu8{0}};
    std::string link;
    item.BuildLinkText(link);
    Require(link.find('\0') == std::string::npos);
    if (link[0] == '{')
    {
        Require(link.size() <= 60);
        ItemLinkReading reading;
        Require(ReadItemLink(link.c_str(), static_cast<RHXi32>(link.size()), 0, reading));
        Require(reading.id == item.GetItemId());
        Require(reading.length == static_cast<RHXi32>(link.size()));
        std::string again;
        ExpandItemLinks(link.c_str(), again);
        Require(again == "[" + std::string(item.GetName()).substr(0, 63) + "]"); // names show cut at 63
    }
    return 0;
}
