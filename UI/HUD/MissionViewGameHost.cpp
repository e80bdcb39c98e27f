// The quest view's host over the game connection's control player.
#include "UI/HUD/MissionViewGameHost.h"

#include <ctime>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Platform/Clock.h"
#include "Script/Objects/SetBase.h"
#include "UI/HUD/UIShortcutSlot.h"

namespace
{
constexpr RHXu32 kTraceRequest = 67;

CMissionViewGameHost::DialogTextSource gDialogTextSource = nullptr;

CGameConn* Connection()
{
    return dynamic_cast<CGameConn*>(CNetConn::GetServerConnection());
}

const CNpcObjectData* FindNpc(const char* name)
{
    return name && *name ? NpcDataRepository::Instance().Find(name) : nullptr;
}

// Every NPC below the set, nested sets included (depth first).
void MarkNpcs(Player& player, const CSetBase& set)
{
    for (CObjectBase* object : set)
    {
        if (!object)
            continue;
        if (auto* npc = dynamic_cast<CNpcObject*>(object); npc && (object->GetTypeMask() & CNpcObject::kNpcObjectType))
            player.RefreshNpcMark(npc);
        if (auto* nested = dynamic_cast<const CSetBase*>(object))
            MarkNpcs(player, *nested);
    }
}
} // namespace

void CMissionViewGameHost::SetDialogTextSource(DialogTextSource source)
{
    gDialogTextSource = source;
}

CMissionViewGameHost& CMissionViewGameHost::Instance()
{
    static CMissionViewGameHost host;
    return host;
}

void CMissionViewGameHost::Install()
{
    IMissionViewHost::Set(&Instance());
}

void CMissionViewGameHost::Remove()
{
    if (IMissionViewHost::Get() == &Instance())
        IMissionViewHost::Set(nullptr);
}

Player* CMissionViewGameHost::LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

bool CMissionViewGameHost::HasPlayer()
{
    return Connection() && LocalPlayer();
}

bool CMissionViewGameHost::HasConnection()
{
    return Connection() != nullptr;
}

bool CMissionViewGameHost::ControlIsPlayer()
{
    CGameConn* connection = Connection();
    return connection && dynamic_cast<Player*>(connection->GetControlObject());
}

RHXu32 CMissionViewGameHost::TickCount()
{
    return GetRealTimeMs();
}

std::vector<RHXi32> CMissionViewGameHost::AcceptedQuests()
{
    std::vector<RHXi32> ids;
    if (Player* player = LocalPlayer())
        for (const auto& [id, state] : player->GetQuests().Missions().States())
            ids.push_back(id);
    return ids;
}

bool CMissionViewGameHost::QuestVariables(RHXi32 questId, Variables& variables)
{
    Player* player = LocalPlayer();
    if (!player || questId < 0 || questId > 0xFFFF)
        return false;
    const MissionState* state = player->GetQuests().Missions().Find(static_cast<RHXu16>(questId));
    if (!state)
        return false;
    variables = state->Variables();
    return true;
}

bool CMissionViewGameHost::IsQuestCompleted(RHXi32 questId)
{
    Player* player = LocalPlayer();
    return player && player->IsMissionCompleted(questId);
}

bool CMissionViewGameHost::RefreshTimedQuest(RHXi32 questId)
{
    Player* player = LocalPlayer();
    return player && player->GetQuests().RefreshTimedMission(questId, static_cast<RHXi64>(std::time(nullptr)));
}

QuestTextContext CMissionViewGameHost::TextContext()
{
    QuestTextContext context;
    Player* player = LocalPlayer();
    if (!player)
        return context;
    context.hasPlayer = true;
    context.sex = player->m_sex;
    context.playerName = player->GetName() ? player->GetName() : "";
    context.countItems = [player](const char* code) { return player->CountInventoryItems(code, false); };
    context.dialogText = [](const char* name) { return gDialogTextSource ? gDialogTextSource(name) : std::string(); };
    return context;
}

void CMissionViewGameHost::ClearQuestItems(RHXi32 questId)
{
    if (Player* player = LocalPlayer())
        player->GetQuests().ClearQuestItems(questId);
}

void CMissionViewGameHost::AddQuestItem(RHXi32 questId, RHXi32 index, const char* code, RHXi32 count)
{
    if (Player* player = LocalPlayer())
        player->GetQuests().AddQuestItem(questId, index, code, count);
}

void CMissionViewGameHost::SetViewedQuest(RHXi32 questId)
{
    if (Player* player = LocalPlayer())
        player->GetQuests().SetViewedQuest(questId);
}

void CMissionViewGameHost::ClearQueryItems()
{
    if (Player* player = LocalPlayer())
        player->GetQuests().ClearQueryItems();
}

void CMissionViewGameHost::AddQueryItem(RHXi32 index, const char* code, RHXi32 count)
{
    if (Player* player = LocalPlayer())
        player->GetQuests().AddQueryItem(index, code, count);
}

void CMissionViewGameHost::ShowQueryItems()
{
    if (Player* player = LocalPlayer())
        player->GetQuests().ShowQueryItems();
}

bool CMissionViewGameHost::HasNpc(const char* npcName)
{
    return FindNpc(npcName) != nullptr;
}

std::string CMissionViewGameHost::NpcDisplayName(const char* npcName)
{
    const CNpcObjectData* npc = FindNpc(npcName);
    return npc ? npc->m_displayName : std::string();
}

bool CMissionViewGameHost::NpcCanFinish(const char* npcName, RHXi32 questId)
{
    const CNpcObjectData* npc = FindNpc(npcName);
    Player* player = LocalPlayer();
    return npc && player && npc->CanFinishQuest(player->GetQuests(), questId);
}

bool CMissionViewGameHost::NpcCanAccept(const char* npcName, RHXi32 questId)
{
    const CNpcObjectData* npc = FindNpc(npcName);
    Player* player = LocalPlayer();
    return npc && player && npc->CanAcceptQuest(player->GetQuests(), questId);
}

std::vector<RHXi32> CMissionViewGameHost::NpcQuestList(const char* npcName, RHXi32 kind)
{
    std::vector<RHXi32> ids;
    const CNpcObjectData* npc = FindNpc(npcName);
    Player* player = LocalPlayer();
    if (npc && player)
        for (RHXu16 id : npc->GetQuestList(player->GetQuests(), kind))
            ids.push_back(id);
    return ids;
}

void CMissionViewGameHost::RefreshNpcMarks()
{
    CGameConn* connection = Connection();
    Player* player = LocalPlayer();
    if (!connection || !player)
        return;
    for (CNpcObject* npc : player->GetMarkedNpcs())
        player->RemoveMarkedNpc(npc);
    MarkNpcs(*player, *connection);
}

void CMissionViewGameHost::SendTraceRequest(bool follow, RHXi32 questId)
{
    auto* event = new CClientGamePlayEvent(kTraceRequest);
    event->SetShortArgs(2, follow ? 1 : 0, static_cast<RHXi32>(static_cast<RHXi16>(questId)));
    PostClientGamePlayEvent(event);
}

void CMissionViewGameHost::ClearMissionItemSlots()
{
    if (Player* player = LocalPlayer())
        player->ClearMissionItemSlots();
}

bool CMissionViewGameHost::IsItemSlot(CUIControlBase* control)
{
    return dynamic_cast<UIShortcutSlot*>(control) != nullptr;
}

void CMissionViewGameHost::SetMissionItemSlot(RHXi32 index, const char* code)
{
    if (Player* player = LocalPlayer())
        player->SetMissionItemSlot(index, ItemShortcutHooks::Make(code, 1));
}
