// The target frame: fields, the data update that follows the selection, drawing and the right
// click handed to the window's script.
#include "UI/HUD/UIObjectIcon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIObjectIcon> CUIObjectIcon::sClassRecord("CUIObjectIcon");

namespace
{
constexpr const char* kClass = "CUIObjectIcon";

CColorF FromRGB(RHXu32 rgb)
{
    CColorF c;
    c.setFromRGB(rgb, 1.0f);
    return c;
}
} // namespace

CUIObjectIcon::CUIObjectIcon()
{
    for (CRectI* r : {&m_iconBoundary, &m_hpBarBoundary, &m_mpBarBoundary, &m_hp2BarBoundary, &m_mp2BarBoundary,
                      &m_nameBoundary, &m_levelBackBoundary1, &m_levelBackBoundary2, &m_hpBoundary, &m_mpBoundary,
                      &m_captainBoundary, &m_backgroundBoundary, &m_backgroundBoundary2, &m_backgroundBoundary3,
                      &m_bufferBoundary, &m_debufferBoundary, &m_hpMpBackgroundBoundary})
        r->Set(0, 0, 1, 1);
    for (RHXi32 i = 0; i < kStatusSlots; ++i)
    {
        m_bufferIconBoundary[i].Set(0, 0, 1, 1);
        m_debufferIconBoundary[i].Set(0, 0, 1, 1);
    }
    for (CColorF& c : m_colors)
        c.Set(1, 1, 1, 1);
    const char* empty = gStringTable->Intern("");
    for (const char** f : {&m_bufferIconBack, &m_imageHpName, &m_imageMpName, &m_imageHp2Name, &m_imageMp2Name,
                           &m_hpMpBackgroundFileName, &m_backgroundFilename, &m_backgroundFilename2,
                           &m_backgroundFilename3, &m_levelBackFileName1, &m_levelBackFileName2, &m_imageCaptainName})
        *f = empty;
}

CUIObjectIcon::~CUIObjectIcon() = default;

CClassBase* CUIObjectIcon::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIObjectIcon::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIObjectIcon;
    const auto rect = [](const char* name, RHXi32 offset, RHXi32 count = 1)
    { CClassBase::AddField(name, TypeRectI, offset, count); };
    const auto file = [](const char* name, RHXi32 offset) { CClassBase::AddField(name, TypeFilename, offset); };
    const RHXi32 colorSize = static_cast<RHXi32>(sizeof(CColorF));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    rect("IconBoundary", OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    rect("HpBarBoundary", OBJECT_FIELD_OFFSET(C, m_hpBarBoundary));
    rect("MpBarBoundary", OBJECT_FIELD_OFFSET(C, m_mpBarBoundary));
    rect("Hp2BarBoundary", OBJECT_FIELD_OFFSET(C, m_hp2BarBoundary));
    rect("Mp2BarBoundary", OBJECT_FIELD_OFFSET(C, m_mp2BarBoundary));
    rect("NameBoundary", OBJECT_FIELD_OFFSET(C, m_nameBoundary));
    rect("LevelBackBoundary1", OBJECT_FIELD_OFFSET(C, m_levelBackBoundary1));
    rect("LevelBackBoundary2", OBJECT_FIELD_OFFSET(C, m_levelBackBoundary2));
    rect("HpBoundary", OBJECT_FIELD_OFFSET(C, m_hpBoundary));
    rect("MpBoundary", OBJECT_FIELD_OFFSET(C, m_mpBoundary));
    rect("CaptainBoundary", OBJECT_FIELD_OFFSET(C, m_captainBoundary));
    rect("BackgroundBoundary", OBJECT_FIELD_OFFSET(C, m_backgroundBoundary));
    rect("BackgroundBoundary2", OBJECT_FIELD_OFFSET(C, m_backgroundBoundary2));
    rect("BackgroundBoundary3", OBJECT_FIELD_OFFSET(C, m_backgroundBoundary3));
    CClassBase::AddField("BufferIconBack", TypeString, OBJECT_FIELD_OFFSET(C, m_bufferIconBack));
    rect("BufferBoundary", OBJECT_FIELD_OFFSET(C, m_bufferBoundary));
    rect("DebufferBoundary", OBJECT_FIELD_OFFSET(C, m_debufferBoundary));
    rect("BufferIconBoundary", OBJECT_FIELD_OFFSET(C, m_bufferIconBoundary), kStatusSlots);
    rect("DebufferIconBoundary", OBJECT_FIELD_OFFSET(C, m_debufferIconBoundary), kStatusSlots);
    rect("HpMpBackgroundBoundary", OBJECT_FIELD_OFFSET(C, m_hpMpBackgroundBoundary));
    file("ImageHpName", OBJECT_FIELD_OFFSET(C, m_imageHpName));
    file("ImageMpName", OBJECT_FIELD_OFFSET(C, m_imageMpName));
    file("ImageHp2Name", OBJECT_FIELD_OFFSET(C, m_imageHp2Name));
    file("ImageMp2Name", OBJECT_FIELD_OFFSET(C, m_imageMp2Name));
    const char* const colorNames[8] = {"MinHpColor",  "MaxHpColor",  "MinMpColor",  "MaxMpColor",
                                       "MinHp2Color", "MaxHp2Color", "MinMp2Color", "MaxMp2Color"};
    for (RHXi32 i = 0; i < 8; ++i)
        CClassBase::AddField(colorNames[i], TypeColorF, OBJECT_FIELD_OFFSET(C, m_colors) + i * colorSize);
    file("HpMpBackgroundFileName", OBJECT_FIELD_OFFSET(C, m_hpMpBackgroundFileName));
    file("BackgroundFilename", OBJECT_FIELD_OFFSET(C, m_backgroundFilename));
    file("BackgroundFilename2", OBJECT_FIELD_OFFSET(C, m_backgroundFilename2));
    file("BackgroundFilename3", OBJECT_FIELD_OFFSET(C, m_backgroundFilename3));
    file("LevelBackFileName1", OBJECT_FIELD_OFFSET(C, m_levelBackFileName1));
    file("LevelBackFileName2", OBJECT_FIELD_OFFSET(C, m_levelBackFileName2));
    file("ImageCaptainName", OBJECT_FIELD_OFFSET(C, m_imageCaptainName));
}

void CUIObjectIcon::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", kClass);
}

RHXu32 CUIObjectIcon::LevelColor(RHXi32 d)
{
    if (d > 15)
        return 0xFF0000;
    if (d >= 7)
        return 0xF47A02;
    if (d >= 4)
        return 0xE0F214;
    if (d >= -3)
        return 0xFFFFFF;
    if (d >= -6)
        return 0x29EF01;
    if (d >= -15)
        return 0x147AD9;
    return 0xD6E3BC;
}

RHXu32 CUIObjectIcon::MonsterNameColor(RHXi32 camp, RHXi32 playerPk, RHXi32 hostility, bool inBattle)
{
    if (camp == 0 && playerPk == 0)
        return inBattle ? 0xFF0000 : 0xFFFF00;
    return hostility == 0 || inBattle ? 0xFF0000 : 0xFFFF00;
}

void CUIObjectIcon::StatusTooltip(char* out, std::size_t size, const char* name, const char* description,
                                  RHXu32 remainingMs)
{
    if (!out || !size)
        return;
    if (remainingMs <= 60000)
        std::snprintf(out, size,
                      "<lmargin:6><spush><font:\xCB\xCE\xCC\xE5:16><color:FFFF00>%s<spop>\n%s\n<spush><font:\xCB\xCE\xCC\xE5:16>"
                      "<color:FFFF00>Remaining Time  %.0fS<spop>\n",
                      name, description, static_cast<double>(remainingMs) * 0.001 + 1.0);
    else
        std::snprintf(out, size,
                      "<lmargin:6><spush><font:\xCB\xCE\xCC\xE5:16><color:FFFF00>%s<spop>\n%s\n<spush><font:\xCB\xCE\xCC\xE5:16>"
                      "<color:FFFF00>Remaining Time  %dMin<spop>\n",
                      name, description, static_cast<RHXi32>(remainingMs / 60000 + 1));
}

CUIControlBase* CUIObjectIcon::Window()
{
    if (!m_window.Get())
        m_window = LookupObject("GUIWindow03");
    return AsControl(m_window.Get());
}

bool CUIObjectIcon::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_window = LookupObject("GUIWindow03");
    // The player's level is the one of the wake-up; a frame woken before the player arrived (the
    // play screen is built before the map server sends her) records it with its first update
    // instead of staying asleep for good.
    m_levelRecorded = false;
    if (Player* player = HudFrame::LocalPlayer())
    {
        m_playerLevel = player->m_level;
        m_levelRecorded = true;
    }
    return true;
}

void CUIObjectIcon::OnSleep()
{
    m_face.release();
    m_hair.release();
    m_faceName[0] = m_hairName[0] = '\0';
    CUIControlBase::OnSleep();
}

void CUIObjectIcon::BeforeFrame()
{
    if (UpdateData())
        InvalidateSelf();
}

void CUIObjectIcon::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I initial = GetInitExtentRef();
    CUIControlBase::SetBounds(position, extent);
    const CPoint2I& now = GetExtentRef();
    for (CRectI* r : {&m_backgroundBoundary, &m_backgroundBoundary2, &m_backgroundBoundary3, &m_iconBoundary,
                      &m_hpBarBoundary, &m_mpBarBoundary, &m_hp2BarBoundary, &m_mp2BarBoundary, &m_nameBoundary,
                      &m_levelBackBoundary1, &m_levelBackBoundary2, &m_hpBoundary, &m_mpBoundary, &m_captainBoundary,
                      &m_bufferBoundary, &m_debufferBoundary})
        ScaleRect(*r, initial, now);
    for (RHXi32 i = 0; i < kStatusSlots; ++i)
    {
        ScaleRect(m_bufferIconBoundary[i], initial, now);
        ScaleRect(m_debufferIconBoundary[i], initial, now);
    }
}

bool CUIObjectIcon::UpdateData()
{
    const RHXu32 now = HudFrame::Now();
    if (m_updatedOnce && now - m_lastUpdate < static_cast<RHXu32>(m_updateInterval))
        return true;
    m_hasData = false;
    Player* player = HudFrame::LocalPlayer();
    if (!player)
        return false;
    if (!m_levelRecorded)
    {
        m_playerLevel = player->m_level;
        m_levelRecorded = true;
    }
    ClientGameplayState& state = GetClientGameplayState();
    state.ClearDeadSelection();
    HudFrame::LoadFrameImage(m_iconBack, m_bufferIconBack);
    m_captain.release();
    CGameObject* object = state.GetSelectObject();
    m_secondBackground = false;
    m_lastUpdate = now;
    m_updatedOnce = true;
    if (!object || !object->m_alive)
    {
        if (CUIControlBase* window = Window())
            window->ApplyVisible(false);
        return true;
    }
    const RHXu32 mask = object->GetTypeMask();
    bool npc = false;
    char face[HudFrame::kPortraitNameSize];
    if (mask & kBodyBit)
        m_nameColor.Set(1, 1, 1, 1);
    else if (auto* monster = (mask & kMonsterBit) ? dynamic_cast<CMonsterObject*>(object) : nullptr)
    {
        const CMonsterObjectData* data = monster->GetMonsterData();
        std::snprintf(m_name, sizeof m_name, "%s", data ? data->m_displayName.c_str() : "");
        m_nameColor = FromRGB(MonsterNameColor(monster->GetCamp(), player->m_pkValue, data ? data->m_hostility : 0,
                                               monster->m_inBattle));
        m_secondBackground = monster->GetRank() > 0;
        std::snprintf(m_level, sizeof m_level, "%d", static_cast<RHXi32>(monster->m_level));
        m_buffCount = m_debuffCount = 0;
        HudFrame::MonsterFaceName(face, sizeof face, data ? data->m_faceFile.c_str() : "");
        if (std::strcmp(face, m_faceName) != 0 || m_face.isNull())
        {
            std::snprintf(m_faceName, sizeof m_faceName, "%s", face);
            HudFrame::LoadPortraitImage(m_face, m_faceName);
        }
        m_hair.release();
        m_hairName[0] = '\0';
    }
    else if (auto* npcObject = (mask & kNpcBit) ? dynamic_cast<CNpcObject*>(object) : nullptr)
    {
        npc = true;
        const CNpcObjectData* data = npcObject->GetNpcData();
        std::snprintf(m_name, sizeof m_name, "%s", data ? data->m_displayName.c_str() : "");
        m_nameColor = FromRGB(0x92CDDC);
        m_level[0] = '\0';
        m_hpPercent = m_espPercent = 100.0f;
        HudFrame::NpcFaceName(face, sizeof face, data ? data->m_faceFile.c_str() : "");
        if (std::strcmp(face, m_faceName) != 0 || m_face.isNull())
        {
            std::snprintf(m_faceName, sizeof m_faceName, "%s", face);
            HudFrame::LoadPortraitImage(m_face, m_faceName);
        }
        m_hair.release();
        m_hairName[0] = '\0';
        m_buffCount = m_debuffCount = 0;
    }
    else if (auto* target = (mask & kPlayerBit) ? dynamic_cast<Player*>(object) : nullptr)
    {
        std::snprintf(m_name, sizeof m_name, "%s", target->GetName() ? target->GetName() : "");
        m_nameColor = HudFrame::PlayerNameColor(*target);
        std::snprintf(m_level, sizeof m_level, "%d", static_cast<RHXi32>(target->m_level));
        HudFrame::FrameHairName(m_hairName, sizeof m_hairName, target->m_sex + 1, target->m_hair, target->m_hairSkin);
        HudFrame::LoadPortraitImage(m_hair, m_hairName);
        HudFrame::FrameFaceName(m_faceName, sizeof m_faceName, target->m_sex + 1, target->m_face, target->m_faceSkin);
        HudFrame::LoadPortraitImage(m_face, m_faceName);
        m_buffCount = m_debuffCount = 0;
        if (target->IsTeamLeader())
            HudFrame::LoadFrameImage(m_captain, m_imageCaptainName);
    }
    m_hasData = true;
    if (CUIControlBase* window = Window())
        window->ApplyVisible(true);
    if (!npc)
    {
        m_hpPercent = HudFrame::Percent(object->GetCurHP(), object->GetMaxHP());
        m_espPercent = HudFrame::Percent(object->GetCurESP(), object->GetMaxESP());
    }
    // The status rows stay empty: the status table does not read the icon and debuff mark of its
    // records yet, so there is no hovered status to describe either.
    AssignHelpText("");
    HudFrame::LoadFrameImage(m_hpMpBack, m_hpMpBackgroundFileName);
    HudFrame::LoadFrameImage(m_hpImage, m_imageHpName);
    HudFrame::LoadFrameImage(m_mpImage, m_imageMpName);
    HudFrame::LoadFrameImage(m_background, m_backgroundFilename);
    HudFrame::LoadFrameImage(m_background2, m_backgroundFilename2);
    HudFrame::LoadFrameImage(m_levelBack, m_levelBackFileName2);
    return true;
}

void CUIObjectIcon::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    if (!m_hasData || !IsVisible())
        return;
    const auto draw = [&](const CTextureRef& image, const CRectI& r) { HudFrame::DrawFrameImage(image, r, offset); };
    draw(m_hpMpBack, m_mpBoundary);
    if (!m_secondBackground)
        draw(m_background, m_backgroundBoundary);
    else
        draw(m_background2, m_backgroundBoundary2);
    const auto bar = [&](const CRectI& rect, RHXf32 percent, const CTextureRef& image, CColorI fill, RHXi32 inset)
    {
        const CRectI b = HudFrame::Moved(rect, offset);
        const RHXi32 width = HudFrame::BarWidth(b.extent.x, percent);
        if (percent <= 0.0001f || width <= 0)
            return;
        CRectI r;
        if (!image.isNull())
        {
            r.Set(b.point.x, b.point.y, width, b.extent.y);
            GSurface::clearModulateColor();
            GSurface::drawBitmapStretch(image, r);
        }
        else
        {
            r.Set(b.point.x + inset, b.point.y, width, b.extent.y - (inset ? 2 : 0));
            GSurface::drawRectFill(r, fill);
        }
    };
    bar(m_hpBarBoundary, m_hpPercent, m_hpImage, CColorI{255, 0, 0, 255}, 0);
    bar(m_mpBarBoundary, m_espPercent, m_mpImage, CColorI{0, 0, 255, 255}, 3);
    GSurface::clearModulateColor();
    HudFrame::DrawPortrait(m_face, m_hair, HudFrame::Moved(m_iconBoundary, offset));
    draw(m_levelBack, m_levelBackBoundary2);
    CGraphicFont* font = GetProfile() ? GetProfile()->GetFont() : nullptr;
    if (m_level[0] && font)
    {
        RHXi32 t = static_cast<RHXi32>(std::strtol(m_level, nullptr, 10));
        if (t == 0)
            t = 1;
        const RHXi32 d = t - m_playerLevel;
        GSurface::setModulateColor(FromRGB(LevelColor(d)));
        const CRectI l = HudFrame::Moved(m_levelBackBoundary2, offset);
        RenderJustifiedText(l.point.x, l.point.y, l.extent.x, l.extent.y, d > 15 ? "???" : m_level);
    }
    draw(m_captain, m_captainBoundary);
    if (font)
    {
        char shown[sizeof m_name + 4];
        HudFrame::FitName(shown, sizeof shown, *font, m_name, m_nameBoundary.extent.x);
        const CRectI n = HudFrame::Moved(m_nameBoundary, offset);
        GSurface::setModulateColor(m_nameColor);
        RenderJustifiedText(n.point.x, n.point.y, n.extent.x, n.extent.y, shown);
    }
    GSurface::clearModulateColor();
    RenderChildren(offset, updateRect);
}

void CUIObjectIcon::OnMouseMove(const UIEvent& event)
{
    if (!IsVisible())
        return;
    m_hovered = -1;
    m_hoveredBuff = false;
    const CPoint2I p = GlobalToLocal(event.point);
    for (RHXi32 i = 0; i < m_buffCount && m_hovered < 0; ++i)
        if (HudFrame::Holds(HudFrame::Moved(m_bufferIconBoundary[i], m_bufferBoundary.point), p))
            m_hovered = i, m_hoveredBuff = true;
    for (RHXi32 i = 0; i < m_debuffCount && m_hovered < 0; ++i)
        if (HudFrame::Holds(HudFrame::Moved(m_debufferIconBoundary[i], m_debufferBoundary.point), p))
            m_hovered = i;
    CUIControlBase::OnMouseMove(event);
}

void CUIObjectIcon::OnRightMouseDown(const UIEvent&)
{
    RaiseCallback("OnClick");
}

void CUIObjectIcon::OnRightMouseUp(const UIEvent& event)
{
    Player* player = HudFrame::LocalPlayer();
    CGameObject* object = GetClientGameplayState().GetSelectObject();
    auto* target = object && (object->GetTypeMask() & kPlayerBit) ? dynamic_cast<Player*>(object) : nullptr;
    if (!player || !target || !IsVisible() || !HudFrame::Holds(m_backgroundBoundary, GlobalToLocal(event.point)))
        return;
    const bool teammate = player->m_teamList && player->m_teamList->HasMember(target->m_playerId);
    char x[16], y[16];
    std::snprintf(x, sizeof x, "%d", event.point.x);
    std::snprintf(y, sizeof y, "%d", event.point.y);
    Con::callMethod(this, 7, "OnRightMouseUp", x, y, player->IsInTeam() ? "1" : "0",
                    player->IsTeamLeader() ? "1" : "0", teammate ? "1" : "0", target == player ? "1" : "0");
}
