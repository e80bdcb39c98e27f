// The nine-piece skinned button and the border button: their drawing.
#include "UI/Controls/UISkinnedButton.h"

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/NinePieceFrame.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIButton> CUIButton::sClassRecord("CUIButton");
CUIClass<CUIBorderButton> CUIBorderButton::sClassRecord("CUIBorderButton");

namespace
{
void Stretch(const CTextureRef& texture, const CRectI& src, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    CRectI dst;
    dst.Set(x, y, w, h);
    GSurface::drawBitmapStretchSR(texture, dst, src);
}
} // namespace

// ---- CUIButton ----

CUIButton::CUIButton()
{
    m_extent = {140, 30};
    m_bShadow = true;
}

CClassBase* CUIButton::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIButton::InitPersistFields()
{
    CUIButtonBase::InitPersistFields();
    CClassBase::AddField("arrowSize", TypeS32, OBJECT_FIELD_OFFSET(CUIButton, m_arrowSize));
}

void CUIButton::InitScriptMethods()
{
    RegisterButtonMethodsIn("CUIButton");
}

RHXu32 CUIButton::SkinBlock() const
{
    if (!m_active)
        return 27;
    if (m_pressed)
        return 18;
    return m_hover ? 9 : 0;
}

void CUIButton::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    AcquireProfileResources();
    const RHXu32 block = SkinBlock();
    const CColorI& labelColor = !m_active ? profile->m_fontColorNA
                                : m_hover ? profile->m_fontColorHL
                                          : profile->m_fontColor;
    // A script that declared the profile's name again gave the name another bitmap: take it.
    CUIStyle* named = nullptr;
    if (profile->GetName() && CUIStyle::Find(profile->GetName(), named) && named != profile &&
        named->m_bitmap != profile->m_bitmap)
        profile->SyncFromNamedProfile();
    if (profile->BuildBitmapArrayRects() > kSkinPieces - 1)
    {
        const CTextureRef& texture = profile->GetBitmapTexture();
        CRectI R[9];
        for (RHXu32 i = 0; i < 9; ++i)
            R[i] = profile->GetBitmapRect(block + i);
        const RHXi32 x = offset.x, y = offset.y, w = m_extent.x, h = m_extent.y;
        GSurface::clearModulateColor();
        GSurface::drawBitmapSR(texture, {x, y}, R[0]);
        GSurface::drawBitmapSR(texture, {x + w - R[2].extent.x, y}, R[2]);
        GSurface::drawBitmapSR(texture, {x, y + h - R[6].extent.y}, R[6]);
        GSurface::drawBitmapSR(texture, {x + w - R[8].extent.x, y + h - R[8].extent.y}, R[8]);
        Stretch(texture, InsetStretchedPiece(R[1], true, false), x + R[0].extent.x, y,
                w - R[0].extent.x - R[2].extent.x, R[1].extent.y);
        Stretch(texture, InsetStretchedPiece(R[7], true, false), x + R[6].extent.x, y + h - R[7].extent.y,
                w - R[6].extent.x - R[8].extent.x, R[7].extent.y);
        Stretch(texture, InsetStretchedPiece(R[3], false, true), x, y + R[0].extent.y, R[3].extent.x,
                h - R[0].extent.y - R[6].extent.y);
        Stretch(texture, InsetStretchedPiece(R[5], false, true), x + w - R[5].extent.x, y + R[2].extent.y,
                R[5].extent.x, h - R[2].extent.y - R[8].extent.y);
        Stretch(texture, InsetStretchedPiece(R[4], true, true), x + R[3].extent.x, y + R[1].extent.y,
                w - R[3].extent.x - R[5].extent.x, h - R[1].extent.y - R[7].extent.y);
    }
    const RHXi32 shift = m_pressed ? 1 : 0;
    GSurface::setModulateColor(ToColorF(labelColor));
    if (m_bShadow)
        RenderJustifiedTextClipped(offset.x + shift, offset.y + shift, m_extent.x - m_arrowSize, m_extent.y,
                                   m_buttonText, m_shadowColor);
    else
        RenderJustifiedText(offset.x + shift, offset.y + shift, m_extent.x - m_arrowSize, m_extent.y, m_buttonText);
    RenderChildren(offset, updateRect);
}

// ---- CUIBorderButton ----

CClassBase* CUIBorderButton::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIBorderButton::InitScriptMethods()
{
    RegisterButtonMethodsIn("CUIBorderButton");
}

void CUIBorderButton::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (profile && m_active)
    {
        AcquireProfileResources();
        CRectI r;
        if (m_hover)
        {
            r.Set(offset.x + 2, offset.y + 2, m_extent.x - 4, m_extent.y - 4);
            GSurface::drawRect(r, profile->m_fontColorHL);
        }
        if (m_isChecked || m_pressed)
        {
            r.Set(offset.x, offset.y, m_extent.x, m_extent.y);
            GSurface::drawRect(r, profile->m_fontColorHL);
            r.Set(offset.x + 1, offset.y + 1, m_extent.x - 2, m_extent.y - 2);
            GSurface::drawRect(r, profile->m_fontColorHL);
        }
    }
    RenderChildren(offset, updateRect);
}
