// Player: the item containers by slot and by slot type, the shortcut bar, the operation flags of
// the item windows, the bank requests, and the counts and searches over the inventory.
#include <cstring>
#include <strings.h>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemListHost.h"
#include "GamePlay/Items/ItemDataRecord.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIMissionView.h"

namespace
{
using Slots = PlayerItemSlots;

constexpr const char* kInventoryError = " SetInventorySlot error!";
constexpr const char* kBankError = "SetBankItem error!";
constexpr const char* kTradeSlotError = " GetTradeSlot error!";
// The shortcut type of a skill: the bar borrows those.
constexpr RHXi32 kSkillShortcutKind = 1;
// Slot types 10 and 11 show equipment from this position on.
constexpr RHXi32 kSecondEquipmentRow = 17;
// The page record of the mail list and of the skill-base page.
constexpr RHXi32 kMailPageType = 3;
constexpr RHXi32 kSkillBasePageType = 5;
// Operation flags of the item rules.
constexpr RHXu32 kBankUseFlag = 0x1;
// The equipment position the equipped-item search passes over.
constexpr RHXi32 kUnsearchedPosition = 11;

bool InRange(RHXi32 index, RHXi32 count)
{
    return index >= 0 && index < count;
}

// The table entry of a container's index.
ItemShortcut* TableSlot(const PlayerItemSlots& slots, RHXu32 first, RHXi32 index, RHXi32 count)
{
    return InRange(index, count) ? slots.GetTableSlot(first + static_cast<RHXu32>(index)) : nullptr;
}

// The item of an item shortcut, null for anything else.
CItem* ItemOf(const ShortcutObject* shortcut)
{
    const auto* item = dynamic_cast<const ItemShortcut*>(shortcut);
    return item ? item->Item : nullptr;
}

bool IsSkill(const ShortcutObject* shortcut)
{
    return shortcut && shortcut->GetType() == kSkillShortcutKind;
}

void FreeUnlessSkill(ShortcutObject* shortcut)
{
    if (!IsSkill(shortcut))
        delete shortcut;
}

// Trims spaces, tabs, CR and LF from both ends into out (cut at its size).
void TrimBlanks(const char* text, char* out, std::size_t size)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (*text && blank(*text))
        ++text;
    std::size_t length = std::strlen(text);
    while (length > 0 && blank(text[length - 1]))
        --length;
    if (length >= size)
        length = size - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}
} // namespace

// ---- Containers ----

ItemShortcut* Player::GetInventorySlot(RHXi32 index) const
{
    return TableSlot(m_itemSlots, Slots::kInventoryFirst, index, kInventorySlots);
}

bool Player::SetInventorySlot(RHXi32 index, OwnedItemShortcut item)
{
    if (!InRange(index, kInventorySlots))
    {
        Con::error("%s", kInventoryError);
        return false;
    }
    return m_itemSlots.SetTableSlot(Slots::kInventoryFirst + static_cast<RHXu32>(index), std::move(item));
}

void Player::ClearInventorySlot(RHXi32 index)
{
    if (InRange(index, kInventorySlots))
        m_itemSlots.ClearTableSlot(Slots::kInventoryFirst + static_cast<RHXu32>(index));
}

void Player::ClearBagSlots()
{
    for (RHXi32 i = 0; i < kBagSlots; ++i)
        ClearInventorySlot(i);
}

ItemShortcut* Player::GetBankSlot(RHXi32 index) const
{
    return TableSlot(m_itemSlots, Slots::kBankFirst, index, kBankSlots);
}

bool Player::SetBankSlot(RHXi32 index, OwnedItemShortcut item)
{
    if (!InRange(index, kBankSlots))
    {
        Con::error("%s", kBankError);
        return false;
    }
    return m_itemSlots.SetTableSlot(Slots::kBankFirst + static_cast<RHXu32>(index), std::move(item));
}

void Player::ClearBankSlot(RHXi32 index)
{
    if (InRange(index, kBankSlots))
        m_itemSlots.ClearTableSlot(Slots::kBankFirst + static_cast<RHXu32>(index));
}

void Player::ClearBank()
{
    for (RHXi32 i = 0; i < kBankSlots; ++i)
        ClearBankSlot(i);
}

ItemShortcut* Player::GetComposeSlot(RHXi32 index) const
{
    return TableSlot(m_itemSlots, Slots::kComposeFirst, index, kComposeSlots);
}

void Player::ReleaseComposeSlot(RHXi32 index)
{
    if (InRange(index, kComposeSlots))
        m_itemSlots.ClearTableSlot(Slots::kComposeFirst + static_cast<RHXu32>(index));
}

ItemShortcut* Player::GetMailSlot(RHXi32 index) const
{
    return index == 0 ? m_itemSlots.GetTableSlot(Slots::kMailSlot) : nullptr;
}

ItemShortcut* Player::GetSplitSlot(RHXi32 index) const
{
    return TableSlot(m_itemSlots, Slots::kSplitFirst, index, kSplitSlots);
}

ItemShortcut* Player::GetPuritySlot(RHXi32 index) const
{
    return TableSlot(m_itemSlots, Slots::kPurityFirst, index, kPuritySlots);
}

ItemShortcut* Player::GetPendingItemSlot() const
{
    return m_itemSlots.GetTableSlot(Slots::kPendingItemSlot);
}

ItemShortcut* Player::GetFactionBankSlot(RHXi32 index) const
{
    return TableSlot(m_itemSlots, Slots::kFactionBankFirst, index, kFactionBankSlots);
}

bool Player::SetFactionBankSlot(RHXi32 index, OwnedItemShortcut item)
{
    if (!InRange(index, kFactionBankSlots) || !item)
        return false;
    return m_itemSlots.SetTableSlot(Slots::kFactionBankFirst + static_cast<RHXu32>(index), std::move(item));
}

void Player::ClearFactionBankSlot(RHXi32 index)
{
    if (InRange(index, kFactionBankSlots))
        m_itemSlots.ClearTableSlot(Slots::kFactionBankFirst + static_cast<RHXu32>(index));
}

ItemShortcut* Player::GetTradeSlot(RHXi32 index) const
{
    if (!InRange(index, kTradeSlots))
    {
        Con::error("%s", kTradeSlotError);
        return nullptr;
    }
    return m_itemSlots.GetTradeStorage(index);
}

// ---- The item windows' lists ----

ItemShortcut* Player::GetKeyedItemSlot(RHXi32 index) const
{
    return GetPlayerItemListHost().GetKeyedItemSlot(*this, index);
}

ItemShortcut* Player::GetPickupListSlot(RHXi32 index) const
{
    if (index < 0 || index >= GetPickupListCount())
        return nullptr;
    return m_pickupList[static_cast<std::size_t>(index)].get();
}

ItemShortcut* Player::GetItemQuerySlot(RHXi32 index) const
{
    return GetPlayerItemListHost().GetItemQuerySlot(*this, index);
}

// ---- Slot types ----

ShortcutObject* Player::GetShortcutBySlotType(RHXi32 slotType, RHXi32 index, RHXi32 subIndex)
{
    switch (slotType)
    {
    case 0: return GetShortcutPanelSlot(index);
    case 1: return GetInventorySlot(index);
    case 2: return GetEquipmentSlot(index);
    case 3:
    case 30: return GetTabSkillShortcut(index, subIndex);
    case 4: return m_itemSlots.GetTradeStorage(index);
    case 5:
    {
        auto* partner = dynamic_cast<Player*>(GetInteractObject());
        return partner ? partner->GetItemSlots().GetTradeStorage(index) : nullptr;
    }
    case 6: return GetShopGoodsSlot(index);
    case 7: return InRange(index, 5) ? GetKeyedItemSlot(index) : nullptr;
    case 8: return GetBankSlot(index);
    case 9: return GetPickupListSlot(index);
    case 10:
        return InRange(index, kEquipmentPositions - kSecondEquipmentRow) ? GetEquipmentSlot(index + kSecondEquipmentRow)
                                                                         : nullptr;
    case 11:
        return InRange(index, kEquipmentPositions - kSecondEquipmentRow)
                   ? GetOtherEquipmentSlot(index + kSecondEquipmentRow)
                   : nullptr;
    case 13:
    case 15:
    {
        if ((m_operationFlags & OperationMail) == 0 || !g_ClientGameplayState)
            return nullptr;
        const RHXi32 page = g_ClientGameplayState->GetCurrentSelectPage(kMailPageType);
        const RHXi32 perPage = g_ClientGameplayState->GetPageItemNums(kMailPageType);
        if (page == -1 || perPage == -1)
            return nullptr;
        // Worked out wide: pages and page sizes come from the windows.
        const RHXi64 n = static_cast<RHXi64>(index) + static_cast<RHXi64>(perPage) * (static_cast<RHXi64>(page) - 1);
        if (n < 0 || n > 0x7fffffff)
            return nullptr;
        return GetMailItemAt(static_cast<RHXi32>(n), slotType == 13);
    }
    case 14: return GetMailSlot(index);
    case 18: return GetItemEmbedSlot(index);
    case 19: return GetComposeSlot(index);
    case 20: return InRange(index, 5) ? GetItemQuerySlot(index) : nullptr;
    case 23: return GetOtherEquipmentSlot(index);
    case 24: return GetSellListSlot(index);
    case 25:
        // Rows 0-11 the market page, 12 and on the purchase page.
        return index < kMarketPageEntries ? GetMarketPageItem(index) : GetMarketListItem(index - kMarketPageEntries);
    case 26:
        if (!m_placeholderItem)
            m_placeholderItem = OwnItemShortcut(CreateItemShortcut(ItemDataRecord::Blank()));
        return m_placeholderItem.get();
    case 27: return GetBuyListSlot(index);
    case 28: return GetSplitSlot(index);
    case 31:
        if (index < 0)
            return nullptr; // names no ammunition slot
        if (index < GetAmmoSlotCount())
            return GetInventorySlot(kAmmoSlotFirst + index);
        return GetInventoryExtensionItem();
    case 32:
    case 36:
    case 33:
    case 37:
    case 34:
    case 38:
    {
        // 32 and 36 the search results, 33 and 37 the watched offers, 34 and 38 the own offers.
        const AuctionEntry* entry = GetAuctionEntry((slotType - 32) % 4, index);
        return entry ? entry->item.get() : nullptr;
    }
    case 35: return GetAuctionItem();
    case 39: return GetFactionBankSlot(index);
    default: return nullptr; // 12, 16, 17, 21, 22, 29, 40 and above, negative
    }
}

// ---- Shortcut bar ----

ShortcutObject* Player::GetShortcutPanelSlot(RHXi32 index) const
{
    return InRange(index, kShortcutPanelSlots) ? m_shortcutPanel[index] : nullptr;
}

bool Player::SetShortcutPanelSlot(RHXi32 index, ShortcutObject* shortcut)
{
    if (!InRange(index, kShortcutPanelSlots))
    {
        FreeUnlessSkill(shortcut);
        return false;
    }
    ShortcutObject*& slot = m_shortcutPanel[index];
    if (slot != shortcut)
    {
        FreeUnlessSkill(slot);
        slot = shortcut;
    }
    return true;
}

void Player::ClearShortcutPanelSlot(RHXi32 index)
{
    if (!InRange(index, kShortcutPanelSlots))
        return;
    FreeUnlessSkill(m_shortcutPanel[index]);
    m_shortcutPanel[index] = nullptr;
}

void Player::ClearShortcutPanel()
{
    for (RHXi32 i = 0; i < kShortcutPanelSlots; ++i)
        ClearShortcutPanelSlot(i);
}

// ---- Operation flags of the item windows ----

void Player::SetComposeState(bool done)
{
    if (done)
        m_operationFlags &= ~static_cast<RHXu32>(OperationCompose);
    else
        m_operationFlags |= OperationCompose;
}

void Player::SetWatchingOtherEquipment(bool on)
{
    if (on)
        m_operationFlags |= OperationInspectEquipment;
    else
        m_operationFlags &= ~static_cast<RHXu32>(OperationInspectEquipment);
    SetMaskBits(kWatchEquipmentMask);
}

void Player::EndTradeWithPartner()
{
    if (GetRunningOperations() != OperationTrade)
        return;
    if (auto* partner = dynamic_cast<Player*>(GetInteractObject()))
        partner->ClearTrade(false);
    ClearTrade(false);
}

bool Player::CanOperateItems() const
{
    if (m_lifeState == kDead)
        return false;
    if (g_ClientGameplayState && g_ClientGameplayState->GetOperationKind() != 0)
        return false;
    return !(m_lifeState == kAlive && (m_operationFlags & OperationShopSell) != 0);
}

// ---- Bank requests ----

bool Player::DepositToBank(RHXi32 inventoryIndex)
{
    if (m_lifeState != kAlive || (m_operationFlags & OperationBank) == 0)
        return false;
    const ItemShortcut* slot = GetInventorySlot(inventoryIndex);
    const CItem* item = slot ? slot->Item : nullptr;
    if (!item || !item->Template || slot->State != 0 || !item->HasUseFlag(kBankUseFlag))
        return false;
    if (!GetServerGameConn())
        return false;
    return PostGameplayRequest(kRequestBankDeposit, {}, {inventoryIndex}, {});
}

bool Player::WithdrawFromBank(RHXi32 bankIndex)
{
    if (m_lifeState != kAlive || (m_operationFlags & OperationBank) == 0)
        return false;
    const ItemShortcut* slot = GetBankSlot(bankIndex);
    const CItem* item = slot ? slot->Item : nullptr;
    if (!item || !item->Template || slot->State != 0)
        return false;
    if (!GetServerGameConn())
        return false;
    return PostGameplayRequest(kRequestBankWithdraw, {}, {bankIndex}, {});
}

void Player::CloseBank()
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_Bank>());
    auto param = std::make_unique<ClientGameplayParam_BankInfo>(1);
    param->value = 0;
    if (state.AddParam(std::move(param)))
        SetInteractObject(nullptr);
}

void Player::SetSplitState(bool done)
{
    if (done)
        m_operationFlags &= ~static_cast<RHXu32>(OperationLivingSplit);
    else
        m_operationFlags |= OperationLivingSplit;
}

// ---- Counts and searches ----

bool Player::IsSameItem(const ShortcutObject* a, const ShortcutObject* b, bool ignoreBind)
{
    const CItem* first = ItemOf(a);
    const CItem* second = ItemOf(b);
    return first && second && first->IsSameItem(*second, ignoreBind);
}

RHXi32 Player::GetEmptyAmmoSlotCount() const
{
    RHXi32 empty = 0;
    for (RHXi32 i = 0; i < GetAmmoSlotCount(); ++i)
        if (!GetInventorySlot(kAmmoSlotFirst + i))
            ++empty;
    return empty;
}

RHXi32 Player::GetInventoryItemCount() const
{
    RHXi32 count = 0;
    for (RHXi32 i = 0; i < kBagSlots; ++i)
    {
        const RHXi32 bag = i / kExtensionBagSlots; // 0 the fixed slots, 1-4 the extension bags
        const bool usable = bag == 0 || (m_bagFlags & (1u << (bag - 1))) != 0;
        if (usable && GetInventorySlot(i))
            ++count;
    }
    return count;
}

RHXi32 Player::GetEmptyInventoryCount() const
{
    RHXi32 empty = 0;
    for (RHXi32 i = 0; i < kBagSlots; ++i)
        if (!GetInventorySlot(i))
            ++empty;
    for (RHXi32 bag = 0; bag < kExtensionBags; ++bag)
        if ((m_bagFlags & (1u << bag)) == 0)
            empty -= kExtensionBagSlots;
    return empty < 0 ? 0 : empty;
}

ItemShortcut* Player::FindInventoryItem(const char* code) const
{
    if (!code || !g_ItemRepository.FindByCode(code))
        return nullptr;
    for (RHXi32 i = 0; i < kInventorySlots; ++i)
    {
        ItemShortcut* slot = GetInventorySlot(i);
        if (slot && slot->Item && slot->Item->Template && strcasecmp(slot->Item->Template->Code, code) == 0)
            return slot;
    }
    return nullptr;
}

RHXi32 Player::CountInventoryItems(const char* code, bool freeOnly) const
{
    if (!code || !g_ItemRepository.FindByCode(code))
        return 0;
    RHXi64 total = 0;
    for (RHXi32 i = 0; i < kInventorySlots; ++i)
    {
        const ItemShortcut* slot = GetInventorySlot(i);
        if (!slot || !slot->Item || !slot->Item->Template || (freeOnly && slot->State != 0))
            continue;
        if (strcasecmp(slot->Item->Template->Code, code) == 0)
            total += slot->Count;
    }
    return static_cast<RHXi32>(total > 0x7fffffff ? 0x7fffffff : total);
}

bool Player::HasEquippedItem(const char* code) const
{
    if (!code)
        return false;
    char trimmed[64];
    TrimBlanks(code, trimmed, sizeof trimmed);
    for (RHXi32 position = 0; position < kEquipmentPositions; ++position)
    {
        if (position == kUnsearchedPosition)
            continue;
        const ItemShortcut* slot = GetEquipmentSlot(position);
        if (slot && slot->Item && slot->Item->Template && std::strcmp(slot->Item->Template->Code, trimmed) == 0)
            return true;
    }
    return false;
}

RHXi32 Player::CountSameItems(const ShortcutObject* shortcut) const
{
    RHXi64 total = 0;
    for (RHXi32 i = 0; i < kInventorySlots; ++i)
    {
        const ItemShortcut* slot = GetInventorySlot(i);
        if (slot && IsSameItem(slot, shortcut))
            total += slot->Count;
    }
    return static_cast<RHXi32>(total > 0x7fffffff ? 0x7fffffff : total);
}

bool Player::HasItemCount(const char* code, RHXi32 count, bool exact) const
{
    if (count <= 0 || !code || std::strlen(code) != ItemRepository::kCodeLength)
        return false;
    ItemShortcut probe;
    if (!probe.SetItemByCode(code, 1))
        return false;
    const RHXi32 n = CountSameItems(&probe);
    return n > 0 && (exact ? n == count : n >= count);
}

bool Player::FindSameItemSlot(RHXi32 slotType, const ShortcutObject* shortcut, RHXi32& outIndex,
                              RHXi32& outOther) const
{
    outIndex = -1;
    outOther = -1;
    switch (slotType)
    {
    case 1:
        for (RHXi32 i = 0; i < kBagSlots; ++i)
            if (IsSameItem(GetInventorySlot(i), shortcut))
                return outIndex = i, true;
        return false;
    case 31:
        for (RHXi32 i = 0; i < GetAmmoSlotCount(); ++i)
            if (IsSameItem(GetInventorySlot(kAmmoSlotFirst + i), shortcut))
                return outIndex = i, true;
        return false;
    case 0:
        for (RHXi32 i = 0; i < kShortcutPanelSlots; ++i)
            if (IsSameItem(m_shortcutPanel[i], shortcut))
                return outIndex = i, true;
        return false;
    default: return false;
    }
}

// ---- Skill-base page ----

void Player::OpenSkillBasePage(RHXi32 tab)
{
    if (!g_ClientGameplayState)
        return;
    ClientGameplayState& state = *g_ClientGameplayState;
    const RHXi32 entries = GetTabCount(tab);
    const RHXi32 perPage = state.GetPageItemNums(kSkillBasePageType);
    RHXi32 pages = 1;
    RHXi32 page = 1;
    if (perPage >= 1)
    {
        pages = (entries - 1) / perPage + 1;
        page = state.GetCurrentSelectPage(kSkillBasePageType);
        if ((page < pages ? page : pages) < 2)
            page = 1;
        else if (page >= pages)
            page = pages;
    }
    state.SetMaxPages(kSkillBasePageType, pages);
    state.SetCurrentSelectPage(kSkillBasePageType, page);
    char pageText[16];
    char pagesText[16];
    std::snprintf(pageText, sizeof pageText, "%d", static_cast<int>(page));
    std::snprintf(pagesText, sizeof pagesText, "%d", static_cast<int>(pages));
    if (Con::isFunction("OpenSkillBasePage"))
        Con::callFunction(3, "OpenSkillBasePage", pageText, pagesText);
}

// ==== Quest items ====

namespace
{
constexpr std::size_t kTagLength = 7;
constexpr std::size_t kProgressLimit = 64;
constexpr const char* kTaskProgressVariable = "$Config::ChatTaskProcess";

// The digits of tag[from, from + count) as a number; -1 when one is not a digit.
RHXi32 TagNumber(const char* tag, std::size_t from, std::size_t count)
{
    RHXi32 value = 0;
    for (std::size_t i = from; i < from + count; ++i)
    {
        if (tag[i] < '0' || tag[i] > '9')
            return -1;
        value = value * 10 + (tag[i] - '0');
    }
    return value;
}

// What the accepted quests say about one item tag.
struct QuestItemWalk
{
    RHXi32 current = 0;
    RHXi64 required = 0;
    std::vector<RHXu16> quests; // those with at least one entry for the tag
};

QuestItemWalk WalkQuests(const Player& player, const MissionStateMap& missions, const std::string& tag)
{
    QuestItemWalk walk;
    if (tag.size() != kTagLength)
        return walk;
    for (const auto& [questId, state] : missions.States())
    {
        bool asks = false;
        for (const auto& [key, value] : state.Variables())
        {
            if (key.compare(0, kTagLength, tag) != 0)
                continue;
            if (key.size() == kTagLength)
            {
                asks = true;
                const RHXi32 count = player.CountItemsByTag(key.c_str());
                if (count >= 0)
                    walk.current = count;
            }
            else if (key.size() == kTagLength + 1)
            {
                asks = true;
                walk.required += std::strtol(value.c_str(), nullptr, 10);
            }
        }
        if (asks)
            walk.quests.push_back(questId);
    }
    return walk;
}
} // namespace

std::string Player::ItemTagOf(const char* code)
{
    if (!code || std::strlen(code) != ItemRepository::kCodeLength)
        return {};
    // "ITEMaa_b_ccc"
    std::string tag = "i";
    tag.append(code + 4, 2);
    tag += code[7];
    tag.append(code + 9, 3);
    return tag;
}

RHXi32 Player::CountItemsByTag(const char* tag) const
{
    if (!tag || std::strlen(tag) != kTagLength || (tag[0] != 'i' && tag[0] != 'I'))
        return -1;
    const RHXi32 group = TagNumber(tag, 1, 2);
    const RHXi32 kind = TagNumber(tag, 3, 1);
    const RHXi32 number = TagNumber(tag, 4, 3);
    if (group < 0 || kind < 0 || number < 0)
        return 0;
    char code[16];
    std::snprintf(code, sizeof(code), "ITEM%02d_%01d_%03d", group, kind, number);
    return CountInventoryItems(code, false);
}

bool Player::IsQuestItemNeeded(const CItem* item) const
{
    if (!item)
        return false;
    const QuestItemWalk walk = WalkQuests(*this, m_quests.Missions(), ItemTagOf(item->GetCode()));
    return walk.required > 0 && walk.current < walk.required;
}

void Player::GetQuestItemProgress(const CItem* item, std::string& text) const
{
    if (!item || m_quests.Missions().Count() == 0)
    {
        text.clear();
        return;
    }
    const QuestItemWalk walk = WalkQuests(*this, m_quests.Missions(), ItemTagOf(item->GetCode()));
    if (CUIMissionView* view = CUIMissionView::Instance())
        for (RHXu16 quest : walk.quests)
            view->RefreshMissionLog(quest, 0);
    if (walk.required <= 0)
    {
        text.clear();
        return;
    }
    if (!Con::getBoolVariable(kTaskProgressVariable))
        return;
    if (walk.current > walk.required)
    {
        text.clear();
        return;
    }
    char line[kProgressLimit + 1];
    std::snprintf(line, sizeof(line), walk.current < walk.required ? "Got %s: %d/%d. " : "Got %s: %d/%d (finished). ",
                  item->GetName(), walk.current, static_cast<RHXi32>(walk.required));
    text = line;
}
