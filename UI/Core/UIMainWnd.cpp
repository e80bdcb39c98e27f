// The canvas: the one instance, its class record and the input dispatch (keys, Tab focus cycling,
// accelerators, the mouse lock, the control under the cursor, click counts and the layer search).
#include "UI/Core/UIMainWnd.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Input/InputState.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIStyle.h"

UICanvasHooks CanvasHooks;

CUIClass<CUIMainWnd> CUIMainWnd::sClassRecord("CUIMainWnd");

namespace
{
CUIMainWnd* gCanvas = nullptr;

// The keys and buttons the shell handles itself.
constexpr RHXu16 kKeyTab = 2;
constexpr RHXu16 kKeyReturn = 3;
constexpr RHXu16 kKeyEscape = 9;
constexpr RHXu16 kKeyNumpadEnter = 86;
constexpr RHXu16 kButtonLeft = 256;
constexpr RHXu16 kButtonRight = 257;
constexpr RHXu16 kButtonMiddle = 258;
constexpr RHXu32 kNudgeInterval = 500;

CPoint2I Truncated(const CPoint2F& p)
{
    return {static_cast<RHXi32>(p.x), static_cast<RHXi32>(p.y)};
}

CUIControlBase* NamedControl(const char* name)
{
    if (!name || !*name)
        return nullptr;
    return CUIControlBase::AsControl(LookupObject(name));
}

bool IsModal(CUIControlBase* control)
{
    CUIStyle* profile = control ? control->GetProfile() : nullptr;
    return profile && profile->m_modal;
}

// Either bit of a pair sets both: shift 3, ctrl 12, alt 48.
RHXu32 NormalizeModifier(RHXu32 modifier)
{
    RHXu32 result = 0;
    if (modifier & 0x03)
        result |= 0x03;
    if (modifier & 0x0C)
        result |= 0x0C;
    if (modifier & 0x30)
        result |= 0x30;
    return result;
}
} // namespace

CUIMainWnd::CUIMainWnd()
{
    m_position = {0, 0};
    m_extent = {640, 480};
    // Counts as woken without a wake pass; the first frame sizes it to the window.
    m_awake = true;
    m_neverWoken = false;
    if (!gCanvas)
        gCanvas = this;
}

CUIMainWnd::~CUIMainWnd()
{
    Watch(m_mouseLockControl, nullptr);
    Watch(m_mouseOverControl, nullptr);
    if (gCanvas == this)
    {
        ReleaseCursors();
        gCanvas = nullptr;
    }
}

CClassBase* CUIMainWnd::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIMainWnd::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

CUIMainWnd* CUIMainWnd::Instance()
{
    return gCanvas;
}

CUIMainWnd* CUIMainWnd::Create()
{
    if (gCanvas)
        return nullptr;
    auto* canvas = new CUIMainWnd;
    if (!canvas->RegisterWithName("g_pMainWnd"))
    {
        delete canvas;
        return nullptr;
    }
    RegisterScriptFunctions();
    // The program's arrow until a script chooses another.
    canvas->SetCursorImage("103", true);
    return canvas;
}

void CUIMainWnd::Watch(CObjectBase*& slot, CObjectBase* value)
{
    if (slot == value)
        return;
    if (slot)
        slot->RemovePointerWatch(&slot);
    slot = value;
    if (slot)
        slot->AddPointerWatch(&slot);
}

CUIControlBase* CUIMainWnd::GetMouseLockControl() const
{
    return static_cast<CUIControlBase*>(m_mouseLockControl);
}

CUIControlBase* CUIMainWnd::GetMouseOverControl() const
{
    return static_cast<CUIControlBase*>(m_mouseOverControl);
}

void CUIMainWnd::SetMouseOverControl(CUIControlBase* control)
{
    Watch(m_mouseOverControl, control);
}

void CUIMainWnd::SetCursorOn(bool on)
{
    m_cursorOn = on;
    if (!on)
        SetMouseOverControl(nullptr);
}

// ---- Entry points of the shell ----

void CUIMainWnd::ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier)
{
    InputEvent e{};
    e.header.type = 0;
    e.header.size = sizeof(InputEvent);
    e.deviceType = kInputDeviceMouse;
    e.modifier = modifier;
    e.objType = kInputObjectXAxis;
    e.fValue = static_cast<RHXf32>(x) - m_cursorPosition.x;
    ProcessInputEvent(e);
    e.objType = kInputObjectYAxis;
    e.fValue = static_cast<RHXf32>(y) - m_cursorPosition.y;
    ProcessInputEvent(e);
}

void CUIMainWnd::NudgeCursor()
{
    InputEvent e{};
    e.header.size = sizeof(InputEvent);
    e.deviceType = kInputDeviceMouse;
    e.objType = kInputObjectXAxis;
    e.fValue = 0.1f;
    ProcessInputEvent(e);
}

void CUIMainWnd::PeriodicNudge()
{
    const RHXu32 now = GetRealTimeMs();
    if (now < m_nextNudgeTime)
        return;
    if (!CanvasHooks.gameplayStateExists || !CanvasHooks.gameplayStateExists())
        return;
    if (CanvasHooks.isDraggingShortcut && CanvasHooks.isDraggingShortcut())
        return;
    if (CanvasHooks.pendingTarget && CanvasHooks.pendingTarget() != 0)
        return;
    NudgeCursor();
    m_nextNudgeTime = now + kNudgeInterval;
}

bool CUIMainWnd::ProcessInputEvent(const InputEvent& original)
{
    DispatchGuard guard;
    InputEvent e = original;
    // Numeric-pad Enter is Return for everything below.
    if (e.ascii == 13 && e.objInst == kKeyNumpadEnter)
        e.objInst = kKeyReturn;
    if (CUIControlBase* responder = GetFirstResponder())
        if (responder->OnRawInput(&e))
            return true;
    if (e.deviceType == kInputDeviceKeyboard)
        return DispatchKey(e);
    if (e.deviceType == kInputDeviceMouse)
        return DispatchMouse(e);
    return false;
}

const AcceleratorEntry* CUIMainWnd::FindAccelerator(RHXu32 keyCode, RHXu32 modifier) const
{
    for (const AcceleratorEntry& entry : m_accelerators)
        if (entry.keyCode == keyCode && entry.modifier == modifier && entry.control && entry.control->IsVisible())
            return &entry;
    return nullptr;
}

bool CUIMainWnd::DispatchKey(const InputEvent& e)
{
    m_lastEvent.character = e.ascii;
    m_lastEvent.character2 = e.secondByte;
    m_lastEvent.modifier = e.modifier;
    m_lastEvent.keyCode = static_cast<RHXu8>(e.objInst & 0xFF);
    const RHXu32 modifier = NormalizeModifier(e.modifier);

    if (e.objInst == kKeyEscape)
    {
        if (CanvasHooks.isDraggingShortcut && CanvasHooks.isDraggingShortcut())
        {
            if (CanvasHooks.clearDragShortcut)
                CanvasHooks.clearDragShortcut();
            return true;
        }
        if (CanvasHooks.cancelSkillCast && CanvasHooks.cancelSkillCast())
            return true;
    }

    CUIControlBase* responder = GetFirstResponder();
    switch (e.action)
    {
    case kInputActionCharacter:
        return responder && responder->OnKeyChar(m_lastEvent);
    case kInputActionPress:
    {
        if (responder && responder->OnKeyDown(m_lastEvent))
            return true;
        if (m_cursorOn && e.objInst == kKeyTab && Count() > 0)
        {
            if (e.modifier & 0x03)
            {
                FocusPrevious();
                return true;
            }
            if (e.modifier == 0)
                return FocusNext();
        }
        if (const AcceleratorEntry* entry = FindAccelerator(e.objInst, modifier))
        {
            AcceleratorEntry hit = *entry; // the handler may rebuild the table
            hit.control->OnAcceleratorDown(hit.index);
            return true;
        }
        return false;
    }
    case kInputActionRelease:
    {
        if (responder && responder->OnKeyUp(m_lastEvent))
            return true;
        if (const AcceleratorEntry* entry = FindAccelerator(e.objInst, modifier))
        {
            AcceleratorEntry hit = *entry;
            hit.control->OnAcceleratorUp(hit.index);
            return true;
        }
        return false;
    }
    case kInputActionRepeat:
        if (responder)
            responder->OnKeyRepeat(m_lastEvent);
        return true;
    default:
        return false;
    }
}

bool CUIMainWnd::DispatchMouse(const InputEvent& e)
{
    if (!m_cursorOn)
        return false;
    m_lastEvent.modifier = e.modifier;
    switch (e.objType)
    {
    case kInputObjectXAxis:
    case kInputObjectYAxis:
        Motion(e);
        return true;
    case kInputObjectWheel:
    {
        m_lastEvent.point = Truncated(m_cursorPosition);
        CUIControlBase* target = GetMouseLockControl();
        if (!target)
        {
            UpdateMouseOver(m_lastEvent);
            target = GetMouseOverControl();
        }
        if (target)
        {
            if (e.fValue < 0)
                target->OnWheelDown(m_lastEvent);
            else
                target->OnWheelUp(m_lastEvent);
        }
        return false; // the wheel also reaches the action maps
    }
    case kInputObjectButton:
        break;
    default:
        return false;
    }

    m_lastEvent.point = Truncated(m_cursorPosition);
    const bool press = e.action == kInputActionPress;
    // The receiver of a release: the lock holder, else the control under the cursor.
    auto releaseTarget = [this]() -> CUIControlBase*
    {
        if (CUIControlBase* lock = GetMouseLockControl())
            return lock;
        UpdateMouseOver(m_lastEvent);
        return GetMouseOverControl();
    };
    switch (e.objInst)
    {
    case kButtonLeft:
        if (press)
        {
            ClickCount(0, 300);
            OnLeftMouseDown(m_lastEvent);
        }
        else
        {
            m_leftDown = false;
            if (CUIControlBase* target = releaseTarget())
                target->OnMouseUp(m_lastEvent);
        }
        return true;
    case kButtonRight:
        if (press)
        {
            ClickCount(1, 50);
            RightMouseDown(m_lastEvent);
        }
        else
        {
            m_rightDown = false;
            if (CUIControlBase* target = releaseTarget())
                target->OnRightMouseUp(m_lastEvent);
        }
        return true;
    case kButtonMiddle:
        if (press)
        {
            ClickCount(2, 50);
            MiddleMouseDown(m_lastEvent);
        }
        else
        {
            m_middleDown = false;
            if (CUIControlBase* target = releaseTarget())
                target->OnMiddleMouseUp(m_lastEvent);
        }
        return true;
    default:
        return false;
    }
}

void CUIMainWnd::ClickCount(RHXi32 button, RHXu32 window)
{
    const RHXu32 now = GetGameTimeMs();
    if (m_lastClickButton != button)
    {
        m_lastClickButton = button;
        m_clickCount = 1;
    }
    else if (static_cast<RHXu32>(now - m_lastClickTime) > window)
        m_clickCount = 1;
    else
        m_clickCount = static_cast<RHXu8>(m_clickCount + 1);
    m_lastClickTime = now;
    m_lastEvent.clickCount = m_clickCount;
}

void CUIMainWnd::Motion(const InputEvent& e)
{
    const bool horizontal = e.objType == kInputObjectXAxis;
    RHXf32& coordinate = horizontal ? m_cursorPosition.x : m_cursorPosition.y;
    const RHXf32 old = coordinate;
    const RHXf32 limit = static_cast<RHXf32>((horizontal ? m_extent.x : m_extent.y) - 1);
    RHXf32 moved = old + m_mouseSensitivity * e.fValue;
    if (!(moved >= 0.0f)) // NaN included
        moved = 0.0f;
    if (moved > limit)
        moved = limit < 0.0f ? 0.0f : limit;
    coordinate = moved;
    const RHXf32 threshold = horizontal ? 0.09f : 1.0f;
    if (std::fabs(old - moved) < threshold)
        return;

    m_lastEvent.point = Truncated(m_cursorPosition);
    enum Kind
    {
        Left,
        Right,
        Middle,
        Move
    } kind = m_leftDown     ? Left
             : m_rightDown  ? Right
             : m_middleDown ? Middle
                            : Move;
    CUIControlBase* target = GetMouseLockControl();
    if (target)
        UpdateMouseOverLocked(m_lastEvent);
    else
    {
        UpdateMouseOver(m_lastEvent);
        target = GetMouseOverControl();
    }
    if (target)
    {
        switch (kind)
        {
        case Left:
            target->OnMouseDragged(m_lastEvent);
            break;
        case Right:
            target->OnRightMouseDragged(m_lastEvent);
            break;
        case Middle:
            target->OnMiddleMouseDragged(m_lastEvent);
            break;
        case Move:
            target->OnMouseMove(m_lastEvent);
            break;
        }
    }
    if (kind != Middle && m_systemCursorHidden)
    {
        const CPoint2I centre = GetBGPostCentre();
        m_cursorPosition = {static_cast<RHXf32>(centre.x), static_cast<RHXf32>(centre.y)};
    }
}

// ---- Buttons ----

void CUIMainWnd::OnLeftMouseDown(const UIEvent& event)
{
    m_leftDown = true;
    if (CUIControlBase* lock = GetMouseLockControl())
        lock->OnMouseDown(event);
    else
    {
        for (RHXu32 i = Count(); i-- > 0;)
        {
            if (i >= Count())
                continue; // a handler took layers off
            CUIControlBase* layer = ChildAt(i);
            if (!layer)
                continue;
            CUIControlBase* hit = layer->FindControlAt(event.point, -1);
            CUIControlBase* responder = GetFirstResponder();
            if (responder && hit != responder)
            {
                if (CanvasHooks.isTextEdit && CanvasHooks.isTextEdit(responder))
                    responder->InvalidateSelf();
                responder->SetFocus(false);
                Con::callFunction(1, "PushHotKeyMap");
            }
            if (hit && (hit->IsActive() || IsModal(hit)))
            {
                hit->OnMouseDown(event);
                break;
            }
        }
    }
    CloseContextMenu(true);
    CloseListBox();
}

void CUIMainWnd::RightMouseDown(const UIEvent& event)
{
    m_rightDown = true;
    CUIControlBase* lock = GetMouseLockControl();
    if (lock)
        lock->OnRightMouseDown(event);
    else
    {
        UpdateMouseOver(event);
        if (CUIControlBase* over = GetMouseOverControl())
            over->OnRightMouseDown(event);
    }
    CUIControlBase* menu = NamedControl(Con::getVariable("$Context_Menu"));
    lock = GetMouseLockControl();
    if (menu && menu->IsVisible() && lock && lock != menu)
        CloseContextMenu(false);
    CloseListBox();
}

void CUIMainWnd::MiddleMouseDown(const UIEvent& event)
{
    m_middleDown = true;
    if (CUIControlBase* lock = GetMouseLockControl())
    {
        lock->OnMiddleMouseDown(event);
        return;
    }
    for (RHXu32 i = Count(); i-- > 0;)
    {
        CUIControlBase* layer = i < Count() ? ChildAt(i) : nullptr;
        if (!layer)
            continue;
        CUIControlBase* hit = layer->FindControlAt(event.point, -1);
        if (hit && (hit->IsActive() || IsModal(hit)))
        {
            hit->OnMiddleMouseDown(event);
            return;
        }
    }
}

void CUIMainWnd::CloseContextMenu(bool callAddOpenWndNum)
{
    CUIControlBase* menu = NamedControl(Con::getVariable("$Context_Menu"));
    if (!menu || !menu->IsVisible())
        return;
    if (CanvasHooks.resetContextMenu)
        CanvasHooks.resetContextMenu(menu);
    menu->ApplyVisible(false);
    if (callAddOpenWndNum && menu->GetName() && std::strcmp(menu->GetName(), "GUIWindow10") == 0)
        Con::callFunction(1, "AddOpenWndNum");
}

void CUIMainWnd::CloseListBox()
{
    CUIControlBase* list = NamedControl(Con::getVariable("$ListBox"));
    if (list && list->IsVisible())
        list->ApplyVisible(false);
}

// ---- The control under the cursor and the lock ----

void CUIMainWnd::UpdateMouseOver(const UIEvent& event)
{
    if (Count() == 0)
    {
        SetMouseOverControl(nullptr);
        return;
    }
    CUIControlBase* hit = FindControlAt(event.point, -1);
    CUIControlBase* old = GetMouseOverControl();
    if (hit == old)
        return;
    SetMouseOverControl(hit);
    if (old)
        old->OnMouseLeave(event);
    // The leave handler may have deleted the new control (the watch cleared it).
    if (CUIControlBase* over = GetMouseOverControl())
        over->OnMouseEnter(event);
}

void CUIMainWnd::UpdateMouseOverLocked(const UIEvent& event)
{
    if (m_systemCursorHidden)
        return;
    CUIControlBase* hit = Count() ? FindControlAt(event.point, -1) : nullptr;
    CUIControlBase* over = GetMouseOverControl();
    if (hit == over)
        return;
    CUIControlBase* lock = GetMouseLockControl();
    SetMouseOverControl(hit);
    if (over && over == lock)
        lock->OnMouseLeave(event);
    else if (hit && hit == lock)
        lock->OnMouseEnter(event);
}

void CUIMainWnd::MouseLock(CUIControlBase* control)
{
    if (m_mouseLockControl || !control)
        return;
    Watch(m_mouseLockControl, control);
    CUIControlBase* over = GetMouseOverControl();
    if (over && over != control)
    {
        UIEvent record = m_lastEvent;
        record.point = Truncated(m_cursorPosition);
        over->OnMouseLeave(record);
    }
}

void CUIMainWnd::MouseUnlock(CUIControlBase* control)
{
    if (!control || control != m_mouseLockControl)
        return;
    const CPoint2I cursor = Truncated(m_cursorPosition);
    CUIControlBase* hit = Count() ? FindControlAt(cursor, -1) : nullptr;
    if (hit != control)
    {
        SetMouseOverControl(hit);
        if (hit)
        {
            UIEvent record = m_lastEvent;
            record.point = cursor;
            hit->OnMouseEnter(record);
        }
    }
    Watch(m_mouseLockControl, nullptr);
}

// ---- Focus and accelerators ----

void CUIMainWnd::SetFirstResponder(CUIControlBase* control)
{
    CUIControlBase* old = GetFirstResponder();
    CUIControlBase::SetFirstResponder(control);
    if (old && old != control)
        old->InvalidateSelf();
}

void CUIMainWnd::SetFocusTo(CUIControlBase* control)
{
    CUIControlBase* old = GetFirstResponder();
    m_firstResponder = control;
    if (old && old != control)
        old->InvalidateSelf();
}

bool CUIMainWnd::FocusNext()
{
    CUIControlBase* top = TopLayer();
    CUIControlBase* responder = GetFirstResponder();
    if (!top || !responder)
        return false;
    CUIControlBase* next = top->NextFocusable(responder, true);
    if (!next)
        next = top->FirstFocusable();
    if (!next)
        return true;
    if (next != responder)
    {
        next->FocusSelf();
        responder->InvalidateSelf();
    }
    return true;
}

void CUIMainWnd::FocusPrevious()
{
    CUIControlBase* top = TopLayer();
    if (!top)
        return;
    CUIControlBase* responder = GetFirstResponder();
    CUIControlBase* prev = top->PreviousFocusable(responder, true);
    if (!prev)
        prev = top->LastFocusable(true);
    if (!prev || prev == responder)
        return;
    prev->FocusSelf();
    if (responder)
        responder->InvalidateSelf();
}

void CUIMainWnd::AddAcceleratorKey(CUIControlBase* control, RHXu32 index, RHXu32 keyCode, RHXu32 modifier)
{
    if (!control || keyCode == 0)
        return;
    m_accelerators.PushBack({control, index, keyCode, modifier});
}
