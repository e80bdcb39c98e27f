// The menu bar: menus and items with their script methods, the title layout and drawing, the open
// list as a dialog of background, frame and list, choosing and closing, accelerators and check
// groups.
#include "UI/Menus/UIMenuBar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/ActionMap.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/ProfileBorder.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUIMenuBar> CUIMenuBar::sClassRecord("CUIMenuBar");

namespace
{
constexpr const char* kClass = "CUIMenuBar";
constexpr RHXu8 kKeyReturn = 3;
constexpr RHXu8 kKeyEscape = 9;
// The hidden first column of a row: no bitmap, or one (the index is kept beside the rows, so
// that no index can turn into a tab or line break inside the row text).
constexpr char kNoBitmap = 1;
constexpr char kHasBitmap = 2;
// Separator line colours.
const CColorI kSeparatorDark{128, 128, 128, 255};
const CColorI kSeparatorLight{255, 255, 255, 255};

bool StartsWithDigit(const char* text)
{
    return text && std::isdigit(static_cast<unsigned char>(text[0]));
}

CUIMenuBar* Self(CObjectBase* object)
{
    return dynamic_cast<CUIMenuBar*>(object);
}

CUIMainWnd* CanvasOf(const CUIControlBase* control)
{
    return dynamic_cast<CUIMainWnd*>(control->GetCanvas());
}

// ---- Script methods ----

void ScriptClearMenus(CObjectBase* object, RHXi32, const char**)
{
    if (CUIMenuBar* bar = Self(object))
        bar->ClearMenus();
}

void ScriptAddMenu(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar* bar = Self(object);
    if (!bar)
        return;
    if (StartsWithDigit(argv[2]))
    {
        Con::error("Cannot add menu %s (id = %s).  First character of a menu's text cannot be a digit.", argv[2],
                   argv[3]);
        return;
    }
    bar->AddMenu(argv[2], Con::readInt(argv[3]));
}

void ScriptAddMenuItem(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CUIMenuBar* bar = Self(object);
    if (!bar)
        return;
    if (StartsWithDigit(argv[3]))
    {
        Con::error("Cannot add menu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
                   argv[3], argv[4]);
        return;
    }
    CUIMenuBar::Menu* menu = bar->FindMenu(argv[2]);
    if (!menu)
    {
        Con::error("Cannot find menu %s for addMenuItem.", argv[2]);
        return;
    }
    auto item = std::make_unique<CUIMenuBar::MenuItem>();
    item->text = argv[3];
    item->id = Con::readInt(argv[4]);
    if (argc >= 6)
        item->acceleratorText = argv[5];
    if (argc >= 7)
        item->checkGroup = Con::readInt(argv[6]);
    item->enabled = item->text.empty() || item->text[0] != '-';
    menu->items.push_back(std::move(item));
}

// Finds the menu and the item for a method, reporting what is missing.
bool FindMenuItem(CUIMenuBar* bar, const char** argv, const char* method, CUIMenuBar::Menu*& menu,
                  CUIMenuBar::MenuItem*& item)
{
    menu = bar ? bar->FindMenu(argv[2]) : nullptr;
    if (!menu)
    {
        if (bar)
            Con::error("Cannot find menu %s for %s.", argv[2], method);
        return false;
    }
    item = CUIMenuBar::FindItem(menu, argv[3]);
    if (!item)
    {
        Con::error("Cannot find menu item %s for %s.", argv[3], method);
        return false;
    }
    return true;
}

void ScriptSetMenuItemEnable(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar::Menu* menu;
    CUIMenuBar::MenuItem* item;
    if (FindMenuItem(Self(object), argv, "setMenuItemEnable", menu, item))
        item->enabled = Con::textIsTrue(argv[4]);
}

void ScriptSetMenuItemChecked(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar::Menu* menu;
    CUIMenuBar::MenuItem* item;
    if (FindMenuItem(Self(object), argv, "setMenuItemChecked", menu, item))
        Self(object)->SetMenuItemChecked(menu, item, Con::textIsTrue(argv[4]));
}

void ScriptSetMenuText(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar* bar = Self(object);
    if (!bar)
        return;
    if (StartsWithDigit(argv[3]))
    {
        Con::error("Cannot name menu %s to %s.  First character of a menu's text cannot be a digit.", argv[2], argv[3]);
        return;
    }
    CUIMenuBar::Menu* menu = bar->FindMenu(argv[2]);
    if (!menu)
    {
        Con::error("Cannot find menu %s for setMenuText.", argv[2]);
        return;
    }
    menu->text = argv[3];
    bar->MarkDirty();
}

void ScriptSetMenuVisible(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar* bar = Self(object);
    CUIMenuBar::Menu* menu = bar ? bar->FindMenu(argv[2]) : nullptr;
    if (!menu)
    {
        if (bar)
            Con::error("Cannot find menu %s for setMenuVisible.", argv[2]);
        return;
    }
    menu->visible = Con::textIsTrue(argv[3]);
    bar->MarkDirty();
    bar->InvalidateSelf();
}

void ScriptSetMenuItemText(CObjectBase* object, RHXi32, const char** argv)
{
    if (StartsWithDigit(argv[4]))
    {
        Con::error("Cannot name menu item %s to %s.  First character of a menu item's text cannot be a digit.",
                   argv[3], argv[4]);
        return;
    }
    CUIMenuBar::Menu* menu;
    CUIMenuBar::MenuItem* item;
    if (FindMenuItem(Self(object), argv, "setMenuItemText", menu, item))
        item->text = argv[4];
}

void ScriptSetMenuItemVisible(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar::Menu* menu;
    CUIMenuBar::MenuItem* item;
    if (FindMenuItem(Self(object), argv, "setMenuItemVisible", menu, item))
        item->visible = Con::textIsTrue(argv[4]);
}

void ScriptSetMenuItemBitmap(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar::Menu* menu;
    CUIMenuBar::MenuItem* item;
    if (FindMenuItem(Self(object), argv, "setMenuItemBitmap", menu, item))
        item->bitmapIndex = Con::readInt(argv[4]);
}

void ScriptRemoveMenuItem(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar::Menu* menu;
    CUIMenuBar::MenuItem* item;
    if (FindMenuItem(Self(object), argv, "removeMenuItem", menu, item))
        Self(object)->RemoveMenuItem(menu, item);
}

void ScriptClearMenuItems(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar* bar = Self(object);
    CUIMenuBar::Menu* menu = bar ? bar->FindMenu(argv[2]) : nullptr;
    if (!menu)
    {
        if (bar)
            Con::error("Cannot find menu %s for clearMenuItems.", argv[2]);
        return;
    }
    bar->ClearMenuItems(menu);
}

void ScriptRemoveMenu(CObjectBase* object, RHXi32, const char** argv)
{
    CUIMenuBar* bar = Self(object);
    CUIMenuBar::Menu* menu = bar ? bar->FindMenu(argv[2]) : nullptr;
    if (!menu)
    {
        if (bar)
            Con::error("Cannot find menu %s for removeMenu.", argv[2]);
        return;
    }
    bar->RemoveMenu(menu);
}
} // namespace

// ---- Background ----

CUIMenuBackground::CUIMenuBackground(CUIMenuBar* bar, CUIMenuTextList* list)
{
    m_menuBar = bar;
    m_textList = list;
    m_active = true;
}

void CUIMenuBackground::OnMouseDown(const UIEvent&)
{
    if (CUIMenuTextList* list = m_textList.Get())
        list->SelectCell(-1, -1);
    if (CUIMenuBar* bar = m_menuBar.Get())
        bar->CloseMenu();
}

void CUIMenuBackground::OnMouseMove(const UIEvent& event)
{
    CUIMenuBar* bar = m_menuBar.Get();
    CUIMainWnd* canvas = CanvasOf(this);
    if (!bar || !canvas)
        return;
    if (canvas->FindControlAt(event.point, GetLayer() - 1) == bar)
        bar->HopTo(event.point);
}

void CUIMenuBackground::OnMouseDragged(const UIEvent& event)
{
    OnMouseMove(event);
}

void CUIMenuBackground::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    RenderChildren(offset, updateRect);
}

// ---- The open list ----

CUIMenuTextList::CUIMenuTextList(CUIMenuBar* bar)
{
    m_menuBar = bar;
}

void CUIMenuTextList::OnMouseDown(const UIEvent& event)
{
    CUIHierarchy::OnMouseDown(event);
    if (CUIMenuBar* bar = m_menuBar.Get())
        bar->CloseMenu();
}

void CUIMenuTextList::OnMouseUp(const UIEvent& event)
{
    // Pressing on the title, dragging onto an item and releasing chooses it.
    OnMouseDown(event);
}

bool CUIMenuTextList::OnKeyDown(const UIEvent& event)
{
    if (!m_visible || !m_active || !m_awake)
        return false;
    if (event.modifier || (event.keyCode != kKeyReturn && event.keyCode != kKeyEscape))
        return CUITextList::OnKeyDown(event);
    if (event.keyCode == kKeyEscape)
        SelectCell(-1, -1);
    if (CUIMenuBar* bar = m_menuBar.Get())
        bar->CloseMenu();
    return true;
}

void CUIMenuTextList::OnCellSelected(RHXi32, RHXi32) {}

void CUIMenuTextList::SetGridSize(RHXi32 columns, RHXi32 rows)
{
    m_gridSize = {columns, rows};
    m_cellSize = m_menuCellSize;
    CUIControlBase::SetBounds(m_position, {std::max(columns, 0) * m_cellSize.x, std::max(rows, 0) * m_cellSize.y});
}

void CUIMenuTextList::SetCellSize(const CPoint2I& size)
{
    m_menuCellSize = size;
    m_cellSize = size;
}

CPoint2I CUIMenuTextList::GetCellSize() const
{
    return m_menuCellSize;
}

void CUIMenuTextList::AddItemRow(RHXi32 row, const std::string& text, bool enabled, bool separator, RHXi32 bitmap)
{
    m_rowSeparator.push_back(separator);
    m_rowBitmap.push_back(bitmap);
    AppendRowActive(row, text.c_str(), enabled);
}

void CUIMenuTextList::DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rowSeparator.size())
        return;
    const std::size_t r = static_cast<std::size_t>(row);
    if (m_rowSeparator[r])
    {
        const RHXi32 middle = y + m_cellSize.y / 2;
        GSurface::drawLineXY(x, middle, x + m_cellSize.x - 1, middle, kSeparatorDark);
        GSurface::drawLineXY(x, middle + 1, x + m_cellSize.x - 1, middle + 1, kSeparatorLight);
    }
    else
        CUITextList::DrawCellText(x, y, column, row, selected, hovered);
    CUIMenuBar* bar = m_menuBar.Get();
    CUIStyle* profile = GetProfile();
    const RHXi32 k = m_rowBitmap[r];
    if (k < 0 || !bar || !profile || profile->GetBitmapTexture().isNull())
        return;
    const bool inactive = static_cast<RHXu32>(row) < RowCount() && !Row(static_cast<RHXu32>(row)).active;
    const RHXu32 piece = 3u * static_cast<RHXu32>(k) + (inactive ? 2u : selected || hovered ? 1u : 0u);
    if (piece >= profile->GetBitmapRectCount())
        return;
    const CRectI& src = profile->GetBitmapRect(piece);
    const CPoint2I at{x + (bar->BitmapWidth() - src.extent.x) / 2, y + (bar->BitmapHeight() - src.extent.y) / 2};
    GSurface::clearModulateColor();
    GSurface::drawBitmapSR(profile->GetBitmapTexture(), at, src);
}

// ---- The bar ----

CUIMenuBar::CUIMenuBar() = default;

CUIMenuBar::~CUIMenuBar()
{
    DiscardOpenList();
}

CClassBase* CUIMenuBar::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIMenuBar::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

void CUIMenuBar::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "clearMenus", ScriptClearMenus, "() - clears all the menus from the menu bar.", 2, 2);
    Con::addVoidMethod(kClass, "addMenu", ScriptAddMenu,
                       "(string menuText, int menuId) - adds a new menu to the menu bar.", 4, 4);
    Con::addVoidMethod(kClass, "addMenuItem", ScriptAddMenuItem,
                       "(string menu, string menuItemText, int menuItemId, string accelerator = NULL, int checkGroup "
                       "= -1) - adds a menu item to the specified menu.  The menu argument can be either the text of "
                       "a menu or its id.",
                       5, 7);
    Con::addVoidMethod(kClass, "setMenuItemEnable", ScriptSetMenuItemEnable,
                       "(string menu, string menuItem, bool enabled) - sets the menu item to enabled or disabled "
                       "based on the enable parameter.  The specified menu and menu item can either be text or ids.",
                       5, 5);
    Con::addVoidMethod(kClass, "setMenuItemChecked", ScriptSetMenuItemChecked,
                       "(string menu, string menuItem, bool checked) - sets the menu item bitmap to a check mark, "
                       "which must be the first element in the bitmap array.  Any other menu items in the menu with "
                       "the same check group become unchecked if they are checked.",
                       5, 5);
    Con::addVoidMethod(kClass, "setMenuText", ScriptSetMenuText,
                       "(string menu, string newMenuText) - sets the text of the specified menu to the new string.", 4,
                       4);
    Con::addVoidMethod(kClass, "setMenuVisible", ScriptSetMenuVisible,
                       "(string menu, bool visible) - sets the whether or not to display the specified menu.", 4, 4);
    Con::addVoidMethod(kClass, "setMenuItemText", ScriptSetMenuItemText,
                       "(string menu, string menuItem, string newMenuItemText) - sets the text of the specified menu "
                       "item to the new string.",
                       5, 5);
    Con::addVoidMethod(kClass, "setMenuItemVisible", ScriptSetMenuItemVisible,
                       "(string menu, string menuItem, bool IsVisible) - sets the specified menu item to be either "
                       "visible or not.",
                       5, 5);
    Con::addVoidMethod(kClass, "setMenuItemBitmap", ScriptSetMenuItemBitmap,
                       "(string menu, string menuItem, int bitmapIndex) - sets the specified menu item bitmap index in "
                       "the bitmap array.  Setting the item's index to -1 will remove any bitmap.",
                       5, 5);
    Con::addVoidMethod(kClass, "removeMenuItem", ScriptRemoveMenuItem,
                       "(string menu, string menuItem) - removes the specified menu item from the menu.", 4, 4);
    Con::addVoidMethod(kClass, "clearMenuItems", ScriptClearMenuItems,
                       "(string menu) - removes all the menu items from the specified menu.", 3, 3);
    Con::addVoidMethod(kClass, "removeMenu", ScriptRemoveMenu,
                       "(string menu) - removes the specified menu from the menu bar.", 3, 3);
}

void CUIMenuBar::OnRemove()
{
    DiscardOpenList();
    CUIControlBase::OnRemove();
}

// ---- Menus ----

CUIMenuBar::Menu* CUIMenuBar::FindMenu(const char* textOrId)
{
    const bool byId = StartsWithDigit(textOrId);
    const RHXi32 id = byId ? Con::readInt(textOrId) : 0;
    for (auto& menu : m_menus)
        if (byId ? menu->id == id : strcasecmp(menu->text.c_str(), textOrId) == 0)
            return menu.get();
    return nullptr;
}

CUIMenuBar::MenuItem* CUIMenuBar::FindItem(Menu* menu, const char* textOrId)
{
    if (!menu)
        return nullptr;
    const bool byId = StartsWithDigit(textOrId);
    const RHXi32 id = byId ? Con::readInt(textOrId) : 0;
    for (auto& item : menu->items)
        if (byId ? item->id == id : strcasecmp(item->text.c_str(), textOrId) == 0)
            return item.get();
    return nullptr;
}

CUIMenuBar::Menu* CUIMenuBar::AddMenu(const char* text, RHXi32 id)
{
    auto menu = std::make_unique<Menu>();
    menu->text = text;
    menu->id = id;
    m_menus.push_back(std::move(menu));
    m_menusDirty = true;
    return m_menus.back().get();
}

void CUIMenuBar::ForgetMenu(const Menu* menu)
{
    if (m_openMenu == menu)
    {
        DiscardOpenList();
        m_openMenu = nullptr;
    }
    if (m_hoverMenu == menu)
        m_hoverMenu = nullptr;
}

void CUIMenuBar::RemoveMenu(Menu* menu)
{
    ForgetMenu(menu);
    m_menus.erase(std::remove_if(m_menus.begin(), m_menus.end(), [&](const auto& m) { return m.get() == menu; }),
                  m_menus.end());
    m_menusDirty = true;
}

void CUIMenuBar::ClearMenus()
{
    DiscardOpenList();
    m_openMenu = m_hoverMenu = nullptr;
    m_menus.clear();
    m_menusDirty = true;
}

void CUIMenuBar::ClearMenuItems(Menu* menu)
{
    menu->items.clear();
}

void CUIMenuBar::RemoveMenuItem(Menu* menu, MenuItem* item)
{
    auto& items = menu->items;
    items.erase(std::remove_if(items.begin(), items.end(), [&](const auto& i) { return i.get() == item; }),
                items.end());
}

void CUIMenuBar::SetMenuItemChecked(Menu* menu, MenuItem* item, bool checked)
{
    if (checked && item->checkGroup != -1)
        for (auto& other : menu->items)
            if (other->checkGroup == item->checkGroup && other->bitmapIndex == 0)
                other->bitmapIndex = -1;
    item->bitmapIndex = checked ? 0 : -1;
}

CUIMenuBar::MenuItem* CUIMenuBar::VisibleItem(Menu* menu, RHXi32 row)
{
    if (!menu || row < 0)
        return nullptr;
    for (auto& item : menu->items)
        if (item->visible && row-- == 0)
            return item.get();
    return nullptr;
}

// ---- Callbacks ----

void CUIMenuBar::RaiseMenuSelect(const Menu& menu)
{
    if (!IsAdded())
        return;
    // Copies: the callback may change or remove the menu.
    const std::string id = std::to_string(menu.id), text = menu.text;
    DispatchGuard guard;
    Con::callMethod(this, 3, "onMenuSelect", id.c_str(), text.c_str());
}

void CUIMenuBar::RaiseItemSelect(const Menu& menu, const MenuItem& item)
{
    if (!IsAdded())
        return;
    const std::string menuId = std::to_string(menu.id), menuText = menu.text;
    const std::string itemId = std::to_string(item.id), itemText = item.text;
    DispatchGuard guard;
    Con::callMethod(this, 5, "onMenuItemSelect", menuId.c_str(), menuText.c_str(), itemId.c_str(), itemText.c_str());
}

// ---- Wake, layout and drawing ----

bool CUIMenuBar::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_bitmapWidth = m_bitmapHeight = 0;
    if (CUIStyle* profile = GetProfile())
    {
        // The pieces are cut from the loaded bitmap: the bar holds the profile's resources from now.
        AcquireProfileResources();
        const RHXu32 count = profile->BuildBitmapArrayRects();
        for (RHXu32 i = 0; i < count; ++i)
        {
            m_bitmapWidth = std::max(m_bitmapWidth, profile->GetBitmapRect(i).extent.x);
            m_bitmapHeight = std::max(m_bitmapHeight, profile->GetBitmapRect(i).extent.y);
        }
    }
    return true;
}

void CUIMenuBar::OnSleep()
{
    DiscardOpenList();
    m_openMenu = m_hoverMenu = nullptr;
    CUIControlBase::OnSleep();
}

void CUIMenuBar::BeforeFrame()
{
    if (!m_menusDirty)
        return;
    m_menusDirty = false;
    AcquireProfileResources();
    const CUIStyle* profile = GetProfile();
    const CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    RHXi32 x = 0;
    for (auto& menu : m_menus)
    {
        if (!menu->visible)
            continue;
        const RHXi32 width = (font ? font->getTextWidth(menu->text.c_str()) : 0) + kTitlePadding;
        menu->bounds = {{x, 1}, {width, m_extent.y - 2}};
        x += width;
    }
    m_hoverMenu = nullptr;
    m_openMenu = nullptr;
}

void CUIMenuBar::OnRender(const CPoint2I& offset, const CRectI&)
{
    AcquireProfileResources();
    const CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (profile->m_opaque)
        GSurface::drawRectFill({offset, m_extent}, profile->m_fillColor);
    const CGraphicFont* font = profile->GetFont();
    for (auto& menu : m_menus)
    {
        if (!menu->visible)
            continue;
        const CRectI box{{offset.x + menu->bounds.point.x, offset.y + menu->bounds.point.y}, menu->bounds.extent};
        if (menu.get() == m_openMenu)
            DrawSlightlyLoweredBox(box);
        else if (menu.get() == m_hoverMenu && !m_openMenu)
            DrawSlightlyRaisedBox(box);
        if (!font)
            continue;
        CPoint2I at{box.point.x + kTitlePadding / 2,
                    box.point.y + (box.extent.y - static_cast<RHXi32>(font->getHeight()) + 2) / 2};
        const CColorI& c = profile->m_fontColors[0];
        GSurface::setModulateColor(CColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
        GSurface::drawText(font, at, menu->text.c_str(), profile->m_fontColors);
    }
}

// ---- Mouse on the bar ----

CUIMenuBar::Menu* CUIMenuBar::MenuAt(const CPoint2I& canvasPoint)
{
    const CPoint2I p = GlobalToLocal(canvasPoint);
    for (auto& menu : m_menus)
        if (menu->visible && menu->bounds.PointInRect(p))
            return menu.get();
    return nullptr;
}

void CUIMenuBar::OnMouseMove(const UIEvent& event)
{
    Menu* hit = MenuAt(event.point);
    if (hit != m_hoverMenu)
    {
        m_hoverMenu = hit;
        InvalidateSelf();
    }
}

void CUIMenuBar::OnMouseLeave(const UIEvent&)
{
    if (m_hoverMenu)
        InvalidateSelf();
    m_hoverMenu = nullptr;
}

void CUIMenuBar::OnMouseDown(const UIEvent& event)
{
    m_hoverMenu = m_openMenu = MenuAt(event.point);
    InvalidateSelf();
    OnLaunch();
}

void CUIMenuBar::OnMouseDragged(const UIEvent& event)
{
    Menu* hit = MenuAt(event.point);
    if (hit == m_hoverMenu)
        return;
    m_hoverMenu = m_openMenu = hit;
    InvalidateSelf();
    OnLaunch();
}

void CUIMenuBar::OnMouseUp(const UIEvent&)
{
    m_openMenu = nullptr;
    InvalidateSelf();
}

// ---- Opening and closing ----

void CUIMenuBar::OnLaunch()
{
    if (!m_openMenu)
        return;
    DispatchGuard guard;
    RaiseMenuSelect(*m_openMenu);
    Menu* menu = m_openMenu; // the callback may have closed or removed it
    CUIMainWnd* canvas = CanvasOf(this);
    CUIStyle* profile = GetProfile();
    const bool anyVisible =
        menu && std::any_of(menu->items.begin(), menu->items.end(), [](const auto& i) { return i->visible; });
    if (!anyVisible || !canvas || m_textList)
    {
        if (!anyVisible)
            m_openMenu = nullptr;
        return;
    }

    auto* list = new CUIMenuTextList(this);
    auto* background = new CUIMenuBackground(this, list);
    auto* frame = new CUIControlBase;
    list->SetProfile(profile);
    frame->SetProfile(profile);
    // The background takes the bar's profile only so that the canvas finds it under the mouse
    // (a profile marked modal); it draws nothing of it.
    background->SetProfile(profile);
    background->SetRectRaw({0, 0}, canvas->GetExtent());

    // Cell size and columns from the widest texts.
    const CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    RHXi32 textW = 0, accelW = 0;
    for (const auto& item : menu->items)
        if (item->visible && font)
        {
            textW = std::max(textW, font->getTextWidth(item->text.c_str()));
            accelW = std::max(accelW, font->getTextWidth(item->acceleratorText.c_str()));
        }
    const RHXi32 fontHeight = font ? static_cast<RHXi32>(font->getHeight()) : 0;
    list->SetCellSize({accelW + 2 * m_bitmapWidth + textW + 6, fontHeight + 3});
    list->m_columns.Clear();
    list->m_columns.PushBack(-1);
    list->m_columns.PushBack(m_bitmapWidth + 1);
    list->m_columns.PushBack(m_bitmapWidth + textW + 5);

    const RHXu32 pieces = profile ? profile->GetBitmapRectCount() : 0;
    RHXi32 row = 0;
    for (const auto& item : menu->items)
    {
        if (!item->visible)
            continue;
        const bool hasBitmap =
            item->bitmapIndex >= 0 && pieces >= 3u * static_cast<RHXu32>(item->bitmapIndex) + 3u;
        char first[2] = {hasBitmap ? kHasBitmap : kNoBitmap, 0};
        const std::string text = std::string(first) + "\t" + item->text + "\t" + item->acceleratorText;
        list->AddItemRow(row++, text, item->enabled, item->IsSeparator(), hasBitmap ? item->bitmapIndex : -1);
    }

    const CPoint2I title = LocalToGlobal(menu->bounds.point);
    frame->SetRectRaw({title.x, title.y + menu->bounds.extent.y + 2},
                      {list->GetExtent().x + 6, list->GetExtent().y + 6});
    list->SetRectRaw({3, 3}, list->GetExtent());

    if (!list->Register() || !background->Register() || !frame->Register())
    {
        // Registered ones leave through the object model, the rest are freed here.
        for (CObjectBase* o : std::initializer_list<CObjectBase*>{list, background, frame})
            if (o->IsAdded())
                o->DeleteObject();
            else
                delete o;
        m_openMenu = nullptr;
        return;
    }
    frame->AddObject(list);
    background->AddObject(frame);
    m_textList = list;
    m_background = background;
    canvas->PushDialogControl(background, GetLayer() + 1);
    list->FocusSelf();
}

void CUIMenuBar::DiscardOpenList()
{
    CUIMenuBackground* background = m_background.Get();
    m_background = nullptr;
    m_textList = nullptr;
    if (!background)
        return;
    if (CUIMainWnd* canvas = CanvasOf(background))
        canvas->PopDialogControl(background);
    // The list's own handler may be running: the objects go once the dispatch returns.
    background->DeleteWhenSafe();
}

void CUIMenuBar::CloseMenu()
{
    DispatchGuard guard;
    CUIMenuTextList* list = m_textList.Get();
    const RHXi32 row = list ? list->SelectedRow() : -1;
    DiscardOpenList();
    Menu* menu = m_openMenu;
    m_openMenu = nullptr;
    if (row == -1 || !menu)
        return;
    if (MenuItem* item = VisibleItem(menu, row); item && item->enabled)
        RaiseItemSelect(*menu, *item);
}

void CUIMenuBar::HopTo(const CPoint2I& canvasPoint)
{
    Menu* hit = MenuAt(canvasPoint);
    if (!hit || hit == m_openMenu)
        return;
    DispatchGuard guard;
    if (CUIMenuTextList* list = m_textList.Get())
        list->SelectCell(-1, -1);
    CloseMenu();
    m_hoverMenu = m_openMenu = hit;
    InvalidateSelf();
    OnLaunch();
}

// ---- Accelerators ----

void CUIMenuBar::RebuildAccelerators()
{
    CUIControlBase::RebuildAccelerators();
    m_nextAcceleratorIndex = 1;
    CUIMainWnd* canvas = CanvasOf(this);
    for (auto& menu : m_menus)
        for (auto& item : menu->items)
        {
            if (item->acceleratorText.empty())
                continue;
            // A text the key parser refuses registers nothing and gets no index.
            EventDescriptor descriptor;
            item->acceleratorIndex = 0;
            if (!CActionMap::createEventDescriptor(item->acceleratorText.c_str(), &descriptor))
                continue;
            if (canvas)
                canvas->AddAcceleratorKey(this, m_nextAcceleratorIndex, descriptor.objectCode, descriptor.modifiers);
            item->acceleratorIndex = m_nextAcceleratorIndex++;
        }
}

void CUIMenuBar::OnAcceleratorDown(RHXu32 index)
{
    // Index 0 is the bar's own hot key; items without a registered accelerator keep 0.
    if (index == 0)
    {
        CUIControlBase::OnAcceleratorDown(index);
        return;
    }
    DispatchGuard guard;
    for (auto& menu : m_menus)
    {
        if (!menu->visible)
            continue;
        for (auto& item : menu->items)
        {
            if (item->acceleratorIndex != index)
                continue;
            const Menu menuCopy{menu->text, menu->id, menu->bounds, menu->visible, {}};
            MenuItem itemCopy = *item;
            RaiseMenuSelect(menuCopy);
            if (itemCopy.visible && itemCopy.enabled)
                RaiseItemSelect(menuCopy, itemCopy);
            return;
        }
    }
}
