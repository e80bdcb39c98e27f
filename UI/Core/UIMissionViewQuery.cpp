// The quest view's query page (the query list, the tree, the filters and the details), the
// NPC's quest offer window and the big map's NPC quest lists.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "Common/Stream.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/MissionViewHost.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Lists/UITextList2.h"
#include "UI/Menus/UIHelpTreeView.h"

namespace
{
constexpr const char* kCategoryNames[4] = {"Mainline", "Subline", "Newbie", "Special"};
constexpr RHXi32 kShopItemBranch = 5;
constexpr RHXi32 kNpcBranch = 6;
constexpr RHXi64 kIdScale = 100000;

void SetText(CUIText* control, const std::string& text)
{
    if (control)
        control->ApplyText(text.c_str());
}

void SetLabel(CUITextLabel* control, const std::string& text)
{
    if (control)
        control->AssignText(text.c_str(), static_cast<RHXu32>(text.size()));
}

bool FitsId(RHXi64 id)
{
    return id >= 0 && id <= std::numeric_limits<RHXi32>::max();
}
} // namespace

const std::map<RHXi16, CUIMissionView::EntryList>& CUIMissionView::CategoryTable(RHXi32 category) const
{
    static const std::map<RHXi16, EntryList> none;
    return category >= 1 && category <= 4 ? m_categories[category - 1] : none;
}

RHXi64 CUIMissionView::NpcItemId(RHXi32 mapItemId, RHXi32 npcNumber)
{
    const RHXi64 id = static_cast<RHXi64>(mapItemId) + static_cast<RHXi64>(npcNumber) * kIdScale;
    return FitsId(id) ? id : -1;
}

void CUIMissionView::SortEntries(EntryList& list) const
{
    std::stable_sort(list.begin(), list.end(),
                     [](const QuestQueryEntry* a, const QuestQueryEntry* b) { return a->level < b->level; });
}

void CUIMissionView::LoadMissionQuery()
{
    if (m_queryLoaded)
        return;
    m_queryLoaded = true;
    if (!gResourceManager)
        return;
    CStreamGuard stream(gResourceManager->OpenStream(QuestFiles::kQueryPath));
    if (!stream)
        return;
    IMissionViewHost* host = Host();
    const bool valid = QuestFiles::ReadRecords(*stream.Get(), QuestQueryRecord::kSize,
                                               [&](const RHXu8* bytes)
                                               {
                                                   const QuestQueryRecord record = QuestQueryRecord::Parse(bytes);
                                                   if (!record.IsAcceptable() || m_queryEntries.count(record.questId))
                                                       return;
                                                   const std::string display =
                                                       host ? host->NpcDisplayName(record.npcName.c_str()) : std::string();
                                                   m_queryEntries.emplace(record.questId,
                                                                          QuestQueryEntry::FromRecord(record, display));
                                               });
    if (!valid)
        Con::printf("Quest query list %s is not a quest file (bad header); skipped.", QuestFiles::kQueryPath);
    for (const auto& [id, entry] : m_queryEntries)
    {
        if (entry.category >= 1 && entry.category <= 4)
            m_categories[entry.category - 1][entry.mapId].push_back(&entry);
        m_npcIndex[entry.mapId][entry.npcName].push_back(&entry);
    }
}

RHXu8 CUIMissionView::QueryStateOf(const QuestQueryEntry& entry)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return 1;
    if (host->IsQuestCompleted(entry.questId))
        return 4;
    QuestTextSubstitution::Variables variables;
    if (host->QuestVariables(entry.questId, variables))
        return 9;
    if (!host->HasNpc(entry.npcName.c_str()))
        return 2;
    return host->NpcCanAccept(entry.npcName.c_str(), entry.questId) ? 1 : 2;
}

std::string CUIMissionView::MakeQueryTitle(const QuestQueryEntry& entry, RHXu8 state)
{
    if (!PlayerHost())
        return entry.title;
    switch (state)
    {
    case 4:
        return "<color:FFCC00>" + entry.title + " [Done]";
    case 9:
        return entry.title + " [Execute]";
    case 2:
        return "<color:FF3300>" + entry.title;
    default:
        return entry.title;
    }
}

RHXu8 CUIMissionView::FilterMask()
{
    RHXu8 mask = 7;
    if (auto* button = Get<CUIButtonBase>(FilterAcceptable); button && !button->IsCheckedFlag())
        mask = 6;
    if (auto* button = Get<CUIButtonBase>(FilterUnacceptable); button && !button->IsCheckedFlag())
        mask &= static_cast<RHXu8>(~2u);
    if (auto* button = Get<CUIButtonBase>(FilterDone); button && !button->IsCheckedFlag())
        mask &= static_cast<RHXu8>(~4u);
    return mask;
}

void CUIMissionView::InitMissionQueryData()
{
    if (auto* tree = Get<CUIHelpTreeView>(QueryTree))
    {
        tree->ResetTree();
        LoadMissionQuery();
        constexpr RHXi32 root = 0;
        for (RHXi32 category = 1; category <= 4; ++category)
        {
            const RHXi32 branch = tree->AddGroupWithId(root, kCategoryNames[category - 1], category);
            for (auto& [mapId, list] : m_categories[category - 1])
            {
                SortEntries(list);
                const RHXi64 id = static_cast<RHXi64>(category) + static_cast<RHXi64>(mapId) * kIdScale;
                if (FitsId(id))
                    tree->AddItemWithId(branch, CUIMainWnd::LookupMapNameById(mapId).c_str(), static_cast<RHXi32>(id));
            }
        }
        tree->AddGroupWithId(root, "Shop Item Quest", kShopItemBranch);
        const RHXi32 npcBranch = tree->AddGroupWithId(root, "NPC Quest Inquery", kNpcBranch);
        for (auto& [mapId, npcs] : m_npcIndex)
        {
            const RHXi64 mapItem = kNpcBranch + static_cast<RHXi64>(mapId) * 10;
            if (!FitsId(mapItem))
                continue;
            const RHXi32 mapBranch = tree->AddGroupWithId(npcBranch, CUIMainWnd::LookupMapNameById(mapId).c_str(),
                                                          static_cast<RHXi32>(mapItem));
            for (auto& [npcName, list] : npcs)
            {
                SortEntries(list);
                RHXi32 number = 0;
                if (!QuestFiles::NpcNumberFromName(npcName.c_str(), number))
                    continue;
                const RHXi64 id = NpcItemId(mapBranch, number);
                if (id < 0)
                    continue;
                IMissionViewHost* host = Host();
                const std::string display = host ? host->NpcDisplayName(npcName.c_str()) : std::string();
                tree->AddItemWithId(mapBranch, display.c_str(), static_cast<RHXi32>(id));
            }
        }
    }
    if (auto* list = Get<CUITextList2>(QueryList))
        list->ClearRows();
}

void CUIMissionView::UpdateMissionQuery(RHXu32 itemId)
{
    ClearQueryDetails();
    auto* list = Get<CUITextList2>(QueryList);
    if (list)
        list->ClearRows();
    SetText(Get<CUIText>(QueryPlace), "");
    const RHXu8 mask = FilterMask();
    const RHXu32 key = itemId / static_cast<RHXu32>(kIdScale);
    const RHXu32 part = itemId % static_cast<RHXu32>(kIdScale);
    const EntryList* entries = nullptr;
    RHXi32 mapId = 0;
    if (part >= 1 && part <= 4)
    {
        mapId = static_cast<RHXi32>(key);
        const auto found = m_categories[part - 1].find(static_cast<RHXi16>(mapId));
        if (found != m_categories[part - 1].end() && static_cast<RHXu32>(found->first) == key)
            entries = &found->second;
    }
    else if (part != kShopItemBranch && part != kNpcBranch)
    {
        mapId = static_cast<RHXi32>(part / 10);
        const auto map = m_npcIndex.find(static_cast<RHXi16>(mapId));
        if (map != m_npcIndex.end() && key <= static_cast<RHXu32>(std::numeric_limits<RHXi32>::max()))
        {
            const auto npc = map->second.find(QuestFiles::NpcNameFromNumber(static_cast<RHXi32>(key)));
            if (npc != map->second.end())
                entries = &npc->second;
        }
    }
    if (!entries)
        return;
    SetText(Get<CUIText>(QueryPlace), CUIMainWnd::LookupMapNameById(mapId));
    for (const QuestQueryEntry* entry : *entries)
    {
        const RHXu8 state = QueryStateOf(*entry);
        if ((state & mask) != 0 && list)
            list->AppendRow(entry->questId, MakeQueryTitle(*entry, state).c_str());
    }
}

void CUIMissionView::UpdateMissionQueryList(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    ClearQueryDetails();
    if (!QuestFiles::IsQuestId(questId))
        return;
    const auto found = m_queryEntries.find(static_cast<RHXi16>(questId));
    if (found != m_queryEntries.end())
    {
        const QuestQueryEntry& entry = found->second;
        SetText(Get<CUIText>(QueryName), entry.title);
        SetText(Get<CUIText>(QueryDifficulty), entry.difficultyText);
        SetLabel(Get<CUITextLabel>(QueryDescription), entry.description);
        SetText(Get<CUIText>(QueryExperience), entry.expText);
        SetText(Get<CUIText>(QueryEC), entry.ecText);
        RHXi32 index = 0;
        for (const auto& [code, count] : entry.rewards)
            host->AddQueryItem(index++, code.c_str(), count);
    }
    host->ShowQueryItems();
}

void CUIMissionView::ClearQueryDetails()
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    host->ClearQueryItems();
    for (Control control : {QueryName, QueryDifficulty, QueryEC, QueryExperience, OfferNpcName})
        SetText(Get<CUIText>(control), "");
    SetLabel(Get<CUITextLabel>(QueryDescription), "");
    SetLabel(Get<CUITextLabel>(OfferText), "");
    host->ShowQueryItems();
}

void CUIMissionView::ShowMissionOffer(RHXi32 questId)
{
    IMissionViewHost* host = Host();
    auto* npcName = Get<CUIText>(OfferNpcName);
    auto* label = Get<CUITextLabel>(OfferText);
    if (!npcName || !label || !host || !host->ControlIsPlayer() || !gResourceManager)
        return;
    const std::string path = QuestFiles::StepFilePath(static_cast<RHXi16>(questId));
    CStreamGuard stream(gResourceManager->OpenStream(path.c_str()));
    if (!stream)
        return;
    // Every record is read; the last one is the one offered.
    QuestStepRecord record;
    if (!QuestFiles::ReadRecords(*stream.Get(), QuestStepRecord::kSize,
                                 [&](const RHXu8* bytes) { record = QuestStepRecord::Parse(bytes); }))
    {
        Con::printf("Quest file %s is not a quest step file (bad header); skipped.", path.c_str());
        return;
    }
    std::string text = "<lmargin:8><spush><color:FFFFFF>";
    char line[64];
    if (record.experience != 0)
    {
        std::snprintf(line, sizeof line, "EXP:%d\n", record.experience);
        text += line;
    }
    if (record.ec != 0)
    {
        std::snprintf(line, sizeof line, "EC:%d\n", record.ec);
        text += line;
    }
    text += "<spop>";
    QuestFiles::CutText(text, QuestTextSubstitution::kMaxTextBytes);
    SetLabel(label, text);
    host->ClearMissionItemSlots();
    CUIControlBase* slots[4] = {};
    for (RHXi32 i = 0; i < 4; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "GUIWindow104_Item%d", i + 1);
        auto* control = dynamic_cast<CUIControlBase*>(LookupObject(name));
        slots[i] = control && host->IsItemSlot(control) ? control : nullptr;
    }
    if (!slots[0] || !slots[1] || !slots[2] || !slots[3])
        return;
    for (CUIControlBase* slot : slots)
        slot->ApplyVisible(false);
    for (RHXi32 i = 0; i < QuestStepRecord::kItemCount; ++i)
    {
        if (record.items[i].count == 0)
            continue;
        host->SetMissionItemSlot(i, record.items[i].code.c_str());
        if (i < 4)
            slots[i]->ApplyVisible(true);
    }
}

bool CUIMissionView::GetNpcQuestListText(const char* npcName, std::string& text, RHXi32 kind)
{
    IMissionViewHost* host = PlayerHost();
    if (!host || !npcName || !host->HasNpc(npcName))
        return false;
    EntryList kept;
    bool handIn = false;
    const auto collect = [&](RHXi32 listKind)
    {
        for (RHXi32 id : host->NpcQuestList(npcName, listKind))
        {
            const auto found = m_queryEntries.find(static_cast<RHXi16>(id));
            if (found == m_queryEntries.end())
                continue;
            kept.push_back(&found->second);
            if (listKind == 1)
                handIn = true;
        }
    };
    if (kind == 1 || kind == 3)
        collect(1);
    if (kind == 2 || kind == 3)
        collect(2);
    SortEntries(kept);
    text.clear();
    for (const QuestQueryEntry* entry : kept)
        text += entry->title + "\n";
    return handIn;
}
