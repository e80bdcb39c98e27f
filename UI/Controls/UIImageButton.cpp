// The image button: the state bitmap, enabling and its script method.
#include "UI/Controls/UIImageButton.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIImageButton> CUIImageButton::sClassRecord("CUIImageButton");

namespace
{
void ScriptSetEnable(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUIImageButton*>(o)->SetEnabled(ConsoleTextIsTrue(argv[2]));
}

const char* Interned(const char* text)
{
    return gStringTable->Intern(text ? text : "");
}
} // namespace

CUIImageButton::CUIImageButton()
{
    m_normalBitmap = m_mouseBitmap = m_pressedBitmap = m_disabledBitmap = Interned("");
    m_extent = {140, 30};
}

CUIImageButton::~CUIImageButton()
{
    m_stateTexture.release();
}

CClassBase* CUIImageButton::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIImageButton::InitPersistFields()
{
    CUIButtonBase::InitPersistFields();
    using C = CUIImageButton;
    CClassBase::AddField("bitmapnormal", TypeFilename, OBJECT_FIELD_OFFSET(C, m_normalBitmap));
    CClassBase::AddField("bitmapmouse", TypeFilename, OBJECT_FIELD_OFFSET(C, m_mouseBitmap));
    CClassBase::AddField("bitmappressed", TypeFilename, OBJECT_FIELD_OFFSET(C, m_pressedBitmap));
    CClassBase::AddField("bitmapdisable", TypeFilename, OBJECT_FIELD_OFFSET(C, m_disabledBitmap));
    CClassBase::AddField("enable", TypeBool, OBJECT_FIELD_OFFSET(C, m_enabled));
}

void CUIImageButton::InitScriptMethods()
{
    Con::addVoidMethod("CUIImageButton", "SetEnable", ScriptSetEnable, "ctrl.SetEnable(value)", 3, 3);
}

void CUIImageButton::SetNormalBitmap(const char* name)
{
    m_normalBitmap = Interned(name);
}

void CUIImageButton::SetMouseBitmap(const char* name)
{
    m_mouseBitmap = Interned(name);
}

void CUIImageButton::SetPressedBitmap(const char* name)
{
    m_pressedBitmap = Interned(name);
}

void CUIImageButton::SetDisabledBitmap(const char* name)
{
    m_disabledBitmap = Interned(name);
}

void CUIImageButton::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    m_enable = enabled;
    InvalidateSelf();
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            child->DropFocus();
    if (CUIControlBase* parent = GetParentControl())
        parent->OnChildResized(this);
}

const char* CUIImageButton::StateBitmapName() const
{
    if (!IsImageEnabled())
        return m_disabledBitmap;
    if (m_pressed)
        return m_pressedBitmap;
    return m_hover ? m_mouseBitmap : m_normalBitmap;
}

void CUIImageButton::ChooseStateBitmap()
{
    const char* name = StateBitmapName();
    if (name == m_loadedName && (!m_stateTexture.isNull() || !*name))
        return;
    m_loadedName = name;
    if (*name)
        m_stateTexture.set(name, TextureInterface, false);
    else
        m_stateTexture.release();
}

bool CUIImageButton::OnWakeUp()
{
    if (!CUIButtonBase::OnWakeUp())
        return false;
    ChooseStateBitmap();
    return true;
}

void CUIImageButton::OnSleep()
{
    m_stateTexture.release();
    m_loadedName = nullptr;
    CUIButtonBase::OnSleep();
}

void CUIImageButton::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    ChooseStateBitmap();
    if (!m_stateTexture.isNull())
    {
        CRectI dst;
        dst.point = offset;
        dst.extent = m_extent;
        GSurface::clearModulateColor();
        GSurface::drawBitmapStretch(m_stateTexture, dst);
    }
    RenderChildren(offset, updateRect);
}

void CUIImageButton::OnLaunch()
{
    if (IsImageEnabled())
        CUIButtonBase::OnLaunch();
}
