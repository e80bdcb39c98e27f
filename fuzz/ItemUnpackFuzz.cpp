// Fuzz target: items read from the bit stream into one shortcut, updated in place, then every
// attribute query and trade value asked of them. Extension entries hold 0 or 1, an unknown id
// leaves no template, and no query overflows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "Network/PacketStream.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Item ids 0-3 of every kind the rules tell apart, with extreme values in the query inputs.
void Prepare()
{
    CStringTable::Create();
    std::vector<ItemRecordFixture> records;
    const std::uint32_t kinds[] = {1, 8, 10, 5};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        ItemRecordFixture r;
        r.itemId = 10 + i;
        r.code = ItemIdToCode(r.itemId);
        r.kind = kinds[i];
        r.itemLevel = i * 150;
        r.maxDurability = i == 0 ? 0 : 100;
        r.basePrice = 0xFFFFFFFFu;
        for (auto& v : r.attributeValue)
            v = static_cast<std::int16_t>(i % 2 ? 32767 : -32768);
        for (auto& v : r.wideAttribute)
            v = i % 2 ? 2147483647 : -2147483647 - 1;
        r.strengthenFlag.fill(true);
        r.strengthenAmount.fill(2147483647);
        r.attributeFlag.fill(i % 2 == 1);
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
    g_ItemPropertyTables = new ItemPropertyTables();
    std::string values;
    for (int i = 0; i < 34 * 300; ++i)
        values += "2147483647\t";
    g_ItemPropertyTables->ReadText(ItemPropertyTables::File::InlayValues, values.data(), values.size());
    g_ItemPropertyTables->ReadText(ItemPropertyTables::File::ExtValues, values.data(), values.size());
    const std::string strengthen = "ITEM00_0_010\t2147483647\t2147483647\t2147483647\t2147483647\t2147483647\t1\n";
    g_ItemPropertyTables->ReadText(ItemPropertyTables::File::StrengthenList, strengthen.data(), strengthen.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    std::vector<std::uint8_t> packet(data, data + size);
    CPacketStream stream(packet.data(), static_cast<RHXi32>(packet.size()));
    ItemShortcut shortcut;
    for (int pass = 0; pass < 2 && !stream.GetError(); ++pass)
    {
        shortcut.Unpack(nullptr, &stream);
        Require(shortcut.Item != nullptr);
        const CItem& item = *shortcut.Item;
        for (RHXi32 i = 0; i < CItem::kExtensionEntries; ++i)
            Require(item.Attributes[i].Param <= 1);
        Require(item.Template == nullptr || g_ItemRepository.FindById(item.Template->ItemId) == item.Template);
        for (RHXi32 type = -1; type <= 49; ++type)
            (void)item.QueryAttribute(type, 1 << 20, -(1 << 20));
        (void)item.GetSellValue();
        (void)item.GetBaseValue();
        (void)item.GetGradeValue();
        (void)g_ItemPropertyTables->FindInlayCombination(item, 5);
        std::unique_ptr<ItemShortcut> copy(shortcut.Clone());
        Require(copy == nullptr || copy->Item->Attributes == item.Attributes);
    }
    return 0;
}
