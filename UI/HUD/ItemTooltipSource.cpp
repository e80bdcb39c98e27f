#include "UI/HUD/ItemTooltipSource.h"

#include <cctype>
#include <cstdio>

#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"

bool ItemTooltipSource::ClassOf(RHXi32& itemClass, RHXi32& subClass) const
{
    char upper[16] = {};
    for (std::size_t i = 0; i + 1 < sizeof(upper) && code && code[i]; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
    int c = 0, s = 0;
    if (std::sscanf(upper, "ITEM%d_%d_", &c, &s) != 2)
        return false;
    itemClass = c;
    subClass = s;
    return true;
}

bool ItemTooltipSource::FromItem(const CItem& item, ItemTooltipSource& source)
{
    const ItemTemplate* t = item.Template;
    if (!t)
        return false;
    ItemTooltipSource s;
    s.name = t->Name ? t->Name : "";
    s.code = t->Code ? t->Code : "";
    s.description = t->Description ? t->Description : "";
    s.kind = static_cast<RHXi32>(t->Kind);
    s.gradeValue = item.GetGradeValue();
    // The items keep one grade for every kind: the quality of the non-equipment kinds is it.
    s.quality = s.gradeValue;
    s.enhanceLevel = item.StrengthenLevel;
    // Entries 0-4 are the sockets (filled while their Param is set), 5-14 the expansion places.
    for (std::size_t i = 0; i < s.sockets.size(); ++i)
    {
        s.sockets[i].code = item.Attributes[i].Code;
        s.sockets[i].filled = item.Attributes[i].Param != 0;
    }
    for (std::size_t i = 0; i < s.expansion.size(); ++i)
        s.expansion[i] = item.Attributes[static_cast<std::size_t>(CItem::kFirstGemEntry) + i].Code;
    s.tableRow = item.GetTableRow();
    if (const ItemPropertyTables* tables = g_ItemPropertyTables)
    {
        for (std::size_t i = 0; i < s.sockets.size(); ++i)
            s.socketValue[i] = tables->GetInlayValue(s.tableRow, s.sockets[i].code);
        for (std::size_t i = 0; i < s.expansion.size(); ++i)
            if (s.expansion[i] != CItem::kNone && s.expansion[i] != CItem::kNoPlace)
                s.expansionValue[i] = tables->GetExtValue(s.tableRow, s.expansion[i]);
    }
    // The base is what an item of the template without sockets, places or enhancement has.
    CItem plain;
    plain.SetTemplate(t);
    for (RHXi32 code = 0; code <= 48; ++code)
    {
        s.base[static_cast<std::size_t>(code)] = plain.QueryAttribute(code);
        s.total[static_cast<std::size_t>(code)] = item.QueryAttribute(code);
    }
    s.minAttack = s.base[29];
    s.maxAttack = s.base[31];
    s.heatLoad = s.base[32];
    s.heatProductivity = s.base[33];
    s.bindState = item.BindState;
    s.durability = item.CurrentDurability;
    s.maxDurability = item.MaxDurability;
    s.templateMaxDurability = static_cast<RHXi32>(t->MaxDurability);
    s.amount = item.CurrentAmount;
    s.limitStart = item.TimeStamp;
    s.sellPrice = item.GetSellValue();
    s.minLevel = static_cast<RHXi32>(t->ItemLevel);
    s.maxLevel = static_cast<RHXi32>(t->MaxLevel);
    s.demandMentality = static_cast<RHXi32>(t->RequiredSpirit);
    s.demandStamina = static_cast<RHXi32>(t->RequiredPhysical);
    s.demandHandling = static_cast<RHXi32>(t->RequiredOperation);
    source = s;
    return true;
}

ItemTooltipViewer ItemTooltipViewer::FromPlayer(const Player& player)
{
    ItemTooltipViewer v;
    v.level = player.m_level;
    v.mentality = player.m_mentality;
    v.stamina = player.m_stamina;
    v.handling = player.m_handling;
    v.honour = player.m_honour;
    const ItemShortcut* worn = player.GetEquipmentSlot(13);
    ItemTooltipSource body;
    if (worn && worn->Item && ItemTooltipSource::FromItem(*worn->Item, body))
        v.wornMechBody = body.mechBody;
    return v;
}
