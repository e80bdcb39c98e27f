// The GUI editor: selection, the sizing handles, moving and resizing with the mouse and the arrow
// keys, drag-select, alignment, drawing order, deletion, the clipboard file and its drawing.
#include "UI/Tools/GuiEditCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

CUIClass<GuiEditCtrl> GuiEditCtrl::sClassRecord("GuiEditCtrl");

namespace
{
constexpr const char* kClipboardName = "guiClipboard";
constexpr const char* kClipboardVariable = "$GUI::clipboardFile";
// The key codes the editor answers.
constexpr RHXu8 kKeyBackspace = 1, kKeyLeft = 15, kKeyUp = 16, kKeyRight = 17, kKeyDown = 18, kKeyDelete = 21,
                kKeyA = 33, kKeyC = 35, kKeyV = 54, kKeyX = 56;
// The clipboard file is read whole; a larger one is refused.
constexpr RHXu32 kMaxClipboardBytes = 1u << 20;

GuiEditCtrl* Self(CObjectBase* o)
{
    return static_cast<GuiEditCtrl*>(o);
}

CUIControlBase* ControlNamed(const char* text)
{
    return CUIControlBase::AsControl(LookupObject(text));
}

bool Shift(const UIEvent& event)
{
    return (event.modifier & 3) != 0;
}

bool Ctrl(const UIEvent& event)
{
    return (event.modifier & 12) != 0;
}

// The clipboard holds one set (not a group) at the top level and controls below it; a class is
// known by the name its declaration would create (case counts, as at creation).
bool AcceptClipboardClass(const char* className, RHXu32 depth, void*)
{
    const CClassBase* record = CClassBase::FindByName(className);
    if (!record)
        return false;
    return depth == 0 ? record->DerivesFrom(CSetBase::sClassRecord) && !record->DerivesFrom(CGroupBase::sClassRecord)
                      : record->DerivesFrom(CUIControlBase::sClassRecord);
}

void ScriptSetRoot(CObjectBase* o, RHXi32, const char** argv)
{
    if (CUIControlBase* root = ControlNamed(argv[2]))
        Self(o)->SetRoot(root);
}

void ScriptSetCurrentAddSet(CObjectBase* o, RHXi32, const char** argv)
{
    if (CUIControlBase* set = ControlNamed(argv[2]))
        Self(o)->SetCurrentAddSet(set);
}

void ScriptAddNewCtrl(CObjectBase* o, RHXi32, const char** argv)
{
    if (CUIControlBase* control = ControlNamed(argv[2]))
        Self(o)->AddNewControl(control);
}

void ScriptSelect(CObjectBase* o, RHXi32, const char** argv)
{
    if (CUIControlBase* control = ControlNamed(argv[2]))
        Self(o)->Select(control);
}

void ScriptToggle(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->Toggle();
}

void ScriptJustify(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->Justify(static_cast<RHXi32>(std::strtol(argv[2] ? argv[2] : "", nullptr, 10)));
}

void ScriptBringToFront(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->BringToFront();
}

void ScriptPushToBack(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->PushToBack();
}

void ScriptDeleteSelection(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->DeleteSelection();
}
} // namespace

GuiEditCtrl::GuiEditCtrl()
{
    m_active = true;
}

GuiEditCtrl::~GuiEditCtrl()
{
    ClearSelection();
}

CClassBase* GuiEditCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiEditCtrl::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

void GuiEditCtrl::InitScriptMethods()
{
    constexpr const char* kClass = "GuiEditCtrl";
    Con::addVoidMethod(kClass, "setRoot", ScriptSetRoot, "editCtrl.setRoot(root)", 3, 3);
    Con::addVoidMethod(kClass, "setCurrentAddSet", ScriptSetCurrentAddSet, "editCtrl.setCurrentAddSet(ctrl)", 3, 3);
    Con::addVoidMethod(kClass, "addNewCtrl", ScriptAddNewCtrl, "editCtrl.addNewCtrl(ctrl)", 3, 3);
    Con::addVoidMethod(kClass, "select", ScriptSelect, "editCtrl.select(ctrl)", 3, 3);
    Con::addVoidMethod(kClass, "toggle", ScriptToggle, "editCtrl.toggle()", 2, 2);
    Con::addVoidMethod(kClass, "justify", ScriptJustify, "editCtrl.justify(mode)", 3, 3);
    Con::addVoidMethod(kClass, "bringToFront", ScriptBringToFront, "editCtrl.bringToFront()", 2, 2);
    Con::addVoidMethod(kClass, "pushToBack", ScriptPushToBack, "editCtrl.pushToBack()", 2, 2);
    Con::addVoidMethod(kClass, "deleteSelection", ScriptDeleteSelection, "editCtrl.deleteSelection()", 2, 2);
}

// ---- The selection ----

void GuiEditCtrl::PruneSelection()
{
    for (RHXu32 i = m_selection.Count(); i-- > 0;)
        if (!m_selection[i]->Get())
        {
            delete m_selection[i];
            m_selection.Erase(i);
        }
}

void GuiEditCtrl::ClearSelection()
{
    for (CObjectRef<CUIControlBase>* ref : m_selection)
        delete ref;
    m_selection.Clear();
}

RHXu32 GuiEditCtrl::SelectionCount() const
{
    const_cast<GuiEditCtrl*>(this)->PruneSelection();
    return m_selection.Count();
}

CUIControlBase* GuiEditCtrl::SelectionAt(RHXu32 index) const
{
    return index < m_selection.Count() ? m_selection[index]->Get() : nullptr;
}

bool GuiEditCtrl::IsSelected(const CUIControlBase* control) const
{
    for (const CObjectRef<CUIControlBase>* ref : m_selection)
        if (ref->Get() == control)
            return true;
    return false;
}

void GuiEditCtrl::AddToSelection(CUIControlBase* control)
{
    if (control && !IsSelected(control))
        m_selection.PushBack(new CObjectRef<CUIControlBase>(control));
}

void GuiEditCtrl::RemoveFromSelection(CUIControlBase* control)
{
    for (RHXu32 i = 0; i < m_selection.Count(); ++i)
        if (m_selection[i]->Get() == control)
        {
            delete m_selection[i];
            m_selection.Erase(i);
            return;
        }
}

CUIControlBase* GuiEditCtrl::AddSetOrRoot()
{
    if (!m_currentAddSet)
        m_currentAddSet = m_contentRoot.Get();
    return m_currentAddSet.Get();
}

CRectI GuiEditCtrl::CanvasRect(const CUIControlBase* control)
{
    const CPoint2I at = control->LocalToGlobal({0, 0});
    CRectI rect;
    rect.Set(at.x, at.y, control->GetExtent().x, control->GetExtent().y);
    return rect;
}

RHXi32 GuiEditCtrl::HandleAt(const CRectI& rect, const CPoint2I& point)
{
    const RHXi32 x = rect.point.x, y = rect.point.y;
    const RHXi32 right = x + rect.extent.x - 1, bottom = y + rect.extent.y - 1;
    const RHXi32 centre = (x + right) >> 1, middle = (y + bottom) >> 1;
    const struct
    {
        RHXi32 x, y, edges;
    } handles[8] = {{x, y, EdgeLeft | EdgeTop},          {centre, y, EdgeTop},
                    {right, y, EdgeRight | EdgeTop},     {x, bottom, EdgeLeft | EdgeBottom},
                    {centre, bottom, EdgeBottom},        {right, bottom, EdgeRight | EdgeBottom},
                    {x, middle, EdgeLeft},               {right, middle, EdgeRight}};
    for (const auto& h : handles)
        if (std::abs(point.x - h.x) <= kHandleReach && std::abs(point.y - h.y) <= kHandleReach)
            return h.edges;
    return 0;
}

// ---- Script operations ----

void GuiEditCtrl::SetRoot(CUIControlBase* root)
{
    if (!root)
        return;
    m_contentRoot = root;
    m_currentAddSet = root;
    ClearSelection();
}

void GuiEditCtrl::SetCurrentAddSet(CUIControlBase* set)
{
    if (!set || set == m_currentAddSet.Get())
        return;
    ClearSelection();
    m_currentAddSet = set;
}

void GuiEditCtrl::AddNewControl(CUIControlBase* control)
{
    CUIControlBase* set = AddSetOrRoot();
    if (!control || !set)
        return;
    set->AddObject(control);
    ClearSelection();
    AddToSelection(control);
}

void GuiEditCtrl::Select(CUIControlBase* control)
{
    if (!control)
        return;
    m_currentAddSet = control->GetParentControl();
    ClearSelection();
    AddToSelection(control);
}

void GuiEditCtrl::Toggle()
{
    m_active = !m_active;
    ClearSelection();
    if (m_active && IsAwake())
        m_currentAddSet = nullptr;
}

void GuiEditCtrl::BringToFront()
{
    if (SelectionCount() != 1 || !m_currentAddSet)
        return;
    m_currentAddSet->MoveBefore(SelectionAt(0), m_currentAddSet->First());
}

void GuiEditCtrl::PushToBack()
{
    if (SelectionCount() != 1 || !m_currentAddSet)
        return;
    m_currentAddSet->MoveBefore(SelectionAt(0), nullptr);
}

void GuiEditCtrl::DeleteSelection()
{
    // The references are taken first: deleting a control may delete selected children with it.
    std::vector<CObjectRef<CUIControlBase>*> doomed(m_selection.begin(), m_selection.end());
    m_selection.Clear();
    for (CObjectRef<CUIControlBase>* ref : doomed)
    {
        if (CUIControlBase* control = ref->Get())
            control->DeleteWhenSafe();
        delete ref;
    }
}

void GuiEditCtrl::SelectAll()
{
    CUIControlBase* set = m_currentAddSet.Get();
    if (!set)
        return;
    for (RHXu32 i = 0; i < set->Count(); ++i)
        AddToSelection(set->ChildAt(i));
}

void GuiEditCtrl::MoveSelection(const CPoint2I& delta)
{
    PruneSelection();
    for (CObjectRef<CUIControlBase>* ref : m_selection)
    {
        CUIControlBase* control = ref->Get();
        const CPoint2I p = control->GetPosition();
        control->SetBounds({p.x + delta.x, p.y + delta.y}, control->GetExtent());
    }
}

void GuiEditCtrl::Justify(RHXi32 mode)
{
    PruneSelection();
    const RHXu32 count = m_selection.Count();
    if (count < 2)
        return;
    std::vector<CUIControlBase*> controls;
    for (CObjectRef<CUIControlBase>* ref : m_selection)
        controls.push_back(ref->Get());
    RHXi32 left = controls[0]->GetPosition().x, top = controls[0]->GetPosition().y;
    RHXi32 right = left + controls[0]->GetExtent().x, bottom = top + controls[0]->GetExtent().y;
    RHXi32 widths = 0, heights = 0;
    for (CUIControlBase* c : controls)
    {
        const CPoint2I p = c->GetPosition(), e = c->GetExtent();
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + e.x);
        bottom = std::max(bottom, p.y + e.y);
        widths += e.x;
        heights += e.y;
    }
    auto place = [](CUIControlBase* c, RHXi32 x, RHXi32 y) { c->SetBounds({x, y}, c->GetExtent()); };
    switch (mode)
    {
    case 0:
    case 1:
    case 2:
        for (CUIControlBase* c : controls)
        {
            const RHXi32 w = c->GetExtent().x;
            const RHXi32 x = mode == 0 ? left : (mode == 1 ? left + ((right - left - w) >> 1) : right - w);
            place(c, x, c->GetPosition().y);
        }
        break;
    case 3:
    case 4:
        for (CUIControlBase* c : controls)
            place(c, c->GetPosition().x, mode == 3 ? top : bottom - c->GetExtent().y);
        break;
    case 5:
    case 6:
    {
        const bool vertical = mode == 5;
        std::stable_sort(controls.begin(), controls.end(), [vertical](CUIControlBase* a, CUIControlBase* b) {
            return vertical ? a->GetPosition().y < b->GetPosition().y : a->GetPosition().x < b->GetPosition().x;
        });
        const RHXi32 span = vertical ? bottom - top - heights : right - left - widths;
        const RHXi32 gap = span / static_cast<RHXi32>(count - 1);
        RHXi32 at = vertical ? top : left;
        for (CUIControlBase* c : controls)
        {
            if (vertical)
                place(c, c->GetPosition().x, at);
            else
                place(c, at, c->GetPosition().y);
            at += gap + (vertical ? c->GetExtent().y : c->GetExtent().x);
        }
        break;
    }
    default:
        break;
    }
}

// ---- The clipboard ----

void GuiEditCtrl::CopySelection()
{
    const char* path = Con::getVariable(kClipboardVariable);
    if (!gResourceManager || !path || !*path)
        return;
    CFileStream stream;
    if (!gResourceManager->OpenFileForWrite(stream, path, CFileStream::ModeWrite))
        return;
    auto* set = new CSetBase;
    if (!set->Register())
    {
        delete set;
        stream.Close();
        return;
    }
    GetRootGroup()->AddObject(set);
    set->AssignName(kClipboardName);
    PruneSelection();
    for (CObjectRef<CUIControlBase>* ref : m_selection)
        set->AddObject(ref->Get());
    set->Write(stream, 0, false);
    set->DeleteObject();
    stream.Close();
}

void GuiEditCtrl::PasteClipboard()
{
    CUIControlBase* target = AddSetOrRoot();
    const char* path = Con::getVariable(kClipboardVariable);
    if (!gResourceManager || !path || !*path)
        return;
    std::string text;
    {
        CStreamGuard stream(gResourceManager->OpenStream(path));
        if (!stream)
            return;
        const RHXu32 size = stream->GetStreamSize();
        if (size > kMaxClipboardBytes)
        {
            Con::error("GuiEditCtrl: the clipboard file %s is too large to paste", path);
            return;
        }
        text.resize(size);
        if (size > 0 && !stream->Read(size, text.data()))
            return;
    }
    // Only declarations of one set of controls with literal fields are run: a clipboard file is
    // data, and running anything else from it would run whatever the file says.
    if (!Compiler::IsDeclarationOnlyText(text.c_str(), AcceptClipboardClass, nullptr))
    {
        Con::error("GuiEditCtrl: %s is not a clipboard of controls; nothing was pasted", path);
        return;
    }
    Con::evaluate(text.c_str(), false, path);
    CSetBase* set = dynamic_cast<CSetBase*>(LookupObject(kClipboardName));
    if (!set)
        return;
    if (set->Count() > 0)
    {
        ClearSelection();
        std::vector<CUIControlBase*> members;
        for (RHXu32 i = 0; i < set->Count(); ++i)
            if (CUIControlBase* control = AsControl(set->At(i)))
                members.push_back(control);
        for (CUIControlBase* control : members)
        {
            if (target)
                target->AddObject(control);
            AddToSelection(control);
        }
    }
    set->DeleteObject();
}

// ---- Control operations ----

bool GuiEditCtrl::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_active = true;
    ClearSelection();
    if (IsAwake())
        m_currentAddSet = nullptr;
    return true;
}

void GuiEditCtrl::BeforeFrame()
{
    CUIControlBase::BeforeFrame();
    InvalidateSelf();
}

void GuiEditCtrl::OnMouseDown(const UIEvent& event)
{
    if (!m_active)
    {
        CUIControlBase::OnMouseDown(event);
        return;
    }
    CUIControlBase* root = m_contentRoot.Get();
    if (!root)
        return;
    FocusSelf();
    CaptureMouse();
    m_lastMousePos = event.point;
    if (SelectionCount() == 1)
    {
        const RHXi32 edges = HandleAt(CanvasRect(SelectionAt(0)), event.point);
        if (edges)
        {
            m_sizingEdges = edges;
            m_mouseMode = ModeResize;
            return;
        }
    }
    CUIControlBase* set = AddSetOrRoot();
    CUIControlBase* hit = root->FindControlAt(root->GlobalToLocal(event.point), set->GetLayer());
    if (IsSelected(hit))
    {
        if (Shift(event))
        {
            RemoveFromSelection(hit);
            m_mouseMode = ModeNone;
        }
        else
            m_mouseMode = ModeMove;
        return;
    }
    if (hit == set)
    {
        if (!Shift(event))
            ClearSelection();
        m_selectStart = event.point;
        m_mouseMode = ModeDragSelect;
        return;
    }
    if (!Shift(event) || hit->GetParentControl() != set)
    {
        if (hit == root)
        {
            m_mouseMode = ModeNone;
            return;
        }
        m_currentAddSet = hit->GetParentControl();
        ClearSelection();
    }
    AddToSelection(hit);
    m_mouseMode = ModeNone;
}

void GuiEditCtrl::OnMouseDragged(const UIEvent& event)
{
    if (!m_active)
    {
        CUIControlBase::OnMouseDragged(event);
        return;
    }
    CUIControlBase* set = AddSetOrRoot();
    if (m_mouseMode == ModeResize && set && SelectionCount() == 1)
    {
        CUIControlBase* c = SelectionAt(0);
        const CPoint2I p = set->GlobalToLocal(event.point);
        const CPoint2I pos = c->GetPosition(), ext = c->GetExtent(), min = c->GetMinExtent();
        CPoint2I newPos = pos, newExt = ext;
        if (m_sizingEdges & EdgeLeft)
        {
            newPos.x = p.x;
            newExt.x = pos.x + ext.x - p.x;
            if (newExt.x < min.x)
            {
                newPos.x = pos.x + ext.x - min.x;
                newExt.x = min.x;
            }
        }
        else if (m_sizingEdges & EdgeRight)
            newExt.x = std::max(p.x - pos.x, min.x);
        if (m_sizingEdges & EdgeTop)
        {
            newPos.y = p.y;
            newExt.y = pos.y + ext.y - p.y;
            if (newExt.y < min.y)
            {
                newPos.y = pos.y + ext.y - min.y;
                newExt.y = min.y;
            }
        }
        else if (m_sizingEdges & EdgeBottom)
            newExt.y = std::max(p.y - pos.y, min.y);
        c->SetBounds(newPos, newExt);
        set->OnChildResized(c);
        return;
    }
    if (m_mouseMode == ModeMove && SelectionCount() > 0)
    {
        const CPoint2I delta{event.point.x - m_lastMousePos.x, event.point.y - m_lastMousePos.y};
        MoveSelection(delta);
        m_lastMousePos = {m_lastMousePos.x + delta.x, m_lastMousePos.y + delta.y};
        return;
    }
    m_lastMousePos = event.point;
}

void GuiEditCtrl::OnMouseUp(const UIEvent& event)
{
    if (!m_active)
    {
        CUIControlBase::OnMouseUp(event);
        return;
    }
    ReleaseMouse();
    m_lastMousePos = event.point;
    CUIControlBase* set = m_currentAddSet.Get();
    if (m_mouseMode == ModeDragSelect && set)
    {
        const RHXi32 bx = std::min(m_selectStart.x, m_lastMousePos.x);
        const RHXi32 by = std::min(m_selectStart.y, m_lastMousePos.y);
        const RHXi32 bRight = bx + std::abs(m_selectStart.x - m_lastMousePos.x);
        const RHXi32 bBottom = by + std::abs(m_selectStart.y - m_lastMousePos.y);
        for (RHXu32 i = 0; i < set->Count(); ++i)
        {
            CUIControlBase* child = set->ChildAt(i);
            if (!child)
                continue;
            const CRectI r = CanvasRect(child);
            const RHXi32 right = r.point.x + r.extent.x - 1, bottom = r.point.y + r.extent.y - 1;
            if (r.point.x >= bx && right <= bRight && r.point.y >= by && bottom <= bBottom)
                AddToSelection(child);
        }
    }
    if (SelectionCount() == 1)
    {
        DispatchGuard guard;
        Con::callMethod(this, 2, "onSelect", SelectionAt(0)->GetIdString());
    }
    FocusSelf();
    m_mouseMode = ModeNone;
}

void GuiEditCtrl::OnRightMouseDown(const UIEvent& event)
{
    if (!m_active)
    {
        CUIControlBase::OnRightMouseDown(event);
        return;
    }
    FocusSelf();
    CUIControlBase* root = m_contentRoot.Get();
    if (!root)
        return;
    CUIControlBase* hit = root->FindControlAt(root->GlobalToLocal(event.point), GetLayer() - 1);
    if (hit != m_currentAddSet.Get())
    {
        ClearSelection();
        m_currentAddSet = hit;
    }
}

bool GuiEditCtrl::OnKeyDown(const UIEvent& event)
{
    if (!m_active)
        return CUIControlBase::OnKeyDown(event);
    const RHXi32 step = Shift(event) ? 10 : 1;
    if (Ctrl(event))
    {
        switch (event.keyCode)
        {
        case kKeyA:
            SelectAll();
            break;
        case kKeyC:
            CopySelection();
            break;
        case kKeyV:
            PasteClipboard();
            break;
        case kKeyX:
            CopySelection();
            DeleteSelection();
            break;
        default:
            break;
        }
        return false;
    }
    switch (event.keyCode)
    {
    case kKeyBackspace:
    case kKeyDelete:
        DeleteSelection();
        break;
    case kKeyLeft:
        MoveSelection({-step, 0});
        break;
    case kKeyUp:
        MoveSelection({0, -step});
        break;
    case kKeyRight:
        MoveSelection({step, 0});
        break;
    case kKeyDown:
        MoveSelection({0, step});
        break;
    default:
        break;
    }
    return false;
}

void GuiEditCtrl::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    GetProfile();
    if (m_active)
    {
        if (CUIControlBase* set = m_currentAddSet.Get())
        {
            const CRectI r = CanvasRect(set);
            const CColorI frame[5] = {{0, 0, 128, 140}, {0, 0, 128, 140}, {0, 255, 0, 140}, {255, 255, 0, 140},
                                      {255, 255, 0, 140}};
            for (RHXi32 k = 2, i = 0; k >= -2; --k, ++i)
            {
                CRectI outline;
                outline.Set(r.point.x - k, r.point.y - k, r.extent.x + 2 * k, r.extent.y + 2 * k);
                GSurface::drawRect(outline, frame[i]);
            }
        }
        const RHXu32 count = SelectionCount();
        const CColorI black{0, 0, 0, 255}, white{255, 255, 255, 255}, grey{128, 128, 128, 255};
        CColorI fill = count == 1 ? black : white;
        const CColorI outlineColour = count == 1 ? white : black;
        if (!IsFirstResponder())
            fill = grey;
        for (RHXu32 i = 0; i < count; ++i)
        {
            const CRectI r = CanvasRect(SelectionAt(i));
            const RHXi32 x = r.point.x, y = r.point.y;
            const RHXi32 right = x + r.extent.x - 1, bottom = y + r.extent.y - 1;
            const RHXi32 centre = (x + right) >> 1, middle = (y + bottom) >> 1;
            const CPoint2I points[8] = {{x, y},           {centre, y},     {right, y},   {x, bottom},
                                        {centre, bottom}, {right, bottom}, {x, middle}, {right, middle}};
            for (const CPoint2I& p : points)
            {
                CRectI square, frame;
                square.Set(p.x - 2, p.y - 2, 5, 5);
                frame.Set(p.x - 3, p.y - 3, 7, 7);
                GSurface::drawRectFill(square, fill);
                GSurface::drawRect(frame, outlineColour);
            }
        }
        if (m_mouseMode == ModeDragSelect)
        {
            CRectI band;
            band.Set(std::min(m_selectStart.x, m_lastMousePos.x), std::min(m_selectStart.y, m_lastMousePos.y),
                     std::abs(m_selectStart.x - m_lastMousePos.x) + 1, std::abs(m_selectStart.y - m_lastMousePos.y) + 1);
            GSurface::drawRect(band, white);
        }
    }
    RenderChildren(offset, updateRect);
}
