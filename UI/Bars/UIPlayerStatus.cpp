// The player status panel: fields, the refresh from the player, hit test and tooltip, the mouse
// pass-through, the icons with their appear animations, and rescaling.
#include "UI/Bars/UIPlayerStatus.h"

#include <cstdio>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIPlayerSource.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerStatus> CUIPlayerStatus::sClassRecord("CUIPlayerStatus");

namespace
{
constexpr const char* kSecondsFormat =
    "<lmargin:6><spush><font:宋体:16><color:FFFF00>%s<spop>\n%s\n<spush><font:宋体:16><color:FFFF00>Remaining Time  %.0fS<spop>\n";
constexpr const char* kMinutesFormat =
    "<lmargin:6><spush><font:宋体:16><color:FFFF00>%s<spop>\n%s\n<spush><font:宋体:16><color:FFFF00>Remaining Time  %dMin<spop>\n";
constexpr const char* kWarText = "Legion is in battle.";
constexpr RHXu32 kTooltipSize = 512;
constexpr RHXu32 kOneMinuteMs = 60000;

bool Contains(const CRectI& r, RHXi32 x, RHXi32 y)
{
    return r.point.x <= x && x < r.point.x + r.extent.x && r.point.y <= y && y < r.point.y + r.extent.y;
}

void LoadFrameSet(CTextureRef* frames, RHXu32 count, const char* stem)
{
    char name[256];
    for (RHXu32 i = 0; i < count; ++i)
    {
        std::snprintf(name, sizeof name, "%s_%u.png", stem, i + 1);
        frames[i].set(name, TextureInterface, false);
    }
}

CRectI Grown(const CRectI& r)
{
    CRectI g;
    g.Set(r.point.x - 1, r.point.y - 1, r.extent.x + 2, r.extent.y + 2);
    return g;
}

CPoint2I TextureSize(const CTextureRef& t)
{
    return {static_cast<RHXi32>(t.getEntry()->bitmapWidth), static_cast<RHXi32>(t.getEntry()->bitmapHeight)};
}
} // namespace

CUIPlayerStatus::CUIPlayerStatus()
{
    const char* empty = gStringTable->Intern("");
    m_factionWarIconName = m_wuxingIconName = m_jobIconName = m_iconBackName = empty;
    m_buffAnimationName = m_debuffAnimationName = empty;
    for (CRectI* r : {&m_bufferBoundary, &m_debufferBoundary, &m_teamStatusBoundary, &m_factionWarIconBoundary})
        r->Set(0, 0, 1, 1);
    for (RHXu32 i = 0; i < kSlots; ++i)
    {
        m_bufferIconBoundary[i].Set(0, 0, 1, 1);
        m_debufferIconBoundary[i].Set(0, 0, 1, 1);
    }
    for (CRectI& r : m_teamStatusIconBoundary)
        r.Set(0, 0, 1, 1);
}

CUIPlayerStatus::~CUIPlayerStatus()
{
    for (Slot* slots : {m_buffs, m_debuffs})
        for (RHXu32 i = 0; i < kSlots; ++i)
            slots[i].icon.release();
    m_warIconTexture.release();
    m_iconBackTexture.release();
    for (CTextureRef& t : m_buffFrames)
        t.release();
    for (CTextureRef& t : m_debuffFrames)
        t.release();
}

CClassBase* CUIPlayerStatus::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerStatus::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIPlayerStatus;
    CClassBase::AddField("BufferBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_bufferBoundary));
    CClassBase::AddField("DebufferBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_debufferBoundary));
    CClassBase::AddField("TeamStatusBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_teamStatusBoundary));
    CClassBase::AddField("BufferIconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_bufferIconBoundary), kSlots);
    CClassBase::AddField("DebufferIconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_debufferIconBoundary), kSlots);
    CClassBase::AddField("TeamStatusIconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_teamStatusIconBoundary),
                         kTeamIcons);
    CClassBase::AddField("IconFactionWarStatusFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_factionWarIconName));
    CClassBase::AddField("FactionWarIconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_factionWarIconBoundary));
    CClassBase::AddField("IconWuxingFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_wuxingIconName));
    CClassBase::AddField("IconJobFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_jobIconName));
    CClassBase::AddField("BufferIconBack", TypeString, OBJECT_FIELD_OFFSET(C, m_iconBackName));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("bufaniname", TypeString, OBJECT_FIELD_OFFSET(C, m_buffAnimationName));
    CClassBase::AddField("debufaniname", TypeString, OBJECT_FIELD_OFFSET(C, m_debuffAnimationName));
    CClassBase::AddField("updateintervalani", TypeS32, OBJECT_FIELD_OFFSET(C, m_animationInterval));
}

void CUIPlayerStatus::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIPlayerStatus");
}

void CUIPlayerStatus::OnFieldModified(const char* fieldName)
{
    CUIControlBase::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("BufferBoundary"))
        m_bufferRef.Reset(m_bufferBoundary);
    else if (fieldName == gStringTable->Intern("DebufferBoundary"))
        m_debufferRef.Reset(m_debufferBoundary);
    else if (fieldName == gStringTable->Intern("BufferIconBoundary"))
        for (RHXu32 i = 0; i < kSlots; ++i)
            m_bufferIconRefs[i].Reset(m_bufferIconBoundary[i]);
    else if (fieldName == gStringTable->Intern("DebufferIconBoundary"))
        for (RHXu32 i = 0; i < kSlots; ++i)
            m_debufferIconRefs[i].Reset(m_debufferIconBoundary[i]);
    else if (fieldName == gStringTable->Intern("TeamStatusIconBoundary"))
        for (RHXu32 i = 0; i < kTeamIcons; ++i)
            m_teamIconRefs[i].Reset(m_teamStatusIconBoundary[i]);
}

void CUIPlayerStatus::Capture()
{
    m_bufferRef.Capture(m_bufferBoundary);
    m_debufferRef.Capture(m_debufferBoundary);
    for (RHXu32 i = 0; i < kSlots; ++i)
    {
        m_bufferIconRefs[i].Capture(m_bufferIconBoundary[i]);
        m_debufferIconRefs[i].Capture(m_debufferIconBoundary[i]);
    }
    for (RHXu32 i = 0; i < kTeamIcons; ++i)
        m_teamIconRefs[i].Capture(m_teamStatusIconBoundary[i]);
}

void CUIPlayerStatus::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    const CPoint2I& init = GetInitExtentRef();
    m_bufferRef.Apply(m_bufferBoundary, init, m_extent);
    m_debufferRef.Apply(m_debufferBoundary, init, m_extent);
    for (RHXu32 i = 0; i < kSlots; ++i)
    {
        m_bufferIconRefs[i].Apply(m_bufferIconBoundary[i], init, m_extent);
        m_debufferIconRefs[i].Apply(m_debufferIconBoundary[i], init, m_extent);
    }
    for (RHXu32 i = 0; i < kTeamIcons; ++i)
        m_teamIconRefs[i].Apply(m_teamStatusIconBoundary[i], init, m_extent);
}

void CUIPlayerStatus::LoadFrames()
{
    if (*m_buffAnimationName)
        LoadFrameSet(m_buffFrames, kBuffFrames, m_buffAnimationName);
    if (*m_debuffAnimationName)
        LoadFrameSet(m_debuffFrames, kDebuffFrames, m_debuffAnimationName);
}

bool CUIPlayerStatus::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    Capture();
    m_playView = LookupObject("UiGamePlay");
    LoadFrames();
    return true;
}

void CUIPlayerStatus::OnSleep()
{
    CUIControlBase::OnSleep();
}

void CUIPlayerStatus::CollectEffects()
{
    IUIPlayerSource* player = IUIPlayerSource::Current();
    m_buffCount = m_debuffCount = 0;
    const bool showBuffs = player->GetShowBuffs();
    const bool showDebuffs = player->GetShowDebuffs();
    const RHXu32 count = player->GetStatusEffectCount();
    for (RHXu32 i = 0; i < count; ++i)
    {
        const UIStatusEffectView entry = player->GetStatusEffect(i);
        if (!entry.hasRecord || !entry.iconName || !*entry.iconName)
            continue;
        Slot* slot = nullptr;
        if (entry.debuff)
        {
            if (showDebuffs && m_debuffCount < kSlots)
                slot = &m_debuffs[m_debuffCount++];
        }
        else if (showBuffs && m_buffCount < kSlots)
            slot = &m_buffs[m_buffCount++];
        if (!slot)
            continue;
        if (slot->iconName != entry.iconName || slot->icon.isNull())
        {
            slot->iconName = entry.iconName;
            slot->icon.set(entry.iconName, TextureInterface, true);
        }
        slot->name = entry.name ? entry.name : "";
        slot->description = entry.description ? entry.description : "";
        slot->remainingMs = entry.remainingMs;
        if (!slot->used || slot->entryId != entry.id)
            slot->frameIndex = 0;
        slot->entryId = entry.id;
        slot->used = true;
        slot->animating = entry.newlyGained ? 1 : 0;
    }
    auto clear = [](Slot* slots, RHXu32 from)
    {
        for (RHXu32 i = from; i < kSlots; ++i)
        {
            slots[i].icon.release();
            slots[i].iconName.clear();
            slots[i].used = false;
            slots[i].animating = 0;
        }
    };
    clear(m_buffs, m_buffCount);
    clear(m_debuffs, m_debuffCount);
}

bool CUIPlayerStatus::Refresh()
{
    if (!m_awake)
        return false;
    m_currentTick = IUIPlayerSource::Ticks();
    if (m_everRefreshed && m_currentTick - m_lastUpdateTick < static_cast<RHXu32>(m_updateInterval))
        return true;
    IUIPlayerSource* player = IUIPlayerSource::Current();
    if (!player)
        return false;
    CollectEffects();
    if (*m_iconBackName && m_iconBackTexture.isNull())
        m_iconBackTexture.set(m_iconBackName, TextureInterface, true);
    if (!player->IsLegionAtWar())
        m_warIconTexture.release();
    else if (m_warIconTexture.isNull() && *m_factionWarIconName)
        m_warIconTexture.set(m_factionWarIconName, TextureInterface, true);
    AssignHelpText(BuildTooltip().c_str());
    m_lastUpdateTick = m_currentTick;
    m_everRefreshed = true;
    return true;
}

std::string CUIPlayerStatus::BuildTooltip() const
{
    if (m_hoveredIndex < 0)
        return "";
    if (m_warIconHovered)
        return kWarText;
    const RHXu32 i = static_cast<RHXu32>(m_hoveredIndex);
    const Slot* slot = nullptr;
    if (m_buffHovered && i < m_buffCount)
        slot = &m_buffs[i];
    else if (m_debuffHovered && i < m_debuffCount)
        slot = &m_debuffs[i];
    if (!slot)
        return "";
    char text[kTooltipSize];
    const RHXu32 t = slot->remainingMs;
    if (t <= kOneMinuteMs)
        std::snprintf(text, sizeof text, kSecondsFormat, slot->name.c_str(), slot->description.c_str(),
                      static_cast<RHXf64>(t) * 0.001 + 1.0);
    else
        std::snprintf(text, sizeof text, kMinutesFormat, slot->name.c_str(), slot->description.c_str(),
                      static_cast<RHXi32>(t / kOneMinuteMs + 1));
    return text;
}

bool CUIPlayerStatus::HitTestIcon(const CPoint2I& p)
{
    m_hoveredIndex = -1;
    m_buffHovered = m_debuffHovered = m_warIconHovered = false;
    if (!m_visible)
        return false;
    for (RHXu32 k = 0; k < m_buffCount; ++k)
    {
        CRectI r = m_bufferIconBoundary[k];
        r.point.x += m_bufferBoundary.point.x;
        r.point.y += m_bufferBoundary.point.y;
        if (Contains(r, p.x, p.y))
        {
            m_hoveredIndex = static_cast<RHXi32>(k);
            m_buffHovered = true;
            return true;
        }
    }
    for (RHXu32 k = 0; k < m_debuffCount; ++k)
    {
        CRectI r = m_debufferIconBoundary[k];
        r.point.x += m_debufferBoundary.point.x;
        r.point.y += m_debufferBoundary.point.y;
        if (Contains(r, p.x, p.y))
        {
            m_hoveredIndex = static_cast<RHXi32>(k);
            m_debuffHovered = true;
            return true;
        }
    }
    if (!m_warIconTexture.isNull() && Contains(m_factionWarIconBoundary, p.x, p.y))
    {
        m_warIconHovered = true;
        m_hoveredIndex = 1;
        return true;
    }
    return false;
}

template <class Base, class Pass> void CUIPlayerStatus::Route(const UIEvent& event, Base base, Pass pass)
{
    if (HitTestIcon(GlobalToLocal(event.point)))
    {
        base();
        return;
    }
    if (CUIControlBase* view = CUIControlBase::AsControl(m_playView.Get()))
        if (view != this)
            pass(view);
}

void CUIPlayerStatus::OnMouseMove(const UIEvent& event)
{
    if (!m_visible)
        return;
    Route(event, [&] { CUIControlBase::OnMouseMove(event); }, [&](CUIControlBase* v) { v->OnMouseMove(event); });
}

void CUIPlayerStatus::OnMouseDown(const UIEvent& event)
{
    Route(event, [&] { CUIControlBase::OnMouseDown(event); }, [&](CUIControlBase* v) { v->OnMouseDown(event); });
}

void CUIPlayerStatus::OnMouseUp(const UIEvent& event)
{
    Route(event, [] {}, [&](CUIControlBase* v) { v->OnMouseUp(event); });
}

void CUIPlayerStatus::OnRightMouseDown(const UIEvent& event)
{
    Route(event, [&] { CUIControlBase::OnRightMouseDown(event); },
          [&](CUIControlBase* v) { v->OnRightMouseDown(event); });
}

void CUIPlayerStatus::OnRightMouseUp(const UIEvent& event)
{
    Route(event, [] {}, [&](CUIControlBase* v) { v->OnRightMouseUp(event); });
}

void CUIPlayerStatus::OnMouseLeave(const UIEvent& event)
{
    if (!m_visible)
        return;
    m_hoveredIndex = -1;
    m_buffHovered = false;
    CUIControlBase::OnMouseLeave(event);
}

void CUIPlayerStatus::BeforeFrame()
{
    if (Refresh())
        InvalidateSelf();
}

void CUIPlayerStatus::DrawSlots(const CPoint2I& offset, const CRectI& area, const CRectI* icons, Slot* slots,
                                RHXu32 count, CTextureRef* frames, RHXu32 frameCount)
{
    const RHXu32 now = IUIPlayerSource::Ticks();
    for (RHXu32 k = 0; k < count; ++k)
    {
        Slot& slot = slots[k];
        CRectI r;
        r.Set(offset.x + area.point.x + icons[k].point.x, offset.y + area.point.y + icons[k].point.y,
              icons[k].extent.x, icons[k].extent.y);
        if (!slot.icon.isNull())
        {
            GSurface::clearModulateColor();
            if (!m_iconBackTexture.isNull())
                GSurface::drawBitmapStretch(m_iconBackTexture, Grown(r));
            GSurface::drawBitmapStretch(slot.icon, r);
        }
        if (!slot.animating)
            continue;
        if (slot.frameIndex < frameCount && !frames[slot.frameIndex].isNull())
        {
            const CTextureRef& frame = frames[slot.frameIndex];
            const CPoint2I size = TextureSize(frame);
            GSurface::drawBitmap(frame, {r.point.x + (r.extent.x - size.x) / 2, r.point.y + (r.extent.y - size.y) / 2});
        }
        if (now - slot.frameTick > static_cast<RHXu32>(m_animationInterval))
        {
            ++slot.frameIndex;
            slot.frameTick = now;
        }
        if (slot.frameIndex >= frameCount)
        {
            slot.frameIndex = 0;
            slot.animating = 0;
            // Found again by id: the entry may have left the list since the refresh.
            if (IUIPlayerSource* player = IUIPlayerSource::Current())
                player->ClearNewlyGained(slot.entryId);
        }
    }
}

void CUIPlayerStatus::OnRender(const CPoint2I& offset, const CRectI&)
{
    AcquireProfileResources();
    if (!Refresh())
        return;
    if (*m_buffAnimationName && m_buffFrames[0].isNull())
        LoadFrameSet(m_buffFrames, kBuffFrames, m_buffAnimationName);
    if (*m_debuffAnimationName && m_debuffFrames[0].isNull())
        LoadFrameSet(m_debuffFrames, kDebuffFrames, m_debuffAnimationName);
    if (!m_visible)
        return;
    DrawSlots(offset, m_bufferBoundary, m_bufferIconBoundary, m_buffs, m_buffCount, m_buffFrames, kBuffFrames);
    DrawSlots(offset, m_debufferBoundary, m_debufferIconBoundary, m_debuffs, m_debuffCount, m_debuffFrames,
              kDebuffFrames);
    if (!m_warIconTexture.isNull())
    {
        CRectI r;
        r.Set(offset.x + m_factionWarIconBoundary.point.x, offset.y + m_factionWarIconBoundary.point.y,
              m_factionWarIconBoundary.extent.x, m_factionWarIconBoundary.extent.y);
        GSurface::clearModulateColor();
        if (!m_iconBackTexture.isNull())
            GSurface::drawBitmapStretch(m_iconBackTexture, Grown(r));
        GSurface::drawBitmapStretch(m_warIconTexture, r);
    }
}
