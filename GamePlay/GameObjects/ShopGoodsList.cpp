// ShopGoodsList: reads the shop table.
#include "GamePlay/GameObjects/ShopGoodsList.h"

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
bool ReadShop(CDataTableReader& r, ShopGoodsList::Shop& shop)
{
    RHXu16 count = 0;
    if (!r.ReadU32(shop.id) || !r.ReadI32(shop.kind) || !r.ReadU16(count))
        return false;
    for (RHXu16 i = 0; i < count; ++i)
    {
        std::string code;
        if (!r.ReadText(ShopGoodsList::kItemCodeLength, code))
            return false;
        shop.itemCodes.push_back(std::move(code));
    }
    return true;
}
} // namespace

ShopGoodsList& ShopGoodsList::Instance()
{
    static ShopGoodsList list;
    return list;
}

bool ShopGoodsList::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<Shop> shops;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadShop, shops, error))
    {
        Report(source, error.c_str());
        return false;
    }
    for (Shop& shop : shops)
        if (!m_shops.emplace(shop.id, shop).second)
            Report(
                source,
                ("the shop " + std::to_string(shop.id) + " is already in the table; the first record stays").c_str());
    return true;
}

const ShopGoodsList::Shop* ShopGoodsList::Find(RHXu32 shopId) const
{
    const auto found = m_shops.find(shopId);
    return found == m_shops.end() ? nullptr : &found->second;
}
