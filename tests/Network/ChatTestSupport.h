// Shared fixtures of the TCP object and chat protocol tests: a TCP object that records what it
// sends and the frames it cuts, a gameplay host and a chat sink that record what they are given.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ChatFrameWriter.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"

namespace ChatTest
{
// Send records the bytes instead of sending; cut frames are recorded and, when dispatching is
// on, handed to the protocol too.
class RecordingTcpObject : public CTcpObject
{
  public:
    void Send(const RHXu8* bytes, RHXi32 length) override;
    void DispatchFrame() override;
    void MarkConnected() { SetState(TcpStateConnected); }

    // Everything sent so far, cut into frames (bodies deciphered).
    std::vector<ClientFrame> SentFrames() const { return ReadClientFrames(m_sent); }

    Bytes m_sent;
    std::vector<Bytes> m_frames;
    bool m_dispatch = true;
};

class TestGameplayHost : public CChatGameplayHost
{
  public:
    const char* GetAccountName() override { return m_account.c_str(); }
    // The digests of the passwords kept as texts here, made as the gameplay state makes them.
    const RHXu8* GetPasswordDigest() override;
    const RHXu8* GetUpperPasswordDigest() override;
    const RHXu8* GetDeletePasswordDigest() override;
    void GetLoginValues(RHXu32& first, RHXu32& second) override
    {
        first = m_loginFirst;
        second = m_loginSecond;
    }
    const RHXu8* GetNewCharacterRecord() override { return m_newCharacter.empty() ? nullptr : m_newCharacter.data(); }
    bool IsMapEntered() override { return m_mapEntered; }
    RHXu32 GetSelectedCharacterId() override { return m_selected; }
    const char* GetCurrentMapName() override { return m_mapName.c_str(); }
    bool SelectCharacterForMap(RHXu32 characterId) override;
    void ConnectToMapServer(const char* addressText) override { m_mapServerConnects.push_back(addressText); }
    bool HasLocalPlayer() override { return m_hasPlayer; }
    RHXu32 GetPlayerId() override { return m_playerId; }
    RHXi16 GetPlayerLevel() override { return m_level; }
    RHXu32 GetPlayerLegionId() override { return m_legion; }
    const char* GetPlayerName() override { return m_playerName.c_str(); }
    void SendShortcutMessage(const char* text) override { m_shortcutMessages.push_back(text); }
    void SetLoginValues(RHXu32 first, RHXu32 second) override
    {
        m_storedFirst = first;
        m_storedSecond = second;
    }
    void ClearServerList() override { m_servers.clear(); }
    void AddServerEntry(const char* area, const char* name, const char* address, const char* chatAddress,
                        RHXi16 load) override
    {
        m_servers.push_back(std::string(area) + "|" + name + "|" + address + "|" + chatAddress + "|" +
                            std::to_string(load));
    }
    void ClearCharacterList() override { m_records.clear(); }
    void AddCharacterRecord(const RHXu8* record) override { m_records.emplace_back(record, record + kCharacterRecordSize); }
    bool RemoveCharacter(RHXu32 characterId) override;
    bool RenameCharacter(RHXu32 characterId, const char* name) override
    {
        m_renames.push_back(std::to_string(characterId) + ":" + name);
        return true;
    }
    void ClearNameFixTable() override { m_nameFix.clear(); }
    void SetNameFix(RHXu32 characterId, RHXu32 flag) override { m_nameFix[characterId] = flag; }
    bool IsBackSelectState() override { return m_backSelect; }
    void ClearWorldSelection() override { ++m_worldCleared; }
    void PlayInterfaceSound(const char* profile) override { m_sounds.push_back(profile); }
    bool IsInTeam() override { return m_teamId != -1; }
    RHXi32 GetTeamId() override { return m_teamId; }
    bool HasLegionFlag() override { return m_legionFlag; }
    RHXu32 GetRights() override { return m_rights; }
    bool GetChatSwitch() override { return m_chatSwitch; }
    bool GetWhisperSwitch() override { return m_whisperSwitch; }
    const char* GetSelectedObjectName() override { return m_selectedName.c_str(); }
    bool FilterText(char* text, const RHXi32* starts, const RHXi32* lengths, RHXi32 count) override;
    bool IsKnownItem(RHXu32 itemId) override { return itemId == m_knownItem; }
    bool HasGameConnection() override { return m_gameConnection; }
    RHXu8 GetPlayerSex() override { return m_sex; }
    bool GetFriendSwitch() override { return m_friendSwitch; }
    PendingFriendRequest* GetPendingFriendRequest() override { return m_hasPlayer ? &m_pending : nullptr; }
    const char* GetTeamMemberName(RHXi32 index) override
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_team.size() ? m_team[index].c_str() : "";
    }
    bool IsSelectedObjectPlayer() override { return m_selectedIsPlayer; }
    const char* LookupMapNameByIdText(const char* idText) override
    {
        const auto found = m_mapNames.find(idText);
        return found == m_mapNames.end() ? "" : found->second.c_str();
    }
    const char* LookupMapIdTextByName(const char* name) override
    {
        for (const auto& [id, mapName] : m_mapNames)
            if (mapName == name)
                return id.c_str();
        return "";
    }
    void GetBigMapNumbers(std::vector<RHXu16>& numbers) override { numbers = m_bigMaps; }
    void ToggleBattleChannel(RHXi32 number) override { m_battleToggles.push_back(number); }

    std::string m_account = "tester";
    std::string m_password = "secret";
    std::string m_deletePassword = "delsecret";
    RHXu8 m_digest[16] = {};
    RHXu32 m_loginFirst = 0x11223344;
    RHXu32 m_loginSecond = 0x55667788;
    Bytes m_newCharacter;
    bool m_mapEntered = false;
    RHXu32 m_selected = 0x01020304;
    std::string m_mapName = "map12";
    std::vector<RHXu32> m_characters = {0x01020304, 77};
    bool m_hasPlayer = true;
    RHXu32 m_playerId = 0xA1B2C3D4;
    RHXi16 m_level = 35;
    RHXu32 m_legion = 9;
    std::string m_playerName = "Hero";

    RHXu32 m_storedFirst = 0;
    RHXu32 m_storedSecond = 0;
    std::vector<std::string> m_servers;
    std::vector<Bytes> m_records;
    std::vector<std::string> m_renames;
    std::map<RHXu32, RHXu32> m_nameFix;
    bool m_backSelect = false;
    int m_worldCleared = 0;
    std::vector<std::string> m_sounds;
    RHXi32 m_teamId = -1;
    bool m_legionFlag = true;
    RHXu32 m_rights = 0;
    bool m_chatSwitch = true;
    bool m_whisperSwitch = true;
    std::string m_selectedName;
    // The filter masks this word with asterisks (outside the marked tags).
    std::string m_badWord = "darn";
    // Tags the filter was given, as "start+length".
    std::vector<std::string> m_filterTags;
    RHXu32 m_knownItem = 0x010203;

    std::vector<RHXu32> m_selections;
    std::vector<std::string> m_mapServerConnects;
    std::vector<std::string> m_shortcutMessages;

    bool m_gameConnection = true;
    RHXu8 m_sex = 1;
    bool m_friendSwitch = true;
    PendingFriendRequest m_pending;
    std::vector<std::string> m_team;
    bool m_selectedIsPlayer = false;
    std::map<std::string, std::string> m_mapNames;
    std::vector<RHXu16> m_bigMaps;
    std::vector<RHXi32> m_battleToggles;
};

// Records every request as "code s:1,2 i:3 t:a|b" (small numbers, large numbers, texts).
class RecordingPoster : public CGameplayRequestPoster
{
  public:
    bool Post(RHXu32 requestCode, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
              std::initializer_list<const char*> strings) override;
    std::vector<std::string> m_requests;
};

// Records every call as "notice:TEXT", "system:AARRGGBB:TEXT", "slip:TEXT" or "line:TEXT".
class RecordingSink : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char* text) override;
    void AddSystemChatMessage(const char* text, RHXu32 colour) override;
    void ShowSlipMessage(const char* text) override;
    void AddChatLine(const char* text) override;
    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode) override
    {
        m_calls.push_back("middle:" + std::to_string(colourCode) + ":" + std::to_string(mode) + ":" + text);
    }
    std::vector<std::string> m_calls;
};

// A started console with the root sets, the host and the sink registered, and one registered
// recording TCP object named "TcpTest".
class ChatFixture : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    CChatProtocol& Protocol() { return m_object->Protocol(); }
    // Feeds the frame to the object's cutter (and so to the dispatch).
    void Receive(const Bytes& frame);

    TestGameplayHost m_host;
    RecordingSink m_sink;
    RecordingPoster m_poster;
    RecordingTcpObject* m_object = nullptr;
};

// A ChatFixture with the socket layer started, TCP records routed to the TCP objects through the
// real socket table, and a listening socket on a free loopback port (m_peer is the accepted peer,
// once a test accepts it).
class LoopbackTcpFixture : public ChatFixture
{
  protected:
    void SetUp() override;
    void TearDown() override;
    // "127.0.0.1:<port>" of the listener.
    std::string ListenerAddress() const;

    RHXu16 m_port = 0;
    int m_listener = -1;
    int m_peer = -1;
};

// "0A 1B ..." of the bytes.
std::string Hex(const Bytes& bytes);
Bytes Concat(std::initializer_list<Bytes> parts);
Bytes Text(const std::string& text);
// The bytes of a lower-case hexadecimal text.
Bytes FromHex(const std::string& hex);
} // namespace ChatTest
