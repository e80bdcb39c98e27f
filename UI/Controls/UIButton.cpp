// The skin-piece buttons: state pieces, flash frames, icons, the held-button repeat, the replace
// image, help buttons, the alpha hit test, and UIButton3's label columns.
#include "UI/Controls/UIButton.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Menus/HelpButtonBar.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<UIButton> UIButton::sClassRecord("UIButton");
CUIClass<UIButton3> UIButton3::sClassRecord("UIButton3");

namespace
{
CUISkinButtonCore::HelpClosedHandler gHelpClosedHandler = nullptr;

// The rounding of the column scaling.
constexpr RHXf32 kColumnRounding = 0.55f;

CUISkinButtonCore* Self(CObjectBase* object)
{
    return static_cast<CUISkinButtonCore*>(object);
}

void ScriptSetFlashStatus(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->m_flash = ConsoleTextIsTrue(argv[2]);
}

void ScriptEnableButton(CObjectBase* o, RHXi32, const char** argv)
{
    // Through the field table, as the field of that name.
    o->SetDataField("enable", argv[2]);
}

void RegisterSkinMethods(const char* className)
{
    CUIButtonBase::RegisterButtonMethodsIn(className);
    Con::addVoidMethod(className, "SetFlashStatus", ScriptSetFlashStatus, "ctrl.SetFlashStatus(value)", 3, 3);
    Con::addVoidMethod(className, "EnableButton", ScriptEnableButton, "ctrl.EnableButton(type)", 3, 3);
}

// The fields both classes share, between the ones each registers around them.
void AddImageFields()
{
    using C = CUISkinButtonCore;
    CClassBase::AddField("ImageBroundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_imageBoundary));
    const char* names[] = {"MissionImageName1", "MissionImageName2", "MissionImageName3", "MissionImageName4"};
    for (RHXu32 i = 0; i < CUISkinButtonCore::kIcons; ++i)
        CClassBase::AddField(names[i], TypeFilename,
                             OBJECT_FIELD_OFFSET(C, m_missionImageNames) +
                                 static_cast<RHXi32>(i * sizeof(const char*)));
    CClassBase::AddField("LeftButtonDowncontinuum", TypeString, OBJECT_FIELD_OFFSET(C, m_leftButtonDowncontinuum));
    CClassBase::AddField("HasReplacePic", TypeBool, OBJECT_FIELD_OFFSET(C, m_hasReplacePic));
    CClassBase::AddField("ReplaceImage", TypeObjectBasePtr, OBJECT_FIELD_OFFSET(C, m_replaceImage));
    CClassBase::AddField("OffsetOfJusity", TypeS32, OBJECT_FIELD_OFFSET(C, m_offsetOfJusity));
    CClassBase::AddField("Interval2", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval2));
}

RHXi32 ClampedInt(RHXf64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXf64>(v, INT32_MIN, INT32_MAX));
}

RHXi32 ScaledColumn(RHXi32 v, RHXi32 now, RHXi32 initial)
{
    return ClampedInt(static_cast<RHXf32>(v) * static_cast<RHXf32>(now) / static_cast<RHXf32>(initial) +
                      kColumnRounding);
}
} // namespace

// ---- The shared core ----

void CUISkinButtonCore::SetHelpClosedHandler(HelpClosedHandler handler)
{
    gHelpClosedHandler = handler;
}

CUISkinButtonCore::CUISkinButtonCore()
{
    m_extent = {140, 30};
    m_bShadow = true;
    m_imageBoundary.Set(0, 0, 1, 1);
    const char* empty = gStringTable->Intern("");
    for (const char*& name : m_missionImageNames)
        name = empty;
    m_leftButtonDowncontinuum = empty;
}

CUISkinButtonCore::~CUISkinButtonCore()
{
    if (CObjectBase* replace = m_replaceRef.Get())
        replace->RemovePointerWatch(&m_replaceImage);
    for (CTextureRef& t : m_icons)
        t.release();
    for (CTextureRef& t : m_flashTextures)
        t.release();
}

CUIControlBase* CUISkinButtonCore::ReplaceImageControl() const
{
    return AsControl(m_replaceRef.Get());
}

void CUISkinButtonCore::OnFieldModified(const char* fieldName)
{
    CUIButtonBase::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("ReplaceImage"))
    {
        // The field is a plain pointer that scripts may read back: a watch clears it too when the
        // control it names leaves the registry.
        if (CObjectBase* old = m_replaceRef.Get())
            old->RemovePointerWatch(&m_replaceImage);
        m_replaceRef = m_replaceImage;
        if (m_replaceImage)
            m_replaceImage->AddPointerWatch(&m_replaceImage);
    }
    else if (fieldName == gStringTable->Intern("ImageBroundary"))
        m_imageBoundaryRef.Reset(m_imageBoundary);
}

void CUISkinButtonCore::LoadWakeTextures()
{
    if (m_animate)
    {
        m_flashFrame = 0;
        m_lastFlashTime = GetGameTimeMs();
        m_flashAccumulated = 0;
        for (RHXu32 i = 0; i < kFlashFrames; ++i)
        {
            std::snprintf(m_flashNames[i], sizeof m_flashNames[i], kFlashFramePath, i + 1);
            m_flashTextures[i].set(m_flashNames[i], TextureInterface, true);
        }
    }
    for (RHXu32 i = 0; i < kIcons; ++i)
        if (*m_missionImageNames[i])
            m_icons[i].set(m_missionImageNames[i], TextureInterface, true);
}

bool CUISkinButtonCore::OnWakeUp()
{
    if (!CUIButtonBase::OnWakeUp())
        return false;
    m_imageBoundaryRef.Capture(m_imageBoundary);
    m_statesChecked = false;
    LoadWakeTextures();
    return true;
}

void CUISkinButtonCore::OnLaunch()
{
    if (m_enable)
        CUIButtonBase::OnLaunch();
}

void CUISkinButtonCore::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIButtonBase::SetBounds(position, extent);
    m_imageBoundaryRef.Apply(m_imageBoundary, GetInitExtentRef(), m_extent);
}

RHXi32 CUISkinButtonCore::CurrentState() const
{
    if (m_isChecked)
        return 3;
    if (!m_enable)
        return 0;
    if (m_pressed)
        return 3;
    return m_hover ? 2 : 1;
}

bool CUISkinButtonCore::PressExtras(const UIEvent& event)
{
    bool ranAlt = false;
    if (m_isHelpButton)
    {
        if (gHelpClosedHandler)
            gHelpClosedHandler();
        else
            HelpButtonBar::Instance().HelpButtonClosed();
        ApplyVisible(false);
        const char* title = m_helpTipText;
        std::string info = CUIMainWnd::LookupHelpInfo(title);
        std::string titleCopy = title;
        Con::callFunction(3, "OpenGUIWindow23", titleCopy.c_str(), info.c_str());
    }
    else if (event.clickCount > 1 && *m_altCommand)
    {
        RunScript(m_altCommand);
        ranAlt = true;
    }
    m_flash = false;
    return ranAlt;
}

void CUISkinButtonCore::RunRepeat()
{
    const RHXu32 now = GetGameTimeMs();
    m_repeatAccumulated += now - m_lastRepeatTime;
    m_lastRepeatTime = now;
    // A period of 0 or less has no repeat.
    if (m_interval2 <= 0 || !*m_leftButtonDowncontinuum)
        return;
    const RHXu32 period = static_cast<RHXu32>(m_interval2);
    if (m_repeatAccumulated < period)
        return;
    m_repeatAccumulated %= period;
    std::string name = m_leftButtonDowncontinuum;
    Con::callFunction(1, name.c_str());
}

void CUISkinButtonCore::DrawFlash(const CPoint2I& offset)
{
    const RHXu32 now = GetGameTimeMs();
    m_flashAccumulated += now - m_lastFlashTime;
    m_lastFlashTime = now;
    if (m_flashAccumulated >= kFlashInterval)
    {
        m_flashFrame = (m_flashFrame + 1) % kFlashFrames;
        m_flashAccumulated %= kFlashInterval;
    }
    const CTextureRef& frame = m_flashTextures[m_flashFrame];
    if (frame.isNull())
        return;
    CRectI dst;
    dst.point = offset;
    dst.extent = m_extent;
    GSurface::clearModulateColor();
    rhxDrawBitmapAdditiveAlphaStretch(frame, dst);
}

void CUISkinButtonCore::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    // The repeat function or a script of the replace image may delete the button: the deletion
    // waits for the draw to end.
    DispatchGuard guard;
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!m_statesChecked)
    {
        AcquireProfileResources();
        const RHXu32 count = profile->BuildBitmapArrayRects();
        m_tooFewStates = *profile->m_bitmap && count < 4;
        m_statesChecked = true;
        if (m_tooFewStates)
            Con::error("%s", kTooFewStates);
    }
    if (m_tooFewStates)
        return;
    InvalidateSelf();
    const RHXi32 state = CurrentState();
    if (m_isChecked || (m_enable && m_pressed))
        m_labelColor = profile->m_fontColorSEL;
    else if (!m_enable)
        m_labelColor = profile->m_fontColorNA;
    else
        m_labelColor = m_hover ? profile->m_fontColorHL : profile->m_fontColor;
    if (m_enable && m_hasReplacePic)
        if (CUIControlBase* replace = ReplaceImageControl())
            replace->ApplyVisible(state >= 2);
    if (state == 3)
        RunRepeat();
    const RHXu32 pieces = profile->GetBitmapRectCount();
    if (pieces > static_cast<RHXu32>(state))
    {
        CRectI dst;
        dst.point = offset;
        dst.extent = m_extent;
        GSurface::clearModulateColor();
        GSurface::drawBitmapStretchSR(profile->GetBitmapTexture(), dst, profile->GetBitmapRect(state));
    }
    if (m_flash && m_animate)
        DrawFlash(offset);
    const CPoint2I origin{offset.x + profile->m_textOffset.x, offset.y + profile->m_textOffset.y};
    if (*m_buttonText)
        DrawLabel(origin, m_extent.x - m_arrowSize, m_extent.y);
    RenderChildren(offset, updateRect);
}

bool CUISkinButtonCore::DrawIconPrefix(const char*& text, const CPoint2I& origin, RHXi32& x, RHXi32& boxWidth)
{
    const CRectI& ib = m_imageBoundary;
    const bool prefixed = text[0] == '?' && text[1] >= '1' && text[1] <= '4';
    const RHXu32 icon = prefixed ? static_cast<RHXu32>(text[1] - '1') : 0;
    if (prefixed && !m_icons[icon].isNull())
    {
        CRectI dst;
        dst.Set(origin.x + ib.point.x, origin.y + ib.point.y, ib.extent.x, ib.extent.y);
        GSurface::clearModulateColor();
        GSurface::drawBitmapStretch(m_icons[icon], dst);
    }
    if (prefixed || !m_icons[0].isNull())
    {
        x = origin.x + ib.point.x + ib.extent.x;
        boxWidth += ib.point.x + ib.extent.x;
    }
    if (prefixed)
        text += 2;
    return prefixed;
}

void CUISkinButtonCore::DrawLabelText(const char* text, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h, bool allowShadow)
{
    GSurface::setModulateColor(ToColorF(m_labelColor));
    if (allowShadow && m_bShadow)
    {
        RenderJustifiedTextClipped(x, y, w, h, text, m_shadowColor);
        return;
    }
    const bool shadow = m_bShadow;
    m_bShadow = false;
    RenderJustifiedText(x, y, w, h, text);
    m_bShadow = shadow;
}

void CUISkinButtonCore::DrawLabel(const CPoint2I& origin, RHXi32 boxWidth, RHXi32 boxHeight)
{
    const char* text = m_buttonText;
    RHXi32 x = origin.x;
    const bool shifted = DrawIconPrefix(text, origin, x, boxWidth) || !m_icons[0].isNull();
    if (!shifted && m_offsetOfJusity)
    {
        const CUIStyle* profile = GetProfile();
        const RHXi32 justify = profile ? profile->m_justify : CUIStyle::JustifyLeft;
        if (justify == CUIStyle::JustifyLeft || justify == CUIStyle::JustifyCenter)
            x += m_offsetOfJusity;
        if (justify == CUIStyle::JustifyRight || justify == CUIStyle::JustifyCenter)
            boxWidth -= m_offsetOfJusity;
    }
    DrawLabelText(text, x, origin.y, boxWidth, boxHeight, true);
}

// ---- UIButton ----

UIButton::UIButton()
{
    m_checkTransparent = true;
}

CClassBase* UIButton::GetClassRecord() const
{
    return &sClassRecord;
}

void UIButton::InitPersistFields()
{
    CUIButtonBase::InitPersistFields();
    using C = UIButton;
    CClassBase::AddField("arrowSize", TypeS32, OBJECT_FIELD_OFFSET(C, m_arrowSize));
    CClassBase::AddField("Flash", TypeBool, OBJECT_FIELD_OFFSET(C, m_flash));
    CClassBase::AddField("IsHelpButton", TypeBool, OBJECT_FIELD_OFFSET(C, m_isHelpButton));
    CClassBase::AddField("Animate", TypeBool, OBJECT_FIELD_OFFSET(C, m_animate));
    AddImageFields();
}

void UIButton::InitScriptMethods()
{
    RegisterSkinMethods("UIButton");
    UIControlHooks::SetTransparencyTest(&sClassRecord, StatePieceIsTransparent);
}

bool UIButton::StatePieceIsTransparent(CUIControlBase* control, const CPoint2I& local, CUIControlBase*&)
{
    auto* button = dynamic_cast<CUISkinButtonCore*>(control);
    CUIStyle* profile = button ? button->GetProfile() : nullptr;
    if (!profile)
        return false;
    const RHXi32 state = button->CurrentState();
    const CTextureRef& texture = profile->GetBitmapTexture();
    if (texture.isNull() || !texture->bitmap || profile->GetBitmapRectCount() <= static_cast<RHXu32>(state))
        return false;
    const CPoint2I& e = button->GetExtent();
    if (e.x <= 0 || e.y <= 0)
        return false;
    // The piece is stretched over the control: the pixel under the point, in the piece.
    const CRectI& piece = profile->GetBitmapRect(state);
    const RHXi64 px = piece.point.x + RHXi64(local.x) * piece.extent.x / e.x;
    const RHXi64 py = piece.point.y + RHXi64(local.y) * piece.extent.y / e.y;
    CColorI color;
    if (px < 0 || py < 0 || !texture->bitmap->getColor(static_cast<RHXu32>(px), static_cast<RHXu32>(py), color))
        return false;
    return color.a == 0;
}

void UIButton::OnMouseDown(const UIEvent& event)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    CUIButtonBase::OnMouseDown(event);
    PressExtras(event);
}

// ---- UIButton3 ----

UIButton3::UIButton3() = default;

CClassBase* UIButton3::GetClassRecord() const
{
    return &sClassRecord;
}

void UIButton3::InitPersistFields()
{
    CUIButtonBase::InitPersistFields();
    using C = UIButton3;
    CClassBase::AddField("Flash", TypeBool, OBJECT_FIELD_OFFSET(C, m_flash));
    CClassBase::AddField("IsHelpButton", TypeBool, OBJECT_FIELD_OFFSET(C, m_isHelpButton));
    CClassBase::AddField("Animate", TypeBool, OBJECT_FIELD_OFFSET(C, m_animate));
    // The base's pressed flag, made persistent.
    CClassBase::AddField("pressed", TypeBool, OBJECT_FIELD_OFFSET(C, m_pressed));
    AddImageFields();
    CClassBase::AddField("CheckTransparent", TypeBool, OBJECT_FIELD_OFFSET(C, m_ownCheckTransparent));
    CClassBase::AddField("ContentSize", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_contentSize));
    CClassBase::AddField("columns", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_columns));
}

void UIButton3::InitScriptMethods()
{
    RegisterSkinMethods("UIButton3");
}

void UIButton3::OnMouseDown(const UIEvent& event)
{
    if (!m_enable || !m_active)
        return;
    DispatchGuard guard;
    CUIButtonBase::OnMouseDown(event);
    // A multiple click also launches at once.
    if (PressExtras(event) && !IsDeleted())
        OnMouseUp(event);
}

void UIButton3::OnMouseUp(const UIEvent& event)
{
    // Only a pressed-looking button takes the release; otherwise the lock stays.
    if (CurrentState() != 3)
        return;
    CUIButtonBase::OnMouseUp(event);
}

void UIButton3::OnFieldModified(const char* fieldName)
{
    CUISkinButtonCore::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("columns"))
        m_columnsRef.assign(m_columns.begin(), m_columns.end());
    else if (fieldName == gStringTable->Intern("ContentSize"))
        m_contentSizeRef.assign(m_contentSize.begin(), m_contentSize.end());
    else
        return;
    m_listsCaptured = true;
}

void UIButton3::CaptureListReferences()
{
    if (m_listsCaptured)
        return;
    m_columnsRef.assign(m_columns.begin(), m_columns.end());
    m_contentSizeRef.assign(m_contentSize.begin(), m_contentSize.end());
    m_listsCaptured = true;
}

void UIButton3::ScaleLists()
{
    CaptureListReferences();
    const CPoint2I& initial = GetInitExtentRef();
    // Scaling from a zero initial extent is skipped.
    if (initial.x == 0 || initial.y == 0)
        return;
    for (RHXu32 i = 0; i < m_columns.Count() && i < m_columnsRef.size(); ++i)
        m_columns[i] = ScaledColumn(m_columnsRef[i], m_extent.x, initial.x);
    for (RHXu32 i = 0; i + 1 < m_contentSize.Count() && i + 1 < m_contentSizeRef.size(); i += 2)
    {
        m_contentSize[i] = ClampedInt(static_cast<RHXf64>(RHXi64(m_contentSizeRef[i]) * m_extent.x / initial.x));
        m_contentSize[i + 1] =
            ClampedInt(static_cast<RHXf64>(RHXi64(m_contentSizeRef[i + 1]) * m_extent.y / initial.y));
    }
}

void UIButton3::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIButtonBase::SetBounds(position, extent);
    ScaleLists();
    m_imageBoundaryRef.Apply(m_imageBoundary, GetInitExtentRef(), m_extent);
}

void UIButton3::DrawLabel(const CPoint2I& origin, RHXi32, RHXi32)
{
    const char* text = m_buttonText;
    RHXi32 x = origin.x;
    RHXi32 unused = 0;
    DrawIconPrefix(text, origin, x, unused);
    const RHXu32 pairs = m_contentSize.Count() / 2;
    const bool wholeRest = pairs == 1;
    RHXi32 widths = 0;
    const char* segment = text;
    for (RHXu32 i = 0; i < m_columns.Count() && segment; ++i)
    {
        const char* tab = std::strchr(segment, '\t');
        const RHXu32 pair = wholeRest ? 0 : i;
        // A column without its box is skipped.
        if (m_columns[i] >= 0 && pair < pairs)
        {
            const std::string shown = wholeRest || !tab ? std::string(segment) : std::string(segment, tab);
            DrawLabelText(shown.c_str(), x + m_columns[i] + widths, origin.y, m_contentSize[2 * pair],
                          m_contentSize[2 * pair + 1], false);
        }
        if (i < pairs)
            widths += m_contentSize[2 * i];
        segment = tab ? tab + 1 : nullptr;
    }
}
