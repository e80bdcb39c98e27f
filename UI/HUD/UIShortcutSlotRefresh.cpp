// The shortcut slot's refresh: the content looked up again by slot type, its icon, count glyphs,
// name colour, texts, key icon, cool-down and state, and the empty slot's help texts.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/StatusRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIProgressBar.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/HUD/ShortcutPanelText.h"
#include "UI/HUD/UIShortcutSlot.h"

namespace
{
constexpr RHXi32 kMoneyItemIds = 3; // record ids 0, 1 and 2 are the money items
constexpr RHXi32 kBagCells = 100;   // inventory cells 0-99 hold the bag; 100-119 ammunition
constexpr RHXu32 kFlashMs = 500;
constexpr RHXi32 kItemCoolDownGroupsSwept = 10; // groups 1-10 sweep (the table holds 11)

const char* const kEquipmentHelp[17] = {
    "Head Plate",
    "Chest Plate",
    "Leg Plate",
    "Hand Plate",
    "Special Function Module 1",
    "Special Function Module 2",
    "Shoulder",
    "Back",
    "Main-hand",
    "Off-hand",
    "Battle Pet",
    "Collect Tool",
    "Mechbody",
    "Processor",
    "Sensor",
    "Power Switcher",
    "Engine",
};
const char* const kAmmoHelp[8] = {
    "Shoulder Ammo", "Main-hand Ammo", "Processor Enhancement Chip", "Power Output Enhancement Device",
    "Back Ammo",     "Off-hand Ammo",  "Sensor Enhancement Chip",    "Engine Enhancement Chip",
};
const char* const kWeaponSkillHelp[8] = {
    "Main-hand Weapon Skill 1",  "Main-hand Weapon Skill 2",  "Off-hand Weapon Skill 1\n", "Off-hand Weapon Skill 2\n",
    "Shoulder Weapon Skill 1\n", "Shoulder Weapon Skill 2\n", "Back Weapon Skill 1",       "Back Weapon Skill 2",
};
const char* const kEmbedHelp[3] = {"Basic Material", "Special Material", "Equipment"};
const char* const kComposeHelp[2] = {"Major Compose Item", "Aid Compose Item"};

// The help text an empty slot shows for its type and row, or null where it has none.
const char* EmptyHelpText(RHXi32 type, RHXi32 row)
{
    switch (type)
    {
    case SlotEquipment:
        return row >= 1 && row <= 17 ? kEquipmentHelp[row - 1] : nullptr;
    case SlotAmmoPosition:
        return row >= 1 && row <= 8 ? kAmmoHelp[row - 1] : nullptr;
    case SlotWeaponSkill:
        return row >= 0 && row <= 7 ? kWeaponSkillHelp[row] : nullptr;
    case SlotEmbed:
        return row >= 0 && row <= 2 ? kEmbedHelp[row] : nullptr;
    case SlotCompose:
        return row >= 0 && row <= 1 ? kComposeHelp[row] : nullptr;
    default:
        return nullptr;
    }
}

// Whether a slot with content of that type and row clears the help text.
bool ClearsHelpText(RHXi32 type, RHXi32 row)
{
    switch (type)
    {
    case SlotEquipment:
        return row >= 1 && row <= 17;
    case SlotAmmoPosition:
        return row >= 1 && row <= 8;
    case SlotWeaponSkill:
        return row >= 0 && row <= 7;
    case SlotEmbed:
        return row >= 0 && row <= 2;
    case SlotCompose:
        return row == 0;
    default:
        return false;
    }
}

bool IsAuctionList(RHXi32 type)
{
    return (type >= SlotAuctionSeller1 && type <= SlotAuctionSeller3) ||
           (type >= SlotAuctionBuyer1 && type <= SlotAuctionBuyer3);
}

bool IsShopList(RHXi32 type)
{
    return type == SlotShopGoods || type == SlotSellList || type == SlotBuyList;
}

bool IsEquipmentKind(RHXu32 kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6;
}

constexpr RHXu32 kShopOpenFlags = 0x2 | 0x4;

// Calls a script function with decimal arguments.
void CallScript(const char* name, std::initializer_list<RHXi32> values)
{
    std::vector<std::string> texts;
    for (RHXi32 v : values)
        texts.push_back(std::to_string(v));
    std::vector<const char*> argv{name};
    for (const std::string& t : texts)
        argv.push_back(t.c_str());
    Con::executeGlobal(static_cast<RHXi32>(argv.size()), argv.data());
}
} // namespace

// ---- Pure rules ----

bool UIShortcutSlot::MapSkillBarRow(RHXi32 row, RHXi32& tab, RHXi32& entry)
{
    static const RHXi32 kFirstRowTabs[4] = {8, 9, 10, 7};
    if (row >= 0 && row <= 3)
    {
        tab = kFirstRowTabs[row];
        entry = 0;
        return true;
    }
    if (row >= 8)
    {
        tab = 1;
        entry = row - 8;
        return true;
    }
    return false; // rows 4-7 (and negative rows) show no skill
}

RHXi32 UIShortcutSlot::FreeSkillPoints(RHXi32 level, RHXi32 spent)
{
    const RHXf64 points = (static_cast<RHXf64>(level) - 10.0) * 0.5 + 1.0 - static_cast<RHXf64>(spent);
    const RHXi32 truncated = static_cast<RHXi32>(points);
    return truncated < 0 ? 0 : truncated;
}

void UIShortcutSlot::CountGlyphs(RHXi32 count, RHXi32 digits[3])
{
    if (count < 0)
        count = 0;
    if (count < 100)
    {
        digits[0] = 0;
        digits[1] = count / 10;
        digits[2] = count % 10;
    }
    else if (count < 1000)
    {
        digits[0] = count / 100;
        digits[1] = count / 10 % 10;
        digits[2] = count % 10;
    }
    else
    {
        RHXi32 lead = count;
        while (lead >= 10)
            lead /= 10;
        digits[0] = lead;
        digits[1] = digits[2] = 10;
    }
}

const char* UIShortcutSlot::GradeColor(RHXi32 grade)
{
    static const char* const kColors[6] = {"FFFFFF", "29EF01", "0292E8", "9D38E0", "F47A02", "E5CC80"};
    return grade >= 0 && grade <= 5 ? kColors[grade] : "FFFFFF";
}

const char* UIShortcutSlot::QualityColor(RHXi32 quality)
{
    static const char* const kColors[7] = {"898989", "FFFFFF", "29EF01", "0292E8", "9D38E0", "F47A02", "E5CC80"};
    return quality >= 0 && quality <= 6 ? kColors[quality] : "FFFFFF";
}

// ---- The look-up ----

ShortcutObject* UIShortcutSlot::LookUpContent(Player& player)
{
    const RHXi32 row = m_slotRow;
    switch (m_slotType)
    {
    case SlotShortcutBar:
    {
        ShortcutObject* key = player.GetShortcutPanelSlot(row);
        auto* item = dynamic_cast<ItemShortcut*>(key);
        if (item && item->Item && IsEquipmentKind(item->Item->GetKind()))
        {
            // An equipment item on the bar shows while a bag cell holds that very item.
            for (RHXi32 cell = 0; cell < kBagCells; ++cell)
                if (Player::IsSameItem(player.GetInventorySlot(cell), item))
                    return key;
            return nullptr;
        }
        return key;
    }
    case SlotSkill:
    {
        RHXi32 tab = 0, entry = 0;
        if (m_slotCol == 2)
            return player.GetTabSkillShortcut(2, row);
        if (m_slotCol == 1 && MapSkillBarRow(row, tab, entry))
            return player.GetTabSkillShortcut(tab, entry);
        return nullptr;
    }
    case SlotLearnableSkill:
    {
        // The skill the learning list's selection names; the player does not own it, so the slot
        // keeps a shortcut of its own pointing at the record.
        const SpellData* spell = FindSpell(player.m_learningSkill);
        if (!spell)
            return nullptr;
        if (!m_learnSkill)
            m_learnSkill = std::make_unique<SkillShortcut>();
        m_learnSkill->Spell = spell;
        return m_learnSkill.get();
    }
    case SlotShopGoods:
    case SlotSellList:
    case SlotBuyList:
        if ((player.m_operationFlags & kShopOpenFlags) == 0)
            return nullptr;
        return player.GetShortcutBySlotType(m_slotType, row, m_slotCol);
    case SlotLegionStorage:
        return nullptr;
    case SlotMailAttachment:
        return row == 0 ? player.GetMailSlot(0) : nullptr;
    case SlotOpenMail:
    {
        // The attachment only while a mail is open that carries one.
        const MailEntry* mail = player.GetCurrentMail();
        if (!mail || mail->attachmentKind == MailEntry::kNoAttachment)
            return nullptr;
        return player.GetShortcutBySlotType(m_slotType, row, m_slotCol);
    }
    case SlotMailMoney:
    {
        // The money of the mail being read, shown as an empty item whose help text is the amount.
        const MailEntry* mail = player.GetCurrentMail();
        if (!mail || mail->money <= 0 || mail->attachmentKind != MailEntry::kNoAttachment)
            return nullptr;
        SetHelpText(std::to_string(mail->money).c_str());
        return player.GetShortcutBySlotType(m_slotType, row, m_slotCol);
    }
    case SlotEmbed:
        EmbedPanel(player);
        return row >= 0 && row <= 4 ? player.GetItemEmbedSlot(row) : nullptr;
    case SlotCompose:
        ComposePanel(player);
        // With both inputs present the result cell shows the major item.
        if (row == Player::kComposeResultSlot && player.GetComposeSlot(0) && player.GetComposeSlot(1))
            return player.GetComposeSlot(0);
        return player.GetComposeSlot(row);
    case SlotRecipe:
    case SlotPurityRecipe:
    {
        if (m_slotType == SlotPurityRecipe)
            PurityPanel(player);
        const ClientGameplayState& state = GetClientGameplayState();
        if (row == 0)
            return state.GetPrescriptionProduct();
        const auto& materials = state.GetPrescriptionMaterials();
        return row >= 1 && row <= static_cast<RHXi32>(materials.size())
                   ? materials[static_cast<std::size_t>(row - 1)].get()
                   : nullptr;
    }
    // The pending item fills the extension window's panel; the slot itself shows nothing.
    case SlotPendingItem:
        ExtensionPanel(player);
        return nullptr;
    case SlotDisplayItem:
    {
        // Column 1: the five fixed items; column 2: the item of the tables' record whose id is the
        // row. The slot makes it once and keeps it until the row or column changes.
        if ((m_slotCol != 1 && m_slotCol != 2) || row < 0 || (m_slotCol == 1 && row > 4))
            return nullptr;
        if (m_displayItemKey != row || m_displayItemCol != m_slotCol)
        {
            if (m_displayItem)
                DestroyItemShortcut(m_displayItem);
            m_displayItem = nullptr;
            m_displayItemKey = row;
            m_displayItemCol = m_slotCol;
            char code[16];
            if (m_slotCol == 1)
                std::snprintf(code, sizeof(code), "ITEM05_1_%03d", 20 + row);
            else if (const ItemTemplate* record = g_ItemRepository.FindById(static_cast<RHXu32>(row)))
                std::snprintf(code, sizeof(code), "%s", record->Code);
            else
                return nullptr;
            OwnedItemShortcut made = MakeOwnedItemShortcut(code, 1);
            m_displayItem = made.release();
        }
        return m_displayItem;
    }
    case SlotWeaponSkill:
        if (m_slotCol != 0)
            return nullptr;
        WeaponPanel(player);
        return player.GetShortcutBySlotType(m_slotType, row, m_slotCol);
    case SlotLegionBank:
        return player.GetFactionBankSlot(row);
    case SlotMissionItem:
        return row >= 0 && row <= 4 ? player.GetMissionItemSlot(row) : nullptr;
    case SlotSplit:
        SplitPanel(player);
        return player.GetSplitSlot(row);
    default:
        if (m_slotType < 0 || m_slotType >= kSlotTypeCount)
            return nullptr;
        return player.GetShortcutBySlotType(m_slotType, row, m_slotCol);
    }
}

// ---- The refresh ----

bool UIShortcutSlot::Refresh()
{
    if (!IsAwake() || !m_activeShortCut)
        return false;
    Player* player = CurrentPlayer();
    if (!player)
        return false;
    m_currentTime = Now();
    if (m_currentTime - m_lastUpdateTime < static_cast<RHXu32>(m_updateInterval))
        return true;
    m_showCount = false;
    if (m_slotType >= kSlotTypeCount)
    {
        Con::error("Error in UIShortcutSlot::UpdateData! type %d is Unknown slot type!", m_slotType);
        EmptySlot();
        return true;
    }
    // A use flash is drawn for half a second.
    if ((m_slotType == SlotShortcutBar || m_slotType == SlotSkill || m_slotType == SlotWeaponSkill) && m_useFlash &&
        m_currentTime - m_useFlashTime > kFlashMs)
        m_useFlash = false;
    ShortcutObject* content = LookUpContent(*player);
    if (!content || !content->GetIconPath() || !*content->GetIconPath())
    {
        // What the tooltip showed has gone from the slot.
        if (m_mouseOver)
            HideTooltip();
        EmptySlot();
        // The open mail's texts show whether or not it carries an attachment.
        if (m_slotType == SlotOpenMail && (player->m_operationFlags & Player::OperationMail) != 0)
            OpenMailPanel(*player);
        return true;
    }
    ShowContent(*player, content);
    if (m_mouseOver)
        RefreshTooltip(*player, content);
    m_lastUpdateTime = m_currentTime;
    return true;
}

void UIShortcutSlot::EmptySlot()
{
    m_iconTexture.release();
    m_iconPath[0] = '\0';
    SetQualityIcon(0);
    m_slotState = SlotStateNormal;
    m_coolDownElapsed = m_coolDownTotal = m_coolDownSweep = 0;
    for (TextTarget target :
         {ComboTextlabel, NumTextLabel, PriceText, LevelLimitText, MoneyLimitText, ExpLimitText, SenderNameText,
          MailTitleText, MailMoneyText, MailTokenText, MailContentText, MailTimeText})
        SetTargetText(target, "");
    if (IsAuctionList(m_slotType))
        for (TextTarget target : {SaleRoomItemName, SaleRoomItemQuality, SaleRoomItemLevel, SaleRoomLeftTime,
                                  SaleRoomSellerName, SaleRoomPrice1, SaleRoomPrice2})
            SetTargetText(target, "");
    if (m_slotType == SlotMarket)
        for (TextTarget target : {YuanBaoObjName, YuanBaoObjPrice, YuanBaoObjType, SaleRoomLeftTime,
                                  YuanBaoObjpurchaser, YuanBaoMarketNumber})
            SetTargetText(target, "");
    if (IsShopList(m_slotType))
        for (TextTarget target : {PackCopyName, PackCopyPrice, PackCopyNumber})
            SetTargetText(target, "");
    if (const char* help = EmptyHelpText(m_slotType, m_slotRow))
        SetHelpText(help);
    if (m_slotType == SlotMailList)
    {
        const std::string row = std::to_string(m_slotRow + 1);
        Con::callFunction(3, "SetMailListBtnTip", row.c_str(), "");
    }
    if (m_slotType == SlotMarket && m_slotRow >= 12 && m_slotRow <= 17)
    {
        const std::string row = std::to_string(m_slotRow - 11);
        Con::callFunction(3, "SetMarketSCount", row.c_str(), "0");
    }
    m_contentKind = 0;
    m_lastUpdateTime = m_currentTime;
}

void UIShortcutSlot::FastRefresh(bool hadCoolDown)
{
    if (!hadCoolDown)
        m_savedUpdateInterval = m_updateInterval;
    m_updateInterval = kCoolDownInterval;
}

void UIShortcutSlot::ItemCoolDown(Player& player, RHXi32 group, bool hadCoolDown)
{
    if (group < 1 || group > kItemCoolDownGroupsSwept)
    {
        m_coolDownElapsed = m_coolDownTotal = m_coolDownSweep = 0;
        return;
    }
    Player::CoolDown& entry = player.m_itemCoolDowns[group - 1];
    TableCoolDown(entry.lengthMs, entry.startMs, hadCoolDown);
}

void UIShortcutSlot::TableCoolDown(RHXu32& length, RHXu32& start, bool hadCoolDown)
{
    m_coolDownTotal = static_cast<RHXi32>(length);
    if (m_coolDownTotal == 0)
    {
        m_coolDownElapsed = m_coolDownSweep = 0;
        return;
    }
    FastRefresh(hadCoolDown);
    // A start after now (the clock behind the server's stamp) reads as a cool-down just begun
    // rather than as one long over, which would end it at once.
    const RHXu32 elapsed = m_currentTime - start > 0x80000000u ? 0 : m_currentTime - start;
    if (elapsed >= length)
    {
        m_coolDownElapsed = m_coolDownTotal = m_coolDownSweep = 0;
        length = start = 0;
        return;
    }
    m_coolDownElapsed = static_cast<RHXi32>(elapsed);
}

void UIShortcutSlot::LoadKeyIcon()
{
    if (!m_keyIconTexture.isNull() || !m_showShortcutNum)
        return;
    if (m_slotType == SlotShortcutBar)
    {
        if (m_slotCol == 10)
            std::snprintf(m_keyIconPath, sizeof(m_keyIconPath), "Client/GUI/Skins_en/Uikey-.png");
        else if (m_slotCol == 11)
            std::snprintf(m_keyIconPath, sizeof(m_keyIconPath), "Client/GUI/Skins_en/Uikey=.png");
        else
            std::snprintf(m_keyIconPath, sizeof(m_keyIconPath), "Client/GUI/Skins_en/UikeyF%d.png", m_slotRow % 8);
    }
    else if (m_slotType == SlotWeaponSkill)
    {
        if (m_slotRow <= 3)
            std::snprintf(m_keyIconPath, sizeof(m_keyIconPath), "Client/GUI/Skins_en/Uikey%d.png", (m_slotRow + 1) % 5);
        else
            std::snprintf(m_keyIconPath, sizeof(m_keyIconPath), "Client/GUI/Skins_en/UikeyC%d.png",
                          (m_slotRow + 1) % 4);
    }
    else
        return;
    m_keyIconTexture.set(m_keyIconPath, TextureInterface, true);
}

void UIShortcutSlot::SetQualityIcon(RHXi32 grade)
{
    m_qualityTexture.release();
    if (grade < 1 || grade > 7)
    {
        m_qualityIconPath.clear();
        return;
    }
    char path[kIconPathSize];
    std::snprintf(path, sizeof(path), "Client/GUI/Skins_en/ItemQualityIcon%d.png", grade - 1);
    m_qualityIconPath = path;
    m_qualityTexture.set(path, TextureInterface, true);
}

void UIShortcutSlot::ShowContent(Player& player, ShortcutObject* content)
{
    const bool hadCoolDown = m_coolDownTotal != 0;
    if (ClearsHelpText(m_slotType, m_slotRow))
        SetHelpText("");
    const RHXi32 lockedState = content->State != 0 ? SlotStateUnavailable : SlotStateNormal;
    m_slotState = lockedState;

    auto* shortcut = dynamic_cast<ItemShortcut*>(content);
    CItem* item = shortcut ? shortcut->Item : nullptr;
    const ItemTemplate* record = item ? item->Template : nullptr;
    if (shortcut)
    {
        RHXi32 count = shortcut->Count;
        if (m_slotType == SlotCompose && record)
            count = player.CountInventoryItems(record->Code, false);
        const bool money = record && record->ItemId < static_cast<RHXu32>(kMoneyItemIds);
        if (record && !IsEquipmentKind(record->Kind) && record->Kind != 8 && !money)
        {
            m_showCount = count >= 1 || m_slotType == SlotCompose;
            CountGlyphs(count, m_countDigits);
        }
        if (record && record->Kind == 7)
            m_contentKind = 1;

        char text[1024];
        if (record && record->ItemId == 0)
            std::snprintf(text, sizeof(text), "%d E-currency", shortcut->Count);
        else if (record)
        {
            const bool graded = record->Kind == 1 || record->Kind == 2 || record->Kind == 4;
            const RHXi32 grade = item->GetGradeValue();
            std::snprintf(text, sizeof(text), "<color:%s>%s", graded ? GradeColor(grade) : QualityColor(grade),
                          record->Name);
        }
        else
            text[0] = '\0';
        SetTargetText(ComboTextlabel, text);
        if (record)
        {
            if (record->ItemId < static_cast<RHXu32>(kMoneyItemIds))
                text[0] = '\0';
            else
                std::snprintf(text, sizeof(text), "<just:center>%d", player.CountInventoryItems(record->Code, false));
            SetTargetText(NumTextLabel, text);
            if (IsShopList(m_slotType))
                ShopTexts(player, *shortcut);
            else if (m_slotType == SlotMailList)
                MailListPanel(player, *shortcut);
            else if (m_slotType == SlotOpenMail)
                OpenMailPanel(player);
            else if (m_slotType == SlotMarket)
                MarketPanel(player, *shortcut);
            else if (IsAuctionList(m_slotType))
                AuctionPanel(player);
            else
            {
                if (m_slotType == SlotLoot)
                    std::snprintf(text, sizeof(text), "%d", shortcut->Count);
                else
                    std::snprintf(text, sizeof(text), "%u", record->Price);
                SetTargetText(PriceText, text);
            }
        }
    }
    LoadKeyIcon();

    if (item && (m_slotType == SlotShortcutBar || m_slotType == SlotInventory))
        ItemCoolDown(player, record ? static_cast<RHXi32>(record->CooldownGroup) : 0, hadCoolDown);
    m_slotState = lockedState;

    if (record && (m_slotType == SlotShopGoods || m_slotType == SlotKeyedList || m_slotType == SlotItemQuery ||
                   m_slotType == SlotSellList || m_slotType == SlotBuyList || IsAuctionList(m_slotType)))
    {
        const RHXu32 level = player.m_level;
        if (level < record->ItemLevel || (record->MaxLevel != 0 && record->MaxLevel < level))
            m_slotState = SlotStateLevelLimit;
    }

    // The icon path is kept to 63 bytes, cut on a whole character.
    {
        const char* path = content->GetIconPath();
        std::size_t keep = 0;
        while (path[keep])
        {
            const std::size_t step = (static_cast<RHXu8>(path[keep]) & 0x80) && path[keep + 1] ? 2 : 1;
            if (keep + step > kIconPathSize - 1)
                break;
            keep += step;
        }
        std::memcpy(m_iconPath, path, keep);
        m_iconPath[keep] = '\0';
    }
    const CTextureEntry* shown = m_iconTexture.getEntry();
    if (!shown || !shown->name || std::strcmp(shown->name, m_iconPath) != 0)
    {
        m_iconTexture.release();
        m_iconTexture.set(m_iconPath, TextureInterface, false);
    }
    if (item)
        SetQualityIcon(item->GetGradeValue() + (m_slotType == SlotCompose && m_slotRow == 2 ? 1 : 0));
    else
        SetQualityIcon(0);

    if (!shortcut)
    {
        m_contentKind = 2;
        auto* skill = dynamic_cast<SkillShortcut*>(content);
        if (m_slotType == SlotSkill && m_slotCol == 2)
            SkillBookBoundary(player, content);
        if (skill && skill->Spell)
        {
            SkillCoolDown(player, *skill->Spell, hadCoolDown);
            SkillContent(player, *skill, lockedState);
        }
    }
}

RHXi32 UIShortcutSlot::WeaponSkillGroup(RHXi32 spellId, RHXi32 weaponSlot)
{
    const RHXi32 skillClass = spellId / 10000;
    const RHXi32 e = spellId / 10 % 10;
    if (skillClass == 3)
    {
        const RHXi32 d = spellId / 1000 % 10;
        return d >= 1 && d <= 4 && (e == 1 || e == 2) ? 7 + 2 * d + (e - 1) : 0;
    }
    if (skillClass < 2 || weaponSlot < 0 || weaponSlot > 3)
        return 0;
    // Two groups per weapon slot; the main hand also takes the digits 0 and 9 as its first.
    if (e == 1 || (weaponSlot == 0 && (e == 0 || e == 9)))
        return 2 * weaponSlot + 1;
    if (e == 2)
        return 2 * weaponSlot + 2;
    return 0;
}

void UIShortcutSlot::SkillCoolDown(Player& player, const SpellData& spell, bool hadCoolDown)
{
    const RHXi32 group = WeaponSkillGroup(spell.Id, spell.WeaponSlot);
    if (group >= 1 && group <= Player::kWeaponSkillCoolDownGroups)
    {
        Player::CoolDown& entry = player.m_weaponSkillCoolDowns[group - 1];
        TableCoolDown(entry.lengthMs, entry.startMs, hadCoolDown);
        return;
    }
    const SkillEntry* known = player.FindSkill(spell.Id);
    if (known && spell.Id / 10000 == 1 && known->CoolDownDuration != 0)
    {
        FastRefresh(hadCoolDown);
        const RHXu32 length = static_cast<RHXu32>(known->CoolDownDuration);
        // An end further off than the length (the clock behind) reads as just begun.
        const RHXu32 elapsed = m_currentTime + length - known->CoolDownEnd;
        m_coolDownElapsed = elapsed > 0x80000000u ? 0 : static_cast<RHXi32>(elapsed);
        m_coolDownTotal = known->CoolDownDuration;
        return;
    }
    m_coolDownElapsed = m_coolDownTotal = m_coolDownSweep = 0;
}

void UIShortcutSlot::SkillContent(Player& player, const SkillShortcut& skill, RHXi32 lockedState)
{
    const SpellData& spell = *skill.Spell;
    const SkillEntry* known = player.FindSkill(spell.Id);
    RHXi32 state = lockedState;
    if (!CanUseSkillOnTarget(&spell))
        state = SlotStateOutOfRange;
    // A skill the player does not own cannot be cast either; asking would only log that.
    if (m_slotType != SlotLearnableSkill && (!known || !player.CanCastNow(spell.Id)))
        state = SlotStateUnavailable;
    {
        const std::string tab = Con::getVariable("$SkillBase_Tab");
        Con::callFunction(2, "GUIWINDOW33ShowCur", tab.c_str());
    }
    if (!known)
        state = SlotStateUnavailable;
    m_slotState = state;
    if (m_slotType == SlotSkill && m_slotCol == 2)
        m_canLearn = player.CanLearnSkill(spell.Id);
    // The skill window's free points.
    player.RefreshSkillPoints();
    SetTargetText(ComboTextlabel, spell.Name);
    SetTargetText(PriceText, known ? std::to_string(spell.Level).c_str() : "0");
}

void UIShortcutSlot::ExtensionPanel(Player& player)
{
    ItemShortcut* pending = player.GetPendingItemSlot();
    const CItem* item = pending ? pending->Item : nullptr;
    if (!item)
        return;
    // Entries 5-14 are the item's ten extension places (rows 1-10): 254 closed, 255 open and empty.
    constexpr RHXi32 kFirst = 5;
    RHXi32 open[2] = {0, 0};
    for (RHXi32 i = 0; i < 10; ++i)
        if (item->Attributes[static_cast<std::size_t>(kFirst + i)].Code != CItem::kNoPlace)
            ++open[i / 5];
    CallScript("GUIWindow87_InitShotCut", {open[0], open[1]});
    char name[64];
    for (RHXi32 row = 1; row <= 10; ++row)
    {
        const RHXu8 code = item->Attributes[static_cast<std::size_t>(kFirst + row - 1)].Code;
        std::snprintf(name, sizeof(name), "GUIWindow87_Text_%d", row);
        CUIControlBase* text = AsControl(LookupObject(name));
        std::snprintf(name, sizeof(name), "GUIWindow87_Shotcut_%d", row);
        auto* slot = dynamic_cast<UIShortcutSlot*>(LookupObject(name));
        if (code == CItem::kNone || code == CItem::kNoPlace)
        {
            if (text)
                text->Hide();
            if (slot)
                slot->SetBackground("");
            continue;
        }
        const RHXi32 value = g_ItemPropertyTables ? g_ItemPropertyTables->GetExtValue(item->GetTableRow(), code) : 0;
        const std::string line = ShortcutPanelText::ExtensionLine(code, value);
        if (text)
        {
            text->SetScriptValue(line.c_str());
            text->SetHelpText(line.c_str());
            text->Show();
        }
        if (slot)
            slot->SetBackground(ShortcutPanelText::ExtensionIcon(ShortcutPanelText::AttributeKind(code)).c_str());
    }
    ExtensionBottomLabels(*item);
}

void UIShortcutSlot::ExtensionBottomLabels(const CItem& item)
{
    CUIControlBase* labels[11] = {};
    char name[64];
    for (RHXi32 i = 1; i <= 10; ++i)
    {
        std::snprintf(name, sizeof(name), "GUIWindow87_Text_Buttom_%d", i);
        labels[i] = AsControl(LookupObject(name));
    }
    const auto set = [&](RHXi32 label, const std::string& text)
    {
        if (labels[label])
            labels[label]->SetScriptValue(text.c_str());
    };
    // The two gem sets of the places, named by the combination tables.
    std::string setNames[2];
    for (RHXi32 column = 0; column < 2; ++column)
    {
        char setName[ItemPropertyTables::kNameSize] = {};
        const RHXi32 number = g_ItemPropertyTables
                                  ? g_ItemPropertyTables->FindInlayCombination(item, CItem::kFirstGemEntry + 5 * column)
                                  : 0;
        if (number != 0)
            g_ItemPropertyTables->GetInlayCodeName(number, setName);
        setName[sizeof(setName) - 1] = '\0';
        setNames[column] = ShortcutPanelText::ExtensionSetName(number != 0 ? setName : nullptr);
    }
    set(1, setNames[0]);
    set(6, setNames[1]);
    // Bonus pairs 15-18 into labels 2-5 and 19-22 into 7-10; the second and fourth of each group
    // name their status.
    for (RHXi32 pair = CItem::kFirstBonusEntry; pair <= CItem::kLastBonusEntry; ++pair)
    {
        const RHXi32 group = (pair - CItem::kFirstBonusEntry) / 4;
        const RHXi32 label = 2 + 5 * group + (pair - CItem::kFirstBonusEntry) % 4;
        const bool named = (pair - CItem::kFirstBonusEntry) % 2 == 1;
        const RHXu8 code = item.Attributes[static_cast<std::size_t>(pair)].Code;
        std::string text;
        if (named && code == CItem::kNone)
            text = ShortcutPanelText::ExtensionBonus("Bonus status description");
        else if (named && ItemPropertyTables::IsAttributeCode(code))
        {
            const RHXi32 index = ItemPropertyTables::GetAttributeColumn(code);
            const StatusData* status = index < 34 ? g_StatusData.Find(70000 + index) : nullptr;
            if (status)
            {
                text = ShortcutPanelText::ExtensionBonus(status->Name());
                if (pair == 16 || pair == 18)
                    set(1, setNames[0]);
            }
        }
        set(label, text);
    }
}

void UIShortcutSlot::WeaponPanel(Player& player)
{
    if (m_slotRow < 0 || m_slotRow > 7)
        return;
    // Two rows per weapon: main hand, off hand, shoulder, back, with their ammunition positions.
    static const RHXi32 kAmmoPositions[4] = {19, 23, 18, 22};
    const RHXi32 weapon = m_slotRow / 2;
    const RHXi32 n = weapon + 1;
    const RHXi32 bullets = player.GetEquipmentSlot(kAmmoPositions[weapon]) ? player.GetAmmoCount(weapon) : 0;
    const RHXf32 heat = player.m_maxHeat[weapon] != 0
                            ? static_cast<RHXf32>(player.m_heat[weapon]) / static_cast<RHXf32>(player.m_maxHeat[weapon])
                            : 0.0f;
    char name[64];
    std::snprintf(name, sizeof(name), "GUIWindow_Equip_bullet%d", n);
    auto* label = dynamic_cast<CUITextLabel*>(LookupObject(name));
    std::snprintf(name, sizeof(name), "GUIWindow_EquipFirst_bullet%d", n);
    auto* first = dynamic_cast<CUITextLabel*>(LookupObject(name));
    if (label && first)
    {
        if (bullets < 1)
        {
            label->Hide();
            first->Hide();
        }
        else
        {
            const std::string text = ShortcutPanelText::Bullets(bullets);
            for (CUITextLabel* l : {label, first})
            {
                l->SetScriptValue(text.c_str());
                l->Show();
            }
        }
    }
    std::snprintf(name, sizeof(name), "GUIWindow_EquipSkill_Temp%d", n);
    auto* bar = dynamic_cast<CUIProgressBar*>(LookupObject(name));
    std::snprintf(name, sizeof(name), "GUIWindow_EquipSkillFirst_Temp%d", n);
    auto* firstBar = dynamic_cast<CUIProgressBar*>(LookupObject(name));
    for (CUIProgressBar* b : {bar, firstBar})
    {
        if (!b)
            continue;
        if (heat > 0.0001f)
        {
            b->SetProgress(heat);
            b->Show();
        }
        else
            b->Hide();
    }
}

RHXi32 UIShortcutSlot::SkillMark(RHXi32 freePoints, bool canLearn, RHXi32 level)
{
    if (canLearn)
        return freePoints >= 1 || level != 0 ? 1 : 0;
    if (level == 0)
        return 0;
    return level >= 5 ? 2 : 1;
}

void UIShortcutSlot::SkillBookBoundary(Player& player, ShortcutObject* content)
{
    const auto* skill = dynamic_cast<const SkillShortcut*>(content);
    const RHXi32 points = FreeSkillPoints(player.m_level, player.GetSkillList().GetSkillPointsUsed());
    const RHXi32 level = skill && skill->Spell ? skill->Spell->Level : 0;
    const RHXi32 mark = SkillMark(points, m_canLearn, level);
    m_countDigits[0] = mark;
    m_countDigits[1] = points;
    m_countDigits[2] = level;
    static const RHXi32 kColors[3][3] = {{0, 0, 0}, {0, 255, 0}, {255, 255, 0}};
    CallScript("UpdateSkillBoudaryImage",
               {m_slotRow, mark == 0 ? 0 : 1, kColors[mark][0], kColors[mark][1], kColors[mark][2]});
}
