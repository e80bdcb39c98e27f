// The progress bar: fields, script methods, the bound variable, the images, drawing and rescaling;
// the prestige bar's poll of the local player.
#include "UI/Bars/UIProgressBar.h"

#include <cmath>
#include <cstdio>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIPlayerSource.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UIText.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIProgressBar> CUIProgressBar::sClassRecord("CUIProgressBar");
CUIClass<UIPrestige> UIPrestige::sClassRecord("UIPrestige");

namespace
{
void ScriptSetProgress(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUIProgressBar*>(o)->SetProgress(static_cast<RHXf32>(Con::readNumber(argv[2])));
}

void ScriptSetValue(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUIProgressBar*>(o)->SetScriptValue(argv[2]);
}

RHXf32 ScriptGetProgress(CObjectBase* o, RHXi32, const char**)
{
    return static_cast<CUIProgressBar*>(o)->GetProgress();
}

const char* ScriptGetValue(CObjectBase* o, RHXi32, const char**)
{
    return static_cast<CUIProgressBar*>(o)->GetScriptValue();
}

void LoadTexture(CTextureRef& texture, const char* name)
{
    if (name && *name)
        texture.set(name, TextureInterface, true);
}

void Stretch(const CTextureRef& texture, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    if (texture.isNull())
        return;
    CRectI dst;
    dst.Set(x, y, w, h);
    GSurface::drawBitmapStretch(texture, dst);
}
} // namespace

// ---- CUIProgressBar ----

CUIProgressBar::CUIProgressBar()
{
    const char* empty = gStringTable->Intern("");
    m_progressImage = m_progressImage2 = m_backImage = m_topImage = m_lightImage = m_effectImage = empty;
    m_progressName = empty;
    m_progressRect.Set(0, 0, 1, 1);
    m_progressTopRect.Set(0, 0, 1, 1);
    m_progressLightRect.Set(0, 0, 1, 1);
    m_progressEffectRect.Set(0, 0, 1, 1);
    m_valueText[0] = '\0';
}

CUIProgressBar::~CUIProgressBar()
{
    m_progressTexture.release();
    m_progressTexture2.release();
    m_backTexture.release();
    m_topTexture.release();
    m_lightTexture.release();
    m_effectTexture.release();
}

CClassBase* CUIProgressBar::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIProgressBar::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIProgressBar;
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("Progress", TypeF32, OBJECT_FIELD_OFFSET(C, m_progress));
    CClassBase::AddField("ProgressName", TypeString, OBJECT_FIELD_OFFSET(C, m_progressName));
    CClassBase::AddField("ProgressImageFileName", TypeString, OBJECT_FIELD_OFFSET(C, m_progressImage));
    CClassBase::AddField("ProgressBackImageFile", TypeString, OBJECT_FIELD_OFFSET(C, m_backImage));
    CClassBase::AddField("ProgressTopImageFile", TypeString, OBJECT_FIELD_OFFSET(C, m_topImage));
    CClassBase::AddField("ProgressLightImageFile", TypeString, OBJECT_FIELD_OFFSET(C, m_lightImage));
    CClassBase::AddField("ProgressEffectImageFile", TypeString, OBJECT_FIELD_OFFSET(C, m_effectImage));
    CClassBase::AddField("ProgressRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_progressRect));
    CClassBase::AddField("ProgressTopRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_progressTopRect));
    CClassBase::AddField("ProgressLightRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_progressLightRect));
    CClassBase::AddField("ProgressEffectRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_progressEffectRect));
    CClassBase::AddField("ProgressType", TypeS32, OBJECT_FIELD_OFFSET(C, m_progressType));
    CClassBase::AddField("ProgressImageFileName2", TypeString, OBJECT_FIELD_OFFSET(C, m_progressImage2));
}

void CUIProgressBar::RegisterProgressMethodsIn(const char* className)
{
    RegisterScriptMethodsIn(className);
    Con::addVoidMethod(className, "SetScriptVarProgress", ScriptSetProgress, "%ui.SetScriptVarProgress();", 3, 3);
    Con::addVoidMethod(className, "SetScriptVarValue", ScriptSetValue, "%ui.SetScriptVarValue();", 3, 3);
    Con::addFloatMethod(className, "GetScriptVarProgress", ScriptGetProgress, "%ui.GetScriptVarProgress();", 2, 2);
    Con::addStringMethod(className, "GetScriptVarValue", ScriptGetValue, "%ui.getScriptVarValue();", 2, 2);
}

void CUIProgressBar::InitScriptMethods()
{
    RegisterProgressMethodsIn("CUIProgressBar");
}

void CUIProgressBar::OnFieldModified(const char* fieldName)
{
    CUIControlBase::OnFieldModified(fieldName);
    // A script-given rectangle becomes the reference that every later rescale starts from.
    if (fieldName == gStringTable->Intern("ProgressRect"))
        m_progressRef.Reset(m_progressRect);
    else if (fieldName == gStringTable->Intern("ProgressTopRect"))
        m_topRef.Reset(m_progressTopRect);
    else if (fieldName == gStringTable->Intern("ProgressLightRect"))
        m_lightRef.Reset(m_progressLightRect);
    else if (fieldName == gStringTable->Intern("ProgressEffectRect"))
        m_effectRef.Reset(m_progressEffectRect);
    else if (fieldName == gStringTable->Intern("Progress"))
        m_progress = ClampProgress(m_progress);
}

RHXf32 CUIProgressBar::ClampProgress(RHXf32 value)
{
    if (!(value > 0.0f)) // NaN too
        return 0.0f;
    return value >= 1.0f ? 1.0f : value;
}

void CUIProgressBar::SetProgress(RHXf32 value)
{
    m_progress = ClampProgress(value);
    InvalidateSelf();
}

const char* CUIProgressBar::GetScriptValue()
{
    std::snprintf(m_valueText, sizeof m_valueText, "%f", static_cast<RHXf64>(m_progress));
    return m_valueText;
}

void CUIProgressBar::SetScriptValue(const char* value)
{
    m_progress = ClampProgress(value ? static_cast<RHXf32>(Con::readNumber(value)) : 0.0f);
    InvalidateSelf();
}

bool CUIProgressBar::WakeBar()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_progressRef.Capture(m_progressRect);
    m_topRef.Capture(m_progressTopRect);
    m_lightRef.Capture(m_progressLightRect);
    m_effectRef.Capture(m_progressEffectRect);
    if (m_progressType > 0)
    {
        LoadTexture(m_progressTexture, m_progressImage);
        LoadTexture(m_progressTexture2, m_progressImage2);
    }
    LoadTexture(m_backTexture, m_backImage);
    LoadTexture(m_topTexture, m_topImage);
    LoadTexture(m_lightTexture, m_lightImage);
    LoadTexture(m_effectTexture, m_effectImage);
    return true;
}

bool CUIProgressBar::OnWakeUp()
{
    return WakeBar();
}

void CUIProgressBar::OnSleep()
{
    if (m_progressType > 0)
        m_progressTexture.release();
    CUIControlBase::OnSleep();
}

void CUIProgressBar::BeforeFrame()
{
    const char* text = GetVariableValue();
    if (!text)
        return;
    const RHXf32 value = ClampProgress(static_cast<RHXf32>(Con::readNumber(text)));
    if (value != m_progress)
    {
        m_progress = value;
        InvalidateSelf();
    }
}

void CUIProgressBar::DrawBar(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    if (m_progressRect.extent.x > 0)
    {
        GSurface::clearModulateColor();
        const RHXi32 x = offset.x + m_progressRect.point.x;
        const RHXi32 y = offset.y + m_progressRect.point.y;
        const RHXi32 w = m_progressRect.extent.x;
        const RHXi32 h = m_progressRect.extent.y;
        Stretch(m_backTexture, x, y, w, h);
        RHXi32 fillWidth = w;
        if (m_progress > 0.0f)
        {
            fillWidth = Con::truncToInt(static_cast<RHXf64>(static_cast<RHXf32>(w) * m_progress + 1.0f));
            const CTextureRef& image = m_useImage2 ? m_progressTexture2 : m_progressTexture;
            CRectI fill;
            fill.Set(x, y, fillWidth, h);
            if (m_progressType == 0)
            {
                CUIStyle* profile = GetProfile();
                if (profile)
                    GSurface::drawRectFill(fill, profile->m_fillColor);
            }
            else if (!image.isNull())
            {
                if (m_progressType == 1)
                    GSurface::drawBitmapStretch(image, fill);
                else if (m_progressType == 2)
                {
                    CRectI src;
                    src.Set(0, 0, fillWidth, h);
                    GSurface::drawBitmapStretchSR(image, fill, src);
                }
            }
        }
        Stretch(m_topTexture, offset.x + m_progressTopRect.point.x, offset.y + m_progressTopRect.point.y,
                m_progressTopRect.extent.x, m_progressTopRect.extent.y);
        Stretch(m_lightTexture, offset.x + m_progressRect.point.x / 2 + fillWidth, offset.y + 2,
                m_progressLightRect.extent.x, m_progressLightRect.extent.y);
        if (m_progress >= 0.99f)
            Stretch(m_effectTexture, offset.x + m_progressEffectRect.point.x, offset.y + m_progressEffectRect.point.y,
                    m_progressEffectRect.extent.x, m_progressEffectRect.extent.y);
    }
    RenderChildren(offset, updateRect);
}

void CUIProgressBar::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    DrawBar(offset, updateRect);
}

void CUIProgressBar::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    m_progressRef.Apply(m_progressRect, GetInitExtentRef(), m_extent);
    m_topRef.Apply(m_progressTopRect, GetInitExtentRef(), m_extent);
    m_lightRef.Apply(m_progressLightRect, GetInitExtentRef(), m_extent);
    m_effectRef.Apply(m_progressEffectRect, GetInitExtentRef(), m_extent);
}

bool CUIProgressBar::PollDue()
{
    m_currentTick = IUIPlayerSource::Ticks();
    return m_currentTick - m_lastUpdateTick >= static_cast<RHXu32>(m_updateInterval);
}

CUIText* CUIProgressBar::FindText(CObjectRef<CObjectBase>& ref, const char* name)
{
    if (!ref)
        ref = LookupObject(name);
    return dynamic_cast<CUIText*>(CUIControlBase::AsControl(ref.Get()));
}

// ---- UIPrestige ----

CClassBase* UIPrestige::GetClassRecord() const
{
    return &sClassRecord;
}

void UIPrestige::InitScriptMethods()
{
    RegisterProgressMethodsIn("UIPrestige");
}

bool UIPrestige::OnWakeUp()
{
    if (!WakeBar())
        return false;
    SetActiveFlag(true);
    m_prestigeText = LookupObject("GUIWindow09_shengwang");
    return true;
}

void UIPrestige::Update()
{
    if (!PollDue())
        return;
    IUIPlayerSource* player = IUIPlayerSource::Current();
    if (!player)
        return; // retried at the next frame
    const RHXu32 value = player->GetPrestigePoints();
    // The reputation table is indexed by the player's military rank; a rank outside it has no
    // entry (0) and counts as full.
    const RHXu32 needed = player->GetPrestigeRequirement(player->GetRankIndex());
    SetProgress(needed == 0 ? 1.0f : static_cast<RHXf32>(value) / static_cast<RHXf32>(needed));
    if (CUIText* text = FindText(m_prestigeText, "GUIWindow09_shengwang"))
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<RHXi32>(value));
        text->ApplyText(buffer);
    }
    m_lastUpdateTick = m_currentTick;
}

void UIPrestige::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (m_visible)
        Update();
    DrawBar(offset, updateRect);
}
