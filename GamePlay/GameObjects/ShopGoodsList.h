// ShopGoodsList: the goods of every NPC shop, from "Data/ShopGoodsList.dat".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameDataTable.h"

// File layout (the project's "ZTB1" table, tag "SHOP"), per record:
//   shop id u32, shop kind i32 (1: a reputation shop), item codes: u16 count, each a text (63).
class ShopGoodsList : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "SHOP";
    static constexpr RHXu32 kMinRecordSize = 4 + 4 + 2;
    static constexpr RHXi32 kReputationShop = 1;
    static constexpr RHXu32 kItemCodeLength = 63;

    struct Shop
    {
        RHXu32 id = 0;
        RHXi32 kind = 0;
        std::vector<std::string> itemCodes;
    };

    static ShopGoodsList& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_shops.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_shops.size()); }
    // The shop of that id, or null.
    const Shop* Find(RHXu32 shopId) const;

  private:
    ShopGoodsList() : CGameDataTable("CShopGoodsList") {}
    std::map<RHXu32, Shop> m_shops;
};
using CShopGoodsList = ShopGoodsList;
