// The nine-piece frame control: cutting the profile bitmap at wake-up and drawing the frame.
#include "UI/Controls/UIImageArray.h"

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIImageArray> CUIImageArray::sClassRecord("CUIImageArray");

CClassBase* CUIImageArray::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIImageArray::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("tile", TypeBool, OBJECT_FIELD_OFFSET(CUIImageArray, m_tile));
}

bool CUIImageArray::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_frameRects.Clear();
    if (CUIStyle* profile = GetProfile())
    {
        AcquireProfileResources();
        const RHXu32 count = profile->BuildBitmapArrayRects();
        for (RHXu32 i = 0; i < count; ++i)
            m_frameRects.PushBack(profile->GetBitmapRect(i));
    }
    return true;
}

void CUIImageArray::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    m_savedPosition = position;
}

void CUIImageArray::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    AcquireProfileResources();
    GSurface::clearModulateColor();
    if (profile && m_frameRects.Count() >= kFramePieces && !profile->GetBitmapTexture().isNull())
    {
        const CTextureRef& texture = profile->GetBitmapTexture();
        const CRectI* R = m_frameRects.Data();
        const RHXi32 x = offset.x, y = offset.y, w = m_extent.x, h = m_extent.y;
        auto width = [&](int i) { return R[i].extent.x; };
        auto height = [&](int i) { return R[i].extent.y; };
        GSurface::drawBitmapSR(texture, {x, y}, R[0]);
        GSurface::drawBitmapSR(texture, {x + w - width(2), y}, R[2]);
        GSurface::drawBitmapSR(texture, {x, y + h - height(6)}, R[6]);
        GSurface::drawBitmapSR(texture, {x + w - width(8), y + h - height(8)}, R[8]);
        // Edges and centre are sampled one pixel in on every side.
        auto stretch = [&](int i, RHXi32 dx, RHXi32 dy, RHXi32 dw, RHXi32 dh)
        {
            CRectI src;
            src.Set(R[i].point.x + 1, R[i].point.y + 1, R[i].extent.x - 2, R[i].extent.y - 2);
            CRectI dst;
            dst.Set(dx, dy, dw, dh);
            GSurface::drawBitmapStretchSR(texture, dst, src);
        };
        stretch(1, x + width(0), y, w - width(2) - width(0), height(1));
        stretch(7, x + width(6), y + h - height(7), w - width(8) - width(6), height(7));
        stretch(3, x, y + height(0), width(3), h - height(6) - height(0));
        stretch(5, x + w - width(5), y + height(2), width(5), h - height(8) - height(2));
        stretch(4, x + width(3), y + height(0), w - width(5) - width(3), h - height(7) - height(1));
    }
    CUIControlBase::OnRender(offset, updateRect);
}
