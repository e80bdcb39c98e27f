// The item tooltip's sections: title, stats, description and expansion. Texts are GBK mark-up;
// "\xCB\xCE\xCC\xE5" is the GBK name of the SimSun font in the font tags.
#include <cstdint>
#include <cstring>

#include "GamePlay/Common/SpellRepository.h"
#include "UI/Core/UIControlBase.h"
#include "UI/HUD/ItemAttributeNames.h"
#include "UI/HUD/ItemTooltipSource.h"
#include "UI/HUD/TooltipSection.h"
#include "UI/HUD/UIShortcutSlot.h"

#define ZEV_SIMSUN "\xCB\xCE\xCC\xE5"

namespace
{
constexpr const char* kStar = "\xA1\xEF";       // the filled star
constexpr const char* kHollowStar = "\xA1\xEE"; // the hollow star

// The bonus suffix of a value with a base and a total.
void AppendBonus(TooltipSection& out, RHXi32 base, RHXi32 total)
{
    if (total == base)
        out.Append("\n");
    else
        out.Appendf("<spop>:<spush><color:29EF01>(+%d)<spop>\n", total - base);
}

// A line with its value and bonus suffix, when the base is not 0.
void AppendBonusLine(TooltipSection& out, const char* format, RHXi32 base, RHXi32 total)
{
    if (base == 0)
        return;
    out.Appendf(format, base);
    AppendBonus(out, base, total);
}

const char* NameColor(const ItemTooltipSource& item)
{
    if (!item.name || !*item.name)
        return "FFFFFF";
    if (item.kind == 1 || item.kind == 2 || item.kind == 4)
        return UIShortcutSlot::GradeColor(item.gradeValue);
    return UIShortcutSlot::QualityColor(item.quality);
}

const char* StarText(RHXi32 star)
{
    if (star <= 2)
        return "\xA1\xEF";
    if (star <= 5)
        return "<color:FFFF00>\xA1\xEF";
    if (star <= 8)
        return "<color:FFCC00>\xA1\xEF";
    if (star <= 10)
        return "<color:FF9900>\xA1\xEF";
    if (star == 11)
        return "<color:FF3300>\xA1\xEF";
    return "";
}

bool ClassOf(const ItemTooltipSource& item, RHXi32& itemClass, RHXi32& subClass)
{
    itemClass = subClass = 0;
    return item.ClassOf(itemClass, subClass);
}

bool HasTableRecord(const ItemTooltipSource& item)
{
    return item.recordType != 0 && item.recordType != 1 && item.recordType != 2;
}

// The remaining-time line of a time in seconds by its unit.
void AppendRemaining(TooltipSection& out, const char* head, const char* colour, RHXi64 r)
{
    RHXi64 shown = r;
    const char* unit = "Sec";
    if (r >= 86400)
    {
        shown = r / 86400;
        unit = "Day";
    }
    else if (r >= 3600)
    {
        shown = r / 3600;
        unit = "Hour";
    }
    else if (r >= 60)
    {
        shown = r / 60;
        unit = "Min";
    }
    if (shown > INT32_MAX)
        shown = INT32_MAX;
    out.Appendf("<lmargin:8><spush><color:%s>%s%d%s<spop>\n", colour, head, static_cast<int>(shown), unit);
}

const char* TypeName(const ItemTooltipSource& item, RHXi32 itemClass, RHXi32 sub)
{
    const auto pick = [sub](std::initializer_list<const char*> names) -> const char*
    {
        if (sub < 1 || static_cast<std::size_t>(sub) > names.size())
            return nullptr;
        return names.begin()[sub - 1];
    };
    switch (itemClass)
    {
    case 1:
        if (sub == 1)
        {
            static const char* const kBodies[3] = {"Assault Mech", "Commander Mech", "Raider Mech"};
            return item.mechBody >= 0 && item.mechBody <= 2 ? kBodies[item.mechBody] : nullptr;
        }
        return pick({"", "Engine", "Processor", "Sensor", "Power Switcher"});
    case 2:
        return pick({"Main-hand Weapon", "Two-hand Weapon", "Off-hand Shield", "Two-hand Shield", "Shoulder Weapon",
                     "Maintenance Unit", "Off-hand Weapon", "Back Weapon"});
    case 3:
        return pick({"Engine Enhancement Device", "Processor Enhancement Chip", "Sensor Enhancement Chip",
                     "Power Enhancement Device"});
    case 4: return pick({"Head Plate", "Chest Plate", "Hand Plate", "Leg Plate"});
    case 5:
        return pick({"Functional Item", "Crystal Portiforium", "Chip Portiforium", "Paintinging Item", "Chip Pluggin",
                     "Crystal Pluggin", "Non-extinction Item"});
    case 6: return "Mining Tool";
    case 7: return "Expendable";
    case 8: return pick({"Energy Cube", "Bullet", "Capacitor", "Rocket Projectile", "Missile"});
    case 9: return pick({"Basis Material", "Advanced Material", "Special Material"});
    case 10: return "Quest Item";
    case 11: return "Exploit Item";
    default: return nullptr;
    }
}

constexpr const char* kMarginLine = "<lmargin:8><spush><color:FFFFFF><just:left>";
} // namespace

// ---- Title and stats ----

void UIShortcutSlot::BuildTitleSection(const ItemTooltipSource& item, TooltipSection& out, RHXi32, RHXi32, RHXi32)
{
    RHXi32 itemClass = 0, sub = 0;
    if (!ClassOf(item, itemClass, sub))
        return;
    const char* colour = NameColor(item);
    if (itemClass >= 1 && itemClass <= 4)
    {
        out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN ":14><color:%s><just:center>%s<spop>", colour, item.name);
        if (item.enhanceLevel != 0)
        {
            out.Append("\n<spush><color:FFFFFF><font:" ZEV_SIMSUN ":12><just:center>");
            for (RHXi32 star = 0; star < item.enhanceLevel && star < 12; ++star)
                out.Append(StarText(star));
            out.Append("<spop>");
        }
    }
    else if (itemClass >= 5 && itemClass <= 11)
        out.Appendf("<lmargin:8><spush><font:" ZEV_SIMSUN ":14><color:%s><just:left>%s<spop>", colour, item.name);
}

void UIShortcutSlot::BuildStatsSection(const ItemTooltipSource& item, TooltipSection& out, RHXi32, RHXi32, RHXi32)
{
    RHXi32 itemClass = 0, sub = 0;
    if (!ClassOf(item, itemClass, sub))
        return;
    switch (itemClass)
    {
    case 1:
    {
        out.Append("<lmargin:8>");
        static const struct
        {
            const char* line;
            RHXi32 code;
        } kLines[5] = {
            {"<spush><color:FFFFFF><just:left>HP <spop>: <spush><color:29EF01>%d<spop>", 0},
            {"<spush><color:FFFFFF><just:left>Defence Rating<spop>: <spush><color:29EF01>%d<spop>", 23},
            {"<spush><color:FFFFFF><just:left>Hit Rating<spop>: <spush><color:29EF01>%d<spop>", 18},
            {"<spush><color:FFFFFF><just:left>Critical Rating<spop>: <spush><color:29EF01>%d<spop>", 41},
            {"<spush><color:FFFFFF><just:left>MaxES<spop>: <spush><color:29EF01>%d<spop>", 1},
        };
        if (sub >= 1 && sub <= 5)
            AppendBonusLine(out, kLines[sub - 1].line, item.Base(kLines[sub - 1].code), item.Total(kLines[sub - 1].code));
        BuildGemLines(item, out);
        break;
    }
    case 2:
        out.Append("<lmargin:8>");
        BuildBaseValues(item, out, sub);
        BuildGemLines(item, out);
        break;
    case 4:
        out.Append("<lmargin:8>");
        AppendBonusLine(out, "<spush><color:FFFFFF>Bullet Res.<spop>: <spush><color:29EF01>%d<spop>", item.Base(16),
                        item.Total(16));
        AppendBonusLine(out, "<spush><color:FFFFFF>Laser Res.<spop>: <spush><color:29EF01>%d<spop>", item.Base(14),
                        item.Total(14));
        AppendBonusLine(out, "<spush><color:FFFFFF>EM.Res.<spop>: <spush><color:29EF01>%d<spop>", item.Base(15),
                        item.Total(15));
        BuildGemLines(item, out);
        break;
    default: break;
    }
}

void UIShortcutSlot::BuildBaseValues(const ItemTooltipSource& item, TooltipSection& out, RHXi32 sub)
{
    if (sub == 3 || sub == 4)
    {
        AppendBonusLine(out, "<spush><color:FFFFFF>ES<spop>: <spush><color:29EF01>%d<spop>", item.Base(1), item.Total(1));
        AppendBonusLine(out, "<spush><color:FFFFFF>Bullet Res.<spop>: <spush><color:29EF01>%d<spop>", item.Base(16),
                        item.Total(16));
        AppendBonusLine(out, "<spush><color:FFFFFF>Laser Res.<spop>: <spush><color:29EF01>%d<spop>", item.Base(14),
                        item.Total(14));
        AppendBonusLine(out, "<spush><color:FFFFFF>EM.Res.<spop>: <spush><color:29EF01>%d<spop>", item.Base(15),
                        item.Total(15));
        // Stored in hundredths of a per cent.
        static const struct
        {
            const char* line;
            RHXi32 code;
            const char* suffix;
        } kRates[4] = {
            {"<spush><color:FFFFFF>Dam. abs. rate.<spop>: <spush><color:29EF01>%.2f%%<spop>", 36,
             "<spop>:<spush><color:29EF01>(%.2f%%)<spop>\n"},
            {"<spush><color:FFFFFF>Dam. abs. prop.<spop>: <spush><color:29EF01>%.2f%%<spop>", 37,
             "<spop>:<spush><color:29EF01>(%.2f%%)<spop>\n"},
            {"<spush><color:FFFFFF>Dam. transfer rate.<spop>: <spush><color:29EF01>%.2f%%<spop>", 38,
             "<spop>:<spush><color:29EF01>+(%.2f%%)<spop>\n"},
            {"<spush><color:FFFFFF>Dam. transfer prop.<spop>: <spush><color:29EF01>%.2f%%<spop>\n", 39,
             "<spop>:<spush><color:29EF01>+(%.2f%%)<spop>\n"},
        };
        for (const auto& rate : kRates)
        {
            const RHXi32 base = item.Base(rate.code);
            if (base == 0)
                continue;
            out.Appendf(rate.line, base * 0.01);
            const RHXi32 total = item.Total(rate.code);
            if (total == base)
                out.Append("\n");
            else
                out.Appendf(rate.suffix, (total - base) * 0.01);
        }
    }
    else if (sub == 6)
    {
        if (item.Total(6) != 0)
            out.Appendf("<spush><color:FFFFFF>Maintenance points increased.<spop>: <spush><color:29EF01>%d<spop>\n",
                        item.Total(6));
    }
    else if (sub == 1 || sub == 2 || sub == 5 || sub == 7)
    {
        if (item.maxAttack != 0)
        {
            out.Appendf("<spush><color:FFFFFF>Attack<spop>: <spush><color:29EF01>%d-%d<spop>",
                        item.noMinimum ? 0 : item.minAttack, item.maxAttack);
            AppendBonus(out, item.maxAttack, item.Total(31));
        }
        if (item.heatLoad != 0)
            out.Appendf("<spush><color:FFFFFF>Heat Load Capacity<spop>: <spush><color:29EF01>%d<spop>\n", item.heatLoad);
        if (item.Total(25) != 0)
            out.Appendf("<spush><color:FFFFFF>Attack Range<spop>: <spush><color:29EF01>%d<spop>\n", item.Total(25));
        if (item.Total(21) != 0)
            out.Appendf("<spush><color:FFFFFF>Firing Rate<spop>: <spush><color:29EF01>%.2f<spop>\n", item.Total(21) * 0.1);
    }
}

void UIShortcutSlot::BuildGemLines(const ItemTooltipSource& item, TooltipSection& out)
{
    RHXi32 itemClass = 0, sub = 0;
    if (!ClassOf(item, itemClass, sub) || itemClass < 1 || itemClass > 4 || !HasTableRecord(item))
        return;
    for (std::size_t i = 0; i < item.sockets.size(); ++i)
    {
        const ItemTooltipSource::Socket& socket = item.sockets[i];
        if (!socket.filled)
            continue;
        // (level x 0.08 + 1) x base, in whole hundredths so that 1.4 x 50 stays 70.
        RHXi64 value = static_cast<RHXi64>(item.socketValue[i]) * (100 + 8 * static_cast<RHXi64>(item.enhanceLevel)) / 100;
        if (socket.code == 48 || socket.code == 49)
            value /= 10;
        out.Appendf("<spush><color:29EF01>%s +%d\n", ItemAttributeNames::Get(socket.code), static_cast<int>(value));
    }
    out.Append("<spop>");
}

// ---- Description ----

void UIShortcutSlot::BuildDescriptionSection(const ItemTooltipSource& item, const ItemTooltipViewer& viewer,
                                             TooltipSection& out, RHXi32 slotType, RHXi32, RHXi32)
{
    (void)slotType;
    const char* binding = "Binding error\n";
    if (item.bindingByte == 0xFF)
        binding = "Synchronize bounded\n";
    else if (item.bindState == 0)
        binding = "Unbound\n";
    else if (item.bindState == 1)
        binding = "Bound\n";
    else if (item.bindState == 2)
        binding = "Bound after equipped.\n";
    out.Appendf("<lmargin:8><spush><color:FFFFFF>%s<spop>", binding);
    out.Append("<lmargin:8>");
    RHXi32 itemClass = 0, sub = 0;
    if (!ClassOf(item, itemClass, sub))
        return;
    if (const char* type = TypeName(item, itemClass, sub); type && *type)
        out.Appendf("<font:" ZEV_SIMSUN ":%d><spush><color:%s><just:left>%s<spop>\n\n", 12, "29EF01", type);
    // What every worn item shows after its own lines.
    const auto WornItemLines = [&] {
        out.Append(kMarginLine);
        AppendRequirements(item, viewer, out);
        AppendDurability(item, out);
        AppendPriceAndTime(item, out);
        AppendEnhanceRate(item, out);
    };
    switch (itemClass)
    {
    case 1:
    case 4:
        WornItemLines();
        break;
    case 2:
        if (sub == 1 || sub == 2 || sub == 5 || sub == 7)
        {
            out.Append(kMarginLine);
            static const char* const kAttack[4] = {"Bullet Attack", nullptr, "Laser Attack", "EM Attack"};
            if (item.attackType >= 0 && item.attackType <= 3 && kAttack[item.attackType])
                out.Appendf("<spush><color:FFFFFF>Attack Type <spop>:\t<spush><color:29EF01>%s<spop>\n",
                            kAttack[item.attackType]);
            static const char* const kAmmo[5] = {"Energy Cube", "Bullet", "Capacitor", "Rocket", "Missile"};
            out.Appendf("<spush><color:FFFFFF>ammo.<spop>:\t<spush><color:29EF01>%s<spop>\n",
                        item.ammoKind >= 1 && item.ammoKind <= 5 ? kAmmo[item.ammoKind - 1] : "Unknown");
        }
        WornItemLines();
        break;
    case 3:
        out.Append(kMarginLine);
        AppendAddOn(item, out, sub);
        AppendAdditionalSkills(item, out);
        AppendRequirements(item, viewer, out);
        AppendPriceAndTime(item, out);
        break;
    case 5:
        out.Append("<lmargin:8><spush><color:FFFFFF><just:left>\n");
        AppendPriceAndTime(item, out);
        break;
    case 6:
        out.Append(kMarginLine);
        AppendDurability(item, out);
        AppendPriceAndTime(item, out);
        break;
    case 7:
        out.Append(kMarginLine);
        if (item.coolTime != 0)
            out.Appendf("<lmargin:8><spush><color:FFFFFF>Cooling Time<spop>:\t<spush><color:29EF01>%.0f s <spop>\n",
                        item.coolTime * 0.001);
        AppendRequirements(item, viewer, out);
        AppendPriceAndTime(item, out);
        break;
    case 8:
        out.Append(kMarginLine);
        if (item.maxAttack / 10 != 0)
            out.Appendf("<spush><color:FFFFFF>DPS<spop>:\t<spush><color:29EF01>%d<spop>\n", item.maxAttack / 10);
        if (item.heatProductivity != 0)
            out.Appendf("<spush><color:FFFFFF>Heat Productivity<spop>:\t<spush><color:29EF01>%d<spop>\n",
                        item.heatProductivity);
        if (item.amount != 0)
            out.Appendf("<spush><color:FFFFFF>Stocking<spop>:\t<spush><color:29EF01>%d<spop>\n", item.amount);
        AppendRequirements(item, viewer, out);
        AppendAdditionalSkills(item, out);
        AppendPriceAndTime(item, out);
        break;
    case 9:
    case 10:
    case 11:
        out.Append(kMarginLine);
        AppendPriceAndTime(item, out);
        break;
    default: break;
    }
}

void UIShortcutSlot::AppendRequirements(const ItemTooltipSource& item, const ItemTooltipViewer& viewer,
                                        TooltipSection& out)
{
    out.Append("<spush><color:FFFFFF>");
    const RHXi32 m = item.minLevel, M = item.maxLevel, L = viewer.level;
    if (item.kind >= 1 && item.kind <= 8 && m > 0)
    {
        if (M > 0)
        {
            if (m < L && L < M)
                out.Appendf("<spush><color:FFFFFF>Require lv<spop>:\t<spush><color:FFFFFF> %d -  %d<spop>\n", m, M);
            else if (L < m)
                out.Appendf("<spush><color:FFFFFF>Require lv<spop>:\t<spush><color:FF0000> %d<spop><spush><color:FFFFFF> "
                            "-  %d<spop>\n",
                            m, M);
            else
                out.Appendf("<spush><color:FFFFFF>Require lv<spop>:\t<spush><color:FFFFFF> %d<spop><spush><color:FF0000> "
                            "-  %d<spop>\n",
                            m, M);
        }
        else if (m > 1)
            out.Appendf("<spush><color:FFFFFF>Require lv<spop>:\t<spush><color:%s> %d<spop>\n",
                        L < m ? "FF0000" : "FFFFFF", m);
    }
    static const struct
    {
        RHXi32 type;
        const char* name;
    } kMechs[3] = {{1, "Assault Mech"}, {2, "Commander Mech"}, {4, "Raider Mech"}};
    for (const auto& mech : kMechs)
        if (item.mechType == mech.type)
        {
            const bool fits = viewer.wornMechBody >= 0 && viewer.wornMechBody < 31 &&
                              item.mechType == (1 << viewer.wornMechBody);
            out.Appendf("<spush><color:FFFFFF>Mech<spop>:\t<spush><color:%s>%s<spop>\n", fits ? "29EF01" : "FF0000",
                        mech.name);
        }
    if (item.demandPower != 0)
        out.Appendf("<spush><color:FFFFFF>Demand Power<spop>:\t<spush><color:29EF01>%d<spop>\n", item.demandPower);
    const auto demand = [&out](const char* label, RHXi32 need, RHXi32 have)
    {
        if (need == 0)
            return;
        out.Appendf("<spush><color:FFFFFF>%s<spop>:\t<spush><color:%s>%d<spop>\n", label,
                    have < need ? "FF0000" : "29EF01", need);
    };
    demand("Demand Mentality ", item.demandMentality, viewer.mentality);
    demand("Demand Stamina", item.demandStamina, viewer.stamina);
    demand("Demand Handling", item.demandHandling, viewer.handling);
    demand("Honor Require.", item.demandHonour, viewer.honour);
}

void UIShortcutSlot::AppendDurability(const ItemTooltipSource& item, TooltipSection& out)
{
    const RHXi64 c = item.durability, x = item.maxDurability;
    if (10 * c <= x)
        out.Appendf("<spush><color:FFFFFF>Durability<spop>:\t<spush><color:FF0000>%d<spop>/%d\n", item.durability,
                    item.maxDurability);
    else if (10 * c < 3 * x)
        out.Appendf("<spush><color:FFFFFF>Durability<spop>:\t<spush><color:FFFF00>%d/%d<spop>\n", item.durability,
                    item.maxDurability);
    else
        out.Appendf("<spush><color:FFFFFF>Durability<spop>:\t<spush><color:%s>%d/%d<spop>\n",
                    item.maxDurability == item.templateMaxDurability ? "29EF01" : "FF8787", item.durability,
                    item.maxDurability);
}

void UIShortcutSlot::AppendEnhanceRate(const ItemTooltipSource& item, TooltipSection& out)
{
    if (item.enhanceRate != 0)
        out.Appendf("<spush><color:FFFF00>Enhance. Succ. Rate<spop>:\t<spush><color:29EF01>%.1f%c<spop>\n",
                    static_cast<double>(item.enhanceRate), '%');
}

void UIShortcutSlot::AppendAddOn(const ItemTooltipSource& item, TooltipSection& out, RHXi32 sub)
{
    if (sub == 1 && item.addOnMoveSpeed != 0)
        out.Appendf("<spush><color:FFFFFF>Move speed increased.<spop>:\t<spush><color:29EF01>%d<spop>\n\n",
                    item.addOnMoveSpeed);
    else if (sub == 4 && item.addOnPower != 0)
        out.Appendf("<spush><color:FFFFFF>Power-providing points increased. <spop>:\t<spush><color:29EF01>%d<spop>\n\n",
                    item.addOnPower);
    else if ((sub == 2 || sub == 3) && item.addOnResistance != 0)
        out.Appendf("<spush><color:FFFFFF>Resistance to [standard state] increased<spop>:\t<spush><color:29EF01>%s<spop>"
                    "\n\n",
                    "Unadded");
}

void UIShortcutSlot::AppendAdditionalSkills(const ItemTooltipSource& item, TooltipSection& out)
{
    out.Append("<spush><color:FFFFFF>");
    if (item.skill1 <= 0 && item.skill2 <= 0)
        return;
    out.Append("<spush><color:FFFFFF>Additional Skill <spop>\n");
    for (RHXi32 id : {item.skill1, item.skill2})
    {
        const SpellData* spell = id > 0 ? FindSpell(id) : nullptr;
        if (!spell)
            continue;
        out.Appendf("<lmargin:8><spush><color:FFFF00>%s\t", spell->Name);
        if (spell->Level != 0)
            out.Appendf("LV.%d\n<spop>", spell->Level);
        else
            out.Append("\n<spop>");
        out.Appendf("<lmargin:8><spush><color:FFFFFF>%s\n<spop>", spell->Description);
    }
}

void UIShortcutSlot::AppendPriceAndTime(const ItemTooltipSource& item, TooltipSection& out)
{
    const RHXi64 now = WallNow();
    if (item.sellPrice != 0)
        out.Appendf("<lmargin:8><spush><color:FFFFFF>Selling Price: \t%d EC<spop>\n", item.sellPrice);
    else
        out.Appendf("<lmargin:8><spush><color:FFFFFF>Sell Price:\t%s<spop>\n", "Can't sell");
    if (item.kind == 1)
    {
        const RHXi64 r = item.paintingExpiry - now;
        if (r > 0)
            AppendRemaining(out, "Painting remain time: ", "FFFF00", r);
    }
    if (item.description && *item.description)
        out.Appendf("<lmargin:8><spush><color:29EF01>%s<spop>\n", item.description);
    if (item.timeLimit > 0)
    {
        // Whole seconds left of the limit; a limit that has run out (or whose end lies before
        // now) is timed out, however far the clocks are apart.
        const RHXi64 r = item.limitStart + static_cast<RHXi64>(item.timeLimit) * 60 - now;
        if (r <= 0)
            out.Append("<lmargin:8><spush><color:FF0000>Timed out.<spop>\n");
        else
            AppendRemaining(out, "Remain time: ", "29EF01", r);
    }
}

// ---- Expansion ----

void UIShortcutSlot::BuildExpansionSection(const ItemTooltipSource& item, TooltipSection& out, RHXi32 slotType,
                                           RHXi32 row, RHXi32 col)
{
    RHXi32 itemClass = 0, sub = 0;
    if (!ClassOf(item, itemClass, sub))
        return;
    if (itemClass == 1 && sub == 1)
        BuildExpansionTable(item, out, slotType, row, col);
    else if (itemClass == 1)
    {
        if (item.skill1 >= 1 || item.skill2 >= 1)
        {
            out.Append("<lmargin:8><spush><color:FFFFFF><just:left>");
            AppendAdditionalSkills(item, out);
        }
    }
    else if (itemClass == 2)
    {
        BuildExpansionTable(item, out, slotType, row, col);
        out.Append("<lmargin:8><spush><color:FFFFFF><just:left>");
        AppendAdditionalSkills(item, out);
    }
}

void UIShortcutSlot::BuildExpansionTable(const ItemTooltipSource& item, TooltipSection& out, RHXi32 slotType, RHXi32,
                                         RHXi32)
{
    if (!HasTableRecord(item))
        return;
    out.Clear();
    RHXi32 itemClass = 0, sub = 0;
    if (!ClassOf(item, itemClass, sub))
        return;
    if (!(itemClass == 2 || itemClass == 3 || itemClass == 4 || (itemClass == 1 && sub == 1)))
        return;
    if (slotType != 0)
    {
        static const char* const kWindows[9] = {"GUIWindow70", "guiwindow71_Auction", "guiwindow31_Auction",
                                                "GUIWindow36", "GUIWindow19",         "GUIWindow72",
                                                "GUIWindow97", "GUIWindow78",         "GUIWindow74"};
        bool open = false;
        for (const char* name : kWindows)
            if (const CUIControlBase* window = AsControl(LookupObject(name)); window && window->IsVisible())
                open = true;
        if (!open)
            out.Append("<spush><color:29EF01>Shift + left-click to open Expansion Interface.\n");
    }
    bool ended[2] = {false, false};
    for (std::size_t i = 0; i < 5; ++i)
    {
        for (std::size_t column = 0; column < 2; ++column)
        {
            out.Append(column == 0 ? "<lmargin:0>" : "<lmargin:145>");
            const std::size_t place = column * 5 + i;
            const RHXu8 code = item.expansion[place];
            if (code == 0xFE)
                ended[column] = true;
            else if (code == 0xFF)
                out.Appendf("<color:E5CC80>%s\t without pluggin attribute.", kHollowStar);
            else
            {
                RHXi32 value = item.expansionValue[place];
                if (code == 48 || code == 49)
                    value /= 10;
                out.Appendf("<color:E5CC80>%s\t%s +%d ", kStar, ItemAttributeNames::Get(code), value);
            }
        }
        if (ended[0] && ended[1])
            break;
        out.Append("\n");
    }
    out.Append("<spop>");
}
