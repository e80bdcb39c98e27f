// Player: the point market: the market page and the purchase page the market event fills, and
// the requests of browsing, buying, gifts and the purchase list.
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXi32 kSystemBusy = 101;
constexpr const char* kChooseItem = "Please choose the item to buy!";
constexpr const char* kChooseFriend = "Please choose a friend to deliver!";
constexpr RHXi32 kMiddleRed = 2;
// The update mask that carries the player's state bits to the server.
constexpr RHXu32 kStateBitsMask = 0x80000;
// Entries a purchase page counts when a removal and an amendment name their absolute index.
constexpr RHXi64 kRemovalPageEntries = 6;
constexpr RHXi64 kAmendPageEntries = 4;
// The positions whose gift texts may be amended.
constexpr RHXi32 kAmendPositions = 4;

void RedMessage(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text, kMiddleRed, 0);
}

// position + page x entries - 1, when it fits the request's value.
bool AbsoluteIndex(RHXi32 position, RHXi32 page, RHXi64 entries, RHXi32& index)
{
    const RHXi64 value = static_cast<RHXi64>(position) + static_cast<RHXi64>(page) * entries - 1;
    if (value < -0x7fffffff - 1 || value > 0x7fffffff)
        return false;
    index = static_cast<RHXi32>(value);
    return true;
}
} // namespace

// ---- The pages ----

const MarketEntry* Player::FindMarketEntry(RHXi32 index) const
{
    if (index < 0 || index >= kMarketPageEntries)
        return nullptr;
    return &m_marketEntries[static_cast<std::size_t>(index)];
}

ItemShortcut* Player::GetMarketPageItem(RHXi32 index) const
{
    const MarketEntry* entry = FindMarketEntry(index);
    return entry ? entry->item.get() : nullptr;
}

const MarketEntry* Player::GetPurchaseEntry(RHXi32 index) const
{
    if (index < 0 || index >= GetPurchaseListSize())
        return nullptr;
    return &m_purchaseList[static_cast<std::size_t>(index)];
}

ItemShortcut* Player::GetMarketListItem(RHXi32 index) const
{
    const MarketEntry* entry = GetPurchaseEntry(index);
    return entry ? entry->item.get() : nullptr;
}

void Player::ClearMarketPage()
{
    for (MarketEntry& entry : m_marketEntries)
        entry = MarketEntry();
}

// ---- Requests ----

bool Player::QueryPointMarket(RHXi32 saleType, RHXi32 page)
{
    const RHXu32 now = Now();
    if (m_marketQueried && now - m_marketQueryTime < kMarketQueryIntervalMs)
    {
        RedMessage(gSystemMessages.GetText(kSystemBusy));
        return false;
    }
    // Without a game connection nothing is sent, and the answer says so.
    if (!GetServerGameConn())
        return false;
    m_marketQueried = true;
    m_marketQueryTime = now;
    m_marketQuerySaleType = saleType;
    m_marketQueryPage = page;
    return PostGameplayRequest(kRequestQueryMarket, {saleType, page}, {}, {});
}

bool Player::BuyPurchaseList()
{
    if (m_purchaseList.empty())
    {
        RedMessage(kChooseItem);
        return false;
    }
    if (!GetServerGameConn() || !PostGameplayRequest(kRequestBuyPurchaseList, {}, {}, {}))
        return false;
    GetClientGameplayState().SetPurchasePending(true);
    return true;
}

RHXi32 Player::SendGift(RHXi32 marketIndex, const char* recipient, const char* message, RHXi32 count)
{
    if (!recipient || !*recipient)
    {
        RedMessage(kChooseFriend);
        return -1;
    }
    if (!GetMarketPageItem(marketIndex) || !GetServerGameConn())
        return -1;
    return PostGameplayRequest(kRequestSendGift, {}, {marketIndex, count}, {recipient, message ? message : ""}) ? 1
                                                                                                                : -1;
}

bool Player::RemovePurchaseEntry(RHXi32 position)
{
    RHXi32 index = 0;
    if (!GetMarketListItem(position - 1) || !AbsoluteIndex(position, m_purchasePage, kRemovalPageEntries, index) ||
        !GetServerGameConn())
        return false;
    return PostGameplayRequest(kRequestRemovePurchase, {index}, {}, {});
}

bool Player::AmendPurchaseEntry(RHXi32 position, const char* recipient, const char* message)
{
    const MarketEntry* entry = GetPurchaseEntry(position - 1);
    RHXi32 index = 0;
    if (!entry || !entry->item || !AbsoluteIndex(position, m_purchasePage, kAmendPageEntries, index))
        return false;
    recipient = recipient ? recipient : "";
    message = message ? message : "";
    if (entry->recipient == recipient && entry->message == message)
        return false;
    if (!GetServerGameConn())
        return false;
    return PostGameplayRequest(kRequestAmendPurchase, {}, {index}, {recipient, message});
}

bool Player::SetPurchaseCount(RHXi32 index, RHXi32 count)
{
    return GetServerGameConn() && PostGameplayRequest(kRequestPurchaseCount, {}, {index, count}, {});
}

bool Player::QueryPurchaseList(RHXi32 page)
{
    return GetServerGameConn() && PostGameplayRequest(kRequestQueryPurchaseList, {page}, {}, {});
}

void Player::SetMarketState(bool on)
{
    if (on)
        m_operationFlags |= OperationPointMarket;
    else
        m_operationFlags &= ~static_cast<RHXu32>(OperationPointMarket);
    SetMaskBits(kStateBitsMask);
}

void Player::CloseMarket()
{
    SetMarketState(false);
    m_marketQuerySaleType = -1;
    m_marketQueryPage = -1;
    if (GetServerGameConn())
        PostGameplayRequest(kRequestCloseMarket, {}, {}, {});
    SetInteractObject(nullptr);
}

// ---- Gift texts ----

bool Player::CanAmendPurchaseEntry(RHXi32 position) const
{
    if (position < 1 || position > kAmendPositions)
        return false;
    const MarketEntry* entry = GetPurchaseEntry(position - 1);
    return entry && entry->item && entry->recipient != GetName();
}

bool Player::ShowGiftTexts(RHXi32 position) const
{
    const MarketEntry* entry = GetPurchaseEntry(position - 1);
    if (!entry)
        return false;
    if (entry->item && Con::isFunction("GUIWindow64_DonateItemModifyText"))
        Con::callFunction(3, "GUIWindow64_DonateItemModifyText", entry->recipient.c_str(), entry->message.c_str());
    return true;
}
