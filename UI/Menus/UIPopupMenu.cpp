// The popup menu, its popup list and background: entries, opening and placement, choosing and
// cancelling, the button's drawing and input, and the menu's script methods.
#include "UI/Menus/UIPopupMenu.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/NinePieceFrame.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPopupMenu> CUIPopupMenu::sClassRecord("CUIPopupMenu");

namespace
{
constexpr RHXu8 kKeyReturn = 3;
constexpr RHXu8 kKeyEscape = 9;
// Pixels kept free between the list and the canvas edge, and the list's frame allowance.
constexpr RHXi32 kEdgeMargin = 5;
constexpr RHXi32 kFrameAllowance = 2;
// Extra width for an entry text wider than the menu, and for a vertical bar.
constexpr RHXi32 kWideTextPadding = 10;
constexpr RHXi32 kScrollBarPadding = 20;
// Row spacing of a list that fits, and of one that scrolls.
constexpr RHXi32 kFittingRowSpacing = 3;
constexpr RHXi32 kScrollingRowSpacing = 2;
// Top of a list shown from the top of the screen.
constexpr RHXi32 kTopOfScreen = 4;
constexpr RHXi32 kTextInset = 4;
constexpr RHXu32 kFontColourTable = 9;
// Pieces of the profile bitmap.
constexpr RHXu32 kArrowNormal = 39, kArrowOver = 40, kArrowPressed = 41, kFrameFirst = 42, kRightEdge = 47;

RHXi32 ClampToInt(RHXi64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(v, INT_MIN, INT_MAX));
}

// "r g b": missing numbers are 0; each is kept within 0..255; alpha is 255.
CColorI ReadColour(const char* text)
{
    RHXi32 parts[3] = {0, 0, 0};
    const char* p = text ? text : "";
    for (RHXi32& part : parts)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        part = RHXi32(std::clamp<long>(v, 0, 255));
        p = end;
    }
    return CColorI{RHXu8(parts[0]), RHXu8(parts[1]), RHXu8(parts[2]), 255};
}

int CompareAsciiNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
} // namespace

// ---- The popup list ----

CUIPopupTextList::CUIPopupTextList(CUIPopupMenu* menu) : m_menu(menu)
{
    m_noDuplicates = false;
    m_perInterval = kFittingRowSpacing;
}

void CUIPopupTextList::SetPopupCell(RHXi32 width, RHXi32 height)
{
    m_popupWidth = width;
    const CGraphicFont* font = Font();
    m_perInterval = font ? height - RHXi32(font->getHeight()) : height;
    SetGridSize(1, RHXi32(RowCount()));
}

void CUIPopupTextList::SetGridSize(RHXi32 columns, RHXi32 rows)
{
    CUITextList::SetGridSize(columns, rows);
    if (m_popupWidth > 0)
    {
        m_cellSize.x = m_popupWidth;
        ApplyExtent({ClampToInt(RHXi64(std::max(columns, 0)) * m_cellSize.x + m_rowHeaderWidth),
                     ClampToInt(RHXi64(std::max(rows, 0)) * m_cellSize.y + m_columnHeaderHeight)});
    }
}

void CUIPopupTextList::OnCellSelected(RHXi32, RHXi32) {}

bool CUIPopupTextList::OnKeyDown(const UIEvent& event)
{
    if (!m_visible || !m_active || !m_awake)
        return false;
    if (event.modifier == 0 && (event.keyCode == kKeyReturn || event.keyCode == kKeyEscape))
    {
        if (event.keyCode == kKeyEscape)
            m_selectedCell = {-1, -1};
        if (CUIPopupMenu* menu = m_menu.Get())
            menu->ClosePopup();
        return true;
    }
    return CUITextList::OnKeyDown(event);
}

void CUIPopupTextList::OnMouseDown(const UIEvent& event)
{
    CUIHierarchy::OnMouseDown(event);
    if (CUIPopupMenu* menu = m_menu.Get())
        menu->ClosePopup();
}

void CUIPopupTextList::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool selected, bool hovered)
{
    const CUIStyle* profile = GetProfile();
    const CGraphicFont* font = Font();
    if (!profile || !font || !m_rows.IsIndex(row))
        return;
    CColorI colour = selected ? profile->m_fontColorSEL : hovered ? profile->m_fontColorHL : profile->m_fontColor;
    if (const CUIPopupMenu* menu = m_menu.Get())
        menu->GetEntryFontColor(m_rows[RHXu32(row)].id, selected, hovered, colour);
    GSurface::setModulateColor(ToColorF(colour));
    CPoint2I at{x + kTextInset, y};
    GSurface::drawText(font, at, m_rows[RHXu32(row)].text);
}

// ---- The background ----

CUIPopupBackground::CUIPopupBackground(CUIPopupMenu* menu, CUIPopupTextList* list) : m_menu(menu), m_list(list) {}

void CUIPopupBackground::OnMouseDown(const UIEvent&)
{
    if (CUIPopupTextList* list = m_list.Get())
        list->SetSelectedCell(-1, -1);
    if (CUIPopupMenu* menu = m_menu.Get())
        menu->ClosePopup();
}

// ---- The menu: object and entries ----

CUIPopupMenu::CUIPopupMenu()
{
    m_namespaceName = gStringTable->Intern("CUIPopupMenu");
    // The menu takes keys (Return opens it), as the buttons do.
    m_active = true;
}

CUIPopupMenu::~CUIPopupMenu() = default;

CClassBase* CUIPopupMenu::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPopupMenu::InitPersistFields()
{
    CUIText::InitPersistFields();
    CClassBase::AddField("maxPopupHeight", TypeS32, OBJECT_FIELD_OFFSET(CUIPopupMenu, m_maxPopupHeight));
}

bool CUIPopupMenu::OnAdd()
{
    if (!CUIText::OnAdd())
        return false;
    m_selectedIndex = -1;
    m_replaceText = true;
    return true;
}

void CUIPopupMenu::OnRemove()
{
    if (m_popupOpen)
    {
        m_popupOpen = false;
        TearDownPopup();
    }
    CUIText::OnRemove();
}

const char* CUIPopupMenu::GetScriptValue()
{
    return GetText();
}

void CUIPopupMenu::BeforeFrame() {}

void CUIPopupMenu::AddEntry(const char* text, RHXi32 id, RHXu16 scheme)
{
    const char* t = text ? text : "";
    PopupMenuEntry entry;
    entry.text.assign(t, GbkCutLength(t, RHXu32(std::strlen(t)), kMaxEntryText));
    entry.id = id;
    entry.scheme = scheme;
    const std::size_t tilde = entry.text.find('~');
    if (tilde != std::string::npos)
        entry.accelerator = RHXi16(static_cast<signed char>(entry.text.c_str()[tilde + 1]));
    m_entries.push_back(entry);
    if (m_popupOpen)
        if (CUIPopupTextList* list = m_popupList.Get())
        {
            list->AppendRow(id, m_entries.back().text.c_str());
            OnEntryAdded();
        }
}

void CUIPopupMenu::OnEntryAdded() {}

void CUIPopupMenu::AddScheme(RHXu32 id, const char* fontColor, const char* fontColorHL, const char* fontColorSEL)
{
    if (id == 0)
        return;
    m_schemes.push_back({id, ReadColour(fontColor), ReadColour(fontColorHL), ReadColour(fontColorSEL)});
}

void CUIPopupMenu::SortEntries()
{
    std::sort(m_entries.begin(), m_entries.end(),
              [](const PopupMenuEntry& a, const PopupMenuEntry& b) { return CompareAsciiNoCase(a.text, b.text) > 0; });
}

void CUIPopupMenu::ClearEntries()
{
    m_entries.clear();
    ApplyText("");
    m_selectedIndex = -1;
    m_reversedRowBase = 0;
}

bool CUIPopupMenu::GetEntryFontColor(RHXi32 id, bool selected, bool highlighted, CColorI& colour) const
{
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [id](const PopupMenuEntry& e) { return e.id == id; });
    if (entry == m_entries.end())
        return false;
    if (entry->scheme != 0)
        for (const PopupMenuScheme& s : m_schemes)
            if (s.id == entry->scheme)
            {
                colour = selected ? s.fontColorSEL : highlighted ? s.fontColorHL : s.fontColor;
                return true;
            }
    const CUIStyle* profile = GetProfile();
    if (!profile)
        return false;
    colour = selected ? profile->m_fontColorSEL : highlighted ? profile->m_fontColorHL : profile->m_fontColor;
    return true;
}

void CUIPopupMenu::SelectById(RHXi32 id)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
        {
            m_selectedIndex = RHXi32(i);
            const PopupMenuEntry chosen = m_entries[i];
            ApplyText(chosen.text.c_str());
            if (IsAdded())
            {
                DispatchGuard guard;
                char text[16];
                std::snprintf(text, sizeof text, "%d", chosen.id);
                Con::callMethod(this, 3, "onSelect", text, chosen.text.c_str());
            }
            return;
        }
    ApplyText("");
    m_selectedIndex = -1;
    if (IsAdded())
    {
        DispatchGuard guard;
        RaiseCallback("onCancel");
    }
    RunScript(GetCommand());
}

void CUIPopupMenu::SetEnumContent(const char* className, const char* fieldName)
{
    const char* cls = className ? className : "";
    const char* field = fieldName ? fieldName : "";
    CClassBase* record = CClassBase::First();
    while (record && strcasecmp(record->m_className, cls) != 0)
        record = record->m_next;
    if (!record)
    {
        Con::warn("failed to locate class rep for '%s'", cls);
        return;
    }
    const CFieldRecord* found = nullptr;
    for (const CFieldRecord& f : record->m_fields)
        if (f.m_name && strcasecmp(f.m_name, field) == 0)
        {
            found = &f;
            break;
        }
    if (!found)
    {
        Con::warn("failed to locate field '%s' for class '%s'", field, cls);
        return;
    }
    if (found->m_type != TypeEnum || !found->m_enumTable)
    {
        Con::warn("field '%s' is not an enumeration for class '%s'", field, cls);
        return;
    }
    // The table is copied first: an entry added while the popup is open may run script.
    const CEnumTable table = *found->m_enumTable;
    for (RHXi32 i = 0; i < table.count; ++i)
        AddEntry(table.rows[i].text, table.rows[i].value, 0);
}

// ---- Opening and closing ----

void CUIPopupMenu::OnLaunch()
{
    OpenPopup();
}

void CUIPopupMenu::BuildPopup()
{
    CUIStyle* profile = GetProfile();
    auto* list = new CUIPopupTextList(this);
    list->SetProfile(profile);
    auto* scroll = new CUIScrollBar;
    scroll->SetProfile(profile);
    scroll->m_hScrollBar = ScrollBarAlwaysOff;
    scroll->m_vScrollBar = ScrollBarDynamic;
    auto* background = new CUIPopupBackground(this, list);
    background->SetProfile(profile);
    // The references watch registered objects only: the helpers are registered at once.
    if (!list->Register() || !scroll->Register() || !background->Register())
    {
        for (CUIControlBase* c : {static_cast<CUIControlBase*>(list), static_cast<CUIControlBase*>(scroll),
                                  static_cast<CUIControlBase*>(background)})
            if (c->IsAdded())
                c->DeleteObject();
            else
                delete c;
        return;
    }
    m_popupList = list;
    m_popupScroll = scroll;
    m_popupBackground = background;
}

void CUIPopupMenu::OpenPopup()
{
    // A second open would strand the first list and background on the canvas.
    if (m_popupOpen)
        return;
    CUIMainWnd* canvas = dynamic_cast<CUIMainWnd*>(GetCanvas());
    CUIStyle* profile = GetProfile();
    if (!canvas || !profile)
        return;
    if (!IsProfileAcquired())
    {
        AcquireProfileResources();
        TakeProfileFont();
    }
    BuildPopup();
    CUIPopupTextList* list = m_popupList.Get();
    CUIScrollBar* scroll = m_popupScroll.Get();
    CUIPopupBackground* background = m_popupBackground.Get();
    if (!list || !scroll || !background)
        return;

    background->SetRectRaw({0, 0}, canvas->GetExtent());
    const CGraphicFont* font = profile->GetFont();
    const RHXi32 fontHeight = font ? RHXi32(font->getHeight()) : 0;
    RHXi32 W = m_extent.x, M = 0;
    for (const PopupMenuEntry& e : m_entries)
        if (font)
            M = std::max(M, RHXi32(font->getTextWidth(e.text.c_str())));
    if (W < M)
        W = M = M + kWideTextPadding;
    list->SetPopupCell(W, fontHeight + kFittingRowSpacing);
    for (const PopupMenuEntry& e : m_entries)
        list->AppendRow(e.id, e.text.c_str());

    const CPoint2I P = LocalToGlobal({0, 0});
    const RHXi32 canvasHeight = canvas->GetExtent().y;
    const RHXi32 below = canvasHeight - m_extent.y - P.y - kEdgeMargin;
    RHXi32 L = list->GetExtent().y + kFrameAllowance;
    CPoint2I at{P.x, P.y + m_extent.y};
    RHXi32 height = L;
    bool scrolls = false;
    const RHXi32 count = RHXi32(m_entries.size());
    auto widenForBar = [&]()
    {
        if (M >= W)
            W += kScrollBarPadding;
        list->SetPopupCell(W, fontHeight + kScrollingRowSpacing);
    };
    if (below >= L)
        m_reversedRowBase = 0;
    else if (below < P.y - kEdgeMargin)
    {
        list->ClearRows();
        for (RHXi32 i = count - 1; i >= 0; --i)
            list->AppendRow(m_entries[RHXu32(i)].id, m_entries[RHXu32(i)].text.c_str());
        if (m_selectedIndex >= 0 && m_selectedIndex < count)
            list->m_selectedCell = {0, count - 1 - m_selectedIndex};
        m_reversedRowBase = count - 1;
        const RHXi32 above = P.y - kEdgeMargin;
        L = list->GetExtent().y + kFrameAllowance;
        if (above >= L)
        {
            at = {P.x, P.y - L - 1};
            height = L;
        }
        else
        {
            widenForBar();
            at = {P.x, kTopOfScreen};
            height = above;
            scrolls = true;
        }
    }
    else
    {
        m_reversedRowBase = 0;
        widenForBar();
        height = below;
        scrolls = true;
    }

    if (W + at.x > background->GetExtent().x && W > m_extent.x)
        at.x -= W - m_extent.x;
    scroll->SetBounds(at, {W - 1, height});
    scroll->AddObject(list);
    background->AddObject(scroll);
    RHXi32 layer = 0;
    for (const CUIControlBase* c = this; c && c->GetParentControl(); c = c->GetParentControl())
        if (c->GetParentControl() == canvas)
            layer = c->GetLayer();
    canvas->PushDialogControl(background, layer);
    if (scrolls && m_selectedIndex >= 0)
        list->ScrollCellIntoView(0, m_reversedRowBase > 0 ? count - 1 - m_selectedIndex : m_selectedIndex);
    list->FocusSelf();
    m_popupOpen = true;
}

void CUIPopupMenu::TearDownPopup()
{
    CUIPopupTextList* list = m_popupList.Get();
    CUIPopupBackground* background = m_popupBackground.Get();
    CUIScrollBar* scroll = m_popupScroll.Get();
    if (list)
        list->ReleaseMouse();
    if (background)
        if (CUIMainWnd* canvas = dynamic_cast<CUIMainWnd*>(background->GetCanvas()))
            canvas->PopDialogControl(background);
    if (background && scroll && background->IsMember(scroll))
        background->RemoveObject(scroll);
    m_popupList = nullptr;
    m_popupScroll = nullptr;
    m_popupBackground = nullptr;
    // The scroll container takes the list with it. Deletion waits for the running dispatch, so a
    // close from the list's or the background's own handler never frees the running control.
    if (scroll)
        scroll->DeleteWhenSafe();
    else if (list)
        list->DeleteWhenSafe();
    if (background)
        background->DeleteWhenSafe();
}

void CUIPopupMenu::ClosePopup()
{
    if (!m_popupOpen)
        return;
    DispatchGuard guard;
    const CUIPopupTextList* list = m_popupList.Get();
    const RHXi32 row = list ? list->SelectedRow() : -1;
    m_selectedIndex = row;
    if (row != -1 && m_reversedRowBase >= row)
        m_selectedIndex = m_reversedRowBase - row;
    if (m_selectedIndex >= RHXi32(m_entries.size()))
        m_selectedIndex = -1;
    if (m_selectedIndex != -1)
    {
        const PopupMenuEntry& e = m_entries[RHXu32(m_selectedIndex)];
        if (m_replaceText)
            ApplyText(e.text.c_str());
        if (m_variable && *m_variable)
            SetVariableInt(m_entries[RHXu32(m_selectedIndex)].id);
    }
    m_popupOpen = false;
    TearDownPopup();
    FocusSelf();
    RaiseSelectOrCancel();
    RunScript(GetCommand());
}

void CUIPopupMenu::RaiseSelectOrCancel()
{
    if (!IsAdded())
        return;
    if (m_selectedIndex >= 0 && m_selectedIndex < RHXi32(m_entries.size()))
    {
        // Copies: the callback may change the entries.
        const PopupMenuEntry chosen = m_entries[RHXu32(m_selectedIndex)];
        char id[16];
        std::snprintf(id, sizeof id, "%d", chosen.id);
        Con::callMethod(this, 3, "onSelect", id, chosen.text.c_str());
    }
    else
        RaiseCallback("onCancel");
}

// ---- The button ----

bool CUIPopupMenu::OnWakeUp()
{
    if (!CUIText::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile())
        profile->BuildBitmapArrayRects();
    return true;
}

void CUIPopupMenu::OnSleep()
{
    CUIText::OnSleep();
    ClosePopup();
}

void CUIPopupMenu::OnMouseDown(const UIEvent&)
{
    CaptureMouse();
    m_buttonPressed = true;
    OpenPopup();
}

void CUIPopupMenu::OnMouseUp(const UIEvent&)
{
    ReleaseMouse();
    m_buttonPressed = false;
}

void CUIPopupMenu::OnMouseEnter(const UIEvent&)
{
    InvalidateSelf();
    if (IsMouseLocked())
        m_buttonPressed = true;
    m_mouseOver = true;
}

void CUIPopupMenu::OnMouseLeave(const UIEvent&)
{
    InvalidateSelf();
    if (IsMouseLocked())
        m_buttonPressed = false;
    m_mouseOver = false;
}

bool CUIPopupMenu::OnKeyDown(const UIEvent& event)
{
    if (!m_visible || !m_active || !m_awake)
        return false;
    if (event.keyCode == kKeyReturn && event.modifier == 0)
    {
        OpenPopup();
        return true;
    }
    return CUIControlBase::OnKeyDown(event);
}

void CUIPopupMenu::OnRender(const CPoint2I& offset, const CRectI&)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!IsProfileAcquired())
    {
        AcquireProfileResources();
        TakeProfileFont();
    }
    CUIStyle* named = nullptr;
    if (profile->GetName() && CUIStyle::Find(profile->GetName(), named) && named != profile &&
        named->m_bitmap != profile->m_bitmap)
        profile->SyncFromNamedProfile();
    const RHXu32 pieces =
        profile->GetBitmapRectCount() ? profile->GetBitmapRectCount() : profile->BuildBitmapArrayRects();
    const RHXi32 x = offset.x, y = offset.y, W = m_extent.x, H = m_extent.y;
    if (pieces >= kPiecesNeeded)
    {
        CRectI frame[9];
        for (RHXu32 i = 0; i < 9; ++i)
            frame[i] = profile->GetBitmapRect(kFrameFirst + i);
        const CTextureRef& texture = profile->GetBitmapTexture();
        DrawNinePieceFrame(texture, frame, offset, m_extent, NinePieceStyle::PopupMenu);
        const CRectI& arrow = profile->GetBitmapRect(m_buttonPressed ? kArrowPressed
                                                     : m_mouseOver   ? kArrowOver
                                                                     : kArrowNormal);
        if (arrow.extent.y < H)
        {
            const RHXi32 ax = ClampToInt(
                RHXi64(RHXf64(RHXi64(x) + W - arrow.extent.x) - profile->GetBitmapRect(kRightEdge).extent.x * 0.5));
            const RHXi32 ay = y + H / 2 - arrow.extent.y / 2;
            GSurface::drawBitmapSR(texture, {ax, ay}, arrow);
        }
    }
    const CGraphicFont* font = GetTextFont();
    if (!font)
        return;
    const RHXi32 textWidth = RHXi32(font->getTextWidth(GetText()));
    RHXi32 tx = 0;
    if (profile->m_justify == CUIStyle::JustifyRight)
        tx = W - textWidth;
    else if (profile->m_justify == CUIStyle::JustifyCenter)
        tx = (W - textWidth) / 2;
    const RHXi32 ty = RHXi32(RHXu32(H - RHXi32(font->getHeight())) / 2);
    GSurface::setModulateColor(ToColorF(profile->m_fontColor));
    CPoint2I at{x + tx, y + ty};
    GSurface::drawText(font, at, GetText(), profile->m_fontColors, kFontColourTable);
    GSurface::clearModulateColor();
}

// ---- Script methods ----

namespace
{
constexpr const char* kClass = "CUIPopupMenu";

CUIPopupMenu* Menu(CObjectBase* object)
{
    return dynamic_cast<CUIPopupMenu*>(object);
}
} // namespace

void CUIPopupMenu::InitScriptMethods()
{
    Con::addVoidMethod(
        kClass, "sort",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->SortEntries();
        },
        "menu.sort()", 2, 2);
    Con::addVoidMethod(
        kClass, "add",
        [](CObjectBase* o, RHXi32 argc, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->AddEntry(argv[2], Con::readInt(argv[3]), argc > 4 ? RHXu16(Con::readInt(argv[4])) : 0);
        },
        "menu.add(name,idNum{,scheme})", 4, 5);
    Con::addVoidMethod(
        kClass, "addScheme",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->AddScheme(RHXu32(Con::readInt(argv[2])), argv[3], argv[4], argv[5]);
        },
        "menu.addScheme(id, fontColor, fontColorHL, fontColorSEL)", 6, 6);
    Con::addStringMethod(
        kClass, "getText",
        [](CObjectBase* o, RHXi32, const char**) -> const char*
        {
            CUIPopupMenu* m = Menu(o);
            return m ? m->GetText() : "";
        },
        "menu.getText()", 2, 2);
    Con::addVoidMethod(
        kClass, "setText",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->ApplyText(argv[2]);
        },
        "menu.setText(text)", 3, 3);
    Con::addStringMethod(
        kClass, "getValue",
        [](CObjectBase* o, RHXi32, const char**) -> const char*
        {
            CUIPopupMenu* m = Menu(o);
            return m ? m->GetText() : "";
        },
        "menu.getValue()", 2, 2);
    Con::addVoidMethod(
        kClass, "setValue",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->ApplyText(argv[2]);
        },
        "menu.setValue(text)", 3, 3);
    Con::addVoidMethod(
        kClass, "clear",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->ClearEntries();
        },
        "menu.Clear()", 2, 2);
    Con::addVoidMethod(
        kClass, "forceOnAction",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->OpenPopup();
        },
        "menu.forceOnAction()", 2, 2);
    Con::addVoidMethod(
        kClass, "forceClose",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->ClosePopup();
        },
        "menu.forceClose()", 2, 2);
    Con::addIntMethod(
        kClass, "getSelected",
        [](CObjectBase* o, RHXi32, const char**) -> RHXi32
        {
            CUIPopupMenu* m = Menu(o);
            if (!m || m->SelectedIndex() < 0 || m->SelectedIndex() >= RHXi32(m->Entries().size()))
                return 0;
            return m->Entries()[RHXu32(m->SelectedIndex())].id;
        },
        "menu.getSelected()", 2, 2);
    Con::addVoidMethod(
        kClass, "setSelected",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->SelectById(Con::readInt(argv[2]));
        },
        "menu.setSelected(id)", 3, 3);
    Con::addStringMethod(
        kClass, "getTextById",
        [](CObjectBase* o, RHXi32, const char** argv) -> const char*
        {
            CUIPopupMenu* m = Menu(o);
            const RHXi32 id = Con::readInt(argv[2]);
            if (m)
                for (const PopupMenuEntry& e : m->Entries())
                    if (e.id == id)
                        return e.text.c_str();
            return "";
        },
        "menu.getTextById(id)", 3, 3);
    Con::addVoidMethod(
        kClass, "setEnumContent",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->SetEnumContent(argv[2], argv[3]);
        },
        "menu.setEnumContent(class, enum)", 4, 4);
    Con::addIntMethod(
        kClass, "findText",
        [](CObjectBase* o, RHXi32, const char** argv) -> RHXi32
        {
            if (CUIPopupMenu* m = Menu(o))
                for (const PopupMenuEntry& e : m->Entries())
                    if (e.text == argv[2])
                        return e.id;
            return -1;
        },
        "menu.findText(text)", 3, 3);
    Con::addIntMethod(
        kClass, "size",
        [](CObjectBase* o, RHXi32, const char**) -> RHXi32
        {
            CUIPopupMenu* m = Menu(o);
            return m ? RHXi32(m->Entries().size()) : 0;
        },
        "menu.size()", 2, 2);
    Con::addVoidMethod(
        kClass, "replaceText",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIPopupMenu* m = Menu(o))
                m->m_replaceText = Con::readInt(argv[2]) != 0;
        },
        "menu.replaceText(bool)", 3, 3);
}
