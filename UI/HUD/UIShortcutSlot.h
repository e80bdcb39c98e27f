// UIShortcutSlot: the control that shows one slot of one of the local player's containers (a
// shortcut-bar key, an inventory cell, an equipment position, a skill of the skill book and some
// thirty more), picked by slot type, row and column. It owns no item: each refresh asks the local
// player again and keeps only what it draws.
#pragma once

#include <memory>
#include <string>

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"

class Player;
class ShortcutObject;
class ItemShortcut;
class CItem;
class CGameObject;
class CUITextLabel;
class CUIStyle;
class TooltipSection;
struct ItemTooltipSource;
struct ItemTooltipViewer;
struct SpellData;
class SkillShortcut;
struct MailEntry;
struct MarketInfoRecord;

// The slot types (which container the slot shows). 41 and above name none.
enum ShortcutSlotType : RHXi32
{
    SlotShortcutBar = 0,
    SlotInventory = 1,
    SlotEquipment = 2,
    SlotSkill = 3,
    SlotOwnTrade = 4,
    SlotPartnerTrade = 5,
    SlotShopGoods = 6,
    SlotKeyedList = 7,
    SlotBank = 8,
    SlotLoot = 9,
    SlotAmmoPosition = 10,
    SlotWatchedAmmoPosition = 11,
    SlotLegionStorage = 12,
    SlotMailList = 13,
    SlotMailAttachment = 14,
    SlotOpenMail = 15,
    SlotPendingItem = 16,
    SlotLearnableSkill = 17,
    SlotEmbed = 18,
    SlotCompose = 19,
    SlotItemQuery = 20,
    SlotDisplayItem = 21,
    SlotRecipe = 22,
    SlotWatchedEquipment = 23,
    SlotSellList = 24,
    SlotMarket = 25,
    SlotMailMoney = 26,
    SlotBuyList = 27,
    SlotSplit = 28,
    SlotPurityRecipe = 29,
    SlotWeaponSkill = 30,
    SlotAmmoCell = 31,
    SlotAuctionSeller1 = 32,
    SlotAuctionSeller2 = 33,
    SlotAuctionSeller3 = 34,
    SlotAuctionItem = 35,
    SlotAuctionBuyer1 = 36,
    SlotAuctionBuyer2 = 37,
    SlotAuctionBuyer3 = 38,
    SlotLegionBank = 39,
    SlotMissionItem = 40,
    kSlotTypeCount = 41,
};

// The visual states; the render tints the icon by them. 5 and 8 are not used.
enum ShortcutSlotState : RHXi32
{
    SlotStateNormal = 0,
    SlotStateMouseOver = 1,
    SlotStatePressed = 2,
    SlotStateRightClicked = 3,
    SlotStateUnavailable = 4,
    SlotStateDisabled = 6,
    SlotStateLevelLimit = 7,
    SlotStateOutOfRange = 9,
};

// Main thread only. Script class "UIShortcutSlot".
class UIShortcutSlot : public CUIControlBase
{
  public:
    // The refresh interval every render without a cool-down sweep falls back to when none was
    // saved, and the one a running cool-down forces.
    static constexpr RHXi32 kDefaultInterval = 300;
    static constexpr RHXi32 kCoolDownInterval = 50;
    static constexpr RHXu32 kIconPathSize = 64;

    // Where the refresh finds the local player and the millisecond clock; by default the game
    // connection's control player and the platform's real-time clock. Tests install their own
    // (null puts the default back).
    using PlayerSource = Player* (*)();
    using Clock = RHXu32 (*)();
    static void SetPlayerSource(PlayerSource source);
    static void SetClock(Clock clock);
    static Player* CurrentPlayer();
    static RHXu32 Now();

    UIShortcutSlot();
    ~UIShortcutSlot() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<UIShortcutSlot> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override {}
    void OnShow() override {}
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnRightMouseDown(const UIEvent&) override {}
    // Entering marks the mouse over the slot (the refresh builds the tooltip then); leaving and a
    // left press hide the tooltip.
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnFieldModified(const char* fieldName) override;

    // ---- Mouse input and drag and drop (UIShortcutSlotInput.cpp) ----
    // The drag is click to pick up, click to put down: a left click hangs the slot's shortcut on
    // the cursor (the gameplay state's drag source), the next left click on a slot drops it there;
    // moving with the button held starts the same drag. Right clicks use, equip, sell, buy and move
    // between the open windows, or ask before a special item is used.
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    // A live slot passes keys on to its parent; an inactive one leaves them unhandled.
    bool OnKeyDown(const UIEvent& event) override;
    // May the dragged shortcut go into this slot: 85 yes, else the system message that refuses.
    RHXi32 CheckDrop(Player& player);
    // The drop of a tool on the extension window's row (source inventory, this slot type 16):
    // 66 open, 67 fit, 68 dismantle, or the refusing message.
    RHXi32 CheckExtensionDrop(Player& player, const ItemShortcut* tool);
    // The repair cost of an item: (max - current) / max x price x 1/6, truncated; -1 when there is
    // nothing to repair (full, or a maximum of 0 or less).
    static RHXi64 RepairCost(const CItem& item);
    // The interface sounds of picking up and putting down a shortcut (the drop's ammunition
    // sounds differ on slot type 10).
    static const char* PickUpSound(const ShortcutObject* shortcut);
    static const char* DropSound(const ShortcutObject* shortcut, RHXi32 targetType);
    // The player may act: not dead, the gameplay state not busy and, while alive, no shop in
    // selling mode.
    static bool MayAct(const Player& player);
    // The modifier keys held with the event (or now).
    static bool ShiftHeld(const UIEvent& event);
    static bool CtrlHeld(const UIEvent& event);
    static bool AltHeld(const UIEvent& event);

    // ---- Using items and skills (UIShortcutSlotUse.cpp) ----
    // Uses the item the slot shows on the target (none: the item's own rule); false when nothing
    // was started.
    bool UseItem(Player& player, CGameObject* target);
    // Casts the skill, or arms (and disarms again) a ranged one; false when nothing was started.
    bool CastSkill(Player& player, const SkillShortcut& skill);
    // The experience items ask first (the slot waits for the answer); any other is used at once.
    bool ConfirmItemUse(const CItem& item, Player& player, CGameObject* target);
    // Equips an inventory item on its position (with the equip-time progress); false when the item
    // is in no inventory cell or a parameter was refused.
    bool EquipItem(Player& player, const ItemShortcut& item, RHXi32 cell);
    // The script methods OnShotcut (a key of the bar) and OnShotcutToSelf (with the self modifier).
    void UseOnTarget();
    void UseOnSelf();
    // The Yes command of the experience-item question: the waiting slot's item is used.
    static void OnUsingShotcutItem();
    static UIShortcutSlot* WaitingSlot();
    // The spell id of the ranged skill armed last (0 none).
    static RHXi32 ArmedSkill();
    static void ResetUseState();

    // The rectangle grown by 2 pixels on every side (the quality frame's rectangle).
    static CRectI GrowRect(const CRectI& rect);
    // Cuts a multi-byte text after maxChars characters (a byte with its top bit set starts a
    // two-byte character) and appends "..." behind the cut; texts that fit are copied whole.
    static void CutText(char* out, std::size_t size, const char* text, RHXi32 maxChars);
    // The kind name of a skill: 1 "Passive Skill", 2 "Activate Skill", anything else "No Type".
    static const char* SkillKindName(RHXi32 kind);

    // ---- Script methods ----
    void SetSlotType(const char* value);
    void SetSlotActive(const char* value);
    void SetTopShow(const char* value);
    void SetSlotStateValue(const char* value);
    RHXi32 GetItemNumber() const { return m_itemNumber; }

    // Sets BackgroundFilename and loads it (as a script's assignment does).
    void SetBackground(const char* path);

    // ---- The refresh (the slot's content looked up again) ----
    // True when the slot was refreshed or kept what it showed (drawing goes on), false when it
    // stopped early (no player, inactive, asleep).
    bool Refresh();
    // What the slot shows now: (SlotType, SlotRow, SlotCol) through the player's containers, or
    // the slot's own display item.
    ShortcutObject* LookUpContent(Player& player);
    // The skill-bar mapping of slot type 3 column 1: the tab and entry of the skill a row shows;
    // false for rows that map to none.
    static bool MapSkillBarRow(RHXi32 row, RHXi32& tab, RHXi32& entry);
    // Free skill points: (level - 10) x 0.5 + 1 - spent, truncated toward 0, at least 0.
    static RHXi32 FreeSkillPoints(RHXi32 level, RHXi32 spent);
    // The skill-book boundary mark from the free points, whether the skill can be learnt or raised
    // now and its level: 0 none, 1 can be raised (green), 2 at its top (yellow).
    static RHXi32 SkillMark(RHXi32 freePoints, bool canLearn, RHXi32 level);
    // The three count glyphs for a count: below 100 (0, tens, units); 100-999 the three digits;
    // 1000 and above the leading digit and two glyphs 10.
    static void CountGlyphs(RHXi32 count, RHXi32 digits[3]);
    // The colour code of an item's name: grade colours for equipment kinds 1, 2 and 4, the quality
    // scale for the rest.
    static const char* GradeColor(RHXi32 grade);
    static const char* QualityColor(RHXi32 quality);
    // The weapon-skill cool-down group (1-16) of a spell id and its record's weapon slot; 0 for
    // spells that use their own cool-down.
    static RHXi32 WeaponSkillGroup(RHXi32 spellId, RHXi32 weaponSlot);
    // The compose window's rules: whether an aid item that is not equipment fits the major item
    // (by its compose kind, the major's class value and grade), and the compose and embed fees
    // from the crafting value.
    static bool ComposeFits(const CItem& major, const CItem& aid);
    static RHXi32 ComposeFee(RHXi32 craftingValue);
    static RHXi32 EmbedFee(RHXi32 craftingValue);
    // The market record the last market slot refreshed copied (zeroed until one did).
    static const MarketInfoRecord& MarketRecordBuffer();

    // ---- Tooltips ----
    // The seams of the tooltips: the spell table's lookup (g_SpellData by default), the clock in
    // seconds since 1970 (the platform's), and the mark-up layout of a tooltip label, which sets
    // its height for its width (the label's reflow by default). Null puts the default back.
    using SpellSource = const SpellData* (*)(RHXi32 id);
    using WallClock = RHXi64 (*)();
    using LabelLayout = void (*)(CUIControlBase& label);
    static void SetSpellSource(SpellSource source);
    static void SetWallClock(WallClock clock);
    static void SetLabelLayout(LabelLayout layout);
    static const SpellData* FindSpell(RHXi32 id);
    static RHXi64 WallNow();

    // The item sections; each appends to out (the expansion table replaces it). Slot type, row and
    // column are the slot's. Items without a template give no source and so no sections.
    static void BuildTitleSection(const ItemTooltipSource& item, TooltipSection& out, RHXi32 slotType, RHXi32 row,
                                  RHXi32 col);
    static void BuildStatsSection(const ItemTooltipSource& item, TooltipSection& out, RHXi32 slotType, RHXi32 row,
                                  RHXi32 col);
    static void BuildBaseValues(const ItemTooltipSource& item, TooltipSection& out, RHXi32 subClass);
    static void BuildGemLines(const ItemTooltipSource& item, TooltipSection& out);
    static void BuildDescriptionSection(const ItemTooltipSource& item, const ItemTooltipViewer& viewer,
                                        TooltipSection& out, RHXi32 slotType, RHXi32 row, RHXi32 col);
    static void AppendRequirements(const ItemTooltipSource& item, const ItemTooltipViewer& viewer, TooltipSection& out);
    static void AppendDurability(const ItemTooltipSource& item, TooltipSection& out);
    static void AppendEnhanceRate(const ItemTooltipSource& item, TooltipSection& out);
    static void AppendAddOn(const ItemTooltipSource& item, TooltipSection& out, RHXi32 subClass);
    static void AppendAdditionalSkills(const ItemTooltipSource& item, TooltipSection& out);
    static void AppendPriceAndTime(const ItemTooltipSource& item, TooltipSection& out);
    static void BuildExpansionSection(const ItemTooltipSource& item, TooltipSection& out, RHXi32 slotType, RHXi32 row,
                                      RHXi32 col);
    static void BuildExpansionTable(const ItemTooltipSource& item, TooltipSection& out, RHXi32 slotType, RHXi32 row,
                                    RHXi32 col);
    // The skill tooltip into the description (the title stays as it is); nothing without a spell
    // record or a local player.
    void BuildSkillTooltip(const SkillShortcut& skill, TooltipSection& title, TooltipSection& description);
    void AppendSkillDescription(const SpellData& spell, TooltipSection& out);
    // Whether the player has learnt the record or any record reached from it through the next-level
    // ids (at most 64 steps, stopping at an id seen before).
    static bool HasLearntFrom(const Player& player, RHXi32 id);

    // The own sections and the worn item's (compared true) into the labels; then the layout at the
    // slot's mouse position.
    void ShowTooltipSections(const TooltipSection* own, const TooltipSection* worn, bool compared);
    void LayoutTooltip(RHXi32 mouseX, RHXi32 mouseY);
    // Hides the two tooltip labels, "GUIShortcutDesc2", "GUIShortcutDesc3" and "ShoutCut_Compare".
    void HideTooltip();
    // The refresh's tooltip step while the mouse is over the slot: the item's sections (and the
    // worn item's for comparison) or the skill tooltip, shown and placed.
    void RefreshTooltip(Player& player, ShortcutObject* content);
    // Whether the spell can be used on the selected object now (slot state 9 otherwise).
    static bool CanUseSkillOnTarget(const SpellData* spell);
    // 1 when the slot is a skill-book slot whose skill the player has learnt.
    RHXi32 IsLearnedSkill();
    // Script function GamePlay::LearnAndUpgradeSkill: the learn-skill action with the id and 1.
    static void LearnAndUpgradeSkill(RHXi32 skillId);

    // ---- Drawing ----
    // The modulate colour of the icon in a state (slot type 3 column 1 stays white when
    // unavailable).
    static CColorF TintFor(RHXi32 state, RHXi32 type, RHXi32 column);
    // The cool-down fan over the icon rectangle: the centre, the sweep point s = border x elapsed /
    // total along the border clockwise from the top centre, the corners still ahead and the top
    // centre. Fills out (at most 7 points) and answers the count; 0 when nothing is to be drawn
    // (total 0, or the sweep at or past the border). elapsed above total counts as total.
    static RHXi32 FanPoints(const CRectI& icon, RHXu32 elapsed, RHXu32 total, CPoint2I* out, RHXi32& sweep);
    void DrawCoolDown(const CRectI& icon, RHXu32 elapsed, RHXu32 total);

    // ---- Persistent fields, in registration order ----
    RHXi32 m_slotType = 0;
    RHXi32 m_slotRow = 0;
    RHXi32 m_slotCol = 0;
    CRectI m_iconBoundary;
    RHXi32 m_updateInterval = 1000;
    bool m_useCustomBackground = true;
    const char* m_backgroundFilename;
    const char* m_topFilename;
    // An object reference the scripts set (or a control the slot looks up by name) that the slot
    // watches: deleting the object clears it, and a cleared one is found again by the name it had.
    struct WatchedRef
    {
        CObjectBase* object = nullptr;  // the field
        CObjectBase* watched = nullptr; // the object the watches are registered with
        const char* name = nullptr;     // interned name to find it again by; null: none
    };
    WatchedRef m_animateFile;
    bool m_showShortcutNum = false;
    bool m_activeShortCut = true;
    bool m_showTop = false;
    const char* m_mouseOverCommand;
    const char* m_mouseLeaveCommand;
    const char* m_itemPriceShow;
    const char* m_itemNameShow;
    // The text controls the refresh writes (object references, watched: see TextTarget).
    enum TextTarget : RHXi32
    {
        ComboTextlabel,
        NumTextLabel,
        PriceText,
        LevelLimitText,
        MoneyLimitText,
        ExpLimitText,
        SenderNameText,
        MailTitleText,
        MailMoneyText,
        MailTokenText,
        MailTitleTextEdit,
        MailContentText,
        MailTimeText,
        SaleRoomItemName,
        SaleRoomItemQuality,
        SaleRoomItemLevel,
        SaleRoomLeftTime,
        SaleRoomSellerName,
        SaleRoomPrice1,
        SaleRoomPrice2,
        YuanBaoObjName,
        YuanBaoObjType,
        YuanBaoObjPrice,
        YuanBaoObjState1,
        YuanBaoObjState2,
        YuanBaoMarketNumber,
        YuanBaoObjpurchaser,
        PackCopyName,
        PackCopyPrice,
        PackCopyNumber,
        kTextTargetsBeforeShopFlag, // NpcShopEC is registered here
        Description = kTextTargetsBeforeShopFlag,
        kTextTargetCount,
    };
    static const char* const kTextTargetNames[kTextTargetCount];
    WatchedRef m_textTargets[kTextTargetCount];
    bool m_npcShopEC = true;

    // The control a text target names now: the field's object, or, when that was deleted, the
    // control of the name it had (found again); null when there is none.
    CUIControlBase* TextControl(TextTarget target);
    // Writes text into the target's control (its text-setting operation); nothing without one.
    void SetTargetText(TextTarget target, const char* text);

    // ---- Run-time members, in order ----
    bool m_mouseDown = false;
    char m_iconPath[kIconPathSize] = {};
    CTextureRef m_iconTexture;
    bool m_showCount = false;
    RHXi32 m_countDigits[3] = {0, 0, 0};
    char m_keyIconPath[kIconPathSize] = {};
    CTextureRef m_keyIconTexture;
    std::string m_qualityIconPath;
    CTextureRef m_qualityTexture;
    CTextureRef m_backgroundTexture;
    CTextureRef m_topTexture;
    RHXi32 m_slotState = SlotStateNormal;
    WatchedRef m_chatEdit[2];
    WatchedRef m_tooltipParent;
    WatchedRef m_tooltipLabels[2]; // "GUIShortcutDesc1", "GUIShortcutDesc"
    CUIStyle* m_tooltipStyle = nullptr;
    bool m_tooltipHasTitle = false;
    RHXu32 m_lastUpdateTime = 0;
    RHXu32 m_currentTime = 0;
    RHXi32 m_savedUpdateInterval = 0;
    RHXi32 m_coolDownElapsed = 0;
    RHXi32 m_coolDownSweep = 0;
    RHXi32 m_coolDownTotal = 0;
    RHXi32 m_itemNumber = 0;
    bool m_flashOn = false;
    CTextureRef m_highlightTexture;
    bool m_mouseOver = false;
    CPoint2I m_mousePosition{1, 1};
    bool m_useFlash = false;
    RHXu32 m_useFlashTime = 0;
    bool m_canLearn = false;
    RHXi32 m_contentKind = 0;

    // The wake-up lookups, by name: the chat lines, the tooltip window and labels.
    CObjectBase* ChatEdit(RHXi32 which);
    CObjectBase* TooltipParent();
    CUITextLabel* TooltipLabel(RHXi32 which);

  private:
    // Registers the watches on what ref.object names now (dropping the old ones) and remembers
    // its name; Resolve finds a cleared reference again by that name.
    static void Watch(WatchedRef& ref);
    static void Unwatch(WatchedRef& ref);
    static CObjectBase* Resolve(WatchedRef& ref);
    void SetQualityIcon(RHXi32 grade);
    void ReleaseTextures();

    // The refresh's steps.
    void EmptySlot();
    void ShowContent(Player& player, ShortcutObject* content);
    void SkillBookBoundary(Player& player, ShortcutObject* skill);
    void FastRefresh(bool hadCoolDown);
    void ItemCoolDown(Player& player, RHXi32 group, bool hadCoolDown);
    // One group of a cool-down table (length and start); a finished one is zeroed.
    void TableCoolDown(RHXu32& length, RHXu32& start, bool hadCoolDown);
    void SkillCoolDown(Player& player, const SpellData& spell, bool hadCoolDown);
    // A skill's state, texts and learn mark (the slot shows a skill).
    void SkillContent(Player& player, const SkillShortcut& skill, RHXi32 lockedState);
    void LoadKeyIcon();
    // The window panels the refresh fills (UIShortcutSlotPanels.cpp).
    void ShopTexts(Player& player, const ItemShortcut& shortcut);
    MailEntry* MailListEntry(Player& player) const;
    void MailListPanel(Player& player, const ItemShortcut& attachment);
    void OpenMailPanel(Player& player);
    void MarketPanel(Player& player, const ItemShortcut& shortcut);
    void AuctionPanel(Player& player);
    void SplitPanel(Player& player);
    void ComposePanel(Player& player);
    void EmbedPanel(Player& player);
    void PurityPanel(Player& player);
    // The extension window's ten rows from the pending item's extension places (slot type 16).
    void ExtensionPanel(Player& player);
    // The extension window's ten bottom labels: the two gem sets and the bonus statuses.
    void ExtensionBottomLabels(const CItem& item);
    // The weapon bar's bullet labels and heat bars of the slot's weapon (slot type 30).
    void WeaponPanel(Player& player);
    void DrawCountGlyphs(const CRectI& icon);
    // A compose input of which the inventory holds fewer than the recipe selected in the window's
    // "ComposeList" needs for this row.
    bool ComposeMaterialShort(const Player& player, const char* code) const;
    void DrawHighlight(const CRectI& icon);

    // The left click's two roads and the right click's, with the steps they share.
    void ClickHere(Player& player, ShortcutObject* shortcut, const UIEvent& event);
    void DropHere(Player& player, ShortcutObject* target);
    // The shift-click of an inventory or equipment item: the extension window or the split
    // window; true when the click goes on to pick the item up.
    bool ShiftClick(Player& player, ShortcutObject* shortcut);
    void PutToolOn(Player& player, const CItem& tool, const CItem& target);
    void RightClick(Player& player, ShortcutObject& shortcut, const UIEvent& event);
    void InventoryRightClick(Player& player, ItemShortcut* shortcut);
    // Into the open shop sell list, auction, bank (when bank is true) or trade box.
    void WindowMove(Player& player, ItemShortcut& shortcut, RHXi32 cell, bool bank);
    void SpecialItem(Player& player, ItemShortcut& shortcut, CItem& item);
    // The use-with-target check, then the use (or the experience question).
    void UseWithCheck(Player& player, CGameObject* target);
    // The short highlight of a successful use.
    void MarkUsed();

    // The display item of slot type 21, made by the slot and kept until it changes or the slot goes.
    ItemShortcut* m_displayItem = nullptr;
    RHXi32 m_displayItemKey = -1;
    RHXi32 m_displayItemCol = -1;
    // The skill offered for learning that slot type 17 shows (the player does not own it yet).
    std::unique_ptr<SkillShortcut> m_learnSkill;
};
