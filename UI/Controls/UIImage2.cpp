// The fading image: loading, the timed fade, the alpha level and the tint, and its script methods.
#include "UI/Controls/UIImage2.h"

#include <cstdlib>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/Clock.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Controls/UIImage.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIImage2> CUIImage2::sClassRecord("CUIImage2");

namespace
{
constexpr const char* kClass = "CUIImage2";

CUIImage2* Self(CObjectBase* object)
{
    return static_cast<CUIImage2*>(object);
}

RHXi32 IntOf(const char* text)
{
    return static_cast<RHXi32>(std::strtol(text, nullptr, 10));
}

void ScriptSetImage(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetBitmap(argv[2]);
}

void ScriptSetColor(CObjectBase* o, RHXi32, const char** argv)
{
    // Each channel is the integer masked to 8 bits (300 gives 44).
    Self(o)->m_color.Set(static_cast<RHXu8>(IntOf(argv[2]) & 0xFF), static_cast<RHXu8>(IntOf(argv[3]) & 0xFF),
                         static_cast<RHXu8>(IntOf(argv[4]) & 0xFF), 255);
}

void ScriptSetAlpha(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->m_currentAlpha = IntOf(argv[2]);
}

bool ScriptSetUserAttenuation(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->m_userAttenuation = ConsoleTextIsTrue(argv[2]);
    return Self(o)->m_userAttenuation;
}
} // namespace

CUIImage2::CUIImage2()
{
    m_bitmapName = gStringTable->Intern("");
}

CUIImage2::~CUIImage2()
{
    m_texture.release();
}

CClassBase* CUIImage2::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIImage2::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIImage2;
    CClassBase::AddField("bitmap", TypeFilename, OBJECT_FIELD_OFFSET(C, m_bitmapName));
    CClassBase::AddField("wrap", TypeBool, OBJECT_FIELD_OFFSET(C, m_wrap));
    CClassBase::AddField("DrawOriginalImageSize", TypeBool, OBJECT_FIELD_OFFSET(C, m_drawOriginalSize));
    CClassBase::AddField("usecolor", TypeBool, OBJECT_FIELD_OFFSET(C, m_useColor));
    CClassBase::AddField("AttenuationNum", TypeS32, OBJECT_FIELD_OFFSET(C, m_attenuationStep));
    CClassBase::AddField("AttenuationInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_attenuationInterval));
    CClassBase::AddField("color", TypeColorI, OBJECT_FIELD_OFFSET(C, m_color));
    CClassBase::AddField("CheckTransparent", TypeBool, OBJECT_FIELD_OFFSET(C, m_secondCheckTransparent));
    CClassBase::AddField("alpha", TypeS32, OBJECT_FIELD_OFFSET(C, m_alphaLevel));
}

void CUIImage2::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "SetImage", ScriptSetImage, "guiBitmapCtrl.SetImage(blah)", 3, 3);
    Con::addVoidMethod(kClass, "SetColor", ScriptSetColor, "image2.SetColor(r, g, b)", 5, 5);
    Con::addVoidMethod(kClass, "SetAlpha", ScriptSetAlpha, "image2.SetAlpha(alpha)", 3, 3);
    Con::addBoolMethod(kClass, "SetUserAttenuation", ScriptSetUserAttenuation, "image2.SetUserAttenuation(isused)", 3,
                       3);
    UIControlHooks::SetTransparencyTest(&sClassRecord, AlphaTest);
}

bool CUIImage2::AlphaTest(CUIControlBase* control, const CPoint2I& local, CUIControlBase*&)
{
    auto* image = dynamic_cast<CUIImage2*>(control);
    return image && UIImageDrawing::IsTransparentAt(image->m_texture, local, image->m_extent, image->m_wrap,
                                                    image->m_drawOriginalSize, image->m_tileOffset);
}

void CUIImage2::SetBitmap(const char* name)
{
    UIImageDrawing::SetBitmap(name, m_bitmapName, m_texture);
    InvalidateSelf();
}

bool CUIImage2::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_currentAlpha = m_alphaLevel;
    return true;
}

void CUIImage2::OnSleep()
{
    m_texture.release();
    m_currentAlpha = m_alphaLevel;
    CUIControlBase::OnSleep();
}

void CUIImage2::OnHide()
{
    m_texture.release();
    m_currentAlpha = m_alphaLevel;
    CUIControlBase::OnHide();
}

bool CUIImage2::StepFade()
{
    if (!m_userAttenuation)
        return false;
    const RHXu32 now = GetGameTimeMs();
    if (static_cast<RHXi64>(now - m_lastAttenuationTime) < m_attenuationInterval)
        return false;
    m_lastAttenuationTime = now;
    m_currentAlpha -= m_attenuationStep;
    if (m_currentAlpha > 0)
        return false;
    // The fade ends: hidden, and whole again for the next show.
    ApplyVisible(false);
    m_currentAlpha = m_alphaLevel;
    return true;
}

void CUIImage2::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    // Hiding at the end of a fade raises "OnHide", whose script may delete the image.
    DispatchGuard guard;
    if (!m_profileAcquired)
    {
        AcquireProfileResources();
        SetBitmap(m_bitmapName);
    }
    if (m_texture.isNull() && *m_bitmapName)
        SetBitmap(m_bitmapName);
    // Without a texture the image only draws its outline (no fade step either).
    if (!m_texture.isNull())
    {
        GSurface::clearModulateColor();
        if (StepFade())
            return;
        CColorF c;
        if (m_useColor)
            c.Set(m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, m_color.a / 255.0f);
        else
            c.Set(1.0f, 1.0f, 1.0f, static_cast<RHXf32>(m_currentAlpha) / 255.0f);
        if (m_useColor || (m_currentAlpha >= 0 && m_currentAlpha <= 255))
            GSurface::setModulateColor(c);
        UIImageDrawing::Draw(m_texture, offset, m_extent, m_wrap, m_drawOriginalSize, m_tileOffset);
    }
    CUIStyle* profile = GetProfile();
    if (profile && (profile->m_border != 0 || m_texture.isNull()))
    {
        CRectI r;
        r.point = offset;
        r.extent = m_extent;
        GSurface::drawRect(r, profile->m_borderColor);
    }
    RenderChildren(offset, updateRect);
}

void CUIImage2::OnMouseDown(const UIEvent& event)
{
    CUIControlBase::OnMouseDown(event);
}

void CUIImage2::OnMouseUp(const UIEvent&) {}
void CUIImage2::OnMouseDragged(const UIEvent&) {}
