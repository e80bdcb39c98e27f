// The bitmap control and the movable image: loading, tiled, original-size and stretched drawing,
// the alpha pass-through of the hit test and dragging inside the parent.
#include "UI/Controls/UIImage.h"

#include <algorithm>
#include <cstdio>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIImage> CUIImage::sClassRecord("CUIImage");
CUIClass<CUIMovableImage> CUIMovableImage::sClassRecord("CUIMovableImage");

namespace
{
RHXi32 PositiveModulo(RHXi64 v, RHXi64 m)
{
    const RHXi64 r = v % m;
    return static_cast<RHXi32>(r < 0 ? r + m : r);
}

void ScriptSetImage(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUIImage*>(o)->SetBitmap(argv[2]);
}

void ScriptSetMovable(CObjectBase* o, RHXi32, const char**)
{
    static_cast<CUIMovableImage*>(o)->SetMovable(true);
}

void ScriptSetUnMovable(CObjectBase* o, RHXi32, const char**)
{
    static_cast<CUIMovableImage*>(o)->SetMovable(false);
}
} // namespace

// ---- Shared drawing ----

namespace UIImageDrawing
{
void Draw(const CTextureRef& texture, const CPoint2I& offset, const CPoint2I& extent, bool wrap, bool original,
          const CPoint2I& tileOffset)
{
    const RHXi32 tw = static_cast<RHXi32>(texture->bitmapWidth);
    const RHXi32 th = static_cast<RHXi32>(texture->bitmapHeight);
    if (wrap && tw > 0 && th > 0)
    {
        const RHXf32 columns = static_cast<RHXf32>(extent.x) / static_cast<RHXf32>(tw) + 1.0f;
        const RHXf32 rows = static_cast<RHXf32>(extent.y) / static_cast<RHXf32>(th) + 1.0f;
        const RHXi64 rx = tileOffset.x % tw, ry = tileOffset.y % th;
        // Only the tiles that reach into the clip rectangle are drawn: a huge extent costs no more
        // than the screen.
        const CRectI clip = GSurface::getClipRect();
        auto first = [](RHXi64 from, RHXi64 origin, RHXi64 r, RHXi64 size)
        { return std::max<RHXi64>(0, (from - origin + r) / size - 1); };
        const RHXi64 i0 = first(clip.point.x, offset.x, rx, tw);
        const RHXi64 j0 = first(clip.point.y, offset.y, ry, th);
        const RHXi64 i1 = (RHXi64(clip.point.x) + clip.extent.x - offset.x + rx) / tw + 2;
        const RHXi64 j1 = (RHXi64(clip.point.y) + clip.extent.y - offset.y + ry) / th + 2;
        CRectI src;
        src.Set(0, 0, tw, th);
        for (RHXi64 i = i0; i < i1 && static_cast<RHXf32>(i) < columns; ++i)
            for (RHXi64 j = j0; j < j1 && static_cast<RHXf32>(j) < rows; ++j)
            {
                CRectI dst;
                dst.Set(static_cast<RHXi32>(offset.x + i * tw - rx), static_cast<RHXi32>(offset.y + j * th - ry), tw,
                        th);
                GSurface::drawBitmapStretchSR(texture, dst, src);
            }
        return;
    }
    if (original)
    {
        GSurface::drawBitmap(texture, offset);
        return;
    }
    CRectI dst;
    dst.point = offset;
    dst.extent = extent;
    GSurface::drawBitmapStretch(texture, dst);
}

bool IsTransparentAt(const CTextureRef& texture, const CPoint2I& local, const CPoint2I& extent, bool wrap,
                     bool original, const CPoint2I& tileOffset)
{
    if (texture.isNull() || !texture->bitmap)
        return false;
    const RHXi64 bw = texture->bitmapWidth, bh = texture->bitmapHeight;
    if (bw <= 0 || bh <= 0 || extent.x <= 0 || extent.y <= 0)
        return false;
    RHXi64 x = local.x, y = local.y;
    if (wrap)
    {
        x = PositiveModulo(x + tileOffset.x % bw, bw);
        y = PositiveModulo(y + tileOffset.y % bh, bh);
    }
    else if (!original)
    {
        x = x * bw / extent.x;
        y = y * bh / extent.y;
    }
    if (x < 0 || y < 0 || x >= bw || y >= bh)
        return false;
    CColorI color;
    if (!texture->bitmap->getColor(static_cast<RHXu32>(x), static_cast<RHXu32>(y), color))
        return false;
    return color.a == 0;
}

void SetBitmap(const char* name, const char*& bitmapName, CTextureRef& texture)
{
    bitmapName = gStringTable->Intern(name ? name : "");
    if (*bitmapName)
        texture.set(bitmapName, TextureKeepBitmap, true);
    else
        texture.release();
}
} // namespace UIImageDrawing

// ---- CUIImage ----

CUIImage::CUIImage()
{
    m_bitmapName = gStringTable->Intern("");
}

CUIImage::~CUIImage()
{
    m_texture.release();
}

CClassBase* CUIImage::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIImage::AddImageFields()
{
    using C = CUIImage;
    CClassBase::AddField("bitmap", TypeFilename, OBJECT_FIELD_OFFSET(C, m_bitmapName));
    CClassBase::AddField("wrap", TypeBool, OBJECT_FIELD_OFFSET(C, m_wrap));
    CClassBase::AddField("FillAsTile", TypeBool, OBJECT_FIELD_OFFSET(C, m_wrap));
    CClassBase::AddField("DrawOriginalImageSize", TypeBool, OBJECT_FIELD_OFFSET(C, m_drawOriginalSize));
}

void CUIImage::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    AddImageFields();
}

void CUIImage::InitScriptMethods()
{
    Con::addVoidMethod("CUIImage", "SetImage", ScriptSetImage, "guiBitmapCtrl.SetImage(blah)", 3, 3);
    UIControlHooks::SetTransparencyTest(&sClassRecord, AlphaTest);
}

bool CUIImage::AlphaTest(CUIControlBase* control, const CPoint2I& local, CUIControlBase*&)
{
    auto* image = dynamic_cast<CUIImage*>(control);
    return image && UIImageDrawing::IsTransparentAt(image->m_texture, local, image->m_extent, image->m_wrap,
                                                    image->m_drawOriginalSize, image->m_tileOffset);
}

void CUIImage::SetBitmap(const char* name)
{
    UIImageDrawing::SetBitmap(name, m_bitmapName, m_texture);
    InvalidateSelf();
}

bool CUIImage::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    return true;
}

void CUIImage::OnSleep()
{
    m_texture.release();
    CUIControlBase::OnSleep();
}

void CUIImage::OnHide()
{
    m_texture.release();
    CUIControlBase::OnHide();
}

void CUIImage::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_profileAcquired)
    {
        AcquireProfileResources();
        SetBitmap(m_bitmapName);
    }
    // A missing file is tried again at every draw.
    if (m_texture.isNull() && *m_bitmapName)
        SetBitmap(m_bitmapName);
    if (!m_texture.isNull())
    {
        GSurface::clearModulateColor();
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

void CUIImage::OnMouseDown(const UIEvent& event)
{
    CUIControlBase::OnMouseDown(event);
}

void CUIImage::OnMouseUp(const UIEvent&) {}
void CUIImage::OnMouseDragged(const UIEvent&) {}

// ---- CUIMovableImage ----

CUIMovableImage::CUIMovableImage()
{
    m_moveHotspot.Set(1, 1, 0, 0);
    m_leftClick = gStringTable->Intern("");
}

CClassBase* CUIMovableImage::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIMovableImage::InitPersistFields()
{
    CUIImage::InitPersistFields();
    using C = CUIMovableImage;
    CClassBase::AddField("MoveHotspot", TypeRectI, OBJECT_FIELD_OFFSET(C, m_moveHotspot));
    CClassBase::AddField("leftClick", TypeString, OBJECT_FIELD_OFFSET(C, m_leftClick));
}

void CUIMovableImage::InitScriptMethods()
{
    Con::addVoidMethod("CUIMovableImage", "SetImage", ScriptSetImage, "guiBitmapCtrl.SetImage(blah)", 3, 3);
    Con::addVoidMethod("CUIMovableImage", "SetMovable", ScriptSetMovable, "ctrl.SetMovable()", 2, 2);
    Con::addVoidMethod("CUIMovableImage", "SetUnMovable", ScriptSetUnMovable, "ctrl.SetUnMovable()", 2, 2);
}

void CUIMovableImage::OnMouseDown(const UIEvent& event)
{
    DispatchGuard guard;
    m_dragStartPosition = m_position;
    m_dragStartExtent = m_extent;
    m_dragStartPoint = event.point;
    const CPoint2I local = GlobalToLocal(event.point);
    CUIImage::OnMouseDown(event);
    // Drawn on top of its siblings.
    if (CUIControlBase* parent = GetParentControl())
        parent->MoveBefore(this, nullptr);
    RunScript(m_leftClick);
    if (IsDeleted())
        return;
    const CRectI& h = m_moveHotspot;
    if (h.point.x <= local.x && local.x < h.point.x + h.extent.x && h.point.y <= local.y &&
        local.y < h.point.y + h.extent.y)
    {
        m_dragging = true;
        CaptureMouse();
    }
}

void CUIMovableImage::OnMouseDragged(const UIEvent& event)
{
    CUIControlBase* parent = GetParentControl();
    CUICanvasHost* canvas = GetCanvas();
    if (!parent || !canvas || !m_movable || !m_dragging)
        return;
    const CPoint2I& room = parent->GetExtent();
    const RHXi32 x = std::clamp<RHXi64>(RHXi64(m_dragStartPosition.x) + event.point.x - m_dragStartPoint.x, 0,
                                        std::max(0, room.x - m_extent.x));
    const RHXi32 y = std::clamp<RHXi64>(RHXi64(m_dragStartPosition.y) + event.point.y - m_dragStartPoint.y, 0,
                                        std::max(0, room.y - m_extent.y));
    CRectI old;
    old.point = LocalToGlobal({0, 0});
    old.extent = m_extent;
    canvas->AddDirtyRect(old);
    SetBounds({x, y}, m_extent);
}

void CUIMovableImage::OnMouseUp(const UIEvent&)
{
    ReleaseMouse();
    m_dragging = false;
}
