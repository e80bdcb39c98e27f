// Player: the NPC shop's goods list, the buy and sell lists with their sums, and the shop
// requests that commit them.
#include <cstdio>
#include <cstring>
#include <string>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"

namespace
{
constexpr RHXi32 kNoGoodsMessage = 99;
constexpr const char* kSellListFull = "Selling list is full, please pay first!";
constexpr RHXi32 kMiddleRed = 2;
// The part of a goods code the repository key replaces.
constexpr std::size_t kCodePrefix = 4;

// The buy and sell windows of the two shop kinds.
struct ShopWindow
{
    const char* sum;
    const char* ok;
};
constexpr ShopWindow kBuyWindow{"GUIWindow70_SumMoney", "GUIWindow70_OK"};
constexpr ShopWindow kReputationBuyWindow{"GUIWindow95_SumMoney", "GUIWindow95_OK"};
constexpr ShopWindow kSellWindow{"GUIWindow72_SumMoney", "GUIWindow72_OK"};
constexpr ShopWindow kReputationSellWindow{"GUIWindow96_SumMoney", "GUIWindow96_OK"};

CUIControlBase* Control(const char* name)
{
    return dynamic_cast<CUIControlBase*>(LookupObject(name));
}

void SetControlActive(const char* name, bool active)
{
    if (CUIControlBase* control = Control(name))
        control->SetActiveFlag(active);
}

// Wide sums, kept within the int the windows show.
RHXi32 ClampSum(RHXi64 value)
{
    if (value > 0x7fffffff)
        return 0x7fffffff;
    if (value < -0x7fffffff)
        return -0x7fffffff;
    return static_cast<RHXi32>(value);
}
} // namespace

// ---- Goods ----

void Player::AddShopGoods(OwnedItemShortcut item)
{
    if (item)
        m_shopGoods.push_back(std::move(item));
}

RHXi32 Player::LoadShopGoods(RHXi32 shopId, RHXu8& shopKind)
{
    ClearShopLists();
    const ShopGoodsList::Shop* shop = shopId < 0 ? nullptr : ShopGoodsList::Instance().Find(static_cast<RHXu32>(shopId));
    if (!shop)
    {
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->AddNoticeToChat(gSystemMessages.GetText(kNoGoodsMessage));
        return 0;
    }
    for (const std::string& code : shop->itemCodes)
    {
        if (code.size() < kCodePrefix)
            return 0;
        const std::string key = "ITEM" + code.substr(kCodePrefix);
        if (!g_ItemRepository.FindByCode(key.c_str()))
            return 0;
        OwnedItemShortcut goods = OwnItemShortcut(new ItemShortcut());
        if (!goods->SetItemByCode(code.c_str(), 1))
            continue;
        AddShopGoods(std::move(goods));
    }
    m_shopId = shopId;
    m_shopKind = static_cast<RHXu8>(shop->kind);
    shopKind = m_shopKind;
    return static_cast<RHXi32>(shop->itemCodes.size());
}

void Player::OpenShopPage()
{
    const char* function = IsReputationShop() ? "GUIWindow95OpenShoppage" : "GUIWindow72OpenShoppage";
    if (!Con::isFunction(function))
        return;
    ClientGameplayState& state = GetClientGameplayState();
    char page[16], pages[16];
    std::snprintf(page, sizeof page, "%d", static_cast<int>(state.GetCurrentSelectPage(kShopPageType)));
    std::snprintf(pages, sizeof pages, "%d", static_cast<int>(state.GetMaxPages(kShopPageType)));
    Con::callFunction(3, function, page, pages);
}

ItemShortcut* Player::GetShopGoodsSlot(RHXi32 index) const
{
    if (index < 0 || index >= GetShopGoodsCount())
        return nullptr;
    return m_shopGoods[static_cast<std::size_t>(index)].get();
}

// ---- Buy list ----

std::multimap<RHXi32, RHXi32>::const_iterator Player::BuyEntry(RHXi32 n) const
{
    if (n < 0 || n >= GetBuyListSize())
        return m_buyList.end();
    return std::next(m_buyList.begin(), n);
}

ItemShortcut* Player::GetBuyListSlot(RHXi32 n) const
{
    const auto entry = BuyEntry(n);
    return entry == m_buyList.end() ? nullptr : GetShopGoodsSlot(entry->first);
}

RHXi32 Player::GetBuyListCount(RHXi32 n) const
{
    const auto entry = BuyEntry(n);
    return entry == m_buyList.end() ? 0 : entry->second;
}

RHXi32 Player::GetBuyListGoodsIndex(RHXi32 n) const
{
    const auto entry = BuyEntry(n);
    return entry == m_buyList.end() ? -1 : entry->first;
}

RHXi32 Player::BuyPrice(const ItemShortcut& goods) const
{
    const ItemTemplate* record = goods.Item ? goods.Item->Template : nullptr;
    if (!record)
        return 0;
    return ClampSum(IsReputationShop() ? record->ReputationPrice : record->Price);
}

void Player::ShowShopSum(bool sellWindow) const
{
    const ShopWindow& window = sellWindow ? (IsReputationShop() ? kReputationSellWindow : kSellWindow)
                                          : (IsReputationShop() ? kReputationBuyWindow : kBuyWindow);
    if (CUIControlBase* sum = Control(window.sum))
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_shopSum));
        sum->SetScriptValue(text);
    }
    const bool empty = sellWindow ? m_sellList.empty() : m_buyList.empty();
    SetControlActive(window.ok, !empty);
}

bool Player::AddToBuyList(RHXi32 goodsIndex, RHXi32 count)
{
    const ItemShortcut* goods = GetShopGoodsSlot(goodsIndex);
    if (!goods || count <= 0 || !goods->Item || !goods->Item->Template)
        return true;
    // An item without a stack limit (below 1) takes the whole count in one entry.
    const RHXi32 stack = goods->Item->StackLimit >= 1 ? goods->Item->StackLimit : count;
    RHXi32 left = count;
    auto entry = m_buyList.lower_bound(goodsIndex);
    while (left > 0)
    {
        if (entry != m_buyList.end() && entry->first == goodsIndex)
        {
            const RHXi32 room = stack - entry->second;
            const RHXi32 added = room > 0 ? (room < left ? room : left) : 0;
            entry->second += added;
            left -= added;
            ++entry;
            continue;
        }
        while (left > 0 && GetBuyListSize() < kMaxBuyEntries)
        {
            const RHXi32 placed = stack < left ? stack : left;
            entry = std::next(m_buyList.emplace_hint(entry, goodsIndex, placed));
            left -= placed;
        }
        break;
    }
    m_shopSum = ClampSum(static_cast<RHXi64>(m_shopSum) + static_cast<RHXi64>(BuyPrice(*goods)) * (count - left));
    ShowShopSum(false);
    return left < 1;
}

bool Player::RemoveFromBuyList(RHXi32 n)
{
    auto entry = BuyEntry(n);
    if (entry == m_buyList.end())
        return false;
    if (const ItemShortcut* goods = GetShopGoodsSlot(entry->first))
        m_shopSum = ClampSum(static_cast<RHXi64>(m_shopSum) - static_cast<RHXi64>(BuyPrice(*goods)) * entry->second);
    m_buyList.erase(entry);
    ShowShopSum(false);
    return true;
}

// ---- Sell list ----

std::map<RHXi32, OwnedItemShortcut>::const_iterator Player::SellEntry(RHXi32 n) const
{
    if (n < 0 || n >= GetSellListSize())
        return m_sellList.end();
    return std::next(m_sellList.begin(), n);
}

ItemShortcut* Player::GetSellListSlot(RHXi32 n) const
{
    const auto entry = SellEntry(n);
    return entry == m_sellList.end() ? nullptr : entry->second.get();
}

RHXi32 Player::SellValue(const ItemShortcut& copy) const
{
    if (!copy.Item)
        return 1;
    const RHXi64 each = IsReputationShop() ? static_cast<RHXi64>(copy.Item->GetReputationSellValue())
                                           : static_cast<RHXi64>(copy.Item->GetSellValue());
    const RHXi32 value = ClampSum(each * copy.Count);
    return value < 1 ? 1 : value;
}

bool Player::AddToSellList(RHXi32 inventoryIndex)
{
    if (inventoryIndex < 0 || inventoryIndex >= kInventorySlots || m_sellList.count(inventoryIndex) != 0)
        return true;
    if (GetSellListSize() >= kMaxSellEntries)
    {
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage(kSellListFull, kMiddleRed, 0);
        return false;
    }
    ItemShortcut* slot = GetInventorySlot(inventoryIndex);
    if (!slot || !slot->Item || !slot->Item->Template || slot->State != 0 || slot->Item->IsMissionItem())
        return true;
    OwnedItemShortcut copy = OwnItemShortcut(slot->Clone());
    if (!copy)
        return true;
    copy->Count = slot->Count;
    m_shopSum = ClampSum(static_cast<RHXi64>(m_shopSum) + SellValue(*copy));
    m_sellList.emplace(inventoryIndex, std::move(copy));
    slot->State = kReservedForSale;
    ShowShopSum(true);
    return true;
}

bool Player::RemoveFromSellList(RHXi32 n)
{
    auto entry = SellEntry(n);
    if (entry == m_sellList.end())
        return false;
    if (entry->second)
        m_shopSum = ClampSum(static_cast<RHXi64>(m_shopSum) - SellValue(*entry->second));
    ItemShortcut* slot = GetInventorySlot(entry->first);
    if (slot && slot->State == kReservedForSale)
        slot->State = 0;
    m_sellList.erase(entry);
    ShowShopSum(true);
    return true;
}

// ---- Commits ----

bool Player::RunShopRequest(RHXi32 mode, const std::vector<std::pair<RHXi32, RHXi32>>& entries)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_NpcShop>(mode));
    // The request runs here, out of the pending slot: nothing is left pointing at it once it is
    // gone.
    std::unique_ptr<ClientGameplayAction> action = state.TakePendingAction();
    if (!action)
        return false;
    if (action->GetNeededCount() < static_cast<RHXi32>(entries.size()))
    {
        action->Cancel();
        return false;
    }
    for (const auto& [index, count] : entries)
    {
        auto param = std::make_unique<ClientGameplayParam_NpcShopShortInfo>();
        param->itemIndex = index;
        param->count = count;
        ClientGameplayParamPtr offered = std::move(param);
        if (!action->AddParam(std::move(offered)))
        {
            action->Cancel();
            return false;
        }
    }
    action->Execute();
    action->End();
    return true;
}

void Player::CommitBuyList()
{
    if (m_buyList.empty())
        return;
    std::vector<std::pair<RHXi32, RHXi32>> entries(m_buyList.begin(), m_buyList.end());
    if (!RunShopRequest(kShopBuy, entries))
        return;
    m_buyList.clear();
    m_shopSum = 0;
    ShowShopSum(false);
}

void Player::CommitSellList()
{
    if (m_sellList.empty())
        return;
    std::vector<std::pair<RHXi32, RHXi32>> entries;
    for (const auto& entry : m_sellList)
        entries.emplace_back(entry.first, 1);
    if (!RunShopRequest(kShopSell, entries))
        return;
    for (const auto& [index, copy] : m_sellList)
    {
        ItemShortcut* slot = GetInventorySlot(index);
        if (slot && slot->State == kReservedForSale)
            slot->State = 0;
    }
    m_sellList.clear();
    m_shopSum = 0;
    ShowShopSum(true);
}

void Player::CloseShop()
{
    ClearShopLists();
    (void)RunShopRequest(kShopClose, {});
    SetInteractObject(nullptr);
}

void Player::ClearShopLists()
{
    m_shopGoods.clear();
    m_buyList.clear();
    for (const auto& entry : m_sellList)
    {
        ItemShortcut* slot = GetInventorySlot(entry.first);
        if (slot && slot->State == kReservedForSale)
            slot->State = 0;
    }
    m_sellList.clear();
    m_shopSum = 0;
    m_shopId = -1;
    m_shopKind = 0;
}
