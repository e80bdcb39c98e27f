// The gameplay state's hosts of the account and chat protocol and of the game connection.
#include "GamePlay/Common/GameplayHosts.h"

#include <cstring>

#include "Common/StringUtil.h"
#include "GamePlay/Common/CityMgr.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/AreaTriggerTable.h"
#include "GamePlay/Common/EspecialMissionList.h"
#include "GamePlay/Common/GameClock.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/CraftingNotices.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/ItemWindowNotices.h"
#include "GamePlay/Events/LegionNotices.h"
#include "GamePlay/Events/TeamNotices.h"
#include "GamePlay/Events/WindowNotices.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/WordFilter.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ShortcutObject.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Network/GameConn.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIMissionView.h"

bool CGameplayChatHost::FilterText(char* text, const RHXi32* tagStarts, const RHXi32* tagLengths, RHXi32 tagCount)
{
    return CBadWordFilter::Get().FilterText(text, tagStarts, tagLengths, tagCount);
}

const char* CGameplayChatHost::GetAccountName()
{
    return m_state.GetAccountName();
}

const RHXu8* CGameplayChatHost::GetPasswordDigest()
{
    return m_state.GetPasswordDigest();
}

const RHXu8* CGameplayChatHost::GetUpperPasswordDigest()
{
    return m_state.GetUpperPasswordDigest();
}

const RHXu8* CGameplayChatHost::GetDeletePasswordDigest()
{
    return m_state.GetDeletePasswordDigest();
}

const char* CGameplayChatHost::GetSelectedObjectName()
{
    const CGameObject* selected = m_state.GetSelectObject();
    if (!selected)
        return "";
    if (const Player* player = dynamic_cast<const Player*>(selected))
        return player->GetName();
    return selected->GetObjectName() ? selected->GetObjectName() : "";
}

bool CGameplayChatHost::IsSelectedObjectPlayer()
{
    const CGameObject* selected = m_state.GetSelectObject();
    return ClientGameplayState::GetControlPlayer() && selected && dynamic_cast<const Player*>(selected);
}

void CGameplayChatHost::GetLoginValues(RHXu32& first, RHXu32& second)
{
    first = m_state.GetLoginFirst();
    second = m_state.GetLoginSecond();
}

const RHXu8* CGameplayChatHost::GetNewCharacterRecord()
{
    return m_state.GetCreationRecord().bytes.data();
}

bool CGameplayChatHost::IsMapEntered()
{
    return m_state.IsMapEntered();
}

const char* CGameplayChatHost::GetCurrentMapName()
{
    return m_state.GetCurrentMapName();
}

RHXu32 CGameplayChatHost::GetSelectedCharacterId()
{
    const CharacterRecord* record = m_state.GetSelectedCharacter();
    return record ? ClientGameplayState::CharacterId(*record) : 0;
}

bool CGameplayChatHost::SelectCharacterForMap(RHXu32 characterId)
{
    const RHXi32 index = m_state.FindCharacterIndex(characterId);
    if (index < 0)
        return false;
    m_state.SetSelectedCharacterIndex(index);
    const CharacterRecord* record = m_state.GetSelectedCharacter();
    char mapId[kCharacterTextSize + 1] = {};
    std::memcpy(mapId, record->data() + kCharacterMapIdOffset, kCharacterTextSize);
    m_state.SetTransportMapId(mapId);
    return true;
}

void CGameplayChatHost::ConnectToMapServer(const char* addressText)
{
    m_state.ConnectToMapServer(addressText);
}

void CGameplayChatHost::SetLoginValues(RHXu32 first, RHXu32 second)
{
    m_state.SetLoginValues(first, second);
}

void CGameplayChatHost::ClearServerList()
{
    m_state.ClearServerList();
}

void CGameplayChatHost::AddServerEntry(const char* area, const char* name, const char* address,
                                       const char* chatAddress, RHXi16 load)
{
    ServerListEntry entry;
    GbkCopy(entry.areaName, sizeof(entry.areaName), area);
    GbkCopy(entry.serverName, sizeof(entry.serverName), name);
    GbkCopy(entry.address, sizeof(entry.address), address);
    GbkCopy(entry.chatAddress, sizeof(entry.chatAddress), chatAddress);
    entry.load = load;
    m_state.AddServerEntry(entry);
}

void CGameplayChatHost::ClearCharacterList()
{
    m_state.ClearCharacterList();
}

void CGameplayChatHost::AddCharacterRecord(const RHXu8* record)
{
    m_state.AddCharacter(record);
}

bool CGameplayChatHost::RemoveCharacter(RHXu32 characterId)
{
    return m_state.RemoveCharacter(characterId);
}

bool CGameplayChatHost::RenameCharacter(RHXu32 characterId, const char* name)
{
    return m_state.RenameCharacter(characterId, name);
}

void CGameplayChatHost::ClearNameFixTable()
{
    m_state.ClearNameFix();
}

void CGameplayChatHost::SetNameFix(RHXu32 characterId, RHXu32 flag)
{
    m_state.NameFix(characterId) = flag;
}

void CGameplayChatHost::PlayInterfaceSound(const char* profile)
{
    // The audio layer installs the interface sound player at start-up (play mode 1: a new channel
    // even while the last one plays).
    UIControlHooks::PlayInterfaceSound(profile, 1);
}

bool CGameplayChatHost::IsBackSelectState()
{
    return m_state.IsBackSelectState();
}

// The selected and target objects and the play view's watched object come with the game view;
// the held textures are freed here.
void CGameplayChatHost::ClearWorldSelection()
{
    m_state.SetSelectObject(nullptr);
    m_state.SetTargetObject(nullptr);
    clearTextureHolds(nullptr);
}

bool CGameplayConnHost::IsCurrentSkillActive()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->IsCurrentSkillActive();
}

bool CGameplayConnHost::IsMapEntered()
{
    return m_state.IsMapEntered();
}

bool CGameplayConnHost::HasServerList()
{
    return m_state.GetServerCount() != 0;
}

void CGameplayConnHost::SetMapEntered(bool entered)
{
    m_state.SetMapEntered(entered);
}

void CGameplayConnHost::SetCurrentMapName(const char* name)
{
    m_state.SetCurrentMapName(name);
}

namespace
{
CGameplayConnHost::EnterWorldStep gEnterWorldStep = nullptr;
} // namespace

void CGameplayConnHost::SetEnterWorldStep(EnterWorldStep step)
{
    gEnterWorldStep = step;
}

void CGameplayConnHost::InitialControlSet()
{
    // The world's datablocks are in: the selection decal can be found now.
    m_state.LoadSelectionDecal();
    // A new control object starts with an empty quest log, the followed quests included.
    if (CUIMissionView* view = CUIMissionView::Instance())
        view->ClearMissionLists(true);
    ChatSocketInstance.OnWorldEntered();
    // The mission's way points for the automatic walk.
    CNavigationMap::Instance().Load(Con::getVariable("$CurrentMissionName"));
    if (gEnterWorldStep)
        gEnterWorldStep();
}

void CGameplayConnHost::ResetGameplayRecords()
{
    ResetPlayerRegistry();
}

void CGameplayConnHost::SetGameClock(RHXu32 dayOfWeek, RHXu32 hours, RHXu32 minutes, RHXu32 seconds)
{
    g_GameClock.Set(static_cast<RHXi32>(dayOfWeek), static_cast<RHXi32>(hours), static_cast<RHXi32>(minutes),
                    static_cast<RHXi32>(seconds));
}

void CGameplayConnHost::ShowSystemCursor()
{
    m_state.HideSystemCursor(false);
}

bool CGameplayPlayerHost::FindArea(const char* name, PlayerAreaRecord& record)
{
    const CTriggerObjectDataForArea* area = AreaTriggerTable::Find(name);
    if (!area)
        return false;
    record.mapName = area->Record().mapName;
    record.position = area->Record().position;
    record.areaFlags = area->Record().areaFlags;
    return true;
}

bool CGameplayPlayerHost::IsGameplayBusy()
{
    return GetClientGameplayState().IsBusy();
}

void CGameplayPlayerHost::EndFetchProgress()
{
    CraftingWindows::StopProgressSounds();
    GetClientGameplayState().EndOperation();
}

bool CGameplayPlayerHost::OpenLootWindow(Player& player, CGameObject* body, bool pickupAll)
{
    (void)player;
    CGameConn* connection = GetServerGameConn();
    const RHXi32 id = connection && body ? connection->GetGhostIndex(body) : -1;
    if (id < 0)
        return false;
    return pickupAll ? PickupAllItemEvent::Send(PickupAllItemEvent::kOpen, id)
                     : DropItemEvent::Send(DropItemEvent::kOpen, id);
}

bool CGameplayPlayerHost::CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile)
{
    return CityWarState::CheckHostile(attacker, target, hostile);
}

// ---- The local player's answers ----

bool CGameplayChatHost::IsKnownItem(RHXu32 itemId)
{
    return g_ItemRepository.FindById(itemId) != nullptr;
}

bool CGameplayChatHost::HasLocalPlayer()
{
    return ClientGameplayState::GetControlPlayer() != nullptr;
}

RHXu32 CGameplayChatHost::GetPlayerId()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player ? player->m_playerId : 0;
}

RHXi16 CGameplayChatHost::GetPlayerLevel()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player ? static_cast<RHXi16>(player->m_level) : 0;
}

RHXu32 CGameplayChatHost::GetPlayerLegionId()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player ? player->m_legionId : 0;
}

const char* CGameplayChatHost::GetPlayerName()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player ? player->GetName() : "";
}

bool CGameplayChatHost::IsInTeam()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->IsInTeam();
}

RHXi32 CGameplayChatHost::GetTeamId()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->IsInTeam() ? player->m_teamRecord : -1;
}

bool CGameplayChatHost::HasLegionFlag()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->m_inLegion;
}

bool CGameplayChatHost::GetChatSwitch()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->GetChatSwitch();
}

bool CGameplayChatHost::GetWhisperSwitch()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->GetWhisperSwitch();
}

RHXu8 CGameplayChatHost::GetPlayerSex()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player ? player->m_sex : 0;
}

bool CGameplayChatHost::GetFriendSwitch()
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && player->GetFriendSwitch();
}

PendingFriendRequest* CGameplayChatHost::GetPendingFriendRequest()
{
    Player* player = ClientGameplayState::GetControlPlayer();
    return player ? &player->m_friendRequest : nullptr;
}

const char* CGameplayChatHost::GetTeamMemberName(RHXi32 index)
{
    const TeamMemberInfo* member = g_TeamList.GetMember(index);
    return member ? member->name : "";
}

// ---- Ghosting ----

void CGameplayGhostHost::AddPlayer(CNetObject* player)
{
    if (auto* p = dynamic_cast<Player*>(player))
        RegisterPlayer(p);
}

void CGameplayGhostHost::RemovePlayer(CNetObject* player)
{
    if (auto* p = dynamic_cast<Player*>(player))
        UnregisterPlayer(p);
}

void CGameplayGhostHost::RefreshNpcHeadMark(CNetObject* npc)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    auto* object = dynamic_cast<CNpcObject*>(npc);
    if (player && object)
        player->RefreshNpcMark(object);
}

void CGameplayGhostHost::RemoveNpc(CNetObject* npc)
{
    if (Player* player = ClientGameplayState::GetControlPlayer())
        player->RemoveMarkedNpc(npc);
}

bool CGameplayGhostHost::IsBusyWith(CNetObject* object)
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    return player && object && (player->m_stateFlags & 0x1000) != 0 &&
           static_cast<const CNetObject*>(player->GetInteractObject()) == object;
}

void InstallGameplayHosts()
{
    static CGameplayChatHost chatHost(GetClientGameplayState());
    static CGameplayConnHost connHost(GetClientGameplayState());
    static CGameplayPlayerHost playerHost;
    // The city records' manager, from start-up to exit.
    static CCityMgr cityManager;
    SetChatGameplayHost(&chatHost);
    IGameConnHost::Set(&connHost);
    SetPlayerGameplayHost(&playerHost);
    static CGameplayGhostHost ghostHost(GetClientGameplayState());
    GhostHooks::SetPlayerTable(&ghostHost);
    GhostHooks::SetLocalPlayer(&ghostHost);
    // The team, trade, bank, mail and legion notices; the crafting and item window notices.
    TeamNotices::Install();
    ItemWindowNotices::Install();
    LegionNotices::Install();
    CraftingNotices::Install();
    // The window, rank-list, title, city-war, chat and other notices.
    WindowNotices::Install();
    PlayerQuests::SetSpecialMissionLookup([](RHXu16 questId) { return g_EspecialMissions.Contains(questId); });
    // The controls reset and set the gameplay cursor through the one state; the cursor modes know
    // their cursors from the start; the third-person camera reports its distance to the state.
    UIControlHooks::SetCursorResetGate(ResetGameplayCursor);
    UIControlHooks::SetCursorModeSetter(SetGameplayCursorMode);
    GetClientGameplayState().LoadCursorNames();
    static CGameplayCameraNearFlag cameraNear(GetClientGameplayState());
    CameraHooks::SetNearFlag(&cameraNear);
    // A dragged shortcut is the one its slot type and index name on the player, with its icon.
    DragShortcutLookup drag;
    drag.find = [](Player& player, RHXi32 slotType, RHXi32 slotIndex, RHXi32 subIndex)
    { return player.GetShortcutBySlotType(slotType, slotIndex, subIndex); };
    drag.iconPath = [](ShortcutObject* shortcut) { return shortcut ? shortcut->GetIconPath() : nullptr; };
    ClientGameplayState::SetDragShortcutLookup(drag);
}

void CGameplayCameraNearFlag::SetCameraNearFlag(RHXf32 distance)
{
    m_state.SetCameraNearFlag(distance);
}

void ResetGameplayCursor()
{
    // The pointer over a control shows the normal cursor unless the local player is alive inside an
    // NPC shop window (buying or selling), whose cursors the shop keeps.
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    const bool shopCursor = (player->m_operationFlags & (Player::OperationShopBuy | Player::OperationShopSell)) != 0;
    if (player->GetLifeState() == CGameObject::kDead || !shopCursor)
        GetClientGameplayState().SetCursorMode(ClientGameplayState::kCursorNormal);
}

void SetGameplayCursorMode(RHXi32 mode)
{
    GetClientGameplayState().SetCursorMode(mode);
}
