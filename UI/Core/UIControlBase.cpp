// The control base: its fields, registration, adding and removing children, waking, sleeping,
// profile binding, the script-text helpers and deferred deletion.
#include "UI/Core/UIControlBase.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIClassRecord.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIControlBase> CUIControlBase::sClassRecord("CUIControlBase");
RHXu32 CUIControlBase::sHoveredGameLinkPosition = 0;
RHXu16 CUIControlBase::sGameLinkCode = 0;

namespace
{
const CEnumTable::Row kHorizRows[] = {{SizingOrigin, "origin"}, {SizingFar, "right"},     {SizingStretch, "width"},
                                      {SizingNear, "left"},     {SizingCenter, "center"}, {SizingRelative, "relative"}};
const CEnumTable::Row kVertRows[] = {{SizingOrigin, "origin"}, {SizingFar, "bottom"},    {SizingStretch, "height"},
                                     {SizingNear, "top"},      {SizingCenter, "center"}, {SizingRelative, "relative"}};
const CEnumTable kHorizSizingTable = {6, kHorizRows};
const CEnumTable kVertSizingTable = {6, kVertRows};

// Controls queued for deletion while a dispatch runs, and the dispatch depth.
std::vector<CUIControlBase*> gDeferred;
RHXi32 gDispatchDepth = 0;

bool IsClassNamespace(const CNamespace* ns)
{
    for (CClassBase* r = CClassBase::First(); r; r = r->m_next)
        if (r->m_namespace == ns)
            return true;
    return false;
}

const char* EmptyText()
{
    return gStringTable->Intern("");
}
} // namespace

CUIControlBase::CUIControlBase()
{
    SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen | kControlTypeFlag);
    m_namespaceName = gStringTable->Intern("BaseControl");
    m_variable = m_command = m_altCommand = m_hotKey = m_helpTipText = m_overMove = m_mouseLeave = EmptyText();
    m_text = new char[UIMarkupTags::kTextCapacity];
    m_text[0] = '\0';
    sHoveredGameLinkPosition = 0;
    sGameLinkCode = 0;
}

CUIControlBase::~CUIControlBase()
{
    for (CUIControlBase*& pending : gDeferred)
        if (pending == this)
            pending = nullptr;
    m_gameLinks.clear();
    FreeLayoutResources();
    delete[] m_text;
    m_heldResource.Release();
}

CClassBase* CUIControlBase::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIControlBase::InitPersistFields()
{
    CGroupBase::InitPersistFields();
    using C = CUIControlBase;
    CClassBase::AddField("bShadow", TypeBool, OBJECT_FIELD_OFFSET(C, m_bShadow));
    CClassBase::AddField("profile", TypeUIStyle, OBJECT_FIELD_OFFSET(C, m_profile));
    CClassBase::AddField("horizSizing", TypeEnum, OBJECT_FIELD_OFFSET(C, m_horizSizing), 1, &kHorizSizingTable);
    CClassBase::AddField("vertSizing", TypeEnum, OBJECT_FIELD_OFFSET(C, m_vertSizing), 1, &kVertSizingTable);
    CClassBase::AddField("position", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_position));
    CClassBase::AddField("extent", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_extent));
    CClassBase::AddField("minExtent", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_minExtent));
    CClassBase::AddField("visible", TypeBool, OBJECT_FIELD_OFFSET(C, m_visible));
    CClassBase::AddNameOnlyField("modal");
    CClassBase::AddNameOnlyField("ActivateInteraction");
    CClassBase::AddField("variable", TypeString, OBJECT_FIELD_OFFSET(C, m_variable));
    CClassBase::AddField("command", TypeString, OBJECT_FIELD_OFFSET(C, m_command));
    CClassBase::AddField("altCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_altCommand));
    CClassBase::AddField("HotKey", TypeString, OBJECT_FIELD_OFFSET(C, m_hotKey));
    CClassBase::AddField("TurnOffCursor", TypeBool, OBJECT_FIELD_OFFSET(C, m_turnOffCursor));
    CClassBase::AddField("NeedInitPoint", TypeBool, OBJECT_FIELD_OFFSET(C, m_needInitPoint));
    CClassBase::AddField("helpTag", TypeS32, OBJECT_FIELD_OFFSET(C, m_helpTag));
    CClassBase::AddField("HelpTipText", TypeString, OBJECT_FIELD_OFFSET(C, m_helpTipText));
    CClassBase::AddField("HaveHelpTextBackground", TypeBool, OBJECT_FIELD_OFFSET(C, m_haveHelpTextBackground));
    CClassBase::AddField("HelpTextBackgroundColor", TypeColorI, OBJECT_FIELD_OFFSET(C, m_helpTextBackgroundColor));
    CClassBase::AddField("ActiveParent", TypeBool, OBJECT_FIELD_OFFSET(C, m_activeParent));
    CClassBase::AddField("CheckTransparent", TypeBool, OBJECT_FIELD_OFFSET(C, m_checkTransparent));
    CClassBase::AddField("OverMove", TypeString, OBJECT_FIELD_OFFSET(C, m_overMove));
    CClassBase::AddField("MouseLeave", TypeString, OBJECT_FIELD_OFFSET(C, m_mouseLeave));
    CClassBase::AddField("ResizeOffsetInc", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_resizeOffsetInc));
    CClassBase::AddField("ResizeOffsetDec", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_resizeOffsetDec));
}

// ---- Object model ----

bool CUIControlBase::AcceptArguments(RHXi32, const char**)
{
    return true;
}

bool CUIControlBase::OnAdd()
{
    if (!CGroupBase::OnAdd())
        return false;
    const char* name = GetName();
    CClassBase* record = GetClassRecord();
    if (name && *name && record && record->m_namespace)
    {
        // A control named after a class must not re-parent that class's namespace (a control
        // named "CGroupBase" would make the namespace chain a loop): it keeps its class's.
        CNamespace* own = Con::findNamespace(name);
        if (own && !IsClassNamespace(own))
        {
            Con::setParentNamespace(record->m_namespace, own);
            SetNamespace(own);
            m_namespaceName = name;
        }
    }
    // A control that native code put into its parent before registering stays there.
    CSetBase* gui = GetRootSet(RootSet::GuiGroup);
    if (gui && !GetGroup())
        gui->AddObject(this);
    RaiseCallback("OnAdd");
    return true;
}

void CUIControlBase::OnRemove()
{
    // A deletion asked for from the callback below finds the control already leaving.
    m_releasing = true;
    RaiseCallback("OnRelease");
    DropFocus();
    CGroupBase::OnRemove();
}

void CUIControlBase::SuspendHook()
{
    if (!m_awake)
        return;
    OnSleep();
    m_awake = true;
}

void CUIControlBase::ResumeHook()
{
    if (!m_awake)
        return;
    m_awake = false;
    OnWakeUp();
}

CUIControlBase* CUIControlBase::AsControl(CObjectBase* object)
{
    if (!object || !object->IsFlagSet(kControlTypeFlag))
        return nullptr;
    return dynamic_cast<CUIControlBase*>(object);
}

void CUIControlBase::AddObject(CObjectBase* object)
{
    CUIControlBase* child = AsControl(object);
    if (!child || child->GetGroup() == this)
        return;
    // The group refuses an ancestor (or the control itself).
    CGroupBase::AddObject(child);
    if (m_awake && child->GetGroup() == this)
        child->WakeUp();
}

void CUIControlBase::RemoveObject(CObjectBase* object)
{
    CUIControlBase* child = AsControl(object);
    if (m_awake && child && child->GetGroup() == this)
        child->SleepTree();
    CGroupBase::RemoveObject(object);
}

// ---- Lifecycle ----

void CUIControlBase::WakeUp()
{
    if (m_awake)
        return;
    // Over a snapshot: a child whose wake fails is deleted and leaves the member list.
    std::vector<CObjectBase*> members(begin(), end());
    for (CObjectBase* member : members)
    {
        if (!IsMember(member))
            continue;
        CUIControlBase* child = AsControl(member);
        if (child && !child->m_awake)
            child->WakeUp();
    }
    if (m_awake)
        return;
    if (!OnWakeUp())
    {
        Con::error("CUIControlBase::WakeUp: failed OnWakeUp for obj: %s", GetName() ? GetName() : "");
        DeleteWhenSafe();
    }
}

bool CUIControlBase::BindDefaultProfile()
{
    CClassBase* record = GetClassRecord();
    const char* className = record ? record->m_className : "";
    const char* ctrl = std::strstr(className, "Ctrl");
    const std::size_t length = ctrl ? std::size_t(ctrl - className) : std::strlen(className) + 1;
    CUIStyle* found = nullptr;
    if (length > 0)
    {
        std::string name(className, ctrl ? length : std::strlen(className));
        name += "Profile";
        CUIStyle::Find(name.c_str(), found);
    }
    if (!found)
        CUIStyle::Find(CUIStyle::kDefaultName, found);
    m_profile = found;
    return found != nullptr;
}

bool CUIControlBase::OnWakeUp()
{
    if (m_awake)
        return false;
    InvalidateSelf();
    if (!GetProfile() && !BindDefaultProfile() && !m_warnedNoProfile)
    {
        // The wake goes on without a profile: drawing that needs one is skipped.
        Con::error("CUIControlBase::OnWakeUp: no profile for %s (\"%s\" is missing)", GetName() ? GetName() : "",
                   CUIStyle::kDefaultName);
        m_warnedNoProfile = true;
    }
    m_awake = true;
    CUIControlBase* parent = GetParentControl();
    if (parent && !parent->IsCanvas())
        m_layer = parent->m_layer;
    if (!m_firstResponder)
        m_firstResponder = FirstFocusable();
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_tab && profile->m_canKeyFocus)
        FocusSelf();
    if (m_neverWoken)
    {
        m_initPosition = m_position;
        if (m_initExtent.x == 10 && m_initExtent.y == 10)
            m_initExtent = m_extent;
        m_savedPosition = m_position;
        m_neverWoken = false;
    }
    if (GetNamespace())
        RaiseCallback("onWakeUp");
    return true;
}

void CUIControlBase::OnSleep()
{
    if (!m_awake)
        return;
    ReleaseProfileResources();
    DropFocus();
    if (CUICanvasHost* canvas = GetCanvas())
        canvas->MouseUnlock(this);
    m_awake = false;
}

void CUIControlBase::OnHide()
{
    ReleaseProfileResources();
    // The lock goes before the callback, which may delete the control (deferred, but the
    // control must not be touched after the callback all the same).
    if (CUICanvasHost* canvas = GetCanvas())
        canvas->MouseUnlock(this);
    if (GetNamespace())
        RaiseCallback("OnHide");
}

void CUIControlBase::SleepTree()
{
    std::vector<CObjectBase*> members(begin(), end());
    for (CObjectBase* member : members)
    {
        CUIControlBase* child = IsMember(member) ? AsControl(member) : nullptr;
        if (child && child->m_awake)
            child->SleepTree();
    }
    OnSleep();
}

void CUIControlBase::BeforeFrameTree()
{
    if (!m_awake)
        return;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            child->BeforeFrameTree();
    BeforeFrame();
}

CUIStyle* CUIControlBase::GetProfile() const
{
    return m_profile && CUIStyle::IsLive(m_profile) ? m_profile : nullptr;
}

void CUIControlBase::ReleaseProfileResources()
{
    if (!m_profileAcquired)
        return;
    m_profileAcquired = false;
    // A profile deleted meanwhile has nothing left to release.
    if (m_acquiredProfile && CUIStyle::IsLive(m_acquiredProfile))
        m_acquiredProfile->ReleaseResources();
    m_acquiredProfile = nullptr;
}

void CUIControlBase::AcquireProfileResources()
{
    CUIStyle* profile = GetProfile();
    if (m_profileAcquired || !profile)
        return;
    m_profileAcquired = true;
    m_acquiredProfile = profile;
    profile->AcquireResources();
}

void CUIControlBase::OnFieldModified(const char* fieldName)
{
    CGroupBase::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("profile") && m_profileAcquired && m_acquiredProfile != m_profile)
    {
        m_profileAcquired = false;
        m_acquiredProfile = nullptr;
    }
}

void CUIControlBase::SetProfile(CUIStyle* profile)
{
    if (profile == m_profile)
        return;
    if (m_awake)
        ReleaseProfileResources();
    m_profile = profile;
    if (m_awake && GetProfile())
    {
        AcquireProfileResources();
        m_profile->BuildBitmapArrayRects();
    }
}

CUIControlBase* CUIControlBase::GetParentControl() const
{
    return AsControl(GetGroup());
}

bool CUIControlBase::IsCanvas() const
{
    return dynamic_cast<const CUICanvasHost*>(this) != nullptr;
}

CUICanvasHost* CUIControlBase::GetCanvas() const
{
    const CUIControlBase* top = this;
    while (CUIControlBase* parent = top->GetParentControl())
        top = parent;
    return dynamic_cast<CUICanvasHost*>(const_cast<CUIControlBase*>(top));
}

// ---- Base operations without behaviour of their own ----

const char* CUIControlBase::GetNamespaceName() const
{
    return m_namespaceName;
}
const char* CUIControlBase::GetScriptValue()
{
    return nullptr;
}
void CUIControlBase::SetScriptValue(const char*) {}
void CUIControlBase::PrepareClipRect(const CRectI&) {}
void CUIControlBase::GetCursorState(void*& cursor, bool& show, const UIEvent&)
{
    cursor = nullptr;
    show = true;
}
void CUIControlBase::BeforeFrame() {}
void CUIControlBase::OnShow() {}
bool CUIControlBase::OnRawInput(const void*)
{
    return false;
}
void CUIControlBase::OnChildResized(CUIControlBase*) {}
void CUIControlBase::OnSiblingMessage(RHXi32, CUIControlBase*) {}
void CUIControlBase::GetScrollLineSize(RHXi32& vertical, RHXi32& horizontal)
{
    vertical = 16;
    horizontal = 30;
}

bool CUIControlBase::IsOrContains(const CUIControlBase* control) const
{
    if (control == this)
        return true;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i); child && child->IsOrContains(control))
            return true;
    return false;
}

bool CUIControlBase::PointInRect(const CPoint2I& p) const
{
    return m_position.x <= p.x && p.x < m_position.x + m_extent.x && m_position.y <= p.y &&
           p.y < m_position.y + m_extent.y;
}

// ---- Script texts ----

void CUIControlBase::SetVariable(const char* name)
{
    m_variable = gStringTable->Intern(name ? name : "");
}

void CUIControlBase::SetVariableValue(const char* value)
{
    if (*m_variable)
        Con::setVariable(m_variable, value);
}

void CUIControlBase::SetVariableInt(RHXi32 value)
{
    if (*m_variable)
        Con::setIntVariable(m_variable, value);
}

void CUIControlBase::SetVariableFloat(RHXf32 value)
{
    if (*m_variable)
        Con::setFloatVariable(m_variable, value);
}

const char* CUIControlBase::GetVariableValue() const
{
    return *m_variable ? Con::getVariable(m_variable) : nullptr;
}

RHXi32 CUIControlBase::GetVariableInt() const
{
    return *m_variable ? Con::getIntVariable(m_variable) : 0;
}

RHXf32 CUIControlBase::GetVariableFloat() const
{
    return *m_variable ? Con::getFloatVariable(m_variable) : 0.0f;
}

void CUIControlBase::SetCommand(const char* command)
{
    m_command = gStringTable->Intern(command ? command : "");
}

void CUIControlBase::RaiseCallback(const char* name)
{
    if (!IsAdded())
        return;
    DispatchGuard guard;
    Con::callMethod(this, 1, name);
}

void CUIControlBase::RunScript(const char* text)
{
    if (!text || !*text)
        return;
    DispatchGuard guard;
    char id[16];
    std::snprintf(id, sizeof id, "%d", GetId());
    Con::setVariable("$ThisControl", id);
    Con::evaluate(text);
}

// ---- Deferred deletion ----

CUIControlBase::DispatchGuard::DispatchGuard()
{
    ++gDispatchDepth;
}

CUIControlBase::DispatchGuard::~DispatchGuard()
{
    if (--gDispatchDepth > 0)
        return;
    // Deleting one control may queue none, but its handlers may: drain until empty.
    while (!gDeferred.empty())
    {
        CUIControlBase* control = gDeferred.back();
        gDeferred.pop_back();
        if (control)
            control->DeleteObject();
    }
}

void CUIControlBase::DeleteWhenSafe()
{
    if (m_releasing || IsDeleted())
        return;
    if (gDispatchDepth > 0)
    {
        for (CUIControlBase* pending : gDeferred)
            if (pending == this)
                return;
        gDeferred.push_back(this);
        return;
    }
    DeleteObject();
}

const char* CUIControlBase::IntToText(RHXi32 n)
{
    static char text[32];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}
