// The gameplay state's hosts of the account and chat protocol and of the game connection.
#include "GamePlay/Common/GameplayHosts.h"

#include <cstring>

#include "Common/StringUtil.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Network/ChatSocket.h"

const char* CGameplayChatHost::GetAccountName()
{
    return m_state.GetAccountName();
}

const char* CGameplayChatHost::GetPassword()
{
    return m_state.GetPassword();
}

const char* CGameplayChatHost::GetDeletePassword()
{
    return m_state.GetDeletePassword();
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

bool CGameplayChatHost::IsBackSelectState()
{
    return m_state.IsBackSelectState();
}

// The selected and target objects and the play view's watched object come with the game view;
// the held textures are freed here.
void CGameplayChatHost::ClearWorldSelection()
{
    clearTextureHolds(nullptr);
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

void CGameplayConnHost::InitialControlSet()
{
    ChatSocketInstance.OnWorldEntered();
}

bool CGameplayPlayerHost::CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile)
{
    return CityWarState::CheckHostile(attacker, target, hostile);
}

void InstallGameplayHosts()
{
    static CGameplayChatHost chatHost(GetClientGameplayState());
    static CGameplayConnHost connHost(GetClientGameplayState());
    static CGameplayPlayerHost playerHost;
    SetChatGameplayHost(&chatHost);
    IGameConnHost::Set(&connHost);
    SetPlayerGameplayHost(&playerHost);
}
