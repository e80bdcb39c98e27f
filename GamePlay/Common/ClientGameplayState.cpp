// The client's gameplay state: construction, the server list file, the login data, the server and
// character lists, the creation record and the start of the map-server connection.
#include "GamePlay/Common/ClientGameplayState.h"

#include "UI/Core/UIControlBase.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>

#include "Common/IniFile.h"
#include "Common/MD5.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Network/ClientPacketHandler.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlBase.h"

std::string ClientGameplayState::sAccountServer;
std::string ClientGameplayState::sFtpServer;
std::string ClientGameplayState::sEmailAddress;

ClientGameplayState* g_ClientGameplayState = nullptr;

namespace
{
ClientGameplayState gState;

static_assert(sizeof(CharacterRecord) == kCharacterRecordSize);
static_assert(CharacterCreationRecord::kSize == kCreationRecordSize);

// The load bounds of the server status codes 1, 2 and 3.
constexpr RHXi32 kBusyLoad = 600;
constexpr RHXi32 kCrowdedLoad = 1000;
constexpr RHXi32 kFullLoad = 1300;
// The longest name the creation check accepts.
constexpr std::size_t kMaxCharacterNameLength = 16;

// The MD5 of the text into out; the digest's working copies are wiped.
void DigestInto(RHXu8 (&out)[MD5::kDigestSize], const char* text)
{
    MD5 digest;
    digest.update(reinterpret_cast<const RHXu8*>(text), static_cast<RHXu32>(std::strlen(text)));
    digest.finalize();
    std::unique_ptr<RHXu8[]> bytes = digest.raw_digest();
    std::memcpy(out, bytes.get(), MD5::kDigestSize);
    explicit_bzero(bytes.get(), MD5::kDigestSize);
    explicit_bzero(&digest, sizeof(digest));
}
} // namespace

ClientGameplayState& GetClientGameplayState()
{
    return *g_ClientGameplayState;
}

void CharacterCreationRecord::Reset()
{
    bytes.fill(0);
    bytes[kCreationFlag] = 1;
    for (RHXu32 i = 2; i <= 7; ++i)
        bytes[kAttributes + i] = 1;
    bytes[kAttributes + 8] = 11;
    bytes[kAttributes + 9] = 1;
}

ClientGameplayState::ClientGameplayState()
{
    g_ClientGameplayState = this;
    m_currentPage.fill(-1);
    m_pageItems.fill(-1);
    m_maxPages.fill(1);
}

ClientGameplayState::~ClientGameplayState()
{
    // The pending action did not execute: it is cancelled before it goes.
    CancelAction();
    SetConversation(nullptr);
}

bool ClientGameplayState::LoadServerList()
{
    CIniFile file;
    if (!file.Load(kServerListPath))
        return false;
    SetAccountServerAddress(file.GetValue("Current Server", "Current Account Server").c_str());
    sFtpServer = file.GetValue("Error Report", "FTP Server");
    sEmailAddress = file.GetValue("Error Report", "EMAIL Address");
    return true;
}

void ClientGameplayState::SetAccountServerAddress(const char* address)
{
    char field[kAddressSize];
    GbkCopy(field, sizeof(field), address);
    sAccountServer = field;
}

void ClientGameplayState::SetActorServerAddress(const char* address)
{
    GbkCopy(m_actorServerAddress, sizeof(m_actorServerAddress), address);
}

void ClientGameplayState::SetChatServerAddress(const char* address)
{
    GbkCopy(m_chatServerAddress, sizeof(m_chatServerAddress), address);
}

void ClientGameplayState::SetLoginInfo(const char* name, const char* password, bool remember)
{
    GbkCopy(m_accountName, sizeof(m_accountName), name);
    GbkCopy(reinterpret_cast<char*>(m_creation.bytes.data() + CharacterCreationRecord::kAccountName),
            CharacterCreationRecord::kTextSize, name);
    // The requests send only digests: of the text as the login field holds it (19 bytes) and of
    // its upper-cased copy for the chat login. No copy of the text stays behind.
    char field[kLoginTextSize];
    GbkCopy(field, sizeof(field), password ? password : "");
    DigestInto(m_passwordDigest, field);
    UpperCaseAscii(field);
    DigestInto(m_upperPasswordDigest, field);
    explicit_bzero(field, sizeof(field));
    if (std::strcmp(Con::getVariable("$Config::AccountName"), m_accountName) != 0)
    {
        Con::setVariable("$Config::AccountActorServerName", "");
        Con::setVariable("$Config::AccountActorID", "1");
    }
    Con::setVariable("$Config::AccountName", remember ? m_accountName : "");
    Con::setVariable("$Config::AccountNameCheck", remember ? "1" : "0");
}

void ClientGameplayState::SetDeletePassword(const char* password)
{
    char field[kLoginTextSize];
    GbkCopy(field, sizeof(field), password ? password : "");
    DigestInto(m_deletePasswordDigest, field);
    explicit_bzero(field, sizeof(field));
}

void ClientGameplayState::SetLoginValues(RHXu32 first, RHXu32 second)
{
    m_loginFirst = first;
    m_loginSecond = second;
}

bool ClientGameplayState::CheckCreatePlayerData() const
{
    const char* name = m_creation.CharacterName();
    const std::size_t length = strnlen(name, CharacterCreationRecord::kTextSize);
    if (length < 1 || length > kMaxCharacterNameLength)
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        const char c = name[i];
        const bool allowed = c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!allowed)
            return false;
    }
    const RHXu8 attribute0 = m_creation.bytes[CharacterCreationRecord::kAttributes];
    return attribute0 <= 1 && m_creation.CreationFlag() == 1;
}

RHXu32 ClientGameplayState::GetCreationCharacter(RHXi32 type)
{
    // Getter types 1 to 9 read attributes 0, 2, 3, 4, 5, 6, 7, 8 and 9.
    static constexpr RHXi32 kGetterAttribute[10] = {-1, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    if (type < 1 || type > 9)
        return 0;
    return m_creation.Attribute(static_cast<RHXu32>(kGetterAttribute[type]));
}

void ClientGameplayState::SetCreationCharacter(RHXi32 type, const char* value)
{
    // Setter types 1 to 7 write attributes 0, 2, 3, 4, 5, 7 and 1: the setter and the getter of
    // types 6 and 7 address different attributes, as the creation screens expect.
    static constexpr RHXi32 kSetterAttribute[8] = {-1, 0, 2, 3, 4, 5, 7, 1};
    if (!value)
        value = "";
    if (type == 0)
    {
        GbkCopy(reinterpret_cast<char*>(m_creation.bytes.data() + CharacterCreationRecord::kCharacterName),
                CharacterCreationRecord::kTextSize, value);
        return;
    }
    if (type < 1 || type > 7)
        return;
    m_creation.Attribute(static_cast<RHXu32>(kSetterAttribute[type])) = static_cast<RHXu8>(std::atoi(value));
}

const char* ClientGameplayState::GetServerName(RHXi32 index) const
{
    if (static_cast<RHXu32>(index) >= m_servers.size())
        return "";
    return TrimToStringTable(m_servers[static_cast<RHXu32>(index)].serverName);
}

const char* ClientGameplayState::GetServerAddress(RHXi32 index) const
{
    if (static_cast<RHXu32>(index) >= m_servers.size())
        return "";
    return TrimToStringTable(m_servers[static_cast<RHXu32>(index)].address);
}

const char* ClientGameplayState::GetServerChatAddress(RHXi32 index) const
{
    if (static_cast<RHXu32>(index) >= m_servers.size())
        return "";
    return TrimToStringTable(m_servers[static_cast<RHXu32>(index)].chatAddress);
}

RHXi32 ClientGameplayState::GetServerPing(RHXi32 index) const
{
    if (static_cast<RHXu32>(index) >= m_servers.size())
        return 0;
    return m_servers[static_cast<RHXu32>(index)].ping;
}

RHXi32 ClientGameplayState::GetServerStatus(RHXi32 index) const
{
    if (static_cast<RHXu32>(index) >= m_servers.size())
        return 2;
    const RHXi32 load = m_servers[static_cast<RHXu32>(index)].load;
    if (load < kBusyLoad)
        return 0;
    if (load < kCrowdedLoad)
        return 1;
    if (load < kFullLoad)
        return 2;
    return 3;
}

void ClientGameplayState::ClearCharacterList()
{
    m_characters.clear();
}

void ClientGameplayState::AddCharacter(const RHXu8* record)
{
    CharacterRecord& added = m_characters.emplace_back();
    std::memcpy(added.data(), record, added.size());
}

CharacterRecord* ClientGameplayState::GetSelectedCharacter()
{
    if (m_characters.empty())
        return nullptr;
    if (static_cast<RHXu32>(m_selectedCharacter) >= m_characters.size())
        m_selectedCharacter = 0;
    return &m_characters[static_cast<RHXu32>(m_selectedCharacter)];
}

void ClientGameplayState::SetSelectedCharacterIndex(RHXi32 index)
{
    if (!m_characters.empty())
        m_selectedCharacter = index;
}

RHXu32 ClientGameplayState::CharacterId(const CharacterRecord& record)
{
    const RHXu8* at = record.data() + kCharacterIdOffset;
    return static_cast<RHXu32>(at[0]) | (static_cast<RHXu32>(at[1]) << 8) | (static_cast<RHXu32>(at[2]) << 16) |
           (static_cast<RHXu32>(at[3]) << 24);
}

RHXi32 ClientGameplayState::FindCharacterIndex(RHXu32 characterId) const
{
    for (std::size_t i = 0; i < m_characters.size(); ++i)
        if (CharacterId(m_characters[i]) == characterId)
            return static_cast<RHXi32>(i);
    return -1;
}

bool ClientGameplayState::RenameCharacter(RHXu32 characterId, const char* name)
{
    const RHXi32 index = FindCharacterIndex(characterId);
    if (index < 0)
        return false;
    GbkCopy(reinterpret_cast<char*>(m_characters[static_cast<RHXu32>(index)].data() + kCharacterNameOffset),
            kCharacterTextSize, name);
    return true;
}

bool ClientGameplayState::RemoveCharacter(RHXu32 characterId)
{
    const RHXi32 index = FindCharacterIndex(characterId);
    if (index < 0)
        return false;
    m_characters.erase(m_characters.begin() + index);
    m_selectedCharacter = 0;
    return true;
}

void ClientGameplayState::SetTransportMapId(const char* mapId)
{
    GbkCopy(m_transportMapId, sizeof(m_transportMapId), mapId);
}

bool IsStrictMapServerAddress(const char* text)
{
    if (!text)
        return false;
    const char* colon = std::strrchr(text, ':');
    if (!colon || colon == text || static_cast<std::size_t>(colon - text) >= INET_ADDRSTRLEN)
        return false;
    char host[INET_ADDRSTRLEN];
    std::memcpy(host, text, static_cast<std::size_t>(colon - text));
    host[colon - text] = '\0';
    in_addr parsed{};
    if (inet_pton(AF_INET, host, &parsed) != 1)
        return false;
    const char* port = colon + 1;
    const std::size_t digits = std::strlen(port);
    if (digits < 1 || digits > 5 || std::strspn(port, "0123456789") != digits)
        return false;
    const long value = std::strtol(port, nullptr, 10);
    return value >= 1 && value <= 65535;
}

bool ClientGameplayState::ConnectToMapServer(const char* address)
{
    if (m_characters.empty() || !IsStrictMapServerAddress(address))
        return false;
    return ClientPacketHandler::ConnectToMapServer(address);
}

void ClientGameplayState::ResetLoginData()
{
    m_actorServerAddress[0] = m_chatServerAddress[0] = '\0';
    explicit_bzero(m_passwordDigest, sizeof(m_passwordDigest));
    explicit_bzero(m_upperPasswordDigest, sizeof(m_upperPasswordDigest));
    explicit_bzero(m_deletePasswordDigest, sizeof(m_deletePasswordDigest));
    m_accountName[0] = '\0';
    m_loginFirst = m_loginSecond = 0;
    m_creation.Reset();
    m_servers.clear();
    m_characters.clear();
    m_selectedCharacter = 0;
    m_nameFix.clear();
    m_transportMapId[0] = '\0';
    m_backSelectState = false;
    m_mapEntered = false;
    m_currentMapName.clear();
}

// ---- The local player and the ghosted players ----

Player* ClientGameplayState::GetControlPlayer()
{
    CGameConn* connection = GetServerGameConn();
    return connection ? dynamic_cast<Player*>(connection->GetControlPlayer()) : nullptr;
}

void ClientGameplayState::AddGhostPlayer(Player* player)
{
    if (player)
        m_playersById[player->m_playerId] = player;
}

void ClientGameplayState::RemoveGhostPlayer(const Player* player)
{
    for (auto it = m_playersById.begin(); it != m_playersById.end();)
        if (!it->second || it->second.Get() == player)
            it = m_playersById.erase(it);
        else
            ++it;
}

Player* ClientGameplayState::FindPlayer(RHXu32 playerId) const
{
    const auto found = m_playersById.find(playerId);
    return found == m_playersById.end() ? nullptr : dynamic_cast<Player*>(found->second.Get());
}

RHXu32 ClientGameplayState::GetGhostPlayerCount() const
{
    RHXu32 count = 0;
    for (const auto& entry : m_playersById)
        count += entry.second ? 1 : 0;
    return count;
}
