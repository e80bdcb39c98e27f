// The skill event.
#include "GamePlay/Events/SkillEvent.h"

#include <cstdio>
#include <vector>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(SkillEvent, kEventDirectionServerToClient);

namespace
{
constexpr RHXi32 kTextSize = 128;

struct Entry
{
    RHXi32 id = 0;
    RHXu8 tab = 0;
    RHXu32 remaining = 0;
    RHXi32 total = 0;
};

struct SkillLists
{
    bool clearSkills = false;
    std::vector<Entry> skills;
    bool clearTabbed = false;
    std::vector<Entry> tabbed;
};

void ReadTimes(CPacketStream& stream, Entry& entry)
{
    if (!stream.ReadFlag())
        return;
    entry.remaining = stream.ReadInt(SkillEvent::kTimeBits);
    // Added as 32-bit unsigned values: a total near the top wraps rather than overflows.
    entry.total = static_cast<RHXi32>(stream.ReadInt(SkillEvent::kTimeBits) +
                                      static_cast<RHXu32>(SkillEvent::kTotalTimeMargin));
}

void ReadList(CPacketStream& stream, bool withTab, bool& clear, std::vector<Entry>& entries)
{
    clear = stream.ReadFlag();
    const RHXu32 count = stream.ReadInt(SkillEvent::kCountBits);
    for (RHXu32 i = 0; i < count && !stream.GetError(); ++i)
    {
        if (!stream.ReadFlag())
            continue;
        Entry entry;
        entry.id = static_cast<RHXi32>(stream.ReadInt(SkillEvent::kIdBits));
        if (withTab)
            entry.tab = static_cast<RHXu8>(stream.ReadInt(SkillEvent::kTabBits));
        ReadTimes(stream, entry);
        entries.push_back(entry);
    }
}

void Notice(const char* format, RHXi32 id, PSpellData spell)
{
    char text[kTextSize];
    std::snprintf(text, sizeof text, format, spell->Name);
    if (id >= SkillEvent::kUnnamedFirst && id <= SkillEvent::kUnnamedLast)
        text[0] = '\0';
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

// The tab of the worn item's kind that grants the skill, or the received one.
RHXu8 EquipmentTab(const Player& player, RHXi32 id, RHXu8 tab)
{
    struct Pair
    {
        RHXu32 kind, subKind;
        RHXu8 tab;
    };
    static constexpr Pair kTabs[] = {{3, 1, 3},  {3, 2, 4},  {3, 3, 5},  {3, 4, 6},  {1, 2, 7},
                                     {1, 3, 8},  {1, 4, 9},  {1, 5, 10}, {2, 1, 11}, {2, 2, 11},
                                     {2, 3, 12}, {2, 4, 12}, {2, 7, 12}, {2, 5, 13}, {2, 6, 14}};
    for (RHXi32 position = 0; position < Player::kEquipmentPositions; ++position)
    {
        if (position == 11 || position == 18 || position == 19 || position == 22 || position == 23)
            continue;
        const ItemShortcut* slot = player.GetEquipmentSlot(position);
        const CItem* item = slot ? slot->GetItem() : nullptr;
        if (!item)
            continue;
        if (!item->GrantsSkill(id))
            continue;
        if (!item->Template)
            return tab;
        for (const Pair& pair : kTabs)
            if (pair.kind == item->Template->Kind && pair.subKind == item->Template->SubKind)
                return pair.tab;
        return tab;
    }
    return tab;
}

void ApplyRemove(Player& player, RHXi32 id, RHXu8 tab, bool announce)
{
    PlayerSkillList& list = player.GetSkillList();
    list.RemoveSkill(id);
    if (!list.FindSecondarySkill(id))
        return;
    list.RemoveSecondarySkill(id, tab);
    if (PSpellData spell = g_SpellData.Find(id); announce && spell)
        Notice("You have lost the skill %s.", id, spell);
}

void ApplyLists(Player& player, const SkillLists& lists, bool announce)
{
    PlayerSkillList& list = player.GetSkillList();
    if (lists.clearSkills)
        player.ClearSkills();
    for (const Entry& e : lists.skills)
    {
        SkillEntry* entry = player.FindSkill(e.id);
        bool added = false;
        if (!entry)
        {
            entry = list.AddSkill(e.id, e.remaining, e.total);
            if (!entry)
                continue; // unknown id or a full list
            list.AddLearnedId(e.id);
            added = true;
        }
        if (!entry->Shortcut.Spell)
            entry->Shortcut.Spell = g_SpellData.Find(e.id);
        entry->SetCooldown(e.remaining, e.total);
        // Only skills this event added are news; a cleared list is a full refresh, not news.
        PSpellData spell = entry->Shortcut.Spell;
        if (!added || lists.clearSkills || !spell)
            continue;
        if (announce)
            Notice("You have got the skill %s.", e.id, spell);
        else
            Notice(spell->Level <= 1 ? "You have learned the skill %s." : "Your skill %s level promoted!", e.id,
                   spell);
    }
    if (lists.clearTabbed)
        list.ClearSecondary();
    for (const Entry& e : lists.tabbed)
    {
        if (list.FindSecondarySkill(e.id))
            continue;
        RHXu8 tab = e.tab;
        PSpellData spell = g_SpellData.Find(e.id);
        if (lists.clearTabbed && spell && spell->Page != SpellData::kLearnedActivePage)
            tab = EquipmentTab(player, e.id, tab);
        list.AddSecondarySkill(e.id, e.remaining, e.total, tab);
    }
}
} // namespace

void SkillEvent::Read(CPacketStream& stream, Player* player)
{
    const bool announce = stream.ReadFlag();
    if (stream.ReadFlag())
    {
        const auto id = static_cast<RHXi32>(stream.ReadInt(kIdBits));
        const auto tab = static_cast<RHXu8>(stream.ReadInt(kTabBits));
        if (player)
            ApplyRemove(*player, id, tab, announce);
        return;
    }
    if (stream.ReadFlag())
    {
        if (player)
            player->GetSkillList().ClearLearnedIds();
        return;
    }
    SkillLists lists;
    ReadList(stream, false, lists.clearSkills, lists.skills);
    ReadList(stream, true, lists.clearTabbed, lists.tabbed);
    if (player)
        ApplyLists(*player, lists, announce);
}

void SkillEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) { Read(probe, nullptr); }))
    {
        SetLastNetError("Invalid packet in SkillEvent::Unpack()");
        return;
    }
    // Without a control player the event is read and dropped, so the packet goes on in step.
    Read(*stream, GetEventPlayer(connection));
}
