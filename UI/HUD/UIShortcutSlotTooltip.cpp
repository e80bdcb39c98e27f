// The slot's tooltips: skill tooltips, showing and placing the sections, the skill target test,
// skill learning, and the tooltip step of the refresh.
#include <algorithm>
#include <ctime>
#include <unordered_set>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/HUD/ItemTooltipSource.h"
#include "UI/HUD/ItemTooltipTexts.h"
#include "UI/HUD/TooltipSection.h"
#include "UI/HUD/UIShortcutSlot.h"

#define ZEV_SIMSUN "\xCB\xCE\xCC\xE5"

namespace
{
const SpellData* DefaultSpellSource(RHXi32 id)
{
    return g_SpellData.Find(id);
}

RHXi64 DefaultWallClock()
{
    return static_cast<RHXi64>(std::time(nullptr));
}

// The label's layout only ever grows its height: it starts from one pixel, so that the height is
// the text's again.
void DefaultLabelLayout(CUIControlBase& label)
{
    if (auto* text = dynamic_cast<CUITextLabel*>(&label))
    {
        text->SetExtentRaw(text->GetExtent().x, 1);
        text->ForceReflow();
    }
}

UIShortcutSlot::SpellSource gSpellSource = DefaultSpellSource;
UIShortcutSlot::WallClock gWallClock = DefaultWallClock;
UIShortcutSlot::LabelLayout gLabelLayout = DefaultLabelLayout;

// Following next-level ids stops after this many steps (the table may hold a cycle).
constexpr RHXi32 kMaxLevelSteps = 64;

CUITextLabel* LabelNamed(const char* name)
{
    return dynamic_cast<CUITextLabel*>(LookupObject(name));
}

// Shows a section in its label (raised to the top of the parent's members) or hides and empties it.
void ShowSection(CUITextLabel* label, const TooltipSection* text, CSetBase* parent)
{
    if (!label)
        return;
    if (text && !text->Empty())
    {
        label->AssignText(text->Text(), static_cast<RHXu32>(text->Length()));
        label->Show();
        if (parent)
            parent->MoveBefore(label, nullptr);
    }
    else
    {
        label->Hide();
        label->AssignText("", 0);
    }
}

bool Visible(const CUIControlBase* control)
{
    return control && control->IsVisible();
}

void LayOut(CUIControlBase& label)
{
    gLabelLayout(label);
}

void SetWidth(CUIControlBase& control, RHXi32 width)
{
    control.SetExtentRaw(width, control.GetExtent().y);
}

void SetHeight(CUIControlBase& control, RHXi32 height)
{
    control.SetExtentRaw(control.GetExtent().x, height);
}

RHXi32 Bottom(const CUIControlBase& control)
{
    return control.GetPosition().y + control.GetExtent().y;
}

RHXi32 Right(const CUIControlBase& control)
{
    return control.GetPosition().x + control.GetExtent().x;
}
} // namespace

// ---- Seams ----

void UIShortcutSlot::SetSpellSource(SpellSource source)
{
    gSpellSource = source ? source : DefaultSpellSource;
}

void UIShortcutSlot::SetWallClock(WallClock clock)
{
    gWallClock = clock ? clock : DefaultWallClock;
}

void UIShortcutSlot::SetLabelLayout(LabelLayout layout)
{
    gLabelLayout = layout ? layout : DefaultLabelLayout;
}

const SpellData* UIShortcutSlot::FindSpell(RHXi32 id)
{
    return id == 0 ? nullptr : gSpellSource(id);
}

RHXi64 UIShortcutSlot::WallNow()
{
    return gWallClock();
}

// ---- Skill tooltips ----

bool UIShortcutSlot::HasLearntFrom(const Player& player, RHXi32 id)
{
    std::unordered_set<RHXi32> seen;
    for (RHXi32 step = 0; id != 0 && step < kMaxLevelSteps; ++step)
    {
        if (!seen.insert(id).second)
            return false;
        if (player.FindSkill(id))
            return true;
        const SpellData* record = FindSpell(id);
        if (!record)
            return false;
        id = record->NextLevel;
    }
    return false;
}

void UIShortcutSlot::BuildSkillTooltip(const SkillShortcut& skill, TooltipSection&, TooltipSection& description)
{
    Player* player = CurrentPlayer();
    if (!skill.Spell || !player)
        return;
    // The skills carry no modifiers of the player's yet: the copy is the table's record.
    const SpellData spell = *skill.Spell;
    m_tooltipHasTitle = false;
    if (player->FindSkill(spell.Id))
    {
        AppendSkillDescription(spell, description);
        const SpellData* next = m_slotCol == 2 && spell.NextLevel != 0 ? FindSpell(spell.NextLevel) : nullptr;
        if (next)
        {
            description.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN
                                ":12><color:FF0000><just:left>\nNext level\n<color:FFFF00>LV%d<spop>\n",
                                next->Level);
            if (next->Description[0])
                description.Appendf("<spush><color:FFFF00><just:left>%s<spop>\n", next->Description);
            description.Append("<lmargin:8><spush><color:FFFFFF><just:left>");
        }
    }
    else
    {
        description.Assign("<lmargin:8><spush><font:" ZEV_SIMSUN ":12><color:FF0000><just:left>Next level<spop>\n");
        AppendSkillDescription(spell, description);
    }
}

void UIShortcutSlot::AppendSkillDescription(const SpellData& spell, TooltipSection& out)
{
    Player* player = CurrentPlayer();
    if (!player)
        return;
    if (spell.Name[0])
        out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN ":16><color:29EF01><just:left>%s<spop>\n", spell.Name);
    else
        out.Append("\n");
    if (spell.Level != 0)
        out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN ":12><color:E5CC80><just:left>LV%d<spop>\n", spell.Level);
    const bool passive = spell.Kind == SpellData::kPassive;
    const bool book = m_slotCol == 2;
    if (book)
    {
        if (passive)
            out.Append("<lmargin:8><spush><font:" ZEV_SIMSUN ":12><color:FFFFFF><just:left>Passive Skill<spop>\n");
        else
            out.Append("<lmargin:8><spush><font:" ZEV_SIMSUN ":12><color:E5CC80><just:left>Active Skill<spop>\n");
        const auto prerequisite = [&](RHXi32 id)
        {
            const SpellData* record = FindSpell(id);
            if (!record)
                return;
            out.Appendf("<spush><font:" ZEV_SIMSUN ":12><color:%s><just:left>%s LV%d<spop>\n",
                        HasLearntFrom(*player, id) ? "29EF01" : "FF0000", record->Name, record->Level);
        };
        if (spell.FirstPrerequisite != 0 && spell.Level < 5)
        {
            out.Append("<lmargin:8><spush><font:" ZEV_SIMSUN ":12><color:FFFFFF><just:left>Requirement:\n");
            prerequisite(spell.FirstPrerequisite);
        }
        if (spell.SecondPrerequisite != 0)
            prerequisite(spell.SecondPrerequisite);
    }
    out.Append("<lmargin:8><spush><color:FFFFFF><just:left>");
    if (!passive)
    {
        if (spell.CastTime != 0)
            out.Appendf("Preparing Time :\t<spush><color:29EF01>%2.1fS<spop>\n", spell.CastTime * 0.001);
        else
            out.Append("Preparing Time :\t<spush><color:29EF01>Instant<spop>\n");
    }
    if (!book && m_coolDownElapsed < m_coolDownTotal && m_coolDownTotal >= 1000)
    {
        const RHXi32 r = m_coolDownTotal - m_coolDownElapsed;
        if (r < 60000)
            out.Appendf("Remain Time :\t<spush><color:FF0000>%d S<spop>\n", r / 1000);
        else if ((r % 60000) / 1000 != 0)
            out.Appendf("Remain Time :\t<spush><color:FF0000>%d Min %d S<spop>\n", r / 60000, (r % 60000) / 1000);
        else
            out.Appendf("Remain Time :\t<spush><color:FF0000>%d Min<spop>\n", r / 60000);
    }
    else
    {
        const RHXi32 c = spell.CoolDown;
        if (c > 60000)
        {
            if ((c % 60000) / 1000 != 0)
                out.Appendf("Cooling Time :\t<spush><color:29EF01>%dMin%dS<spop>\n", c / 60000, (c % 60000) / 1000);
            else
                out.Appendf("Cooling Time :\t<spush><color:29EF01>%dMin<spop>\n", c / 60000);
        }
        else if (c > 0)
            out.Appendf("Cooling Time :\t<spush><color:29EF01>%3.1fS<spop>\n", c * 0.001);
    }
    if (spell.MpCost != 0)
    {
        if (spell.MpCostPercent)
        {
            out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN
                        ":12><color:FFFFFF><just:left>MaxMP consumed :\t<spush><color:29EF01>%d",
                        spell.MpCost);
            out.Append("%<spop>\n");
        }
        else
            out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN
                        ":12><color:FFFFFF><just:left>MP consumed :\t<spush><color:29EF01>%d<spop>\n",
                        spell.MpCost);
    }
    if (!passive)
    {
        if (spell.Range > 0)
            out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN
                        ":12><color:FFFFFF><just:left>Valid Range :\t<spush><color:29EF01>%d<spop>\n",
                        spell.Range);
        else if (spell.AreaRadius != 0.0f)
            out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN
                        ":12><color:FFFFFF><just:left>Effect area:\t<spush><color:29EF01>%.1f<spop>\n",
                        static_cast<double>(spell.AreaRadius));
        else
            out.Append("<lmargin:8><spush><font:" ZEV_SIMSUN
                       ":12><color:FFFFFF><just:left>Valid Range :\t<spush><color:29EF01>Self<spop>\n");
    }
    if (spell.RequiredLevel > 0)
        out.Appendf("Level :\t<spush><color:%s>%d<spop>\n",
                    static_cast<RHXi32>(player->m_level) < spell.RequiredLevel ? "FF0000" : "29EF01",
                    spell.RequiredLevel);
    if (spell.Description[0])
        out.Appendf("<spush><color:FFFF00>%s<spop>\n", spell.Description);
}

// ---- Showing and placing ----

void UIShortcutSlot::HideTooltip()
{
    for (RHXi32 which = 0; which < 2; ++which)
        if (CUITextLabel* label = TooltipLabel(which))
            label->Hide();
    for (const char* name : {"GUIShortcutDesc2", "GUIShortcutDesc3"})
        if (CUITextLabel* label = LabelNamed(name))
            label->Hide();
    if (CUIControlBase* compare = AsControl(LookupObject("ShoutCut_Compare")))
        compare->Hide();
}

void UIShortcutSlot::ShowTooltipSections(const TooltipSection* own, const TooltipSection* worn, bool compared)
{
    auto* parent = dynamic_cast<CSetBase*>(TooltipParent());
    ShowSection(TooltipLabel(0), own ? &own[0] : nullptr, parent);
    ShowSection(TooltipLabel(1), own ? &own[1] : nullptr, parent);
    ShowSection(LabelNamed("GUIShortcutDesc2"), own ? &own[2] : nullptr, parent);
    ShowSection(LabelNamed("GUIShortcutDesc3"), own ? &own[3] : nullptr, parent);
    CUIControlBase* compare = AsControl(LookupObject("ShoutCut_Compare"));
    if (compare && compared && worn)
    {
        compare->Show();
        if (parent)
            parent->MoveBefore(compare, nullptr);
        ShowSection(LabelNamed("Compare_title"), &worn[0], nullptr);
        ShowSection(LabelNamed("Compare_Desc"), &worn[1], nullptr);
        ShowSection(LabelNamed("Compare_additional"), &worn[2], nullptr);
        ShowSection(LabelNamed("Compare_Expand"), &worn[3], nullptr);
    }
    else if (compare)
        compare->Hide();
    LayoutTooltip(m_mousePosition.x, m_mousePosition.y);
}

void UIShortcutSlot::LayoutTooltip(RHXi32 mouseX, RHXi32 mouseY)
{
    CUITextLabel* title = TooltipLabel(0);
    CUITextLabel* desc = TooltipLabel(1);
    if (!m_tooltipStyle || !desc || (m_tooltipHasTitle && !title))
        return;
    LayOut(*desc);
    RHXi32 w = desc->GetExtent().x;
    RHXi32 h = desc->GetExtent().y;

    CUIControlBase* compare = AsControl(LookupObject("ShoutCut_Compare"));
    CUITextLabel* compareTitle = LabelNamed("Compare_title");
    CUITextLabel* compareDesc = LabelNamed("Compare_Desc");
    CUITextLabel* compareAdditional = LabelNamed("Compare_additional");
    CUITextLabel* compareExpand = LabelNamed("Compare_Expand");
    RHXi32 cw = 0, ch = 0;
    const bool comparing = Visible(compare);
    if (comparing)
    {
        if (Visible(compareDesc))
        {
            LayOut(*compareDesc);
            cw = compareDesc->GetExtent().x;
            ch = compareDesc->GetExtent().y;
        }
        if (Visible(compareAdditional))
        {
            cw += compareAdditional->GetExtent().x;
            LayOut(*compareAdditional);
            ch = std::max(ch, compareAdditional->GetExtent().y);
            SetHeight(*compareAdditional, ch);
            if (compareDesc)
                SetHeight(*compareDesc, ch);
        }
        if (Visible(compareExpand))
        {
            SetWidth(*compareExpand, cw);
            LayOut(*compareExpand);
            ch += compareExpand->GetExtent().y;
        }
        if (m_tooltipHasTitle && compareTitle)
        {
            SetWidth(*compareTitle, cw);
            LayOut(*compareTitle);
            ch += compareTitle->GetExtent().y;
        }
    }
    CUITextLabel* stats = LabelNamed("GUIShortcutDesc2");
    CUITextLabel* expansion = LabelNamed("GUIShortcutDesc3");
    if (Visible(stats))
    {
        w += stats->GetExtent().x;
        LayOut(*stats);
        h = std::max(h, stats->GetExtent().y);
        SetHeight(*stats, h);
        SetHeight(*desc, h);
    }
    if (Visible(expansion))
    {
        SetWidth(*expansion, w);
        LayOut(*expansion);
        h += expansion->GetExtent().y;
    }
    if (m_tooltipHasTitle)
    {
        SetWidth(*title, w);
        LayOut(*title);
        h += title->GetExtent().y;
    }

    // The screen's width: the root control's.
    const CUIControlBase* root = this;
    while (const CUIControlBase* up = root->GetParentControl())
        root = up;
    const RHXi32 screen = root->GetExtent().x;
    const RHXi32 half = w / 2;
    RHXi32 x = 0;
    if (mouseX <= half)
        x = mouseX + 30;
    else if (screen - mouseX < half)
        x = mouseX - w - 30;
    else
        x = mouseX - half;
    const RHXi32 y = mouseY <= h + 30 ? mouseY + 30 : mouseY - h - 30;

    if (m_tooltipHasTitle)
    {
        title->SetPositionRaw(x, y);
        desc->SetPositionRaw(x, Bottom(*title));
    }
    else
        desc->SetPositionRaw(x, y);
    if (Visible(stats))
        stats->SetPositionRaw(Right(*desc), desc->GetPosition().y);
    if (Visible(expansion))
        expansion->SetPositionRaw(x, Bottom(*desc));

    if (comparing)
    {
        if (compareDesc)
        {
            if (m_tooltipHasTitle && compareTitle)
            {
                compareTitle->SetPositionRaw(0, 0);
                compareDesc->SetPositionRaw(0, Bottom(*compareTitle));
            }
            else
                compareDesc->SetPositionRaw(0, 0);
            if (Visible(compareAdditional))
                compareAdditional->SetPositionRaw(Right(*compareDesc), compareDesc->GetPosition().y);
            if (Visible(compareExpand))
                compareExpand->SetPositionRaw(0, Bottom(*compareDesc));
        }
        compare->SetExtentRaw(cw, ch);
        compare->SetPositionRaw(screen - half - mouseX < cw ? x - cw : x + w, y);
    }
}

// ---- Skills ----

bool UIShortcutSlot::CanUseSkillOnTarget(const SpellData* spell)
{
    Player* player = CurrentPlayer();
    if (!spell || !player)
        return false;
    CGameObject* selected = g_ClientGameplayState ? g_ClientGameplayState->GetSelectObject() : nullptr;
    bool result = true;
    if (spell->Range > 0 && selected)
    {
        const CPoint3F d = selected->GetPosition() - player->GetPosition();
        const RHXf32 range = static_cast<RHXf32>(spell->Range);
        result = d.x * d.x + d.y * d.y + d.z * d.z <= range * range;
    }
    if ((spell->TargetFlags == 4 || spell->TargetFlags == 16) && spell->AreaRadius == 0.0f)
    {
        if (!selected)
            return false;
        bool fits = false;
        if (selected->GetTypeMask() & Player::kPlayerObjectType)
            fits = player->CanAttackPlayer(dynamic_cast<Player*>(selected));
        else if (selected->GetTypeMask() & 0x20000)
            fits = selected->GetLifeState() != 1;
        if (!fits)
            return false;
    }
    return result;
}

RHXi32 UIShortcutSlot::IsLearnedSkill()
{
    Player* player = CurrentPlayer();
    if (m_slotType != SlotSkill || !player)
        return 0;
    const auto* skill = dynamic_cast<const SkillShortcut*>(LookUpContent(*player));
    return skill && skill->Spell && player->FindSkill(skill->Spell->Id) ? 1 : 0;
}

void UIShortcutSlot::LearnAndUpgradeSkill(RHXi32 skillId)
{
    if (skillId == 0 || !g_ClientGameplayState || !CurrentPlayer())
        return;
    if (!g_SpellData.Find(skillId))
    {
        Con::error("client:Player::LearnSkill: PSpellData p = g_SpellData.Find(iSkillId) FAILED");
        return;
    }
    g_ClientGameplayState->SetAction(std::make_unique<ClientGameplayAction_LearnSkill>());
    auto info = std::make_unique<ClientGameplayParam_LearnSkillInfo>();
    info->skillId = skillId;
    info->operation = 1;
    g_ClientGameplayState->AddParam(std::move(info));
}

// ---- Mouse and the refresh ----

void UIShortcutSlot::OnMouseEnter(const UIEvent& event)
{
    Player* player = CurrentPlayer();
    if (!m_activeShortCut || !player)
        return;
    if (m_slotType == SlotAmmoCell && m_slotRow >= player->GetAmmoSlotCount())
        return;
    if (m_slotState != SlotStateUnavailable && m_slotState != SlotStateDisabled && m_slotState != SlotStateOutOfRange)
        m_slotState = SlotStateMouseOver;
    m_mouseOver = true;
    m_mousePosition = event.point;
    // The tooltip is built at the next refresh, which comes at once.
    m_lastUpdateTime = m_currentTime - static_cast<RHXu32>(m_updateInterval);
    if (m_mouseOverCommand && *m_mouseOverCommand)
        RunScript(m_mouseOverCommand);
}

void UIShortcutSlot::OnMouseLeave(const UIEvent&)
{
    if (!m_activeShortCut)
        return;
    // Over a shop window the slot showed the sell or buy cursor; leaving puts the normal one back.
    const Player* player = CurrentPlayer();
    if (player && player->GetLifeState() != CGameObject::kDead && player->m_repairMode == 0 &&
        (player->m_operationFlags & (Player::OperationShopBuy | Player::OperationShopSell)) != 0 &&
        g_ClientGameplayState)
        g_ClientGameplayState->SetCursorMode(ClientGameplayState::kCursorNormal);
    m_mouseOver = false;
    HideTooltip();
    if (m_mouseLeaveCommand && *m_mouseLeaveCommand)
        RunScript(m_mouseLeaveCommand);
}

void UIShortcutSlot::RefreshTooltip(Player& player, ShortcutObject* content)
{
    static TooltipSection own[4];
    static TooltipSection worn[4];
    for (TooltipSection& section : own)
        section.Clear();
    bool compared = false;
    if (const auto* skill = dynamic_cast<const SkillShortcut*>(content))
    {
        BuildSkillTooltip(*skill, own[0], own[1]);
        ShowTooltipSections(own, nullptr, false);
        return;
    }
    const auto* shortcut = dynamic_cast<const ItemShortcut*>(content);
    const CItem* item = shortcut ? shortcut->Item : nullptr;
    const ItemTemplate* record = item ? item->Template : nullptr;
    // Money items, the compose result while composing and items without sections show none.
    const bool composing = (player.m_operationFlags & 0x80) != 0;
    if (!record || record->ItemId < 3 || (m_slotType == SlotCompose && m_slotRow == 2 && composing) ||
        !BuildItemTooltipTexts(item, &player, own[0], own[1], own[2], own[3], m_slotType, m_slotRow))
    {
        HideTooltip();
        return;
    }
    m_tooltipHasTitle = true;
    RHXi32 wornType = 0, wornIndex = 0;
    if (m_slotType != SlotEquipment && m_slotType != SlotAmmoPosition && m_slotType != SlotEmbed &&
        m_slotType != SlotCompose && m_slotType != SlotSplit &&
        ItemCompareSlot(static_cast<RHXi32>(record->Kind), static_cast<RHXi32>(record->SubKind), wornType, wornIndex))
    {
        const auto* other = dynamic_cast<const ItemShortcut*>(player.GetShortcutBySlotType(wornType, wornIndex, 0));
        if (other && other->Item &&
            BuildItemTooltipTexts(other->Item, &player, worn[0], worn[1], worn[2], worn[3], wornType, wornIndex))
        {
            worn[0].Append("\n<spush><color:FF0000><font:" ZEV_SIMSUN ":12><just:center>Current Equipment<spop>");
            compared = true;
        }
    }
    ShowTooltipSections(own, compared ? worn : nullptr, compared);
}
