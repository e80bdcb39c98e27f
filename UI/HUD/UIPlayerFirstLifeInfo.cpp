// The life bars: fields, images, ratios, the four fill directions and the events handed to the
// parent control.
#include "UI/HUD/UIPlayerFirstLifeInfo.h"

#include <cmath>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/HUD/HudFrame.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerFirstLifeInfo> CUIPlayerFirstLifeInfo::sClassRecord("CUIPlayerFirstLifeInfo");

namespace
{
const CEnumTable::Row kModeRows[] = {
    {CUIPlayerFirstLifeInfo::ModeBack, "back"},
    {CUIPlayerFirstLifeInfo::ModeFront, "front"},
    {CUIPlayerFirstLifeInfo::ModeUp, "up"},
    {CUIPlayerFirstLifeInfo::ModeDown, "down"},
};
const CEnumTable kModeTable{4, kModeRows};

// A product truncated to an integer; 0 for what no integer holds.
RHXi32 Part(RHXf32 ratio, RHXi32 size)
{
    const RHXf32 v = ratio * static_cast<RHXf32>(size);
    return std::isfinite(v) && std::fabs(v) < 2.0e9f ? static_cast<RHXi32>(v) : 0;
}

RHXf32 Ratio(RHXi32 current, RHXi32 maximum)
{
    // A maximum of 0 or less leaves the bar empty instead of dividing by it.
    if (maximum <= 0)
        return 0.0f;
    return static_cast<RHXf32>(current < 1 ? 0 : current) / static_cast<RHXf32>(maximum);
}
} // namespace

CUIPlayerFirstLifeInfo::CUIPlayerFirstLifeInfo()
{
    m_hpFile = m_esFile = m_mpFile = m_backImage = gStringTable->Intern("");
    m_hpExtent.Set(0, 0, 1, 1);
    m_esExtent.Set(0, 0, 1, 1);
    m_mpExtent.Set(0, 0, 1, 1);
}

CUIPlayerFirstLifeInfo::~CUIPlayerFirstLifeInfo() = default;

CClassBase* CUIPlayerFirstLifeInfo::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerFirstLifeInfo::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIPlayerFirstLifeInfo;
    CClassBase::AddField("HpFile", TypeString, OBJECT_FIELD_OFFSET(C, m_hpFile));
    CClassBase::AddField("EsFile", TypeString, OBJECT_FIELD_OFFSET(C, m_esFile));
    CClassBase::AddField("MpFile", TypeString, OBJECT_FIELD_OFFSET(C, m_mpFile));
    CClassBase::AddField("BackImage", TypeString, OBJECT_FIELD_OFFSET(C, m_backImage));
    CClassBase::AddField("RenderMode", TypeEnum, OBJECT_FIELD_OFFSET(C, m_renderMode), 1, &kModeTable);
    CClassBase::AddField("HpExtent", TypeRectI, OBJECT_FIELD_OFFSET(C, m_hpExtent));
    CClassBase::AddField("EsExtent", TypeRectI, OBJECT_FIELD_OFFSET(C, m_esExtent));
    CClassBase::AddField("MpExtent", TypeRectI, OBJECT_FIELD_OFFSET(C, m_mpExtent));
}

void CUIPlayerFirstLifeInfo::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", "CUIPlayerFirstLifeInfo");
}

bool CUIPlayerFirstLifeInfo::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    const auto load = [](CTextureRef& image, const char* name)
    {
        image.release();
        if (name && *name)
            image.set(name, TextureInterface, true);
    };
    load(m_hpImage, m_hpFile);
    load(m_espImage, m_esFile);
    load(m_spImage, m_mpFile);
    load(m_background, m_backImage);
    return true;
}

void CUIPlayerFirstLifeInfo::OnSleep()
{
    CUIControlBase::OnSleep();
    m_hpRatio = m_espRatio = m_spRatio = 0.0f;
    m_hpImage.release();
    m_espImage.release();
    m_spImage.release();
    m_background.release();
}

void CUIPlayerFirstLifeInfo::OnHide()
{
    CUIControlBase::OnHide();
    m_hpRatio = m_espRatio = m_spRatio = 0.0f;
}

void CUIPlayerFirstLifeInfo::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I initial = GetInitExtentRef();
    CUIControlBase::SetBounds(position, extent);
    for (CRectI* r : {&m_hpExtent, &m_esExtent, &m_mpExtent})
        ScaleRect(*r, initial, GetExtentRef());
}

bool CUIPlayerFirstLifeInfo::UpdateRatios()
{
    Player* player = HudFrame::LocalPlayer();
    if (!IsAwake() || !player)
        return false;
    m_hpRatio = Ratio(player->GetCurHP(), player->GetMaxHP());
    m_espRatio = Ratio(player->GetCurESP(), player->GetMaxESP());
    m_spRatio = Ratio(player->GetCurSP(), player->GetMaxSP());
    return true;
}

void CUIPlayerFirstLifeInfo::BarRects(RHXi32 mode, RHXf32 ratio, const CRectI& extent, const CPoint2I& offset,
                                      RHXi32 tw, RHXi32 th, CRectI& dst, CRectI& src)
{
    dst.Set(offset.x + extent.point.x, offset.y + extent.point.y, extent.extent.x, extent.extent.y);
    src.Set(0, 0, tw, th);
    switch (mode)
    {
    case ModeBack:
        src.extent.x = Part(ratio, tw);
        dst.extent.x = Part(ratio, extent.extent.x);
        break;
    case ModeFront:
        src.point.x = Part(1.0f - ratio, tw);
        src.extent.x = Part(ratio, tw);
        dst.point.x = offset.x + extent.point.x + Part(1.0f - ratio, extent.extent.x);
        dst.extent.x = Part(ratio, extent.extent.x);
        break;
    case ModeUp:
        src.point.y = Part(1.0f - ratio, th);
        src.extent.y = Part(ratio, th);
        dst.point.y = offset.y + extent.point.y + Part(1.0f - ratio, extent.extent.y);
        dst.extent.y = Part(ratio, extent.extent.y);
        break;
    case ModeDown:
        src.extent.y = Part(ratio, th);
        dst.extent.y = Part(ratio, extent.extent.y);
        break;
    default: break;
    }
}

void CUIPlayerFirstLifeInfo::OnRender(const CPoint2I& offset, const CRectI&)
{
    AcquireProfileResources();
    if (!UpdateRatios())
        return;
    GSurface::clearModulateColor();
    if (!m_background.isNull())
    {
        CRectI own;
        own.Set(GetPosition().x, GetPosition().y, GetExtent().x, GetExtent().y);
        GSurface::drawBitmapStretch(m_background, own);
    }
    const struct
    {
        const CTextureRef& image;
        RHXf32 ratio;
        const CRectI& extent;
    } bars[] = {{m_hpImage, m_hpRatio, m_hpExtent}, {m_espImage, m_espRatio, m_esExtent},
                {m_spImage, m_spRatio, m_mpExtent}};
    for (const auto& bar : bars)
    {
        const CTextureEntry* e = bar.image.getEntry();
        if (!e)
            continue;
        CRectI dst, src;
        BarRects(m_renderMode, bar.ratio, bar.extent, offset, static_cast<RHXi32>(e->bitmapWidth),
                 static_cast<RHXi32>(e->bitmapHeight), dst, src);
        if (dst.extent.x > 0 && dst.extent.y > 0 && src.extent.x > 0 && src.extent.y > 0)
            GSurface::drawBitmapStretchSR(bar.image, dst, src);
    }
}

#define ZEV_FORWARD(handler)                                                                                           \
    void CUIPlayerFirstLifeInfo::handler(const UIEvent& event)                                                         \
    {                                                                                                                  \
        if (CUIControlBase* parent = GetParentControl())                                                               \
            parent->handler(event);                                                                                    \
    }
ZEV_FORWARD(OnRightMouseUp)
ZEV_FORWARD(OnRightMouseDown)
ZEV_FORWARD(OnRightMouseDragged)
ZEV_FORWARD(OnMiddleMouseUp)
ZEV_FORWARD(OnMiddleMouseDown)
ZEV_FORWARD(OnMiddleMouseDragged)
ZEV_FORWARD(OnMouseMove)
ZEV_FORWARD(OnMouseEnter)
ZEV_FORWARD(OnMouseLeave)
#undef ZEV_FORWARD
