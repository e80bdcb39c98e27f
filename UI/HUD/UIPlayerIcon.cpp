// The player frame: fields, script methods, the data update, drawing and pointer handling.
#include "UI/HUD/UIPlayerIcon.h"

#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/Common/CombatResult.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIStyle.h"
#include "UI/Core/UIPlayControl.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerIcon> CUIPlayerIcon::sClassRecord("CUIPlayerIcon");
RHXf32 CUIPlayerIcon::sLowHpRemembered = 100.0f;

namespace
{
constexpr const char* kClass = "CUIPlayerIcon";

CUIPlayerIcon* IconOf(CObjectBase* object)
{
    return dynamic_cast<CUIPlayerIcon*>(object);
}

bool ScriptSetFlashStatus(CObjectBase* object, RHXi32, const char** argv)
{
    CUIPlayerIcon* icon = IconOf(object);
    return icon && icon->SetFlashStatus(argv[2]);
}

bool ScriptShowBaoji(CObjectBase* object, RHXi32, const char** argv)
{
    CUIPlayerIcon* icon = IconOf(object);
    return icon && icon->ShowBaoji(argv[2]);
}

// One bar: the image stretched over the filled part, or without one the fill colour over
// (x + 3, y, width, h - 2).
void DrawBar(const CRectI& bar, RHXf32 percent, const CTextureRef& image, const CColorF& fill, bool drawImage,
             bool drawFill)
{
    const RHXi32 width = HudFrame::BarWidth(bar.extent.x, percent);
    if (percent == 0.0f || width <= 0)
        return;
    if (!image.isNull())
    {
        if (drawImage)
        {
            CRectI r;
            r.Set(bar.point.x, bar.point.y, width, bar.extent.y);
            GSurface::clearModulateColor();
            GSurface::drawBitmapStretch(image, r);
        }
    }
    else if (drawFill)
    {
        CRectI r;
        r.Set(bar.point.x + 3, bar.point.y, width, bar.extent.y - 2);
        GSurface::drawRectFill(r, CColorI{static_cast<RHXu8>(fill.r * 255.0f), static_cast<RHXu8>(fill.g * 255.0f),
                                          static_cast<RHXu8>(fill.b * 255.0f),
                                          static_cast<RHXu8>(fill.a * 255.0f)});
    }
}

void LoadSet(CTextureRef* images, RHXi32 count, const char* stem)
{
    if (!stem || !*stem)
        return;
    char name[256];
    for (RHXi32 i = 0; i < count; ++i)
    {
        images[i].release();
        std::snprintf(name, sizeof name, "%s_%d.png", stem, i + 1);
        images[i].set(name, TextureInterface, true);
    }
}

// Copies at most size - 1 bytes of a name, never splitting a two-byte character.
void CopyName(char* out, std::size_t size, const char* name)
{
    std::size_t at = 0;
    while (name && name[at])
    {
        const std::size_t step = (static_cast<RHXu8>(name[at]) & 0x80) && name[at + 1] ? 2 : 1;
        if (at + step > size - 1)
            break;
        at += step;
    }
    if (at)
        std::memcpy(out, name, at);
    out[at] = '\0';
}

// Advances an animation frame once the interval has passed; true when it stepped.
bool Advance(RHXi32& frame, RHXu32& last, RHXu32 now, RHXi32 interval, RHXi32 count)
{
    if (now - last < static_cast<RHXu32>(interval < 0 ? 0 : interval))
        return false;
    last = now;
    frame = (frame + 1) % count;
    return true;
}
} // namespace

CUIPlayerIcon::CUIPlayerIcon()
{
    for (CRectI* r : {&m_backgroundBoundary, &m_iconBoundary, &m_nameBoundary, &m_levelBoundary2, &m_hpBarBoundary,
                      &m_mpBarBoundary, &m_hp2BarBoundary, &m_mp2BarBoundary, &m_statusBoundary, &m_captainBoundary,
                      &m_iconFlashBoundary, &m_bufferBoundary, &m_debufferBoundary, &m_fightStateIconBoundary,
                      &m_imagePvpBoundary, &m_baojiPos, &m_attackModeBoundary})
        r->Set(0, 0, 1, 1);
    for (RHXi32 i = 0; i < kBuffIcons; ++i)
    {
        m_bufferIconBoundary[i].Set(0, 0, 1, 1);
        m_debufferIconBoundary[i].Set(0, 0, 1, 1);
    }
    const char* empty = gStringTable->Intern("");
    for (const char** f : {&m_backgroundFilename, &m_imageHpName, &m_imageMpName, &m_imageHp2Name, &m_imageMp2Name,
                           &m_imageDoubleStrName, &m_levelBackFileName1, &m_imageStatusName, &m_levelBackFileName2,
                           &m_imageStatusBackName, &m_imageCaptainName, &m_imageIconFlashName,
                           &m_iconFightStateFileName, &m_imagePvpName, &m_baojiStem, &m_hpLowStem, &m_mpAniStem,
                           &m_attackModeStem})
        *f = empty;
}

CUIPlayerIcon::~CUIPlayerIcon() = default;

CClassBase* CUIPlayerIcon::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerIcon::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIPlayerIcon;
    const auto rect = [](const char* name, RHXi32 offset, RHXi32 count = 1)
    { CClassBase::AddField(name, TypeRectI, offset, count); };
    const auto file = [](const char* name, RHXi32 offset) { CClassBase::AddField(name, TypeFilename, offset); };
    rect("BackgroundBoundary", OBJECT_FIELD_OFFSET(C, m_backgroundBoundary));
    rect("IconBoundary", OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    rect("NameBoundary", OBJECT_FIELD_OFFSET(C, m_nameBoundary));
    rect("LevelBoundary2", OBJECT_FIELD_OFFSET(C, m_levelBoundary2));
    rect("HpBarBoundary", OBJECT_FIELD_OFFSET(C, m_hpBarBoundary));
    rect("MpBarBoundary", OBJECT_FIELD_OFFSET(C, m_mpBarBoundary));
    rect("Hp2BarBoundary", OBJECT_FIELD_OFFSET(C, m_hp2BarBoundary));
    rect("Mp2BarBoundary", OBJECT_FIELD_OFFSET(C, m_mp2BarBoundary));
    rect("StatusBoundary", OBJECT_FIELD_OFFSET(C, m_statusBoundary));
    rect("CaptainBoundary", OBJECT_FIELD_OFFSET(C, m_captainBoundary));
    rect("IconFlashBoundary", OBJECT_FIELD_OFFSET(C, m_iconFlashBoundary));
    rect("BufferBoundary", OBJECT_FIELD_OFFSET(C, m_bufferBoundary));
    rect("DebufferBoundary", OBJECT_FIELD_OFFSET(C, m_debufferBoundary));
    rect("BufferIconBoundary", OBJECT_FIELD_OFFSET(C, m_bufferIconBoundary), kBuffIcons);
    rect("DebufferIconBoundary", OBJECT_FIELD_OFFSET(C, m_debufferIconBoundary), kBuffIcons);
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    file("BackgroundFilename", OBJECT_FIELD_OFFSET(C, m_backgroundFilename));
    file("ImageHpName", OBJECT_FIELD_OFFSET(C, m_imageHpName));
    file("ImageMpName", OBJECT_FIELD_OFFSET(C, m_imageMpName));
    file("ImageHp2Name", OBJECT_FIELD_OFFSET(C, m_imageHp2Name));
    file("ImageMp2Name", OBJECT_FIELD_OFFSET(C, m_imageMp2Name));
    file("ImageDoubleStrName", OBJECT_FIELD_OFFSET(C, m_imageDoubleStrName));
    file("LevelBackFileName1", OBJECT_FIELD_OFFSET(C, m_levelBackFileName1));
    file("ImageStatusName", OBJECT_FIELD_OFFSET(C, m_imageStatusName));
    file("LevelBackFileName2", OBJECT_FIELD_OFFSET(C, m_levelBackFileName2));
    file("ImageStatusBackName", OBJECT_FIELD_OFFSET(C, m_imageStatusBackName));
    file("ImageCaptainName", OBJECT_FIELD_OFFSET(C, m_imageCaptainName));
    file("ImageIconFlashName", OBJECT_FIELD_OFFSET(C, m_imageIconFlashName));
    file("IconFightStateFileName", OBJECT_FIELD_OFFSET(C, m_iconFightStateFileName));
    rect("FightStateIconBoundary", OBJECT_FIELD_OFFSET(C, m_fightStateIconBoundary));
    rect("ImagePvpBoundary", OBJECT_FIELD_OFFSET(C, m_imagePvpBoundary));
    file("ImagePvpName", OBJECT_FIELD_OFFSET(C, m_imagePvpName));
    CClassBase::AddField("PvpOn", TypeBool, OBJECT_FIELD_OFFSET(C, m_pvpOn));
    CClassBase::AddField("baojiedfilename", TypeString, OBJECT_FIELD_OFFSET(C, m_baojiStem));
    CClassBase::AddField("UpdateIntervalBaoji", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateIntervalBaoji));
    rect("baojipos", OBJECT_FIELD_OFFSET(C, m_baojiPos));
    CClassBase::AddField("hplowfilename", TypeString, OBJECT_FIELD_OFFSET(C, m_hpLowStem));
    CClassBase::AddField("updateintervalhplow", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateIntervalHpLow));
    CClassBase::AddField("mpanifilename", TypeString, OBJECT_FIELD_OFFSET(C, m_mpAniStem));
    CClassBase::AddField("updateintervalmpani", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateIntervalMpAni));
    rect("AttackModeBoundary", OBJECT_FIELD_OFFSET(C, m_attackModeBoundary));
    CClassBase::AddField("AttackModeFileName", TypeString, OBJECT_FIELD_OFFSET(C, m_attackModeStem));
}

void CUIPlayerIcon::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", kClass);
    Con::addBoolMethod(kClass, "SetFlashStatus", ScriptSetFlashStatus, "ctrl.SetFlashStatus(value)", 3, 3);
    Con::addBoolMethod(kClass, "ShowBaoji", ScriptShowBaoji, "ctrl.ShowBaoji(value)", 3, 3);
}

bool CUIPlayerIcon::SetFlashStatus(const char* value)
{
    m_flash = Con::textIsTrue(value);
    m_blinkOn = false;
    return m_flash;
}

bool CUIPlayerIcon::ShowBaoji(const char* value)
{
    m_baojiOn = Con::textIsTrue(value);
    if (!m_baojiOn)
        m_baojiFrame = 0;
    return m_baojiOn;
}

const char* CUIPlayerIcon::AttackModeName(RHXi32 mode)
{
    static const char* const kNames[] = {"Peaceful Mode", "Team Mode", "Legion Mode", "Free Mode"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "";
}

CObjectBase* CUIPlayerIcon::Named(CObjectRef<CObjectBase>& ref, const char* name)
{
    // A reference the scripts deleted reads null and is looked up again by its name.
    if (!ref.Get())
        ref = LookupObject(name);
    return ref.Get();
}

void CUIPlayerIcon::LoadFrameSets()
{
    if (m_baoji[0].isNull())
        LoadSet(m_baoji, kBaojiFrames, m_baojiStem);
    if (m_hpLow[0].isNull())
        LoadSet(m_hpLow, kLowHpFrames, m_hpLowStem);
    if (m_fullEsp[0].isNull())
        LoadSet(m_fullEsp, kFullEspFrames, m_mpAniStem);
    if (m_attackMode[0].isNull())
        LoadSet(m_attackMode, kAttackModeImages, m_attackModeStem);
}

bool CUIPlayerIcon::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_msgText = LookupObject("GUIPlayerMsgText");
    m_window = LookupObject("GUIWindow01");
    m_bubbleStyle = LookupObject("style_bubble");
    LoadFrameSets();
    return true;
}

void CUIPlayerIcon::OnSleep()
{
    m_face.release();
    m_hair.release();
    m_faceName[0] = m_hairName[0] = '\0';
    CUIControlBase::OnSleep();
}

void CUIPlayerIcon::BeforeFrame()
{
    if (UpdateData())
        InvalidateSelf();
}

void CUIPlayerIcon::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I initial = GetInitExtentRef();
    CUIControlBase::SetBounds(position, extent);
    for (CRectI* r : {&m_backgroundBoundary, &m_captainBoundary, &m_iconBoundary, &m_nameBoundary, &m_levelBoundary2,
                      &m_hpBarBoundary, &m_mpBarBoundary, &m_hp2BarBoundary, &m_mp2BarBoundary, &m_statusBoundary,
                      &m_bufferBoundary, &m_debufferBoundary})
        ScaleRect(*r, initial, GetExtentRef());
}

// ---- The data update ----

void CUIPlayerIcon::ShowHpChange(RHXi32 previous, RHXi32 current)
{
    for (RHXi32 i = 0; i < 4; ++i)
    {
        m_digits[i].release();
        m_digitRects[i].Set(0, 0, 0, 0);
    }
    if (current == previous)
        return;
    const RHXi64 d = static_cast<RHXi64>(current) - previous;
    const char* format = d < 0 ? "Client/GUI/Skins_en/UIreduce%d.png" : "Client/GUI/Skins_en/UIincrease%d.png";
    const RHXi64 amount = (d < 0 ? -d : d) % 10000;
    const RHXi32 digits[4] = {static_cast<RHXi32>(amount / 1000 % 10), static_cast<RHXi32>(amount / 100 % 10),
                              static_cast<RHXi32>(amount / 10 % 10), static_cast<RHXi32>(amount % 10)};
    const bool shown[4] = {amount > 999, amount > 99, amount > 9, true};
    RHXi32 widths[4], heights[4], total = 0, tallest = 0;
    for (RHXi32 i = 0; i < 4; ++i)
    {
        widths[i] = heights[i] = 1;
        if (shown[i])
        {
            char name[64];
            std::snprintf(name, sizeof name, format, digits[i]);
            m_digits[i].set(name, TextureInterface, true);
            if (const CTextureEntry* e = m_digits[i].getEntry())
            {
                widths[i] = static_cast<RHXi32>(e->bitmapWidth) / 2;
                heights[i] = static_cast<RHXi32>(e->bitmapHeight) / 2;
            }
        }
        total += widths[i];
        tallest = heights[i] > tallest ? heights[i] : tallest;
    }
    RHXi32 x = m_iconBoundary.point.x + (m_iconBoundary.extent.x - total) / 2;
    const RHXi32 y = m_iconBoundary.point.y + (m_iconBoundary.extent.y - tallest) / 2;
    for (RHXi32 i = 0; i < 4; ++i)
    {
        m_digitRects[i].Set(x, y, widths[i], heights[i]);
        x += widths[i];
    }
}

bool CUIPlayerIcon::UpdateData()
{
    Player* player = HudFrame::LocalPlayer();
    if (!IsAwake() || !player)
        return false;
    m_now = HudFrame::Now();
    const bool refresh = TakePlayerFrameRefresh();
    if (m_updatedOnce && !refresh && m_now - m_lastUpdate < static_cast<RHXu32>(m_updateInterval))
        return true;
    m_hasData = false;
    m_pvpOn = player->GetPvPFlag();
    CopyName(m_name, sizeof m_name, player->GetName());
    m_nameColor = HudFrame::PlayerNameColor(*player);
    if (!player->m_inBattle)
        m_fightIcon.release();
    else
        HudFrame::LoadFrameImage(m_fightIcon, m_iconFightStateFileName);
    m_attackModeShown = player->m_attackMode;
    std::snprintf(m_level, sizeof m_level, "%d", static_cast<RHXi32>(player->m_level));
    if (m_face.isNull())
    {
        HudFrame::FrameHairName(m_hairName, sizeof m_hairName, player->m_sex + 1, player->m_hair, player->m_hairSkin);
        HudFrame::LoadPortraitImage(m_hair, m_hairName);
        HudFrame::FrameFaceName(m_faceName, sizeof m_faceName, player->m_sex + 1, player->m_face, player->m_faceSkin);
        HudFrame::LoadPortraitImage(m_face, m_faceName);
    }
    m_buffCount = kBuffIcons;
    for (CTextureRef& icon : m_buffIcons)
        icon.release();
    const RHXu32 first = player->GetExpBonusTimeLeft();
    const RHXu32 second = player->GetExpBonusTimeLeft2();
    if (first || second)
        m_buffIcons[0].set("Data/Item/ST_00011.png", TextureInterface, true);
    m_curHp = player->GetCurHP();
    if (m_firstUpdate)
        m_firstUpdate = false;
    else
        ShowHpChange(m_prevHp, m_curHp);
    m_prevHp = m_curHp;
    m_hpPercent = HudFrame::Percent(player->GetCurHP(), player->GetMaxHP());
    m_mpPercent = HudFrame::Percent(player->GetCurSP(), player->GetMaxSP());
    m_espPercent = HudFrame::Percent(player->GetCurESP(), player->GetMaxESP());
    if (Con::getBoolVariable("$Config::DisplayStatusNum"))
    {
        std::snprintf(m_hpText, sizeof m_hpText, "%d/%d", player->GetCurHP(), player->GetMaxHP());
        std::snprintf(m_mpText, sizeof m_mpText, "%d/%d", player->GetCurSP(), player->GetMaxSP());
        std::snprintf(m_espText, sizeof m_espText, "%d/%d", player->GetCurESP(), player->GetMaxESP());
    }
    else
        m_hpText[0] = m_mpText[0] = m_espText[0] = '\0';
    m_bonusTime1 = first;
    // The second period counts the first in; a second shorter than the first leaves none.
    m_bonusTime2 = first ? (second > first ? second - first : 0) : second;
    m_tooltip[0] = '\0';
    if (m_hover[HoverLevel])
        std::snprintf(m_tooltip, sizeof m_tooltip, "Level\n");
    else if (m_hover[HoverBuff])
    {
        std::size_t used = 0;
        if (m_bonusTime1)
        {
            used = static_cast<std::size_t>(std::snprintf(m_tooltip, sizeof m_tooltip,
                                                          "Remaining time of double experience: %d min (Active)\n ",
                                                          BonusMinutes(m_bonusTime1)));
            if (m_bonusTime2 && used < sizeof m_tooltip)
                std::snprintf(m_tooltip + used, sizeof m_tooltip - used,
                              "Remaining time of 1.5X experience: %d min (pause)\n", BonusMinutes(m_bonusTime2));
        }
        else if (m_bonusTime2)
            std::snprintf(m_tooltip, sizeof m_tooltip, "Remaining time of 1.5X experience: %d min (Acrive)\n",
                          BonusMinutes(m_bonusTime2));
    }
    else if (m_hover[HoverInBattle])
        std::snprintf(m_tooltip, sizeof m_tooltip, "In battle.");
    else if (m_hover[HoverAttackMode])
        std::snprintf(m_tooltip, sizeof m_tooltip, "%s", AttackModeName(m_attackModeShown));
    AssignHelpText(m_tooltip);
    const RHXi32 level = player->m_level;
    m_flash = static_cast<RHXu64>(player->GetExperience() < 0 ? 0 : player->GetExperience()) >= GetLevelUpExp(level);
    m_blinkOn = false;
    HudFrame::LoadFrameImage(m_background, m_backgroundFilename);
    HudFrame::LoadFrameImage(m_hpImage, m_imageHpName);
    HudFrame::LoadFrameImage(m_mpImage, m_imageMpName);
    HudFrame::LoadFrameImage(m_hp2Image, m_imageHp2Name);
    HudFrame::LoadFrameImage(m_levelBack, m_levelBackFileName2);
    HudFrame::LoadFrameImage(m_statusBack, m_imageStatusBackName);
    if (m_pvpOn)
        HudFrame::LoadFrameImage(m_pvpImage, m_imagePvpName);
    if (player->IsTeamLeader())
        HudFrame::LoadFrameImage(m_captain, m_imageCaptainName);
    else
        m_captain.release();
    m_lastUpdate = m_now;
    m_updatedOnce = true;
    m_hasData = true;
    return true;
}

// ---- Drawing ----

void CUIPlayerIcon::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    // The profile's font, held from the first render on (the sleep gives it back).
    AcquireProfileResources();
    if (!UpdateData())
        return;
    LoadFrameSets();
    if (!m_hasData || !IsVisible())
        return;
    const RHXu32 now = HudFrame::Now();
    const auto draw = [&](const CTextureRef& image, const CRectI& r) { HudFrame::DrawFrameImage(image, r, offset); };
    draw(m_background, m_backgroundBoundary);
    const CColorF red{1.0f, 0.0f, 0.0f, 1.0f}, blue{0.0f, 0.0f, 1.0f, 1.0f};
    const CRectI hpBar = HudFrame::Moved(m_hpBarBoundary, offset);
    DrawBar(hpBar, m_hpPercent, m_hpImage, red, true, true);
    const bool warn = Con::getBoolVariable("$Config::WarnLowHp");
    const RHXf32 lowP = Con::getFloatVariable("$Config::SetLowHpP");
    if (warn && lowP > m_hpPercent)
    {
        if (!m_hpLow[m_hpLowFrame].isNull())
        {
            CRectI r;
            r.Set(hpBar.point.x, hpBar.point.y, HudFrame::BarWidth(hpBar.extent.x, m_hpPercent), hpBar.extent.y);
            GSurface::clearModulateColor();
            GSurface::drawBitmapStretch(m_hpLow[m_hpLowFrame], r);
            Advance(m_hpLowFrame, m_hpLowTime, now, m_updateIntervalHpLow, kLowHpFrames);
        }
        if (sLowHpRemembered > m_hpPercent)
            if (IPlayControl* play = IPlayControl::Instance())
                play->PostMiddleScreenMessage("Your HP is low!", 2, 0);
        sLowHpRemembered = m_hpPercent;
    }
    else
        sLowHpRemembered = 100.0f;
    DrawBar(HudFrame::Moved(m_mpBarBoundary, offset), m_mpPercent, m_mpImage, blue, true, m_espPercent != 100.0f);
    const CRectI espBar = HudFrame::Moved(m_hp2BarBoundary, offset);
    DrawBar(espBar, m_espPercent, m_hp2Image, red, m_espPercent != 100.0f, true);
    if (m_espPercent == 100.0f && !m_fullEsp[m_fullEspFrame].isNull() && espBar.extent.x > 0)
    {
        GSurface::clearModulateColor();
        GSurface::drawBitmapStretch(m_fullEsp[m_fullEspFrame], espBar);
        Advance(m_fullEspFrame, m_fullEspTime, now, m_updateIntervalMpAni, kFullEspFrames);
    }
    GSurface::clearModulateColor();
    HudFrame::DrawPortrait(m_face, m_hair, HudFrame::Moved(m_iconBoundary, offset));
    if (m_baojiOn)
    {
        draw(m_baoji[m_baojiFrame], m_baojiPos);
        if (now - m_baojiTime >= static_cast<RHXu32>(m_updateIntervalBaoji < 0 ? 0 : m_updateIntervalBaoji))
        {
            m_baojiTime = now;
            if (++m_baojiFrame >= kBaojiFrames)
            {
                m_baojiFrame = 0;
                m_baojiOn = false;
            }
        }
    }
    draw(m_levelBack, m_levelBoundary2);
    draw(m_statusBack, m_statusBoundary);
    draw(m_captain, m_captainBoundary);
    if (m_attackModeShown >= 0 && m_attackModeShown < kAttackModeImages)
        draw(m_attackMode[m_attackModeShown], m_attackModeBoundary);
    if (m_pvpOn)
        draw(m_pvpImage, m_imagePvpBoundary);
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    const CColorF black{0.0f, 0.0f, 0.0f, 1.0f};
    if (font)
    {
        const CRectI n = HudFrame::Moved(m_nameBoundary, offset);
        char shown[kTextSize + 4];
        HudFrame::FitName(shown, sizeof shown, *font, m_name, m_nameBoundary.extent.x);
        GSurface::setModulateColor(m_nameColor);
        RenderJustifiedTextClipped(n.point.x, n.point.y, n.extent.x, n.extent.y, shown, black);
        const CColorF white{1.0f, 1.0f, 1.0f, 1.0f};
        const auto number = [&](const CRectI& bar, const char* text)
        {
            const CRectI b = HudFrame::Moved(bar, offset);
            GSurface::setModulateColor(white);
            RenderJustifiedTextClipped(b.point.x, b.point.y + 5, b.extent.x, b.extent.y - 10, text, black);
        };
        number(m_hpBarBoundary, m_hpText);
        number(m_mpBarBoundary, m_mpText);
        number(m_hp2BarBoundary, m_espText);
    }
    draw(m_fightIcon, m_fightStateIconBoundary);
    if (font)
    {
        const CRectI l = HudFrame::Moved(m_levelBoundary2, offset);
        GSurface::clearModulateColor();
        RenderJustifiedText(l.point.x, l.point.y, l.extent.x, l.extent.y, m_level);
    }
    if (m_flash)
    {
        HudFrame::LoadFrameImage(m_flashImage, m_imageIconFlashName, false);
        if (now - m_lastBlink >= kBlinkPeriodMs)
        {
            m_lastBlink = now;
            m_blinkOn = !m_blinkOn;
        }
        if (m_blinkOn && !m_flashImage.isNull())
        {
            GSurface::clearModulateColor();
            rhxDrawBitmapAdditiveAlphaStretch(m_flashImage, HudFrame::Moved(m_iconFlashBoundary, offset));
        }
    }
    for (RHXi32 i = 0; i < kBuffIcons; ++i)
    {
        CRectI r = m_bufferIconBoundary[i];
        r.point.x += m_bufferBoundary.point.x + 5;
        r.point.y += m_bufferBoundary.point.y + 5;
        draw(m_buffIcons[i], r);
    }
    for (RHXi32 i = 0; i < 4; ++i)
        draw(m_digits[i], m_digitRects[i]);
    RenderChildren(offset, updateRect);
    ShowBubble();
}

void CUIPlayerIcon::ShowBubble()
{
    auto* label = dynamic_cast<CUITextLabel*>(Named(m_msgText, "GUIPlayerMsgText"));
    if (!label)
        return;
    const CRectI* bar = nullptr;
    const char* text = nullptr;
    if (m_hover[HoverHpBar])
        bar = &m_hpBarBoundary, text = "HP ";
    else if (m_hover[HoverHp2Bar])
        bar = &m_hp2BarBoundary, text = "ES ";
    else if (m_hover[HoverMpBar])
        bar = &m_mpBarBoundary, text = "MP ";
    else if (m_hover[HoverMp2Bar])
        text = "";
    if (!text)
    {
        if (label->IsVisible())
            label->Hide();
        return;
    }
    label->AssignText(text, static_cast<RHXu32>(std::strlen(text)));
    if (bar)
    {
        const CPoint2I at = LocalToGlobal({bar->point.x + bar->extent.x, bar->point.y});
        label->SetPositionRaw(at.x, at.y);
    }
    RHXi32 width = 0;
    if (auto* style = dynamic_cast<CUIStyle*>(Named(m_bubbleStyle, "style_bubble")))
        if (CGraphicFont* font = style->GetFont())
            width = font->getTextWidth(text);
    if (!label->IsVisible())
        label->Show();
    label->SetExtentRaw((width < 0 ? 0 : width) + 2 * (label->GetProfile() ? label->GetProfile()->m_textOffset.x : 0) + 5, 40);
    if (auto* window = dynamic_cast<CSetBase*>(Named(m_window, "GUIWindow01")))
        window->MoveBefore(label, nullptr);
}

// ---- Pointer ----

void CUIPlayerIcon::ClearHover(bool keepBattle)
{
    const bool battle = m_hover[HoverInBattle];
    for (bool& h : m_hover)
        h = false;
    if (keepBattle)
        m_hover[HoverInBattle] = battle;
    m_hoverBuff = -1;
}

void CUIPlayerIcon::OnMouseLeave(const UIEvent& event)
{
    ClearHover(true);
    CUIControlBase::OnMouseLeave(event);
}

void CUIPlayerIcon::OnMouseMove(const UIEvent& event)
{
    if (!IsVisible())
        return;
    ClearHover(false);
    const CPoint2I p = GlobalToLocal(event.point);
    const struct
    {
        const CRectI* rect;
        Hover flag;
        bool on;
    } areas[] = {{&m_levelBoundary2, HoverLevel, true},         {&m_hpBarBoundary, HoverHpBar, true},
                 {&m_mpBarBoundary, HoverMpBar, true},          {&m_hp2BarBoundary, HoverHp2Bar, true},
                 {&m_mp2BarBoundary, HoverMp2Bar, true},        {&m_attackModeBoundary, HoverAttackMode, true},
                 {&m_iconBoundary, HoverIcon, true},            {&m_fightStateIconBoundary, HoverInBattle, !m_fightIcon.isNull()}};
    bool found = false;
    for (const auto& a : areas)
        if (a.on && HudFrame::Holds(*a.rect, p))
        {
            m_hover[a.flag] = found = true;
            break;
        }
    for (RHXi32 i = 0; !found && i < m_buffCount && i < kBuffIcons; ++i)
    {
        CRectI r = m_bufferIconBoundary[i];
        r.point.x += m_bufferBoundary.point.x;
        r.point.y += m_bufferBoundary.point.y;
        if (HudFrame::Holds(r, p))
        {
            m_hoverBuff = i;
            m_hover[HoverBuff] = true;
            break;
        }
    }
    Player* player = HudFrame::LocalPlayer();
    ClientGameplayState& state = GetClientGameplayState();
    if (!player || !state.GetPrepareAction())
    {
        CUIControlBase::OnMouseMove(event);
        return;
    }
    ApplyPreparedToSelf(*player, false);
}

// The prepared item use aimed at the player: on hover the cursor shows whether it can be used on
// the player; on a click it is offered the player and sent. A prepared skill cast needs the spell
// rules of the skill's targets, which the spell records do not carry yet: it is left as it is.
void CUIPlayerIcon::ApplyPreparedToSelf(Player& player, bool click)
{
    ItemShortcut* item = HudFrame::PreparedItemUse(player);
    if (!item)
        return;
    const bool usable = item->GetItem()->TestUseFlags(1);
    const bool inRange = player.IsWithinRange(&player, 0.0f);
    if (!click)
    {
        if (usable)
            GetClientGameplayState().SetCursorMode(inRange ? 10 : 11);
        return;
    }
    HudFrame::EndPreparedItemUse(usable && inRange, static_cast<RHXi32>(player.m_objectId));
}

void CUIPlayerIcon::OnMouseUp(const UIEvent& event)
{
    if (!(m_hover[HoverIcon] || m_hover[HoverHpBar] || m_hover[HoverMpBar] || m_hover[HoverHp2Bar] ||
          m_hover[HoverAttackMode]))
        return;
    Player* player = HudFrame::LocalPlayer();
    if (!player)
        return;
    if (m_hover[HoverAttackMode] && player->m_level > 29 && player->GetCurHP() > 0)
    {
        // The icon shows the mode; changing it is the scripts' menu, so the click sends nothing.
        m_attackModeShown = player->m_attackMode;
        return;
    }
    ClientGameplayState& state = GetClientGameplayState();
    if (!state.GetPrepareAction())
    {
        if (event.clickCount < 2)
            state.SetSelectObject(player);
        else
            state.SetTargetObject(player);
        return;
    }
    ApplyPreparedToSelf(*player, true);
}

void CUIPlayerIcon::OnRightMouseDown(const UIEvent&)
{
    RaiseCallback("OnClick");
}

void CUIPlayerIcon::OnRightMouseUp(const UIEvent& event)
{
    if (!IsVisible())
        return;
    Player* player = HudFrame::LocalPlayer();
    char x[16], y[16];
    std::snprintf(x, sizeof x, "%d", event.point.x);
    std::snprintf(y, sizeof y, "%d", event.point.y);
    const char* inTeam = player && player->IsInTeam() ? "1" : "0";
    const char* leads = player && player->IsTeamLeader() ? "1" : "0";
    Con::callMethod(this, 5, "OnRightMouseUp", x, y, inTeam, leads);
}
