// Cursor objects: fields, bitmap and overlay loading, and the drawing with its colour pulse.
#include "UI/Core/UICursor.h"

#include <cmath>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

namespace
{
// The cursor bitmap is clamped (its edge pixels must not wrap into the other side); the overlay not.
constexpr bool kCursorClamp = true;
constexpr bool kOverlayClamp = false;
// The pulse's angle is the speed times the game time in seconds.
constexpr RHXf32 kMillisecondsToSeconds = 0.001f;

const char* EmptyText()
{
    return gStringTable ? gStringTable->Intern("") : "";
}

bool IsEmpty(const char* text)
{
    return !text || !*text;
}

CPoint2I TextureSize(const CTextureRef& texture)
{
    return {static_cast<RHXi32>(texture->bitmapWidth), static_cast<RHXi32>(texture->bitmapHeight)};
}
} // namespace

CClass<CUICursor> CUICursor::sClassRecord("CUICursor");

CClassBase* CUICursor::GetClassRecord() const
{
    return &sClassRecord;
}

CUICursor::CUICursor() : m_cursorImageName(EmptyText()), m_bitmapName(EmptyText())
{
    SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen);
}

CUICursor::~CUICursor() = default;

void CUICursor::InitPersistFields()
{
    CObjectBase::InitPersistFields();
    CClassBase::AddField("Hotspot", TypePoint2I, OBJECT_FIELD_OFFSET(CUICursor, m_hotspot));
    CClassBase::AddField("BitmapName", TypeFilename, OBJECT_FIELD_OFFSET(CUICursor, m_bitmapName));
    CClassBase::AddField("CursorImageName", TypeFilename, OBJECT_FIELD_OFFSET(CUICursor, m_cursorImageName));
    CClassBase::AddField("AnimateColor", TypeBool, OBJECT_FIELD_OFFSET(CUICursor, m_animateColor));
    CClassBase::AddField("MinColor", TypeColorF, OBJECT_FIELD_OFFSET(CUICursor, m_minColor));
    CClassBase::AddField("MaxColor", TypeColorF, OBJECT_FIELD_OFFSET(CUICursor, m_maxColor));
    CClassBase::AddField("AnimateColorSpeed", TypeF32, OBJECT_FIELD_OFFSET(CUICursor, m_animateColorSpeed));
}

bool CUICursor::OnAdd()
{
    CSetBase* group = GetRootSet(RootSet::GuiDataGroup);
    if (!group)
    {
        Con::error("CUICursor %s: there is no GuiDataGroup to hold the cursor", GetName() ? GetName() : "");
        return false;
    }
    if (!CObjectBase::OnAdd())
        return false;
    group->AddObject(this);
    return true;
}

void CUICursor::SetBitmap(const char* name)
{
    if (IsEmpty(name))
        return;
    m_bitmapName = gStringTable->Intern(name);
    if (m_texture.set(m_bitmapName, TextureInterface, kCursorClamp))
        m_size = TextureSize(m_texture);
    else
        m_size.Set(0, 0);
    m_hotspot.Set(m_size.x / 2, m_size.y / 2);
}

CPoint2I CUICursor::GetHotspot() const
{
    return m_hotspot;
}

CPoint2I CUICursor::GetExtent() const
{
    return m_size;
}

void CUICursor::SetOverlay(RHXi32 mode, const char* name)
{
    m_overlayMode = mode;
    if (mode == OverlayNone)
    {
        m_overlayTexture.release();
        return;
    }
    if (!IsEmpty(name))
        m_overlayTexture.set(name, TextureInterface, kOverlayClamp);
}

void CUICursor::SetFrameColor()
{
    if (!m_animateColor)
    {
        GSurface::clearModulateColor();
        return;
    }
    const RHXf32 seconds = static_cast<RHXf32>(GetGameTimeMs()) * kMillisecondsToSeconds;
    m_phase = std::sin(m_animateColorSpeed * seconds);
    // Beyond phase 0 the colour runs past MinColor; the surface clamps each channel to 0..1.
    m_currentColor.r = m_minColor.r + (m_maxColor.r - m_minColor.r) * m_phase;
    m_currentColor.g = m_minColor.g + (m_maxColor.g - m_minColor.g) * m_phase;
    m_currentColor.b = m_minColor.b + (m_maxColor.b - m_minColor.b) * m_phase;
    m_currentColor.a = m_minColor.a + (m_maxColor.a - m_minColor.a) * m_phase;
    GSurface::setModulateColor(m_currentColor);
}

void CUICursor::Render(const CPoint2I& point)
{
    if (m_texture.isNull() && !IsEmpty(m_bitmapName))
        m_texture.set(m_bitmapName, TextureInterface, kCursorClamp);
    if (m_texture.isNull())
        return;
    m_size = TextureSize(m_texture);
    // The colour is set before anything is drawn, so the under overlay takes this frame's colour
    // rather than whatever the last drawing left behind.
    SetFrameColor();
    const bool haveOverlay = !m_overlayTexture.isNull();
    if (m_overlayMode == OverlayUnder && haveOverlay)
    {
        const CPoint2I overlay = TextureSize(m_overlayTexture);
        CRectI dst;
        dst.Set(point.x - overlay.x / 2, point.y - overlay.y / 2, overlay.x, overlay.y);
        GSurface::drawBitmapStretch(m_overlayTexture, dst);
    }
    CRectI cursor;
    cursor.Set(point.x, point.y, m_size.x, m_size.y);
    GSurface::drawBitmapStretch(m_texture, cursor);
    if (m_overlayMode == OverlayOver && haveOverlay)
    {
        const CPoint2I overlay = TextureSize(m_overlayTexture);
        CRectI dst;
        dst.Set(point.x - overlay.x / 4, point.y - overlay.y / 4, overlay.x / 2, overlay.y / 2);
        GSurface::drawBitmapStretch(m_overlayTexture, dst);
    }
}
