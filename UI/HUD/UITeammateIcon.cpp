// The teammate frames: fields, script methods and functions, the data update, drawing and the
// pointer handlers.
#include "UI/HUD/UITeammateIcon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/GameView/UIMouseGamePlay.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUITeammateIcon> CUITeammateIcon::sClassRecord("CUITeammateIcon");

namespace
{
constexpr const char* kClass = "CUITeammateIcon";
constexpr const char* kMainWindow = "GUIWindow01_Main";

CUITeammateIcon* IconOf(CObjectBase* object)
{
    return dynamic_cast<CUITeammateIcon*>(object);
}

bool ScriptChangeTeamLeader(CObjectBase* object, RHXi32, const char** argv)
{
    CUITeammateIcon* icon = IconOf(object);
    return icon && icon->TeamRequest(Con::readInt(argv[2]), CUITeammateIcon::kOpChangeLeader);
}

bool ScriptKickTeamMember(CObjectBase* object, RHXi32, const char** argv)
{
    CUITeammateIcon* icon = IconOf(object);
    return icon && icon->TeamRequest(Con::readInt(argv[2]), CUITeammateIcon::kOpKick);
}

RHXi32 ScriptTeammateCount(CObjectBase*, RHXi32, const char**)
{
    return CUITeammateIcon::TeammateCount();
}

void ScriptSelectTeammate(CObjectBase*, RHXi32, const char** argv)
{
    CUITeammateIcon::SelectTeammate(static_cast<RHXu32>(std::strtoul(argv[1], nullptr, 10)));
}

CTeamList* TeamOf(Player* player)
{
    return player && player->IsInTeam() ? player->m_teamList : nullptr;
}

RHXi32 Truncated(RHXf32 p, bool clamp)
{
    if (!(p > -2.0e9f && p < 2.0e9f))
        return 0;
    const RHXi32 v = static_cast<RHXi32>(p);
    return clamp ? (v < 0 ? 0 : (v > 100 ? 100 : v)) : v;
}

RHXf32 Ratio(RHXi32 current, RHXi32 maximum)
{
    // A maximum of 0 (or less) is an empty bar.
    return maximum > 0 ? static_cast<RHXf32>(current) * 100.0f / static_cast<RHXf32>(maximum) : 0.0f;
}
} // namespace

CUITeammateIcon::CUITeammateIcon()
{
    for (CRectI* r : {&m_backgroundBoundary, &m_iconBoundary, &m_hpBarBoundary, &m_mpBarBoundary, &m_hp2BarBoundary,
                      &m_mp2BarBoundary, &m_teammateName, &m_levelBoundary2, &m_bufferBoundary, &m_debufferBoundary})
        r->Set(0, 0, 1, 1);
    for (CRectI& r : m_bufferIconBoundary)
        r.Set(0, 0, 1, 1);
    for (CRectI& r : m_debufferIconBoundary)
        r.Set(0, 0, 1, 1);
    for (CRectI& r : m_teammateBoundary)
        r.Set(0, 0, 1, 1);
    for (CColorF& c : m_nameColor)
        c.Set(1, 1, 1, 1);
    const char* empty = gStringTable->Intern("");
    for (const char** f : {&m_backgroundFilename, &m_iconBackgroundFileName, &m_hpMpBackgroundFileName,
                           &m_imageCaptainName, &m_imageHpName, &m_imageMpName, &m_imageHp2Name, &m_imageMp2Name,
                           &m_aliveAniName})
        *f = empty;
}

CUITeammateIcon::~CUITeammateIcon() = default;

CClassBase* CUITeammateIcon::GetClassRecord() const
{
    return &sClassRecord;
}

void CUITeammateIcon::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUITeammateIcon;
    const auto rect = [](const char* name, RHXi32 offset, RHXi32 count = 1)
    { CClassBase::AddField(name, TypeRectI, offset, count); };
    const auto file = [](const char* name, RHXi32 offset) { CClassBase::AddField(name, TypeFilename, offset); };
    const auto color = [](const char* name, RHXi32 offset, RHXi32 count = 1)
    { CClassBase::AddField(name, TypeColorF, offset, count); };
    const RHXi32 rectSize = static_cast<RHXi32>(sizeof(CRectI));
    rect("BackgroundBoundary", OBJECT_FIELD_OFFSET(C, m_backgroundBoundary));
    rect("IconBoundary", OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    rect("HpBarBoundary", OBJECT_FIELD_OFFSET(C, m_hpBarBoundary));
    rect("MpBarBoundary", OBJECT_FIELD_OFFSET(C, m_mpBarBoundary));
    rect("Hp2BarBoundary", OBJECT_FIELD_OFFSET(C, m_hp2BarBoundary));
    rect("Mp2BarBoundary", OBJECT_FIELD_OFFSET(C, m_mp2BarBoundary));
    rect("TeammateName", OBJECT_FIELD_OFFSET(C, m_teammateName));
    rect("CaptainBoundary", OBJECT_FIELD_OFFSET(C, m_teammateBoundary) + kSlots * rectSize);
    rect("LevelBoundary2", OBJECT_FIELD_OFFSET(C, m_levelBoundary2));
    rect("BufferBoundary", OBJECT_FIELD_OFFSET(C, m_bufferBoundary));
    rect("DebufferBoundary", OBJECT_FIELD_OFFSET(C, m_debufferBoundary));
    rect("BufferIconBoundary", OBJECT_FIELD_OFFSET(C, m_bufferIconBoundary), 8);
    rect("DebufferIconBoundary", OBJECT_FIELD_OFFSET(C, m_debufferIconBoundary), 8);
    rect("TeammateBoundary", OBJECT_FIELD_OFFSET(C, m_teammateBoundary), kSlots + 1);
    file("BackgroundFilename", OBJECT_FIELD_OFFSET(C, m_backgroundFilename));
    file("IconBackgroundFileName", OBJECT_FIELD_OFFSET(C, m_iconBackgroundFileName));
    file("HpMpBackgroundFileName", OBJECT_FIELD_OFFSET(C, m_hpMpBackgroundFileName));
    file("ImageCaptainName", OBJECT_FIELD_OFFSET(C, m_imageCaptainName));
    file("ImageHpName", OBJECT_FIELD_OFFSET(C, m_imageHpName));
    file("ImageMpName", OBJECT_FIELD_OFFSET(C, m_imageMpName));
    file("ImageHp2Name", OBJECT_FIELD_OFFSET(C, m_imageHp2Name));
    file("ImageMp2Name", OBJECT_FIELD_OFFSET(C, m_imageMp2Name));
    color("TeMNaColor", OBJECT_FIELD_OFFSET(C, m_nameColor), kSlots + 1);
    color("MinHpColor", OBJECT_FIELD_OFFSET(C, m_minHpColor));
    color("MaxHpColor", OBJECT_FIELD_OFFSET(C, m_maxHpColor));
    color("MinMpColor", OBJECT_FIELD_OFFSET(C, m_minMpColor));
    color("MaxMpColor", OBJECT_FIELD_OFFSET(C, m_maxMpColor));
    color("MinHp2Color", OBJECT_FIELD_OFFSET(C, m_minHp2Color));
    color("MaxHp2Color", OBJECT_FIELD_OFFSET(C, m_maxHp2Color));
    color("MinMp2Color", OBJECT_FIELD_OFFSET(C, m_minMp2Color));
    color("MaxMp2Color", OBJECT_FIELD_OFFSET(C, m_maxMp2Color));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("updateintervalani", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateIntervalAni));
    CClassBase::AddField("aliveaniname", TypeString, OBJECT_FIELD_OFFSET(C, m_aliveAniName));
    CClassBase::AddField("aliveanipos", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_aliveAniPos));
}

void CUITeammateIcon::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", kClass);
    Con::addBoolMethod(kClass, "ChangeTeamLeader", ScriptChangeTeamLeader, "icon.ChangeTeamLeader(%i)", 3, 3);
    Con::addBoolMethod(kClass, "KickTeamMember", ScriptKickTeamMember, "icon.KickTeamMember(%i)", 3, 3);
    Con::addIntFunction("GetTeammaMamberCount", ScriptTeammateCount, "GetTeammaMamberCount()", 1, 1);
    Con::addVoidFunction("SelectTeammate", ScriptSelectTeammate, "SelectTeammate(RHXu32);", 2, 2);
}

// ---- Script methods and functions ----

bool CUITeammateIcon::TeamRequest(RHXi32 member, RHXi32 operation)
{
    Player* player = HudFrame::LocalPlayer();
    if (!player || !m_team || member < 0 || member >= m_team->GetMemberCount())
        return false;
    const TeamMemberInfo* info = m_team->GetMember(member);
    if (!info)
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_TeamHandle>());
    auto param = std::make_unique<ClientGameplayParam_TeamHandleInfo>(operation);
    param->ownPlayerId = static_cast<RHXi32>(player->m_playerId);
    param->otherPlayerId = static_cast<RHXi32>(info->playerId);
    state.AddParam(std::move(param));
    return true;
}

RHXi32 CUITeammateIcon::TeammateCount()
{
    CTeamList* team = TeamOf(HudFrame::LocalPlayer());
    return team ? team->GetMemberCount() : 0;
}

void CUITeammateIcon::SelectTeammate(RHXu32 n)
{
    Player* player = HudFrame::LocalPlayer();
    if (!player)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    if (n == 1)
    {
        state.SetSelectObject(player);
        return;
    }
    const RHXu32 index = n >= 2 ? n - 2 : 0;
    CTeamList* team = TeamOf(player);
    if (team && index < static_cast<RHXu32>(team->GetMemberCount()))
        state.SetSelectObject(team->GetMemberObject(static_cast<RHXi32>(index)));
}

CColorF CUITeammateIcon::Lerp(const CColorF& min, const CColorF& max, RHXi32 percent)
{
    const RHXf32 t = static_cast<RHXf32>(percent) / 100.0f;
    return CColorF{min.r + (max.r - min.r) * t, min.g + (max.g - min.g) * t, min.b + (max.b - min.b) * t,
                   min.a + (max.a - min.a) * t};
}

// ---- Display order ----

RHXi32 CUITeammateIcon::SlotOfMember(RHXi32 member, RHXi32 leader)
{
    const RHXi32 slot = member == leader ? 0 : (member < leader ? member + 1 : member);
    return slot >= 0 && slot < kSlots ? slot : -1;
}

RHXi32 CUITeammateIcon::MemberOfSlot(RHXi32 slot, RHXi32 leader)
{
    if (slot == 0)
        return leader;
    return leader < slot ? slot : slot - 1;
}

RHXi32 CUITeammateIcon::HitTest(const CPoint2I& canvasPoint) const
{
    if (!m_team)
        return -1;
    const CPoint2I p = GlobalToLocal(canvasPoint);
    const RHXi32 count = m_team->GetMemberCount();
    for (RHXi32 s = 0; s < count && s < kSlots; ++s)
        if (HudFrame::Holds(m_teammateBoundary[s], p))
        {
            const RHXi32 member = MemberOfSlot(s, m_leader);
            return member < count ? member : -1;
        }
    return -1;
}

// ---- Lifecycle ----

void CUITeammateIcon::LoadImages()
{
    char name[256];
    for (RHXi32 i = 0; i < kSlots; ++i)
        if (m_slots[i].background.isNull() && *m_backgroundFilename)
        {
            std::snprintf(name, sizeof name, "%s_%d.png", m_backgroundFilename, i + 1);
            m_slots[i].background.set(name, TextureInterface, true);
        }
}

bool CUITeammateIcon::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    LoadImages();
    if (m_aliveAniName && *m_aliveAniName)
    {
        char name[256];
        for (RHXi32 i = 0; i < kReviveFrames; ++i)
        {
            std::snprintf(name, sizeof name, "%s_%d.png", m_aliveAniName, i + 1);
            m_revive[i].set(name, TextureInterface, true);
        }
    }
    SetActiveFlag(true);
    return true;
}

void CUITeammateIcon::ClearSlot(Slot& slot, bool all)
{
    slot.leader = false;
    slot.faceName[0] = slot.hairName[0] = '\0';
    slot.face.release();
    slot.hair.release();
    if (!all)
        return;
    slot.background.release();
    slot.name[0] = slot.level[0] = '\0';
    slot.hp = slot.sp = slot.esp = 0;
    slot.wasDead = slot.reviving = false;
    slot.reviveFrame = 0;
    slot.inView = false;
}

void CUITeammateIcon::OnSleep()
{
    for (Slot& slot : m_slots)
        ClearSlot(slot, true);
    CUIControlBase::OnSleep();
}

void CUITeammateIcon::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I initial = GetInitExtentRef();
    CUIControlBase::SetBounds(position, extent);
    const CPoint2I& now = GetExtentRef();
    for (CRectI* r : {&m_backgroundBoundary, &m_iconBoundary, &m_hpBarBoundary, &m_mpBarBoundary, &m_hp2BarBoundary,
                      &m_mp2BarBoundary, &m_teammateName, &m_captainBoundary, &m_bufferBoundary, &m_debufferBoundary})
        ScaleRect(*r, initial, now);
    for (RHXi32 s = 0; s < kSlots; ++s)
        ScaleRect(m_teammateBoundary[s], initial, now);
    for (RHXi32 i = 0; i < 8; ++i)
    {
        ScaleRect(m_bufferIconBoundary[i], initial, now);
        ScaleRect(m_debufferIconBoundary[i], initial, now);
    }
}

// ---- The data update ----

bool CUITeammateIcon::UpdateData()
{
    Player* player = HudFrame::LocalPlayer();
    if (!IsVisible() || !player)
        return false;
    const RHXu32 now = HudFrame::Now();
    CTeamList* team = TeamOf(player);
    if (m_updatedOnce && now - m_lastUpdate < static_cast<RHXu32>(m_updateInterval))
    {
        // The slots keep their data; the list is the player's one of now.
        m_team = team;
        return team != nullptr;
    }
    if (!team)
    {
        for (Slot& slot : m_slots)
            ClearSlot(slot, false);
        m_team = nullptr;
        m_hovered = -1;
        return false;
    }
    m_team = team;
    HudFrame::LoadFrameImage(m_hpImage, m_imageHpName);
    HudFrame::LoadFrameImage(m_mpImage, m_imageMpName);
    HudFrame::LoadFrameImage(m_hp2Image, m_imageHp2Name);
    HudFrame::LoadFrameImage(m_captainImage, m_imageCaptainName);
    LoadImages();
    const RHXi32 count = team->GetMemberCount();
    m_leader = 0;
    for (RHXi32 m = 0; m < count; ++m)
        if (const TeamMemberInfo* info = team->GetMember(m); info && info->leader)
        {
            m_leader = m;
            break;
        }
    char face[HudFrame::kPortraitNameSize], hair[HudFrame::kPortraitNameSize];
    for (RHXi32 m = 0; m < count; ++m)
    {
        const RHXi32 s = SlotOfMember(m, m_leader);
        TeamMemberInfo* info = team->GetMember(m);
        if (s < 0 || !info)
            continue; // four slots; further members are not shown
        Slot& slot = m_slots[s];
        slot.leader = info->leader != 0;
        Player* member = nullptr;
        if (!info->ResolveObject())
        {
            slot.inView = false;
            slot.hp = slot.sp = 100;
            std::snprintf(slot.name, sizeof slot.name, "%.*s", TeamMemberInfo::kNameSize - 1, info->name);
            std::snprintf(slot.level, sizeof slot.level, "%d", static_cast<RHXi32>(info->level));
            HudFrame::FrameFaceName(face, sizeof face, info->bodyType + 1, info->faceStyle, info->faceColour);
            HudFrame::FrameHairName(hair, sizeof hair, info->bodyType + 1, info->hairStyle, info->hairColour);
            slot.wasDead = slot.reviving = false;
            m_nameColor[s].Set(0.8f, 0.8f, 0.8f, 1.0f);
        }
        else if (!(member = info->GetObject()))
        {
            Con::warn("Player %d in Team is 0x00000000", m);
            continue;
        }
        else
        {
            slot.inView = true;
            const RHXi32 hp = member->GetCurHP(), sp = member->GetCurSP(), esp = member->GetCurESP();
            HudFrame::FrameFaceName(face, sizeof face, member->m_sex + 1, member->m_face, member->m_faceSkin);
            HudFrame::FrameHairName(hair, sizeof hair, member->m_sex + 1, member->m_hair, member->m_hairSkin);
            if (hp == 0)
                slot.wasDead = true;
            else if (slot.wasDead)
            {
                slot.reviving = true;
                slot.reviveFrame = 0;
                slot.reviveTime = now;
                slot.wasDead = false;
            }
            slot.hp = Truncated(Ratio(hp, member->GetMaxHP()), true);
            slot.sp = Truncated(Ratio(sp, member->GetMaxSP()), false);
            slot.esp = Truncated(Ratio(esp, member->GetMaxESP()), true);
            slot.hpColor = Lerp(m_minHpColor, m_maxHpColor, slot.hp);
            slot.spColor = Lerp(m_minMpColor, m_maxMpColor, slot.sp);
            slot.espColor = Lerp(m_minHp2Color, m_maxHp2Color, slot.esp);
            m_nameColor[s] = HudFrame::PlayerNameColor(*member);
            std::snprintf(slot.name, sizeof slot.name, "%.*s", TeamMemberInfo::kNameSize - 1, info->name);
            std::snprintf(slot.level, sizeof slot.level, "%d", static_cast<RHXi32>(member->m_level));
        }
        if (std::strcmp(face, slot.faceName) != 0)
        {
            std::snprintf(slot.faceName, sizeof slot.faceName, "%s", face);
            HudFrame::LoadPortraitImage(slot.face, slot.faceName);
        }
        if (std::strcmp(hair, slot.hairName) != 0)
        {
            std::snprintf(slot.hairName, sizeof slot.hairName, "%s", hair);
            HudFrame::LoadPortraitImage(slot.hair, slot.hairName);
        }
    }
    for (RHXi32 s = count; s < kSlots; ++s)
        ClearSlot(m_slots[s], false);
    m_hovered = -1;
    m_lastUpdate = now;
    m_updatedOnce = true;
    return true;
}

// ---- Drawing ----

void CUITeammateIcon::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    // The profile's font, held from the first render on (the sleep gives it back).
    AcquireProfileResources();
    if (!UpdateData())
        return;
    if (m_revive[0].isNull() && m_aliveAniName && *m_aliveAniName)
    {
        char name[256];
        for (RHXi32 i = 0; i < kReviveFrames; ++i)
        {
            std::snprintf(name, sizeof name, "%s_%d.png", m_aliveAniName, i + 1);
            m_revive[i].set(name, TextureInterface, true);
        }
    }
    const RHXu32 now = HudFrame::Now();
    const RHXi32 count = m_team ? m_team->GetMemberCount() : 0;
    for (RHXi32 m = 0; m < count; ++m)
    {
        const RHXi32 s = SlotOfMember(m, m_leader);
        if (s < 0)
            continue;
        Slot& slot = m_slots[s];
        const RHXi32 ox = offset.x + m_teammateBoundary[s].point.x, oy = offset.y + m_teammateBoundary[s].point.y;
        const CColorF tint = slot.inView ? CColorF{1, 1, 1, 1} : CColorF{0.6f, 0.6f, 0.6f, 0.8f};
        GSurface::setModulateColor(tint);
        if (!slot.background.isNull())
            GSurface::drawBitmapStretch(slot.background, HudFrame::Moved(m_backgroundBoundary, {ox, oy}));
        HudFrame::DrawPortrait(slot.face, slot.hair, HudFrame::Moved(m_iconBoundary, {ox, oy}));
        if (slot.reviving && !m_revive[slot.reviveFrame].isNull())
        {
            GSurface::clearModulateColor();
            const CTextureEntry* e = m_revive[slot.reviveFrame].getEntry();
            CRectI r;
            r.Set(m_aliveAniPos.x + offset.x, m_aliveAniPos.y + offset.y, static_cast<RHXi32>(e->bitmapWidth),
                  static_cast<RHXi32>(e->bitmapHeight));
            GSurface::drawBitmapStretch(m_revive[slot.reviveFrame], r);
            if (now - slot.reviveTime >= static_cast<RHXu32>(m_updateIntervalAni < 0 ? 0 : m_updateIntervalAni))
            {
                slot.reviveTime = now;
                if (++slot.reviveFrame >= kReviveFrames)
                {
                    slot.reviveFrame = 0;
                    slot.reviving = false;
                }
            }
            GSurface::setModulateColor(tint);
        }
        const auto bar = [&](const CRectI& rect, RHXi32 percent, const CTextureRef& image, const CColorF& fill)
        {
            const CRectI b = HudFrame::Moved(rect, {ox, oy});
            const RHXi64 width = static_cast<RHXi64>(percent) * b.extent.x / 100;
            if (percent == 0 || width <= 0 || width > 0x7fffffff)
                return;
            CRectI r;
            if (!image.isNull())
            {
                r.Set(b.point.x, b.point.y, static_cast<RHXi32>(width), b.extent.y);
                GSurface::drawBitmapStretch(image, r);
            }
            else
            {
                r.Set(b.point.x + 3, b.point.y, static_cast<RHXi32>(width), b.extent.y - 2);
                GSurface::drawRectFill(r, CColorF{fill.r * tint.r, fill.g * tint.g, fill.b * tint.b, fill.a * tint.a}
                                              .toColorI());
            }
        };
        bar(m_hpBarBoundary, slot.hp, m_hpImage, slot.hpColor);
        bar(m_mpBarBoundary, slot.sp, m_mpImage, slot.spColor);
        bar(m_hp2BarBoundary, slot.esp, m_hp2Image, slot.espColor);
        const CRectI n = HudFrame::Moved(m_teammateName, {ox, oy});
        GSurface::setModulateColor(m_nameColor[s]);
        RenderJustifiedText(n.point.x, n.point.y, n.extent.x, n.extent.y, slot.name);
        const CRectI l = HudFrame::Moved(m_levelBoundary2, {ox, oy});
        GSurface::setModulateColor(CColorF{1, 1, 1, 1});
        RenderJustifiedText(l.point.x, l.point.y, l.extent.x, l.extent.y, slot.level);
        if (slot.leader && !m_captainImage.isNull())
            GSurface::drawBitmapStretch(m_captainImage, HudFrame::Moved(m_captainBoundary, {ox, oy}));
    }
    GSurface::clearModulateColor();
    RenderChildren(offset, updateRect);
}

// ---- Pointer ----

CGameObject* CUITeammateIcon::MemberObject(RHXi32 member) const
{
    return m_team ? m_team->GetMemberObject(member) : nullptr;
}

void CUITeammateIcon::Forward(void (CUIControlBase::*handler)(const UIEvent&), const UIEvent& event)
{
    if (CUIControlBase* main = AsControl(LookupObject(kMainWindow)); main && main != this)
        (main->*handler)(event);
}

// A prepared item use aimed at a member (a player, with an item usable on others): the cursor on
// hover, the use on a click. A prepared skill cast needs the spell rules of its targets, which the
// spell records do not carry yet: it is left as it is.
void CUITeammateIcon::ApplyPrepared(Player& caster, CGameObject* target, bool click)
{
    ItemShortcut* shortcut = HudFrame::PreparedItemUse(caster);
    if (!shortcut)
        return;
    const CItem* item = shortcut->GetItem();
    auto* member = dynamic_cast<Player*>(target);
    if (!member || !(item->TestUseFlags(8) || item->TestUseFlags(4)))
        return;
    const bool inRange = caster.IsWithinRange(member, 0.0f);
    if (!click)
    {
        GetClientGameplayState().SetCursorMode(inRange ? 10 : 11);
        return;
    }
    HudFrame::EndPreparedItemUse(inRange, static_cast<RHXi32>(member->m_objectId));
}

void CUITeammateIcon::OnMouseMove(const UIEvent& event)
{
    if (!IsVisible())
        return;
    Player* player = HudFrame::LocalPlayer();
    m_hovered = player ? HitTest(event.point) : -1;
    if (m_hovered < 0)
    {
        Forward(&CUIControlBase::OnMouseMove, event);
        return;
    }
    CGameObject* object = MemberObject(m_hovered);
    if (object)
        if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
            play->ShowObjectTooltip(object);
    if (GetClientGameplayState().GetPrepareAction())
        ApplyPrepared(*player, object, false);
    else if (!object)
        CUIControlBase::OnMouseMove(event);
}

void CUITeammateIcon::OnMouseDown(const UIEvent& event)
{
    if (HudFrame::LocalPlayer() && HitTest(event.point) >= 0)
        return;
    Forward(&CUIControlBase::OnMouseDown, event);
}

void CUITeammateIcon::OnMouseUp(const UIEvent& event)
{
    Player* player = HudFrame::LocalPlayer();
    const RHXi32 member = player ? HitTest(event.point) : -1;
    if (member < 0)
        return;
    CGameObject* object = MemberObject(member);
    ClientGameplayState& state = GetClientGameplayState();
    if (object && state.GetPrepareAction())
    {
        ApplyPrepared(*player, object, true);
        return;
    }
    if (event.clickCount < 2)
        state.SetSelectObject(object);
    else
        state.SetTargetObject(object);
}

void CUITeammateIcon::OnRightMouseDown(const UIEvent& event)
{
    RaiseCallback("OnClick");
    if (!HudFrame::LocalPlayer() || HitTest(event.point) < 0)
        Forward(&CUIControlBase::OnRightMouseDown, event);
}

void CUITeammateIcon::OnRightMouseUp(const UIEvent& event)
{
    Player* player = HudFrame::LocalPlayer();
    const RHXi32 member = player ? HitTest(event.point) : -1;
    if (member < 0)
    {
        Forward(&CUIControlBase::OnRightMouseUp, event);
        return;
    }
    GetClientGameplayState().SetSelectObject(MemberObject(member));
    if (player->IsTeamLeader())
    {
        char x[16], y[16], index[16];
        std::snprintf(x, sizeof x, "%d", event.point.x);
        std::snprintf(y, sizeof y, "%d", event.point.y);
        std::snprintf(index, sizeof index, "%d", member);
        Con::callMethod(this, 4, "OnRightMouseUp", x, y, index);
    }
    UIControlHooks::PlayInterfaceSound("GUI_0009", 2);
}
