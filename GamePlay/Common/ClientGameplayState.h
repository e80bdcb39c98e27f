// The client's gameplay state: the server list file, the login data, the account's map-server and
// character lists, the character-creation record and the start of the map-server connection; and
// the server-shutdown notice of the main loop.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectRef.h"

class Player;

// The file that names the account server; the client refuses to start without it.
constexpr const char* kServerListPath = "Config/ServerList.ini";

// One map server of the account (92 bytes in the design's record).
struct ServerListEntry
{
    char areaName[20] = {};
    char serverName[20] = {};
    char address[22] = {};
    char chatAddress[22] = {};
    RHXi16 load = 0;
    RHXi32 ping = 0;
};

// The 56-byte character-creation record, sent whole by the create request.
struct CharacterCreationRecord
{
    static constexpr RHXu32 kSize = 56;
    static constexpr RHXu32 kAccountName = 0;
    static constexpr RHXu32 kCharacterName = 20;
    static constexpr RHXu32 kTextSize = 20;
    static constexpr RHXu32 kReserved = 40;
    static constexpr RHXu32 kCreationFlag = 44;
    // Attribute i lies at kAttributes + i, for i from 0 to 9.
    static constexpr RHXu32 kAttributes = 46;

    CharacterCreationRecord() { Reset(); }
    // Empty texts, reserved 0, flag 1, attributes 0 and 1 zero, 2 to 7 one, 8 eleven, 9 one.
    void Reset();
    RHXu16 CreationFlag() const { return static_cast<RHXu16>(bytes[kCreationFlag] | (bytes[kCreationFlag + 1] << 8)); }
    RHXu8& Attribute(RHXu32 index) { return bytes[kAttributes + index]; }
    const char* CharacterName() const { return reinterpret_cast<const char*>(bytes.data() + kCharacterName); }

    std::array<RHXu8, kSize> bytes{};
};

// One character of the account's list, received whole (kCharacterRecordSize bytes).
using CharacterRecord = std::array<RHXu8, 2128>;

// The one gameplay state, built before main runs (g_ClientGameplayState points at it). Main thread
// only. The static server-list operations are those of the program start.
class ClientGameplayState
{
  public:
    static constexpr RHXu32 kAddressSize = 32;
    static constexpr RHXu32 kLoginTextSize = 20;
    static constexpr RHXu32 kTransportMapIdSize = 42;

    ClientGameplayState();
    ClientGameplayState(const ClientGameplayState&) = delete;
    ClientGameplayState& operator=(const ClientGameplayState&) = delete;

    // Reads kServerListPath: false when it cannot be read; otherwise copies the account server
    // address ("Current Server", "Current Account Server") and the error-report FTP server and
    // mail address ("Error Report", "FTP Server" / "EMAIL Address") and returns true.
    static bool LoadServerList();
    // The shutdown countdown the map server announces, run once per pass of the main loop. Not
    // built yet: no announcement can arrive, so nothing happens.
    static void ServerShutdownNotice();

    static const std::string& GetAccountServer() { return sAccountServer; }
    static const std::string& GetErrorReportFtpServer() { return sFtpServer; }
    static const std::string& GetErrorReportEmail() { return sEmailAddress; }

    // ---- Service addresses (each at most 31 characters, cut at a character boundary) ----
    static void SetAccountServerAddress(const char* address);
    void SetActorServerAddress(const char* address);
    void SetChatServerAddress(const char* address);
    const char* GetActorServerAddress() const { return m_actorServerAddress; }
    const char* GetChatServerAddress() const { return m_chatServerAddress; }

    // ---- Login ----
    // The account name (also into the creation record) and the password, at most 19 bytes each;
    // then the remembered-account variables ($Config::AccountName, ...AccountNameCheck,
    // ...AccountActorServerName, ...AccountActorID).
    void SetLoginInfo(const char* name, const char* password, bool remember);
    const char* GetAccountName() const { return m_accountName; }
    const char* GetPassword() const { return m_password; }
    void SetDeletePassword(const char* password);
    const char* GetDeletePassword() const { return m_deletePassword; }
    void SetLoginValues(RHXu32 first, RHXu32 second);
    RHXu32 GetLoginFirst() const { return m_loginFirst; }
    RHXu32 GetLoginSecond() const { return m_loginSecond; }

    // ---- Character creation ----
    CharacterCreationRecord& GetCreationRecord() { return m_creation; }
    // The name is 1 to 16 characters of '-', digits and ASCII letters; attribute 0 is 0 or 1; the
    // creation flag is 1.
    bool CheckCreatePlayerData() const;
    // Script types: 0 the name (getter 0), 1 to 5 attributes 0, 2 to 5, 6 (getter attribute 6,
    // setter attribute 7), 7 (getter attribute 7, setter attribute 1), 8 and 9 getter only.
    RHXu32 GetCreationCharacter(RHXi32 type);
    void SetCreationCharacter(RHXi32 type, const char* value);

    // ---- Server list ----
    void ClearServerList() { m_servers.clear(); }
    void AddServerEntry(const ServerListEntry& entry) { m_servers.push_back(entry); }
    RHXu32 GetServerCount() const { return static_cast<RHXu32>(m_servers.size()); }
    // Trimmed of blanks, tabs and line ends and interned; "" outside the list.
    const char* GetServerName(RHXi32 index) const;
    const char* GetServerAddress(RHXi32 index) const;
    const char* GetServerChatAddress(RHXi32 index) const;
    RHXi32 GetServerPing(RHXi32 index) const;
    // By load: below 600 gives 0, below 1000 1, below 1300 2, else 3; outside the list 2.
    RHXi32 GetServerStatus(RHXi32 index) const;

    // ---- Character list ----
    void ClearCharacterList();
    void AddCharacter(const RHXu8* record);
    RHXu32 GetCharacterCount() const { return static_cast<RHXu32>(m_characters.size()); }
    // The record at the index, null outside the list.
    const CharacterRecord* GetCharacter(RHXu32 index) const
    {
        return index < m_characters.size() ? &m_characters[index] : nullptr;
    }
    // The selected record; an out-of-range index is reset to 0; null for an empty list.
    CharacterRecord* GetSelectedCharacter();
    // Stored only when the list is not empty.
    void SetSelectedCharacterIndex(RHXi32 index);
    RHXi32 GetSelectedCharacterIndex() const { return m_selectedCharacter; }
    RHXi32 FindCharacterIndex(RHXu32 characterId) const;
    bool RenameCharacter(RHXu32 characterId, const char* name);
    // Later records move up; the selection becomes 0.
    bool RemoveCharacter(RHXu32 characterId);
    static RHXu32 CharacterId(const CharacterRecord& record);
    // The value kept per character with the list; a missing id reads (and inserts) 0.
    RHXu32& NameFix(RHXu32 characterId) { return m_nameFix[characterId]; }
    void ClearNameFix() { m_nameFix.clear(); }
    void SetBackSelectState(bool on) { m_backSelectState = on; }
    bool IsBackSelectState() const { return m_backSelectState; }

    // ---- Map server ----
    void SetTransportMapId(const char* mapId);
    const char* GetTransportMapId() const { return m_transportMapId; }
    // Nothing with an empty character list or an address that is not "a.b.c.d:port"; otherwise the
    // handshake starts (the ping thread measures the host). True when it started.
    bool ConnectToMapServer(const char* address);
    bool IsMapEntered() const { return m_mapEntered; }
    void SetMapEntered(bool entered) { m_mapEntered = entered; }
    // The map the world was entered on, as the map server named it ("MAP1001"); "" before.
    void SetCurrentMapName(const char* name) { m_currentMapName = name ? name : ""; }
    const char* GetCurrentMapName() const { return m_currentMapName.c_str(); }

    // Empties the login road (for tests and a fresh login): texts, lists, creation record.
    void ResetLoginData();

    // ---- The local player and the ghosted players ----
    // The control player of the server game connection (CGameConn::GetControlPlayer) as a Player;
    // null without a server game connection or when its control object is no Player.
    static Player* GetControlPlayer();
    // The players by player id, filled as players are ghosted and emptied as their ghosts go
    // (a deleted player leaves by itself). A second player of the same id replaces the first.
    void AddGhostPlayer(Player* player);
    void RemoveGhostPlayer(const Player* player);
    Player* FindPlayer(RHXu32 playerId) const;
    RHXu32 GetGhostPlayerCount() const;

  private:
    static std::string sAccountServer;
    static std::string sFtpServer;
    static std::string sEmailAddress;

    char m_actorServerAddress[kAddressSize] = {};
    char m_chatServerAddress[kAddressSize] = {};
    char m_accountName[kLoginTextSize] = {};
    char m_password[kLoginTextSize] = {};
    char m_deletePassword[kLoginTextSize] = {};
    RHXu32 m_loginFirst = 0;
    RHXu32 m_loginSecond = 0;
    CharacterCreationRecord m_creation;
    std::vector<ServerListEntry> m_servers;
    std::vector<CharacterRecord> m_characters;
    RHXi32 m_selectedCharacter = 0;
    std::unordered_map<RHXu32, RHXu32> m_nameFix{9};
    char m_transportMapId[kTransportMapIdSize] = {};
    bool m_backSelectState = false;
    bool m_mapEntered = false;
    std::string m_currentMapName;
    std::unordered_map<RHXu32, CObjectRef<CObjectBase>> m_playersById;
};

// Dotted IPv4, a colon and a decimal port from 1 to 65535, nothing else.
bool IsStrictMapServerAddress(const char* text);

extern ClientGameplayState* g_ClientGameplayState;
// The one state (never null after static initialisation).
ClientGameplayState& GetClientGameplayState();
