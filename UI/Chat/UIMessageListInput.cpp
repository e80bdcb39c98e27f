// Chat list interaction: name hit tests, whisper and context targets, item clicks (Ctrl+click
// copies the link into the chat input), the item tooltip window, line selection keys and
// GamePlay::SetLastWhisper.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Input/InputState.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Text/UITextEdit.h"
#include "UI/Controls/UITextLabel.h"

namespace
{
constexpr RHXu8 kKeyPageDown = 11;
constexpr RHXu8 kKeyPageUp = 12;
constexpr RHXu8 kKeyEnd = 13;
constexpr RHXu8 kKeyHome = 14;
constexpr RHXu8 kKeyLeft = 15;
constexpr RHXu8 kKeyUp = 16;
constexpr RHXu8 kKeyRight = 17;
constexpr RHXu8 kKeyDown = 18;
constexpr RHXu8 kControlBits = 0x0C;
constexpr RHXi32 kNameCursor = 4;
// Item links are copied into a buffer of this size.
constexpr size_t kLinkBufferBytes = 160;

UIMessageList* FindList(const char* name)
{
    return dynamic_cast<UIMessageList*>(LookupObject(name));
}

CUIControlBase* Control(const char* name)
{
    return CUIControlBase::AsControl(LookupObject(name));
}

CUITextLabel* Label(const char* name)
{
    return dynamic_cast<CUITextLabel*>(LookupObject(name));
}

// Gives the label its text and lays it out (when it is awake).
void Fill(CUITextLabel* label, const std::string& text)
{
    label->SetScriptValue(text.c_str());
    if (label->IsAwake())
        label->ForceReflow();
}

void Place(CUIControlBase* control, RHXi32 x, RHXi32 y)
{
    control->SetBounds(CPoint2I{x, y}, control->GetExtent());
}

void Resize(CUIControlBase* control, RHXi32 w, RHXi32 h)
{
    control->SetBounds(control->GetPosition(), CPoint2I{w, h});
}

// The labels of one tooltip window.
struct TooltipLabels
{
    CUIControlBase* window = nullptr;
    CUITextLabel* title = nullptr;
    CUITextLabel* description = nullptr;
    CUITextLabel* additional = nullptr;
    CUITextLabel* expansion = nullptr;
    bool Complete() const { return window && title && description && additional && expansion; }
};

TooltipLabels FindLabels(const std::string& prefix)
{
    TooltipLabels l;
    l.window = Control(prefix.c_str());
    l.title = Label((prefix + "_title").c_str());
    l.description = Label((prefix + "_Desc").c_str());
    l.additional = Label((prefix + "_additional").c_str());
    l.expansion = Label((prefix + "_Expand").c_str());
    return l;
}

// Fills and lays out a tooltip window; returns its height (the window's extent is set).
RHXi32 LayOut(const TooltipLabels& l, const ItemTooltipTexts& texts, RHXi32& width)
{
    Fill(l.title, texts.title);
    Place(l.title, 0, 0);
    Fill(l.description, texts.description);
    Fill(l.additional, texts.additional);
    const bool additional = !texts.additional.empty();
    additional ? l.additional->Show() : l.additional->Hide();
    Fill(l.expansion, texts.expansion);
    const bool expansion = !texts.expansion.empty();
    expansion ? l.expansion->Show() : l.expansion->Hide();
    if (additional)
    {
        const RHXi32 h = std::max(l.description->GetExtent().y, l.additional->GetExtent().y);
        Resize(l.description, l.description->GetExtent().x, h);
        Resize(l.additional, l.additional->GetExtent().x, h);
        Resize(l.title, l.description->GetExtent().x + l.additional->GetExtent().x, l.title->GetExtent().y);
    }
    else
        Resize(l.title, l.description->GetExtent().x, 31);
    if (l.title->IsAwake())
        l.title->ForceReflow();
    const RHXi32 titleX = l.title->GetPosition().x, titleH = l.title->GetExtent().y;
    Place(l.description, titleX, titleH);
    Place(l.additional, l.description->GetPosition().x + l.description->GetExtent().x, titleH);
    RHXi32 y = titleH + l.description->GetExtent().y;
    width = l.title->GetExtent().x;
    if (expansion)
    {
        Resize(l.expansion, width, l.expansion->GetExtent().y);
        if (l.expansion->IsAwake())
            l.expansion->ForceReflow();
        Place(l.expansion, titleX, y);
        y += l.expansion->GetExtent().y;
    }
    Resize(l.window, width, y);
    return y;
}

} // namespace

bool ItemCompareSlot(RHXi32 kind, RHXi32 subKind, RHXi32& slotType, RHXi32& slotIndex)
{
    struct Row
    {
        RHXi32 kind, subKind, type, index;
    };
    static const Row kRows[] = {{1, 1, 2, 13}, {1, 2, 2, 17}, {1, 3, 2, 14}, {1, 4, 2, 15}, {1, 5, 2, 16},
                                {2, 1, 2, 9},  {2, 2, 2, 9},  {2, 4, 2, 9},  {2, 3, 2, 10}, {2, 7, 2, 10},
                                {2, 5, 2, 7},  {2, 6, 2, 8},  {4, 1, 2, 1},  {4, 2, 2, 2},  {4, 3, 2, 4},
                                {4, 4, 2, 3}};
    if (kind == 8)
    {
        slotType = 10;
        slotIndex = 2;
        return true;
    }
    for (const Row& r : kRows)
        if (r.kind == kind && r.subKind == subKind)
        {
            slotType = r.type;
            slotIndex = r.index;
            return true;
        }
    return false;
}

namespace
{
// Makes the name the whisper target through the chat protocol; false when it refuses (or when
// there is no chat client).
bool WhisperTo(const std::string& name)
{
    return MessageListHooks.setWhisperTarget && MessageListHooks.setWhisperTarget(name.c_str());
}
} // namespace

bool UIMessageList::IsNamed(std::initializer_list<const char*> names) const
{
    const char* own = GetName();
    if (!own)
        return false;
    for (const char* n : names)
        if (strcasecmp(own, n) == 0)
            return true;
    return false;
}

RHXi32 UIMessageList::LineAt(const UIEvent& event) const
{
    const CPoint2I local = GlobalToLocal(event.point);
    if (local.x < 0 || local.y < 0 || m_entrySize.y <= 0)
        return -1;
    return local.y / m_entrySize.y;
}

const UIMessageList::NameRegion* UIMessageList::NameHit(const UIEvent& event, bool inclusiveRight) const
{
    const RHXi32 n = LineAt(event);
    const std::deque<NameRegion>& regions = m_nameRegions;
    if (n < 0 || n >= m_nodeCount || static_cast<size_t>(n) >= regions.size())
        return nullptr;
    const NameRegion& region = regions[static_cast<size_t>(n)];
    const RHXi32 x = GlobalToLocal(event.point).x - m_textOffset;
    const bool inside = x >= region.left && (inclusiveRight ? x <= region.right : x < region.right);
    return inside && !region.name.empty() ? &region : nullptr;
}

void UIMessageList::InvalidateLine(RHXi32 line)
{
    CRectI rect;
    rect.Set(0, line * m_entrySize.y, m_entrySize.x, m_entrySize.y);
    InvalidateRect(rect);
}

void UIMessageList::OnMouseEnter(const UIEvent& event)
{
    CUIControlBase::OnMouseEnter(event);
    if (!IsNamed({"UiChatTextDisplay", "UiChatTextDisplay_First", "UiDefineTextDisplay", "UiDefineTextDisplay_First"}))
        return;
    const RHXi32 n = LineAt(event);
    if (n < 0 || n >= m_nodeCount)
        return;
    m_hoverLine = n;
    if (NameHit(event, false))
        UIControlHooks::SetGameplayCursorMode(kNameCursor);
}

void UIMessageList::OnMouseMove(const UIEvent& event)
{
    CUIControlBase::OnMouseMove(event);
    if (!IsNamed({"UiChatTextDisplay", "UiDefineTextDisplay", "UiDefineTextDisplay_First"}))
        return;
    const RHXi32 n = LineAt(event);
    if (n < 0 || n >= m_nodeCount)
    {
        m_hoverLine = -1;
        UIControlHooks::SetGameplayCursorMode(0);
        return;
    }
    InvalidateLine(n);
    m_hoverLine = n;
    if (static_cast<size_t>(n) >= m_nameRegions.size())
        return;
    UIControlHooks::SetGameplayCursorMode(NameHit(event, true) ? kNameCursor : 0);
}

void UIMessageList::OnMouseLeave(const UIEvent& event)
{
    CUIControlBase::OnMouseLeave(event);
    if (m_hoverLine >= 0)
        InvalidateLine(m_hoverLine);
    m_hoverLine = -1;
    UIControlHooks::SetGameplayCursorMode(0);
}

void UIMessageList::OnMouseDown(const UIEvent& event)
{
    if (!IsNamed({"UiChatTextDisplay", "UiChatTextDisplay_First", "UiDefineTextDisplay", "UiDefineTextDisplay_First",
                  "UiBattleMsgDisplay", "UiBattleMsgDisplay_First"}))
        return;
    const RHXi32 n = LineAt(event);
    if (n < 0 || n >= m_nodeCount)
        return;
    if (const NameRegion* region = NameHit(event, false))
    {
        // The region is copied: the scripts called below may add lines and trim the regions.
        const NameRegion hit = *region;
        if (!WhisperTo(hit.name))
            return;
        Con::callFunction(2, "OnUpdata2", hit.name.c_str());
        SetPlayerCode(*this, hit);
        return;
    }
    if (static_cast<size_t>(n) >= m_entries.size())
        return;
    const CPoint2I local = GlobalToLocal(event.point);
    const RHXi32 x = static_cast<size_t>(n) < m_nameRegions.size() ? local.x - m_textOffset : local.x;
    const EntryRef entry = m_entries[static_cast<size_t>(n)];
    for (const ItemRegion& region : entry->tags.Items())
    {
        if (x < region.left || x >= region.right)
            continue;
        // The Ctrl key as held now (the event carries the modifiers of the last mouse move).
        if ((event.modifier | GetModifierBits()) & kControlBits)
        {
            auto* edit = dynamic_cast<CUITextEdit*>(LookupObject("UichatText"));
            char link[kLinkBufferBytes];
            if (edit && EncodeItemLink(region, link, sizeof link))
                edit->InsertString(link);
        }
        else
            ShowItemTooltip(region, event.point);
        return;
    }
}

void UIMessageList::OnRightMouseDown(const UIEvent& event)
{
    if (!IsVisible() || !IsActive() || !IsAwake())
        return;
    CUIControlBase::OnRightMouseDown(event);
    const RHXi32 n = LineAt(event);
    if (n >= 0 && n < m_nodeCount && static_cast<size_t>(n) < m_entries.size())
        m_entries[static_cast<size_t>(n)]->OnRightPress();
}

void UIMessageList::OnRightMouseUp(const UIEvent& event)
{
    if (!IsNamed({"UiChatTextDisplay", "UiDefineTextDisplay", "UiDefineTextDisplay_First"}))
        return;
    const NameRegion* region = NameHit(event, false);
    if (!region)
        return;
    const std::string name = region->name;
    if (MessageListHooks.setContextTarget)
        MessageListHooks.setContextTarget(name.c_str());
    char x[16], y[16];
    std::snprintf(x, sizeof x, "%d", event.point.x + 5);
    std::snprintf(y, sizeof y, "%d", event.point.y);
    Con::callFunction(3, "OpenChatRightButtonWnd", x, y);
}

bool UIMessageList::OnKeyDown(const UIEvent& event)
{
    if (!IsVisible() || !IsActive() || !IsAwake())
        return true;
    const RHXi32 quotient = m_entrySize.y > 0 ? m_extent.y / m_entrySize.y : 0;
    const RHXi32 page = quotient >= 2 ? quotient - 1 : 1;
    RHXi32 step = 0;
    switch (event.keyCode)
    {
    case kKeyPageDown: step = page; break;
    case kKeyPageUp: step = -page; break;
    case kKeyEnd: SelectLine(m_nodeCount - 1); return true;
    case kKeyHome: SelectLine(0); return true;
    case kKeyLeft:
    case kKeyRight: step = 0; break;
    case kKeyUp: step = -1; break;
    case kKeyDown: step = 1; break;
    default: return CUIControlBase::OnKeyDown(event);
    }
    if (m_nodeCount <= 0)
        return true;
    if (m_selectedLine == -1)
        SelectLine(0);
    else
        SelectLine(std::clamp(m_selectedLine + step, 0, m_nodeCount - 1));
    return true;
}

bool UIMessageList::SelectLine(RHXi32 index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
    {
        m_selectedLine = -1;
        return false;
    }
    m_selectedLine = index;
    m_entries[static_cast<size_t>(index)]->OnSelected();
    InvalidateSelf();
    return true;
}

void UIMessageList::SetLastWhisper()
{
    UIMessageList* main = FindList("UiChatTextDisplay");
    UIMessageList* companion = FindList("UiChatTextDisplay_First");
    auto* edit = dynamic_cast<CUITextEdit*>(LookupObject("UichatText"));
    auto* companionEdit = dynamic_cast<CUITextEdit*>(LookupObject("UichatText_First"));
    // The names come from the main list, the only one that records name regions.
    auto whisperLast = [&](UIMessageList* list)
    {
        if (!main || main->NameRegions().empty())
            return;
        const NameRegion last = main->NameRegions().back();
        // The last line may be a continuation line or a line without a name: nobody to whisper to.
        if (last.name.empty() || !WhisperTo(last.name))
            return;
        Con::callFunction(2, "OnUpdata2", last.name.c_str());
        SetPlayerCode(*list, last);
    };
    if (main && edit && edit->IsVisible())
        whisperLast(main);
    else if (companion && companionEdit && !(edit && edit->IsVisible()))
        whisperLast(companion);
}

void UIMessageList::ShowItemTooltip(const ItemRegion& region, const CPoint2I& pointer)
{
    const TooltipLabels main = FindLabels("GUIWindow47");
    CUIControlBase* close = Control("GUIWindow47_close");
    if (!main.Complete() || !close)
        return;
    ItemTooltipTexts texts;
    RHXi32 kind = 0, subKind = 0;
    if (!MessageListHooks.linkedItemTexts || !MessageListHooks.linkedItemTexts(region, texts, kind, subKind))
        return;
    RHXi32 slotType = 0, slotIndex = 0;
    ItemTooltipTexts compareTexts;
    const TooltipLabels compare = FindLabels("GUIWindow47_Compare");
    bool comparing = ItemCompareSlot(kind, subKind, slotType, slotIndex) && compare.Complete() &&
                     MessageListHooks.equippedItemTexts &&
                     MessageListHooks.equippedItemTexts(slotType, slotIndex, compareTexts);
    RHXi32 compareWidth = 0, compareHeight = 0;
    if (comparing)
        compareHeight = LayOut(compare, compareTexts, compareWidth);
    RHXi32 width = 0;
    RHXi32 y = LayOut(main, texts, width);
    if (comparing && compareHeight > y)
        y = compareHeight;
    Place(close, width - 20, close->GetPosition().y);
    Place(main.window, pointer.x, pointer.y - y - 30);
    main.window->Show();
    auto* top = dynamic_cast<CSetBase*>(LookupObject("GUIWindow01_Top"));
    if (!top)
        return;
    top->MoveBefore(main.window, nullptr);
    if (comparing && !compareTexts.title.empty())
    {
        Place(compare.window, pointer.x + width, pointer.y - y - 30);
        compare.window->Show();
        top->MoveBefore(compare.window, nullptr);
    }
    else if (compare.window)
        compare.window->Hide();
}
