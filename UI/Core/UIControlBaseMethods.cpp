// The script methods of the control base, registered on the "CUIControlBase" namespace, and the
// help-tip values.
#include <cstdio>

#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIStyle.h"

namespace
{
constexpr const char* kClass = "CUIControlBase";
// "%d %d" results of the methods.
constexpr std::size_t kPointTextSize = 64;

CUIControlBase* Self(CObjectBase* object)
{
    return static_cast<CUIControlBase*>(object);
}

const char* PointText(const CPoint2I& p)
{
    static char text[kPointTextSize];
    std::snprintf(text, sizeof text, "%d %d", p.x, p.y);
    return text;
}

RHXi32 Arg(const char** argv, RHXi32 i)
{
    return Con::readInt(argv[i]);
}

const char* ScriptGetPosition(CObjectBase* o, RHXi32, const char**)
{
    return PointText(Self(o)->GetPosition());
}
const char* ScriptGetSize(CObjectBase* o, RHXi32, const char**)
{
    return PointText(Self(o)->GetExtent());
}
const char* ScriptGetSizeMin(CObjectBase* o, RHXi32, const char**)
{
    return PointText(Self(o)->GetMinExtent());
}
void ScriptResize(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetBounds({Arg(argv, 2), Arg(argv, 3)}, {Arg(argv, 4), Arg(argv, 5)});
}
void ScriptSetValue(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetScriptValue(argv[2]);
}
const char* ScriptGetValue(CObjectBase* o, RHXi32, const char**)
{
    const char* value = Self(o)->GetScriptValue();
    return value ? value : "";
}
void ScriptSetActive(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetActiveFlag(Con::textIsTrue(argv[2]));
}
bool ScriptIsActive(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->IsActive();
}
void ScriptSetVisible(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->ApplyVisible(Con::textIsTrue(argv[2]));
}
bool ScriptIsVisible(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->IsVisible();
}
bool ScriptIsAwake(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->IsAwake();
}
bool ScriptIsInteracting(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->IsFirstResponder();
}
void ScriptSetProfileMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (CUIStyle* profile = dynamic_cast<CUIStyle*>(LookupObject(argv[2])))
        Self(o)->SetProfile(profile);
}
void ScriptSetInteracting(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetFocus(Con::textIsTrue(argv[2]));
}
void ScriptSetUpdateThis(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->InvalidateSelf();
}
void ScriptSetPositionOrg(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetPositionRaw(Arg(argv, 2), Arg(argv, 3));
}
void ScriptSetPosition(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetPositionScaled(Arg(argv, 2), Arg(argv, 3));
}
void ScriptSetExtent(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetExtentScaled(Arg(argv, 2), Arg(argv, 3));
}
void ScriptSetHelpTextMethod(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetHelpText(argv[2]);
}
void ScriptSetInitPosition(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetInitPosition({Arg(argv, 2), Arg(argv, 3)});
}
void ScriptSetInitExtent(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetInitExtent({Arg(argv, 2), Arg(argv, 3)});
}
RHXi32 ScriptGetPositionX(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->GetPosition().x;
}
RHXi32 ScriptGetPositionY(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->GetPosition().y;
}
RHXi32 ScriptGetInitPositionX(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->GetInitPosition().x;
}
RHXi32 ScriptGetInitPositionY(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->GetInitPosition().y;
}
void ScriptAddObjectMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (CObjectBase* object = LookupObject(argv[2]))
        Self(o)->AddObject(object);
}
const char* ScriptGetGlobalPosition(CObjectBase* o, RHXi32, const char**)
{
    return PointText(Self(o)->LocalToGlobal({0, 0}));
}
void ScriptLockMouse(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->CaptureMouse();
}
void ScriptUnLockMouse(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->ReleaseMouse();
}
void ScriptDelete(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->DeleteWhenSafe();
}
} // namespace

void CUIControlBase::InitScriptMethods()
{
    RegisterScriptMethodsIn(kClass);
}

void CUIControlBase::RegisterScriptMethodsIn(const char* className)
{
    Con::addStringMethod(className, "GetPosition", ScriptGetPosition, "ctrl.GetPosition()", 2, 2);
    Con::addStringMethod(className, "GetSize", ScriptGetSize, "ctrl.GetSize()", 2, 2);
    Con::addStringMethod(className, "GetSizeMin", ScriptGetSizeMin, "ctrl.GetSizeMin()", 2, 2);
    Con::addVoidMethod(className, "resize", ScriptResize, "ctrl.Resize(x,y,w,h)", 6, 6);
    Con::addVoidMethod(className, "setValue", ScriptSetValue, "ctrl.setValue(value)", 3, 3);
    Con::addStringMethod(className, "getValue", ScriptGetValue, "ctrl.getValue()", 2, 2);
    Con::addVoidMethod(className, "SetActive", ScriptSetActive, "ctrl.SetActive(value)", 3, 3);
    Con::addBoolMethod(className, "IsActive", ScriptIsActive, "ctrl.IsActive()", 2, 2);
    Con::addVoidMethod(className, "SetVisible", ScriptSetVisible, "ctrl.SetVisible(value)", 3, 3);
    Con::addBoolMethod(className, "IsVisible", ScriptIsVisible, "ctrl.IsVisible()", 2, 2);
    Con::addBoolMethod(className, "IsAwake", ScriptIsAwake, "ctrl.IsAwake()", 2, 2);
    Con::addBoolMethod(className, "IsInteracting", ScriptIsInteracting, "ctrl.IsInteracting()", 2, 2);
    Con::addVoidMethod(className, "setProfile", ScriptSetProfileMethod, "ctrl.setProfile(profileI)", 3, 3);
    Con::addVoidMethod(className, "SetInteracting", ScriptSetInteracting, "ctrl.SetInteracting(value)", 3, 3);
    Con::addVoidMethod(className, "SetUpdateThis", ScriptSetUpdateThis, "Control.SetUpdateThis()", 2, 2);
    Con::addVoidMethod(className, "SetPositionOrg", ScriptSetPositionOrg, "Control.SetPosition(%x,%y)", 4, 4);
    Con::addVoidMethod(className, "SetPosition", ScriptSetPosition, "Control.SetPosition(%x,%y)", 4, 4);
    Con::addVoidMethod(className, "SetExtent", ScriptSetExtent, "Control.SetExtent(%xLen,%yLen)", 4, 4);
    Con::addVoidMethod(className, "SetHelpText", ScriptSetHelpTextMethod, "Control.SetHelpText(%txt)", 3, 3);
    Con::addVoidMethod(className, "SetInitPosition", ScriptSetInitPosition, "Control.SetInitPosition(%x,%y)", 4, 4);
    Con::addVoidMethod(className, "SetInitExtent", ScriptSetInitExtent, "Control.SetInitExtent(%xLen,%yLen)", 4, 4);
    Con::addIntMethod(className, "GetPositionX", ScriptGetPositionX, "ctrl.GetPositionX()", 2, 2);
    Con::addIntMethod(className, "GetPositionY", ScriptGetPositionY, "ctrl.GetPositionY()", 2, 2);
    Con::addIntMethod(className, "GetInitPositionX", ScriptGetInitPositionX, "ctrl.GetInitPositionX()", 2, 2);
    Con::addIntMethod(className, "GetInitPositionY", ScriptGetInitPositionY, "ctrl.GetInitPositionY()", 2, 2);
    Con::addVoidMethod(className, "addObject", ScriptAddObjectMethod, "ctrl.addObject(object)", 3, 3);
    Con::addStringMethod(className, "GetGlobalPosition", ScriptGetGlobalPosition, "ctrl.GetGlobalPosition", 2, 2);
    Con::addVoidMethod(className, "LockMouse", ScriptLockMouse, "ctrl.lockmouse()", 2, 2);
    Con::addVoidMethod(className, "UnLockMouse", ScriptUnLockMouse, "ctrl.unlockmouse()", 2, 2);
    // The object model's "delete" for controls: a control deleted from its own handler or
    // callback goes when the dispatch returns, so the code that raised the callback never runs
    // on a destroyed control.
    Con::addVoidMethod(className, "delete", ScriptDelete, "obj.delete()", 2, 2);
}

// ---- Help tips: a control carries either a numeric tag or a text ----

void CUIControlBase::AssignHelpText(const char* text)
{
    if (!text)
        return;
    m_helpTipText = gStringTable->Intern(text);
    m_helpTag = 0;
}

void CUIControlBase::SetHelpTag(RHXi32 tag)
{
    m_helpTipText = gStringTable->Intern("");
    m_helpTag = tag;
}

RHXi32 CUIControlBase::GetHelpTag() const
{
    return m_helpTag;
}

const char* CUIControlBase::GetHelpText() const
{
    return m_helpTipText;
}

void CUIControlBase::SetHelpText(const char* text)
{
    AssignHelpText(text);
}

bool CUIControlBase::GetHelpBackground() const
{
    return m_haveHelpTextBackground;
}

void CUIControlBase::SetHelpBackground(bool on)
{
    m_haveHelpTextBackground = on;
}

CColorI CUIControlBase::GetHelpBackgroundColor() const
{
    return m_helpTextBackgroundColor;
}

void CUIControlBase::SetHelpBackgroundColor(const CColorI& color)
{
    m_helpTextBackgroundColor = color;
}
