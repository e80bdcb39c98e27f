// The suit equipment panel beside the character window: one box per suit the player wears parts
// of, with the suit's name and worn count, the worn parts and the bonus for that count.
#include "GamePlay/Interface/SuitEquipmentFunctions.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/SuitRepository.h"
#include "Network/ChatProtocolHost.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIControlBase.h"

namespace
{
constexpr RHXi32 kEquipmentSlots = 26;
constexpr RHXi32 kBoxWidth = 200;
constexpr RHXi32 kBoxesPerRow = 4;
// Three rows are laid out: twelve boxes. A thirteenth suit ends the layout.
constexpr RHXi32 kRowCount = 3;
// The panel is one box wide per suit up to three, and a whole row from four on.
constexpr RHXi32 kWidthByCountLimit = 3;
constexpr std::size_t kTitleSize = 128;
constexpr std::size_t kTextSize = 1024;
constexpr RHXi32 kRed = 2;
constexpr RHXi32 kPlacement = 0;

constexpr const char* kTitleFormat = "<lmargin:8><spush><font:宋体:14><color:29EF01><just:center>%s ( %d/%d )<spop>";
constexpr const char* kTextOpening = "<lmargin:8><spush><font:宋体:12><color:29EF01>";
constexpr const char* kTextClosing = "<spop>";

// The suit of the worn parts and their codes, in slot order.
struct SuitEntry
{
    RHXu32 suitId = 0;
    std::vector<std::string> codes;
};

// Appends as the fixed text buffers do: what does not fit before the last byte is cut.
void AppendBounded(std::string& text, const std::string& more, std::size_t size)
{
    if (text.size() + 1 < size)
        text.append(more, 0, std::min(more.size(), size - 1 - text.size()));
}

void DefaultLabelLayout(CUITextLabel& label)
{
    // The layout only ever grows the height: it starts from one pixel so that the height is the
    // text's again.
    label.SetRectRaw(label.GetPosition(), {label.GetExtent().x, 1});
    if (label.IsAwake())
        label.ForceReflow();
}

SuitLabelLayout gLabelLayout = DefaultLabelLayout;

std::vector<SuitEntry> CollectWornSuits(const Player& player)
{
    std::vector<SuitEntry> entries;
    for (RHXi32 slot = 0; slot < kEquipmentSlots; ++slot)
    {
        const ItemShortcut* shortcut = player.GetEquipmentSlot(slot);
        const char* code = shortcut && shortcut->Item ? shortcut->Item->GetCode() : nullptr;
        if (!code)
            continue;
        const RHXi32 number = ItemCode::ToNumber(code);
        const RHXu32 suitId = number < 0 ? 0 : g_SuitRepository.FindSuitOfItem(number);
        if (suitId == 0)
            continue;
        auto entry =
            std::find_if(entries.begin(), entries.end(), [suitId](const SuitEntry& e) { return e.suitId == suitId; });
        if (entry == entries.end())
            entry = entries.insert(entries.end(), SuitEntry{suitId, {}});
        entry->codes.emplace_back(code);
    }
    return entries;
}

// The names of the worn parts, a line each; false when a code names no item.
bool BuildPartsText(const SuitEntry& entry, std::string& text)
{
    text = kTextOpening;
    for (const std::string& code : entry.codes)
    {
        ItemShortcut item;
        if (!item.SetItemByCode(code.c_str(), 1))
            return false;
        AppendBounded(text, std::string(item.Item->GetName()) + "\n", kTextSize);
    }
    AppendBounded(text, kTextClosing, kTextSize);
    return true;
}

// An asterisk in the bonus text stands for a line break.
std::string BuildBonusText(const std::string& bonus)
{
    std::string text = kTextOpening;
    if (bonus.empty())
        return text;
    std::string lines = bonus;
    std::replace(lines.begin(), lines.end(), '*', '\n');
    AppendBounded(text, lines, kTextSize);
    AppendBounded(text, kTextClosing, kTextSize);
    return text;
}

template <class T> T* Control(const char* format, RHXi32 index)
{
    char name[64];
    std::snprintf(name, sizeof name, format, index);
    return dynamic_cast<T*>(LookupObject(name));
}

void AssignShown(CUITextLabel& label, const std::string& text, std::size_t limit)
{
    label.AssignText(text.c_str(), static_cast<RHXu32>(std::min(text.size(), limit - 1)));
    if (text.empty())
        label.Hide();
    else
        label.Show();
}

// The box's labels one below the other (each overlapping the one above by a pixel); the box's
// height.
RHXi32 LayOutBox(CUITextLabel& title, CUITextLabel& parts, CUITextLabel& bonus)
{
    title.SetRectRaw({0, 0}, title.GetExtent());
    gLabelLayout(title);
    RHXi32 height = title.GetPosition().y + title.GetExtent().y;
    for (CUITextLabel* label : {&parts, &bonus})
    {
        if (!label->IsVisible())
            continue;
        label->SetRectRaw({0, height - 1}, label->GetExtent());
        gLabelLayout(*label);
        height += label->GetExtent().y;
    }
    return height;
}

void ShowSuitPanel(const Player& player, CUIControlBase& panel)
{
    auto* window = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow09"));
    auto* top = dynamic_cast<CSetBase*>(LookupObject("GUIWindow01_Top"));
    if (!window || !top)
        return;
    const std::vector<SuitEntry> entries = CollectWornSuits(player);
    if (entries.empty())
    {
        if (CChatNoticeSink* sink = GetChatNoticeSink())
            sink->PostMiddleScreenMessage("You're not equip suit.", kRed, kPlacement);
        return;
    }
    const RHXi32 count = static_cast<RHXi32>(entries.size());
    const RHXi32 width = count <= kWidthByCountLimit ? kBoxWidth * count : kBoxWidth * kBoxesPerRow;
    RHXi32 rowHeights[kRowCount] = {0, 0, 0};

    for (RHXi32 k = 0; k < count; ++k)
    {
        const SuitEntry& entry = entries[k];
        const Suit* suit = g_SuitRepository.Find(entry.suitId);
        if (!suit)
            return;
        const RHXi32 worn = static_cast<RHXi32>(entry.codes.size());
        char title[kTitleSize];
        std::snprintf(title, sizeof title, kTitleFormat, suit->name.c_str(), worn,
                      static_cast<RHXi32>(suit->members.size()));
        std::string parts;
        if (!BuildPartsText(entry, parts))
            return;
        const auto bonus = suit->bonuses.find(static_cast<RHXu32>(worn));
        if (bonus == suit->bonuses.end())
            return;
        const std::string bonusText = BuildBonusText(bonus->second.name);

        auto* box = Control<CUIControlBase>("SuitEquitment_Sub_Display%d", k);
        auto* titleLabel = Control<CUITextLabel>("GUIShortcutDesc_Title%d", k);
        auto* partsLabel = Control<CUITextLabel>("GUIShortcutDesc_Text%d", k);
        auto* bonusLabel = Control<CUITextLabel>("GUIShortcutDesc_JiangLi%d", k);
        if (box && titleLabel && partsLabel && bonusLabel)
        {
            AssignShown(*titleLabel, title, kTitleSize);
            AssignShown(*partsLabel, parts, kTextSize);
            AssignShown(*bonusLabel, bonusText, kTextSize);
            // The title always holds its tags, so a complete box is always shown.
            box->Show();
            panel.Show();
            top->MoveBefore(&panel, nullptr);
        }

        const RHXi32 row = k / kBoxesPerRow;
        const RHXi32 column = k % kBoxesPerRow;
        if (row >= kRowCount)
            return;
        if (!titleLabel || !partsLabel || !bonusLabel || !titleLabel->IsVisible())
            continue;
        const RHXi32 height = LayOutBox(*titleLabel, *partsLabel, *bonusLabel);
        rowHeights[row] = std::max(rowHeights[row], height);
        if (box && box->IsVisible())
        {
            RHXi32 y = 0;
            for (RHXi32 r = 0; r < row; ++r)
                y += rowHeights[r];
            box->SetRectRaw({column * kBoxWidth, y}, {kBoxWidth, height});
        }
    }

    if (!panel.IsVisible())
        return;
    RHXi32 clientWidth = 0;
    RHXi32 clientHeight = 0;
    Platform::GetWindowClientSize(clientWidth, clientHeight);
    RHXi32 x = window->GetPosition().x + window->GetExtent().x;
    if (clientWidth - x < width)
        x = clientWidth - width;
    panel.SetRectRaw({x, window->GetPosition().y}, {width, rowHeights[0] + rowHeights[1] + rowHeights[2]});
}

void GetSuiEquipment(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    auto* panel = dynamic_cast<CUIControlBase*>(LookupObject("SuitEquitment_Display"));
    if (!player || !panel)
        return;
    if (ScriptArguments::Int(argv[1]) == 0)
    {
        Con::callFunction(1, "CloseSuitEquip");
        return;
    }
    ShowSuitPanel(*player, *panel);
}
} // namespace

void SetSuitLabelLayout(SuitLabelLayout layout)
{
    gLabelLayout = layout ? layout : DefaultLabelLayout;
}

void RegisterSuitEquipmentFunctions()
{
    Con::addVoidFunction("GetSuiEquipment", GetSuiEquipment, "GetSuiEquipment(%ischeck)", 2, 2);
}
