// Player: the auction house: the three lists and their queries, selection and buttons, bids and
// buying at once, putting an item up with its deposit, and the rows of the two auction windows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Core/UIControlBase.h"

namespace
{
constexpr RHXu8 kMoneyCategory = AuctionEntry::kMoneyCategory;
constexpr RHXi32 kNotEnoughMoney = 45;
constexpr RHXi32 kNotEnoughPoints = 46;
constexpr const char* kAttentionFull = "Your Attention item number is full.";
constexpr const char* kNoFullDurability = "Items without maximum durability can't be put into Auction";
constexpr const char* kAddFailed = "Add auction item failed";
constexpr const char* kBothBlank = "Starting price and buy-now price can not be blank at the same time!";
constexpr const char* kBuyNowTooHigh = "Buy-now price is too high!";
constexpr const char* kStartTooHigh = "Starting price is too high!";
// Ends in the full-width exclamation mark.
constexpr const char* kBuyNowBelowStart = "Buy-now price can't be lower than starting price！";
// A price text of this many characters or more is refused.
constexpr std::size_t kPriceTextLimit = 10;
// The category bases of the item window's first filter (Sel1 1-5).
constexpr RHXi32 kCategoryBase[] = {0, 1, 7, 14, 19};
// The deposit factor (1/12 as a single-precision float) and the bid step.
constexpr float kDepositFactor = 0.083333336f;
constexpr float kBidStep = 1.05f;
// The watched list holds at most this many pages: points, items.
constexpr RHXi32 kAttentionPagesMoney = 1, kAttentionPagesItems = 2;
// The list code a bid or purchase names its tab by: search 1, watched 2, own 0.
constexpr RHXi32 kListCode[Player::kAuctionLists] = {1, 2, 0};

// The three row looks: background and colour of the "<spush><color:...>" forms.
struct RowLook
{
    const char* background;
    const char* colour;
};
constexpr RowLook kWhiteRow{"Client/GUI/Skins_en/item_viewback_1.png", "FFFFFF"};
constexpr RowLook kRedRow{"Client/GUI/Skins_en/item_viewback_2.png", "FF0000"};
constexpr RowLook kGreenRow{"Client/GUI/Skins_en/item_viewback_3.png", "29EF01"};

// "<spush><color:RRGGBB>text<spop>".
std::string Coloured(const char* colour, const std::string& text)
{
    return std::string("<spush><color:") + colour + ">" + text + "<spop>";
}

CUIControlBase* Control(const std::string& name)
{
    return dynamic_cast<CUIControlBase*>(LookupObject(name.c_str()));
}

void SetText(const std::string& name, const std::string& text)
{
    if (CUIControlBase* control = Control(name))
        control->SetScriptValue(text.c_str());
}

std::string GetText(const std::string& name)
{
    CUIControlBase* control = Control(name);
    const char* text = control ? control->GetScriptValue() : nullptr;
    return text ? text : "";
}

void EnableButton(const std::string& name, bool enabled)
{
    if (auto* button = dynamic_cast<CUIButtonBase*>(LookupObject(name.c_str())))
        button->SetEnabledState(enabled);
}

std::string Number(RHXi64 value)
{
    return std::to_string(value);
}

void Notice(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

// The window's name part: "GUIWindow31" for points, "GUIWindow71" for items.
std::string Window(bool money)
{
    return money ? "GUIWindow31" : "GUIWindow71";
}

// The text in the mark-up of a label without adding tags: each '<' is followed by an empty pair of
// tags, so that no tag name can follow it and it is drawn as a character.
std::string MarkupSafe(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
    {
        out += *p;
        if (*p == '<')
            out += "<spush><spop>";
    }
    return out;
}

// A price text: only digits, fewer than ten of them; false for anything else.
bool ParsePrice(const std::string& text, RHXi32& value)
{
    if (text.empty() || text.size() >= kPriceTextLimit)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = static_cast<RHXi32>(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

// The item may leave the inventory for the auction house: a template, shortcut state 0, not bound,
// not a mission item, no raising entry of Code 255.
bool IsAuctionable(const ItemShortcut* slot)
{
    const CItem* item = slot ? slot->Item : nullptr;
    if (!item || !item->Template || slot->State != 0 || item->BindState == 1 || item->IsMissionItem())
        return false;
    return item->Attributes[CItem::kRaiseEntry].Code != CItem::kNone;
}

// Equipment worn below a maximum durability above 0.
bool IsWorn(const CItem& item)
{
    return item.IsEquipment() && item.MaxDurability > 0 && item.CurrentDurability < item.MaxDurability;
}

bool IsList(RHXi32 list)
{
    return list >= 0 && list < Player::kAuctionLists;
}
} // namespace

// ---- Lists ----

void Player::AddAuctionEntry(RHXi32 list, AuctionEntry entry)
{
    const RHXi32 target = list == kAuctionAttention || list == kAuctionOwn ? list : kAuctionSearch;
    m_auctionLists[static_cast<std::size_t>(target)].push_back(std::move(entry));
}

void Player::ClearAuctionList(RHXi32 list)
{
    if (IsList(list))
        m_auctionLists[static_cast<std::size_t>(list)].clear();
}

RHXi32 Player::GetAuctionListSize(RHXi32 list) const
{
    return IsList(list) ? static_cast<RHXi32>(m_auctionLists[static_cast<std::size_t>(list)].size()) : 0;
}

const AuctionEntry* Player::GetAuctionEntry(RHXi32 list, RHXi32 index) const
{
    if (!IsList(list) || index < 0 || index >= GetAuctionListSize(list))
        return nullptr;
    return &m_auctionLists[static_cast<std::size_t>(list)][static_cast<std::size_t>(index)];
}

const AuctionQuery& Player::GetAuctionQuery(RHXi32 list) const
{
    return m_auctionQueries[static_cast<std::size_t>(IsList(list) ? list : kAuctionSearch)];
}

RHXi32 Player::GetAuctionSelection(RHXi32 tab) const
{
    return IsList(tab) ? m_auctionSelection[static_cast<std::size_t>(tab)] : -1;
}

const AuctionEntry* Player::GetSelectedAuctionEntry() const
{
    return GetAuctionEntry(m_auctionTab, GetAuctionSelection(m_auctionTab));
}

// ---- Queries ----

// Alive, the auction window open and a game connection: what every auction request needs.
static bool MaySendAuctionRequest(const Player& player)
{
    return player.m_lifeState != CGameObject::kDead && (player.m_operationFlags & Player::OperationAuction) != 0 &&
           GetServerGameConn() != nullptr;
}

bool Player::QueryAuction(RHXu8 category, RHXu8 subCategory, RHXi32 lowestLevel, RHXi32 highestLevel)
{
    if (category > kMoneyCategory || lowestLevel < 1 || highestLevel < lowestLevel || !MaySendAuctionRequest(*this))
        return false;
    AuctionQuery& query = m_auctionQueries[kAuctionSearch];
    query.category = category;
    query.subCategory = subCategory;
    query.lowestLevel = static_cast<RHXu32>(lowestLevel);
    query.highestLevel = static_cast<RHXu32>(highestLevel);
    EnableButton(Window(category == kMoneyCategory) + "_Auction_Query", false);
    return PostGameplayRequest(kRequestQueryAuction, {}, {category, subCategory, query.page, lowestLevel, highestLevel},
                               {});
}

bool Player::QueryItemAuction(RHXi32 sel1, RHXi32 sel2, RHXi32 sel3, RHXi32 lowestLevel, RHXi32 highestLevel)
{
    if (sel1 < 1 || sel1 > 5 || sel2 < 1 || sel2 > 7 || sel3 < 1 || sel3 > 7)
        return false;
    const RHXi32 category = kCategoryBase[sel1 - 1] + sel2 - 1;
    return QueryAuction(static_cast<RHXu8>(category), static_cast<RHXu8>(sel3 - 1), lowestLevel, highestLevel);
}

bool Player::QueryMoneyAuction(RHXi32 sel1, RHXi32 lowestLevel, RHXi32 highestLevel)
{
    if (sel1 < 1 || sel1 > 2)
        return false;
    return QueryAuction(kMoneyCategory, static_cast<RHXu8>(sel1 - 1), lowestLevel, highestLevel);
}

bool Player::ShowAttentionList(bool money)
{
    AuctionQuery& query = m_auctionQueries[kAuctionAttention];
    query.category = money ? kMoneyCategory : 0;
    query.page = 0;
    return QueryAttentionList(-1);
}

bool Player::QueryAttentionList(RHXi32 dropOfferId)
{
    if (!MaySendAuctionRequest(*this))
        return false;
    const AuctionQuery& query = m_auctionQueries[kAuctionAttention];
    const std::string window = Window(query.category == kMoneyCategory);
    EnableButton(window + "_Auction_Btn_refur", false);
    EnableButton(window + "_Auction_Btn_attention", false);
    return PostGameplayRequest(kRequestQueryAttention, {}, {query.category, query.page, dropOfferId}, {});
}

bool Player::ShowOwnOffers(bool money)
{
    if (!MaySendAuctionRequest(*this))
        return false;
    AuctionQuery& query = m_auctionQueries[kAuctionOwn];
    query.category = money ? kMoneyCategory : 0;
    query.page = 0;
    return PostGameplayRequest(kRequestQueryOwnOffers, {}, {query.category, query.page}, {});
}

bool Player::DropAttentionEntry(bool money)
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    if (!entry)
        return false;
    m_auctionQueries[kAuctionAttention].category = money ? kMoneyCategory : 0;
    return QueryAttentionList(entry->offerId);
}

bool Player::GoToAuctionPage(RHXi32 number, bool money)
{
    AuctionQuery& query = m_auctionQueries[static_cast<std::size_t>(m_auctionTab)];
    const RHXi32 pages = std::max<RHXi32>(1, query.pageCount);
    if (number < 1 || number > pages || !MaySendAuctionRequest(*this))
        return false;
    query.page = static_cast<RHXu16>(number - 1);
    switch (m_auctionTab)
    {
    case kAuctionSearch:
    {
        RHXu8 category = query.category;
        if (money)
            category = kMoneyCategory;
        else if (category == kMoneyCategory)
            category = 0;
        return QueryAuction(category, query.subCategory, static_cast<RHXi32>(query.lowestLevel),
                            static_cast<RHXi32>(query.highestLevel));
    }
    case kAuctionAttention:
        query.category = money ? kMoneyCategory : 0;
        return QueryAttentionList(-1);
    default:
        query.category = money ? kMoneyCategory : 0;
        return PostGameplayRequest(kRequestQueryOwnOffers, {}, {query.category, query.page}, {});
    }
}

void Player::SetAuctionPageInfo(RHXi32 list, RHXi32 page, RHXi32 pageCount)
{
    if (!IsList(list))
        return;
    AuctionQuery& query = m_auctionQueries[static_cast<std::size_t>(list)];
    query.page = static_cast<RHXu16>(page);
    query.pageCount = static_cast<RHXu16>(pageCount);
    const bool money = query.category == kMoneyCategory;
    if (list == kAuctionAttention)
    {
        const RHXu16 most = money ? kAttentionPagesMoney : kAttentionPagesItems;
        if (query.pageCount > most)
        {
            query.pageCount = most;
            Notice(kAttentionFull);
        }
    }
    const std::string function = Window(money) + "_Set_MaxPage" + std::to_string(list + 1);
    if (!Con::isFunction(function.c_str()))
        return;
    const std::string count = Number(query.pageCount), number = Number(query.page + 1),
                      entries = Number(GetAuctionListSize(list));
    Con::callFunction(4, function.c_str(), count.c_str(), number.c_str(), entries.c_str());
}

// ---- Selection ----

void Player::SelectAuctionEntry(bool money, RHXi32 tab, RHXi32 index)
{
    if (!IsList(tab))
        return;
    m_auctionSelection[static_cast<std::size_t>(tab)] = index;
    const AuctionEntry* entry = GetAuctionEntry(tab, index);
    const std::string window = Window(money);
    if (tab == kAuctionSearch || tab == kAuctionAttention)
    {
        EnableButton(window + "_Auction1_Btn_loot", entry && entry->startPrice != 0);
        EnableButton(window + "_Auction1_Btn_Buy", entry && entry->buyNowPrice != 0);
        if (tab == kAuctionAttention)
            EnableButton(window + "_Auction_Btn_attention", entry != nullptr);
        return;
    }
    EnableButton(window + "_Auction_Cancel", entry != nullptr);
    if (money)
        SetText("GUIWindow31_Auction2_Txt_left", Number(GetPointCurrency()));
}

void Player::SetAuctionTab(bool money, RHXi32 tab)
{
    if (!IsList(tab))
        return;
    m_auctionTab = tab;
    SelectAuctionEntry(money, tab, m_auctionSelection[static_cast<std::size_t>(tab)]);
}

// ---- Bids and buying at once ----

RHXi32 Player::MinimumBidOf(const AuctionEntry& entry)
{
    if (entry.startPrice == 0)
        return 0;
    if (entry.currentBid == 0)
        return entry.startPrice;
    const double bid = std::ceil(static_cast<double>(entry.currentBid) * static_cast<double>(kBidStep));
    if (bid >= 2147483647.0)
        return 2147483647;
    if (bid <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<RHXi32>(bid);
}

RHXi32 Player::GetMinimumBid() const
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    return entry ? MinimumBidOf(*entry) : 0;
}

bool Player::IsAtBuyNowPrice(RHXi32 price) const
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    return entry && entry->buyNowPrice != 0 && price >= entry->buyNowPrice;
}

bool Player::IsOwnAuctionOffer() const
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    return entry && entry->offerId != 0 && static_cast<RHXu32>(entry->sellerId) == m_playerId;
}

bool Player::BidAuction(bool money, RHXi32 value)
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    if (value < 1 || !entry || entry->startPrice == 0 || !MaySendAuctionRequest(*this))
        return false;
    if (GetMoney() < value)
    {
        Notice(gSystemMessages.GetText(kNotEnoughMoney));
        return false;
    }
    return PostGameplayRequest(kRequestBidAuction, {}, {money ? 1 : 0, value, entry->offerId, kListCode[m_auctionTab]},
                               {});
}

bool Player::BuyAuctionNow(bool money)
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    if (!entry || entry->buyNowPrice <= 0 || !MaySendAuctionRequest(*this))
        return false;
    if (GetMoney() < entry->buyNowPrice)
    {
        Notice(gSystemMessages.GetText(kNotEnoughMoney));
        return false;
    }
    return PostGameplayRequest(kRequestBuyAuctionNow, {},
                               {money ? 1 : 0, entry->buyNowPrice, entry->offerId, kListCode[m_auctionTab]}, {});
}

bool Player::CancelOwnOffer(bool money)
{
    const AuctionEntry* entry = GetSelectedAuctionEntry();
    if (!entry || !MaySendAuctionRequest(*this))
        return false;
    return PostGameplayRequest(kRequestCancelOffer, {}, {money ? 1 : 0, entry->offerId}, {});
}

// ---- Putting an item up ----

bool Player::PutItemToAuction(RHXi32 inventoryIndex)
{
    const ItemShortcut* slot = GetInventorySlot(inventoryIndex);
    if (!IsAuctionable(slot) || IsItemCoolingDown(static_cast<RHXi32>(slot->Item->Template->CooldownGroup)) ||
        !MaySendAuctionRequest(*this))
        return false;
    return PostGameplayRequest(kRequestPutToAuction, {}, {inventoryIndex}, {});
}

bool Player::TakeBackAuctionItem()
{
    if (!m_auctionItem || !MaySendAuctionRequest(*this))
        return false;
    return PostGameplayRequest(kRequestTakeBackAuction, {}, {}, {});
}

RHXi32 Player::AuctionDeposit(RHXi32 count, RHXi32 sellValue)
{
    const float deposit = static_cast<float>(static_cast<RHXi64>(count) * sellValue) * kDepositFactor;
    if (!(deposit < 2147483647.0f))
        return 2147483647;
    return std::max<RHXi32>(1, static_cast<RHXi32>(deposit));
}

// The put-up item's value: count x sell value, at least 1.
static RHXi32 AuctionItemValue(const ItemShortcut& shortcut)
{
    const RHXi64 value = static_cast<RHXi64>(shortcut.Count) * shortcut.Item->GetSellValue();
    return static_cast<RHXi32>(std::clamp<RHXi64>(value, 1, 2147483647));
}

void Player::SetAuctionItem(OwnedItemShortcut item)
{
    m_auctionItem = std::move(item);
    const bool has = m_auctionItem && m_auctionItem->Item;
    SetText("GUIWindow71_ItemName_2",
            Coloured(kWhiteRow.colour, MarkupSafe(has ? m_auctionItem->Item->GetName() : "")));
    SetText("GUIWindow71_Auction2_Txt_Price", has ? Number(AuctionItemValue(*m_auctionItem)) : "");
    SetText("GUIWindow71_Auction2_Txt_PriceSale", "");
    UpdateAuctionDeposit(0, Con::getIntVariable("$Auction_Time"));
    EnableButton("GUIWindow71_Auction2_Btn_Sale", m_auctionItem != nullptr);
}

void Player::UpdateAuctionDeposit(RHXi32 flag, RHXi32 hours)
{
    (void)flag;
    if (!m_auctionItem || !m_auctionItem->Item || hours <= 0)
    {
        SetText("GUIWindow71_Auction2_Txt_Cost", "");
        return;
    }
    SetText("GUIWindow71_Auction2_Txt_Cost",
            Number(AuctionDeposit(m_auctionItem->Count, m_auctionItem->Item->GetSellValue())));
}

void Player::SubmitAuctionItem(bool money, RHXi32 hours)
{
    std::string start, buyNow;
    RHXi32 depositOrAmount = 0;
    if (money)
    {
        depositOrAmount = Con::getIntVariable("$AuctionMoney_Money");
        if (depositOrAmount < 1)
            return;
        start = GetText("GUIWindow31_Auction2_Txt_Price");
        buyNow = GetText("GUIWindow31_Auction2_Txt_PriceSale");
        SetText("GUIWindow31_Auction2_Txt_Price", "");
        SetText("GUIWindow31_Auction2_Txt_PriceSale", "");
    }
    else
    {
        start = GetText("GUIWindow71_Auction2_Txt_Price");
        buyNow = GetText("GUIWindow71_Auction2_Txt_PriceSale");
        depositOrAmount = static_cast<RHXi32>(std::atoi(GetText("GUIWindow71_Auction2_Txt_Cost").c_str()));
    }
    IEventDialogs& dialogs = IEventDialogs::Get();
    if (start.empty() && buyNow.empty())
    {
        dialogs.ShowOkDialog(kBothBlank);
        return;
    }
    if (start.size() >= kPriceTextLimit || buyNow.size() >= kPriceTextLimit)
    {
        dialogs.ShowOkDialog(start.size() < buyNow.size() ? kBuyNowTooHigh : kStartTooHigh);
        return;
    }
    // A text that is not a plain number puts nothing up.
    RHXi32 startPrice = 0, buyNowPrice = 0;
    if ((!start.empty() && !ParsePrice(start, startPrice)) || (!buyNow.empty() && !ParsePrice(buyNow, buyNowPrice)))
    {
        Notice(kAddFailed);
        return;
    }
    if (buyNow.empty())
        AddAuctionItem(money, startPrice, 0, kStartPriceOnly, depositOrAmount, hours);
    else if (start.empty())
        AddAuctionItem(money, 0, buyNowPrice, kBuyNowOnly, depositOrAmount, hours);
    else if (startPrice < buyNowPrice)
        AddAuctionItem(money, startPrice, buyNowPrice, kBothPrices, depositOrAmount, hours);
    else
        dialogs.ShowOkDialog(kBuyNowBelowStart);
}

bool Player::AddAuctionItem(bool money, RHXi32 startPrice, RHXi32 buyNowPrice, RHXi32 kind, RHXi32 depositOrAmount,
                            RHXi32 hours)
{
    if (m_lifeState == kDead || (m_operationFlags & OperationAuction) == 0)
        return false;
    if (!money)
    {
        const CItem* item = m_auctionItem ? m_auctionItem->Item : nullptr;
        if (!item || !item->Template)
            return false;
        if (IsWorn(*item))
        {
            Notice(kNoFullDurability);
            return false;
        }
    }
    bool fits = false;
    switch (kind)
    {
    case kBothPrices:
        fits = startPrice > 0 && startPrice < buyNowPrice;
        break;
    case kStartPriceOnly:
        fits = startPrice >= 1 && buyNowPrice == 0;
        break;
    case kBuyNowOnly:
        fits = startPrice == 0 && buyNowPrice >= 1;
        break;
    default:
        break;
    }
    if (!fits || (hours != 24 && hours != 48 && hours != 72) || depositOrAmount <= 0)
    {
        Notice(kAddFailed);
        return false;
    }
    if (money ? GetPointCurrency() < depositOrAmount : GetMoney() < depositOrAmount)
    {
        Notice(gSystemMessages.GetText(money ? kNotEnoughPoints : kNotEnoughMoney));
        return false;
    }
    if (!GetServerGameConn())
        return false;
    return PostGameplayRequest(kRequestAddAuction, {},
                               {money ? 1 : 0, startPrice, buyNowPrice, kind, depositOrAmount, hours}, {});
}

// ---- The windows' rows ----

// The look of a row: white without a bidder or when the seller bid, green when the player is the
// highest bidder; red when another bidder leads on a watched offer (watched), or on a search
// offer that is also watched (the same offer id), else white.
static const RowLook& LookOf(const Player& player, const AuctionEntry& entry, bool watched)
{
    if (entry.bidderId == 0 || entry.bidderId == entry.sellerId)
        return kWhiteRow;
    if (static_cast<RHXu32>(entry.bidderId) == player.m_playerId)
        return kGreenRow;
    if (watched)
        return kRedRow;
    for (RHXi32 i = 0; i < player.GetAuctionListSize(Player::kAuctionAttention); ++i)
        if (player.GetAuctionEntry(Player::kAuctionAttention, i)->offerId == entry.offerId)
            return kRedRow;
    return kWhiteRow;
}

// Fills rows 1, 2, ... of one list until a row's control is missing; rows past the list are
// emptied. Without a text control name (the money window) the row has no "Current" text.
static void ShowRows(const Player& player, RHXi32 list, const char* itemName, const char* textName,
                     const char* priceName)
{
    const bool watched = list == Player::kAuctionAttention;
    const char* background = gStringTable->Intern("BackgroundFilename");
    for (RHXi32 n = 1;; ++n)
    {
        const std::string row = std::to_string(n);
        CUIControlBase* itemControl = Control(itemName + row);
        CUIControlBase* priceControl = Control(priceName + row);
        CUIControlBase* textControl = textName ? Control(textName + row) : nullptr;
        if (!itemControl || !priceControl || (textName && !textControl))
            return;
        const AuctionEntry* entry = player.GetAuctionEntry(list, n - 1);
        const RowLook& look = entry ? LookOf(player, *entry, watched) : kWhiteRow;
        itemControl->SetFieldText(background, nullptr, look.background);
        if (textControl)
            textControl->SetScriptValue(entry ? Coloured(look.colour, "Current").c_str() : "");
        const RHXi32 shown = entry ? entry->ShownPrice() : 0;
        priceControl->SetScriptValue(shown != 0 ? Coloured(look.colour, std::to_string(shown)).c_str() : "");
    }
}

void Player::ShowAuctionPage()
{
    ShowRows(*this, kAuctionSearch, "GUIWindow71_Item", "GUIWindow71_ItemCurrentPrice_text",
             "GUIWindow71_ItemCurrentPrice");
    ShowRows(*this, kAuctionAttention, "GUIWindow71_Item_loot", "GUIWindow71_ItemCurrentPrice_loot_text",
             "GUIWindow71_ItemCurrentPrice_loot");
}

void Player::ShowMoneyAuctionPage()
{
    ShowRows(*this, kAuctionSearch, "GUIWindow31_Money", nullptr, "GUIWindow31_Money_CurrentPrice");
    ShowRows(*this, kAuctionAttention, "GUIWindow31_Money_loot", nullptr, "GUIWindow31_Money_CurrentPrice_loot");
}
void Player::CloseSaleRoom()
{
    for (RHXi32 list = 0; list < kAuctionLists; ++list)
        ClearAuctionList(list);
    if (GetServerGameConn())
        PostGameplayRequest(kRequestCloseSaleRoom, {}, {}, {});
    SetAuctionItem(nullptr);
    SetInteractObject(nullptr);
}
