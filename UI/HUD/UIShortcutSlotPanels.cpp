// The window panels a shortcut slot's refresh fills: the mail list and the open mail, the market,
// the auction lists, the shop lists, and the split, recycle, compose, embed and purity windows.
#include <algorithm>
#include <cstdio>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIStyle.h"
#include "UI/HUD/ShortcutPanelText.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UI/Text/UITextEdit.h"

namespace
{
constexpr RHXi32 kMoneyRecord = 0;
constexpr RHXi32 kRed = 2;

std::string Decimal(RHXi64 value)
{
    return std::to_string(value);
}

// A window control by name, of the class the panel needs; null when it is missing or of another
// class (the panel then skips it).
template <class T> T* Find(const char* name)
{
    return dynamic_cast<T*>(LookupObject(name));
}

CUIControlBase* FindControl(const char* name)
{
    return CUIControlBase::AsControl(LookupObject(name));
}

// The panels' texts go into static texts (and the edits built on them) and text labels only.
void SetText(const char* name, const std::string& text)
{
    CObjectBase* object = LookupObject(name);
    if (auto* label = dynamic_cast<CUITextLabel*>(object))
        label->SetScriptValue(text.c_str());
    else if (auto* plain = dynamic_cast<CUIText*>(object))
        plain->SetScriptValue(text.c_str());
}

void Enable(const char* name, bool on)
{
    if (auto* button = Find<CUIButtonBase>(name))
        button->SetEnabledState(on);
}

void ShowRed(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text, kRed, 0);
}

const CItem* ItemOf(const ItemShortcut* shortcut)
{
    return shortcut && shortcut->Item && shortcut->Item->Template ? shortcut->Item : nullptr;
}

bool IsMoneyItem(const CItem* item)
{
    return item && item->Template && item->Template->ItemId == static_cast<RHXu32>(kMoneyRecord);
}

RHXi32 LevelValue(const CItem& item)
{
    return static_cast<RHXi32>(item.Template ? item.Template->LevelValue : 0);
}

// The item records name the class value of an item by its Number (as the extension tools read
// it). They do not name a fee, a crafting value or a compose kind: until the items library maps
// them these read as not available (0), so no fee is asked and no aid item fits by kind.
RHXi32 ClassValue(const CItem& item)
{
    return static_cast<RHXi32>(item.Template ? item.Template->Number : 0);
}
RHXi32 FeeValue(const CItem&)
{
    return 0;
}
RHXi32 CraftingValue(const CItem&)
{
    return 0;
}
RHXi32 ComposeKind(const CItem&)
{
    return 0;
}

// The recipe of a 16-bit recipe id (the split window's), or null.
const PrescriptionData* RecipeById(RHXi32 id)
{
    if (id <= 0)
        return nullptr;
    for (RHXi32 i = 0; i < PrescriptionTable::kRecordCount; ++i)
        if (const PrescriptionData* recipe = g_PrescriptionTable.GetRecord(i); recipe && recipe->Id() == id)
            return recipe;
    return nullptr;
}

// The market record buffer every market slot copies its entry's record into.
MarketInfoRecord gMarketRecord;
} // namespace

const MarketInfoRecord& UIShortcutSlot::MarketRecordBuffer()
{
    return gMarketRecord;
}

// ---- Mail ----

MailEntry* UIShortcutSlot::MailListEntry(Player& player) const
{
    const ClientGameplayState& state = GetClientGameplayState();
    const RHXi32 page = state.GetCurrentSelectPage(Player::kMailListPageType);
    const RHXi32 perPage = state.GetPageItemNums(Player::kMailListPageType);
    if (page == -1 || perPage == -1)
        return nullptr;
    const RHXi64 n = static_cast<RHXi64>(perPage) * (static_cast<RHXi64>(page) - 1) + m_slotRow;
    if (n < 0 || n >= player.GetMailCount())
        return nullptr;
    RHXi64 at = 0;
    for (const auto& [id, mail] : player.GetMails())
        if (at++ == n)
            return player.FindMail(id);
    return nullptr;
}

void UIShortcutSlot::MailListPanel(Player& player, const ItemShortcut& attachment)
{
    MailEntry* mail = MailListEntry(player);
    const std::string row = Decimal(m_slotRow + 1);
    if (!mail)
    {
        Con::callFunction(3, "SetMailListBtnTip", row.c_str(), "");
        return;
    }
    // Unread mails (read byte 0 or 1) are yellow, read ones red; 1 and 3 are returned mails.
    const RHXi32 flag = mail->readState < 2 ? 0 : 1;
    SetTargetText(SenderNameText, ShortcutPanelText::MailListSender(mail->senderName.c_str(), flag).c_str());
    SetTargetText(MailTitleText, ShortcutPanelText::MailListTitle(mail->title.c_str(), flag, mail->readState).c_str());
    if (CUIControlBase* title = TextControl(MailTitleText))
        if (auto* style = dynamic_cast<CUIStyle*>(
                LookupObject(mail->readState == 2 ? "style_text_mail_content_old" : "style_text_mail_content_new")))
            title->SetProfile(style);
    SetTargetText(MailMoneyText, Decimal(mail->money).c_str());
    SetTargetText(MailTokenText, Decimal(mail->points).c_str());
    SetTargetText(MailTimeText, ShortcutPanelText::MailDaysLeft(mail->remainingDays).c_str());
    const CItem* item = ItemOf(&attachment);
    if (IsMoneyItem(item))
        SetTargetText(ComboTextlabel, ShortcutPanelText::MoneyText(mail->money).c_str());
    const std::string tip = ShortcutPanelText::MailButtonTip(item && !IsMoneyItem(item) ? item->GetName() : nullptr,
                                                             mail->attachmentKind, mail->points, mail->money);
    Con::callFunction(3, "SetMailListBtnTip", row.c_str(), tip.c_str());
}

void UIShortcutSlot::OpenMailPanel(Player& player)
{
    MailEntry* mail = player.GetCurrentMail();
    if (!mail)
        return;
    SetTargetText(SenderNameText, ShortcutPanelText::OpenMailSender(mail->senderName.c_str()).c_str());
    // The reply's recipient edit takes the name itself: an edit shows no mark-up.
    if (auto* edit = Find<CUITextEdit>("SendMail_SenderName"))
        edit->SetScriptValue(mail->senderName.c_str());
    SetTargetText(MailTitleText, ShortcutPanelText::OpenMailTitle(mail->title.c_str(), mail->readState).c_str());
    SetTargetText(MailMoneyText, Decimal(mail->money).c_str());
    SetTargetText(MailTokenText, Decimal(mail->points).c_str());
    SetTargetText(MailContentText, ShortcutPanelText::OpenMailContent(mail->content.c_str()).c_str());
    SetTargetText(MailTimeText, "");
}

// ---- Market, auction, shops ----

void UIShortcutSlot::MarketPanel(Player& player, const ItemShortcut& shortcut)
{
    const bool listed = m_slotRow >= Player::kMarketPageEntries;
    const MarketEntry* entry =
        listed ? player.GetPurchaseEntry(m_slotRow - Player::kMarketPageEntries) : player.FindMarketEntry(m_slotRow);
    if (!entry)
        return;
    const MarketInfoRecord* record = MarketInfoTable::Instance().Find(entry->saleId.c_str());
    gMarketRecord = record ? *record : MarketInfoRecord();
    SetTargetText(Description, entry->texts[0].c_str());
    const CItem* item = ItemOf(&shortcut);
    SetTargetText(YuanBaoObjName, !entry->caption.empty() ? entry->caption.c_str() : item ? item->GetName() : "");
    // The entries' third value is the price the market window keeps (the purchase list's total
    // adds it up); the second is a purchase's count.
    SetTargetText(YuanBaoObjPrice, Decimal(entry->values[2]).c_str());
    SetTargetText(SaleRoomLeftTime, Decimal(gMarketRecord.GetEffectivePrice()).c_str());
    SetTargetText(YuanBaoObjpurchaser, listed ? ShortcutPanelText::Escape(entry->recipient.c_str()).c_str() : "");
    if (listed)
    {
        const std::string row = Decimal(m_slotRow - 11);
        const std::string count = Decimal(entry->values[1]);
        Con::callFunction(3, "SetMarketSCount", row.c_str(), count.c_str());
    }
}

void UIShortcutSlot::AuctionPanel(Player& player)
{
    const RHXi32 list = (m_slotType - SlotAuctionSeller1) % 4;
    const AuctionEntry* entry = player.GetAuctionEntry(list, m_slotRow);
    if (!entry)
        return;
    const CItem* item = ItemOf(entry->item.get());
    if (m_slotType <= SlotAuctionSeller3)
    {
        SetTargetText(SaleRoomItemName, item ? item->GetName() : "");
        SetTargetText(SaleRoomItemQuality, Decimal(item ? LevelValue(*item) : 0).c_str());
    }
    // The sale list's 16-bit value is the entry's level, its fourth price value the minutes left.
    SetTargetText(SaleRoomItemLevel, Decimal(entry->extraValue).c_str());
    SetTargetText(SaleRoomLeftTime, ShortcutPanelText::AuctionTimeLeft(entry->price4).c_str());
    SetTargetText(SaleRoomSellerName, ShortcutPanelText::Escape(entry->sellerName).c_str());
    SetTargetText(SaleRoomPrice1, ShortcutPanelText::AuctionBid(entry->currentBid, entry->startPrice).c_str());
    SetTargetText(SaleRoomPrice2, ShortcutPanelText::AuctionBuyNow(entry->buyNowPrice).c_str());
    if (CUIControlBase* parent = GetParentControl())
        parent->Show();
}

void UIShortcutSlot::ShopTexts(Player& player, const ItemShortcut& shortcut)
{
    const CItem* item = ItemOf(&shortcut);
    if (!item)
        return;
    const ItemTemplate* record = item->Template;
    SetTargetText(PackCopyName, record->Name);
    RHXi64 price = 0;
    switch (m_slotType)
    {
    case SlotShopGoods:
        price = m_npcShopEC ? record->Price : record->ReputationPrice;
        break;
    // The items keep no repurchase value apart from what a shop pays, so the repurchase window
    // ("GUIWindow96") and the sell list price alike by the sell value.
    case SlotSellList:
        price = static_cast<RHXi64>(shortcut.Count) * item->GetSellValue();
        break;
    default:
        price = static_cast<RHXi64>(player.GetBuyListCount(m_slotRow)) *
                (player.IsReputationShop() ? record->ReputationPrice : record->Price);
        break;
    }
    SetTargetText(PackCopyPrice, Decimal(price).c_str());
}

// ---- Crafting windows ----

void UIShortcutSlot::SplitPanel(Player& player)
{
    if (m_slotRow != 0)
        return;
    const CItem* item = ItemOf(player.GetSplitSlot(0));
    if (!item)
    {
        Enable("GUIWindow97_OK", false);
        return;
    }
    if (player.m_splitRecipe != 0)
    {
        const RHXi32 fee = static_cast<RHXi32>(static_cast<RHXf64>(FeeValue(*item)) * 1.5);
        SetText("GUIWindow97_pay", Decimal(fee));
        Enable("GUIWindow97_OK",
               player.GetMoney() >= fee && !GetClientGameplayState().IsBusy() && player.m_busyFlags == 0);
    }
    else
        SetText("GUIWindow97_pay", "");

    // The recycle window over the same cell, for the recipe the split found.
    const PrescriptionData* recipe = RecipeById(player.m_splitRecipe);
    const bool levelled = LevelValue(*item) > 0;
    Enable("GUIWindow73_OK", (recipe && recipe->CanMake()) || levelled);
    if (recipe)
    {
        SetText("GUIWindow73_EC", Decimal(recipe->Cost()));
        char name[32];
        for (RHXi32 i = 0; i < PrescriptionData::kMaxMaterials; ++i)
            if (const RHXi32 count = recipe->MaterialAmount(i); count > 0)
            {
                std::snprintf(name, sizeof(name), "GUIWindow73_ItemName%d", i + 1);
                SetText(name, Decimal(ShortcutPanelText::RecycleMaterialCount(count)));
            }
    }
    SetText("GUIWindow73_ItemName0", levelled ? "1" : "");
}

bool UIShortcutSlot::ComposeFits(const CItem& major, const CItem& aid)
{
    const RHXi32 kind = ComposeKind(aid);
    const RHXi32 classValue = ClassValue(major);
    const bool middle = classValue >= 301 && classValue <= 699;
    if (kind >= 1 && kind <= 5)
        return !middle && major.GetGradeValue() == kind - 1;
    if (kind >= 6 && kind <= 10)
        return middle && major.GetGradeValue() == kind - 6;
    return false;
}

RHXi32 UIShortcutSlot::ComposeFee(RHXi32 craftingValue)
{
    return static_cast<RHXi32>(static_cast<RHXf32>(craftingValue * 2) * 0.32f);
}

RHXi32 UIShortcutSlot::EmbedFee(RHXi32 craftingValue)
{
    return static_cast<RHXi32>(static_cast<RHXf64>(craftingValue) * 0.18);
}

void UIShortcutSlot::ComposePanel(Player& player)
{
    if (m_slotRow != 0)
        return;
    const CItem* major = ItemOf(player.GetComposeSlot(0));
    const CItem* aid = ItemOf(player.GetComposeSlot(1));
    // The attribute preview of the first five pairs with a value, of the major item or else the aid.
    std::string preview;
    if (const CItem* shown = major ? major : aid)
        for (RHXi32 i = 0; i < CItem::kExtensionEntries; ++i)
        {
            const CItem::Attribute& pair = shown->Attributes[static_cast<std::size_t>(i)];
            const RHXi32 kind = ShortcutPanelText::AttributeKind(pair.Code);
            if (pair.Param == 0 || kind < 0)
                continue;
            const RHXi32 inlay =
                g_ItemPropertyTables ? g_ItemPropertyTables->GetInlayValue(shown->GetGradeValue(), pair.Code) : 0;
            preview += ShortcutPanelText::ComposeAttributeLine(kind, inlay, LevelValue(*shown));
        }
    if (aid)
        preview += "<spush><color:FF0000><just:center>Unknown Attribute<spop>\n";
    SetText("GUIWindow74_Attribute_Append_0", preview);

    Enable("GUIWindow74_OK", false);
    if (!major || !aid)
        return;
    const RHXi32 stars = aid->IsEquipment() ? std::max(LevelValue(*major), LevelValue(*aid)) : LevelValue(*major);
    SetText("GUIWindow74_Attribute_Name",
            ShortcutPanelText::ComposeName(major->GetName(), GradeColor(major->GetGradeValue()), stars));
    const RHXi32 fee = ComposeFee(CraftingValue(*major));
    if (aid->IsEquipment())
    {
        const bool money = player.GetMoney() >= fee;
        Enable("GUIWindow74_OK", money && major->GetGradeValue() == aid->GetGradeValue());
        if (!money)
            ShowRed("You have not enough EC!");
    }
    else
        Enable("GUIWindow74_OK", ComposeFits(*major, *aid));
    SetText("GUIWindow74_EC", Decimal(fee));
}

void UIShortcutSlot::EmbedPanel(Player& player)
{
    if (m_slotRow != 0)
        return;
    ItemShortcut* equipment = player.GetItemEmbedSlot(Player::kEmbedItemSlot);
    ItemShortcut* basic = player.GetItemEmbedSlot(Player::kEmbedGemSlot);
    const CItem* e = ItemOf(equipment);
    const CItem* b = ItemOf(basic);
    Enable("GUIWindow78_Strengthen", false);
    if (CUIControlBase* rate = FindControl("GUIComposeRate"))
        e ? rate->Show() : rate->Hide();
    const RHXi32 fee = e ? EmbedFee(CraftingValue(*e)) : 0;
    bool enough = false;
    if (!b)
        SetText("GUIWindow78_NeedNum", "");
    else if (e)
    {
        const RHXi32 needed = Player::GetEmbedGemsNeeded(e->StrengthenLevel);
        const RHXi32 held = player.CountInventoryItems(b->GetCode(), false);
        enough = held >= needed;
        basic->State = enough ? 0 : SlotStateUnavailable;
        char text[32];
        std::snprintf(text, sizeof(text), "%d/%d", static_cast<RHXu8>(needed), static_cast<RHXu8>(held));
        SetText("GUIWindow78_NeedNum", text);
    }
    if (e)
        SetText("GUIWindow78_Money", Decimal(fee));
    if (!e || !b)
        return;
    const bool money = player.GetMoney() >= fee;
    Enable("GUIWindow78_Strengthen", player.HasEmbedMaterials() && money && enough);
    if (!money)
        ShowRed("You have not enough EC!");
}

void UIShortcutSlot::PurityPanel(Player& player)
{
    if (!player.m_purityRecipe[0])
        return;
    const PrescriptionData* recipe =
        g_PrescriptionTable.GetRecord(g_PrescriptionTable.FindIndexByName(player.m_purityRecipe));
    if (!recipe)
        return;
    const RHXi32 have = player.m_purityCount;
    const RHXi32 need = recipe->MaterialAmount(0);
    if (need > 0)
        SetText("GUIWindow75_Amount2", Decimal(have / need));
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", have, need);
    SetText("GUIWindow75_Amount1", text);
    Enable("GUIWindow75_Btn_Confim", false);
    if (have >= need && recipe->CanPurity())
        Enable("GUIWindow75_Btn_Confim", true);
}
