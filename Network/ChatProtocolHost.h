// The services the account and chat protocol asks of the layers above networking: the gameplay
// state and the local player (CChatGameplayHost), and the chat windows (CChatNoticeSink).
#pragma once

#include <initializer_list>
#include <vector>

#include "Common/Types.h"

// The gameplay state, the local player and the game connection, as the protocol's senders and
// handlers read and change them. The gameplay layers register their implementation at start-up;
// until one is registered every answer is "not available": empty texts, zero values, no local
// player, and changes that are refused.
// Another player's friend request while the player is asked (kept in the local player).
struct PendingFriendRequest
{
    RHXu8 pending = 0;
    RHXu8 first = 0;
    RHXu32 value = 0;
    RHXu32 requestId = 0;
    RHXu8 second = 0;
};

class CChatGameplayHost
{
  public:
    virtual ~CChatGameplayHost() = default;

    // Gameplay state: the account name (at most 19 bytes) and the 16-byte MD5 digests the requests
    // send in place of the passwords, which the client does not keep: of the login password (cut
    // to 19 bytes), of its upper-cased copy (the chat login) and of the delete password. Null when
    // none is known: the digest of the empty text goes out.
    virtual const char* GetAccountName() { return ""; }
    virtual const RHXu8* GetPasswordDigest() { return nullptr; }
    virtual const RHXu8* GetUpperPasswordDigest() { return nullptr; }
    virtual const RHXu8* GetDeletePasswordDigest() { return nullptr; }
    // The two values of the login result, first value first.
    virtual void GetLoginValues(RHXu32& first, RHXu32& second)
    {
        first = 0;
        second = 0;
    }
    // The 56-byte record of the character being created; null when there is none.
    virtual const RHXu8* GetNewCharacterRecord() { return nullptr; }
    virtual bool IsMapEntered() { return false; }
    virtual RHXu32 GetSelectedCharacterId() { return 0; }
    // The current map name ("map" followed by the map number).
    virtual const char* GetCurrentMapName() { return ""; }
    // Selects the character of the account's list with that id and makes its map id text the
    // transport map id; false, changing nothing, when the list has no such character.
    virtual bool SelectCharacterForMap(RHXu32 characterId)
    {
        (void)characterId;
        return false;
    }
    // Starts the connectionless handshake with the map server at "ip:port"
    // (ClientPacketHandler::ConnectToMapServer, which needs the game-connection host's server list).
    virtual void ConnectToMapServer(const char* addressText);

    // ---- The account answers store into the gameplay state ----
    // The two values of the login result (2/8).
    virtual void SetLoginValues(RHXu32 first, RHXu32 second)
    {
        (void)first;
        (void)second;
    }
    virtual void ClearServerList() {}
    // Texts are at most 19, 19, 21 and 21 bytes, terminated.
    virtual void AddServerEntry(const char* area, const char* name, const char* address, const char* chatAddress,
                                RHXi16 load)
    {
        (void)area;
        (void)name;
        (void)address;
        (void)chatAddress;
        (void)load;
    }
    virtual void ClearCharacterList() {}
    // Appends a whole kCharacterRecordSize-byte record.
    virtual void AddCharacterRecord(const RHXu8* record) { (void)record; }
    // False when the list has no character with that id.
    virtual bool RemoveCharacter(RHXu32 characterId)
    {
        (void)characterId;
        return false;
    }
    virtual bool RenameCharacter(RHXu32 characterId, const char* name)
    {
        (void)characterId;
        (void)name;
        return false;
    }
    virtual void ClearNameFixTable() {}
    virtual void SetNameFix(RHXu32 characterId, RHXu32 flag)
    {
        (void)characterId;
        (void)flag;
    }
    // The back-to-selection state (the script's SetBackSelectedState).
    virtual bool IsBackSelectState() { return false; }
    // Back to character selection (2/11): the selected and target objects none, the play view's
    // watched object removed and cleared.
    virtual void ClearWorldSelection() {}
    // An interface sound by its profile name (played once, no position, volume scale -1).
    virtual void PlayInterfaceSound(const char* profile) { (void)profile; }

    // The local player.
    virtual bool HasLocalPlayer() { return false; }
    virtual RHXu32 GetPlayerId() { return 0; }
    virtual RHXi16 GetPlayerLevel() { return 0; }
    virtual RHXu32 GetPlayerLegionId() { return 0; }
    virtual const char* GetPlayerName() { return ""; }
    // Sends a quick message over the game connection (request 72 with the 16-bit value 1).
    virtual void SendShortcutMessage(const char* text) { (void)text; }
    // Team and legion of the local player: in a team (and its id, -1 for none), the legion id (0
    // for none) and the legion flag.
    virtual bool IsInTeam() { return false; }
    virtual RHXi32 GetTeamId() { return -1; }
    virtual bool HasLegionFlag() { return false; }
    // The game-master rights bits: 1 moderator, 2 game master.
    virtual RHXu32 GetRights() { return 0; }
    // The chat switch and the whisper switch of the local player.
    virtual bool GetChatSwitch() { return false; }
    virtual bool GetWhisperSwitch() { return false; }
    // The name of the selected object; empty when none.
    virtual const char* GetSelectedObjectName() { return ""; }
    // The word filter: masks listed words outside the marked item tags (starts and lengths in
    // bytes) in place; true when it changed the text. The filter is not built yet: false.
    virtual bool FilterText(char* text, const RHXi32* tagStarts, const RHXi32* tagLengths, RHXi32 tagCount)
    {
        (void)text;
        (void)tagStarts;
        (void)tagLengths;
        (void)tagCount;
        return false;
    }
    // Whether an item of that id is known (the item tables, which the gameplay host asks); false
    // here, so a host without them counts no text as an item tag.
    virtual bool IsKnownItem(RHXu32 itemId)
    {
        (void)itemId;
        return false;
    }

    // ---- The friend list and the chat script functions ----
    // Whether the game connection to the map server is up.
    virtual bool HasGameConnection() { return false; }
    // The local player's sex byte and friend switch (bit 0x40 of its option word).
    virtual RHXu8 GetPlayerSex() { return 0; }
    virtual bool GetFriendSwitch() { return false; }
    // Another player's friend request awaiting the player's answer, kept in the local player;
    // null without a local player.
    virtual struct PendingFriendRequest* GetPendingFriendRequest() { return nullptr; }
    // The name of the local player's team member of that index; empty when there is none.
    virtual const char* GetTeamMemberName(RHXi32 index)
    {
        (void)index;
        return "";
    }
    // Whether the local player and the selected object are both players.
    virtual bool IsSelectedObjectPlayer() { return false; }
    // The map-name table: the name of a map id text and the id text of a name; "" when unknown.
    virtual const char* LookupMapNameByIdText(const char* idText)
    {
        (void)idText;
        return "";
    }
    virtual const char* LookupMapIdTextByName(const char* name)
    {
        (void)name;
        return "";
    }
    // The local player's list of big-map numbers, in order; empty without a local player.
    virtual void GetBigMapNumbers(std::vector<RHXu16>& numbers) { numbers.clear(); }
    // The play view's toggle of a battle message channel (1 to 10).
    virtual void ToggleBattleChannel(RHXi32 number) { (void)number; }
};

// The size of one record of the account's character list.
constexpr RHXu32 kCharacterRecordSize = 2128;
// Offsets within the record: the name, the character id, the map id text and the map name.
constexpr RHXu32 kCharacterNameOffset = 20;
constexpr RHXu32 kCharacterIdOffset = 40;
constexpr RHXu32 kCharacterMapIdOffset = 56;
constexpr RHXu32 kCharacterMapNameOffset = 76;
constexpr RHXu32 kCharacterTextSize = 20;
// The size of the character-creation record whose first bytes a new character's record copies.
constexpr RHXu32 kCreationRecordSize = 56;

// Gameplay requests over the game connection (the request event lives above networking, in the
// gameplay events library, which registers the poster at start-up). Until one is registered
// nothing is posted.
class CGameplayRequestPoster
{
  public:
    virtual ~CGameplayRequestPoster() = default;
    // Builds the request with its small numbers (16-bit on the wire), large numbers and texts, and
    // posts it on the server's game connection; false when nothing was posted.
    virtual bool Post(RHXu32 requestCode, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
                      std::initializer_list<const char*> strings) = 0;
};

// Null: nothing is posted. The poster must outlive its registration.
void SetGameplayRequestPoster(CGameplayRequestPoster* poster);
CGameplayRequestPoster* GetGameplayRequestPoster();
// Posts through the registered poster; false when none is registered or it posted nothing.
bool PostGameplayRequest(RHXu32 requestCode, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
                         std::initializer_list<const char*> strings);

// The chat windows of the game view. Until the game view registers its sink the texts go nowhere.
class CChatNoticeSink
{
  public:
    virtual ~CChatNoticeSink() = default;
    // A white notice line in the chat windows.
    virtual void AddNoticeToChat(const char* text) = 0;
    // A system line in a 32-bit colour (0xAARRGGBB).
    virtual void AddSystemChatMessage(const char* text, RHXu32 colour) = 0;
    // The scrolling message across the screen.
    virtual void ShowSlipMessage(const char* text) = 0;
    // A plain line in the four chat windows.
    virtual void AddChatLine(const char* text) = 0;
    // A message in the middle of the screen; colour code 2 is red.
    virtual void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode)
    {
        (void)text;
        (void)colourCode;
        (void)mode;
    }
};

// Null restores the "not available" host; the host must outlive its registration.
void SetChatGameplayHost(CChatGameplayHost* host);
CChatGameplayHost& GetChatGameplayHost();
// Null: texts go nowhere.
void SetChatNoticeSink(CChatNoticeSink* sink);
CChatNoticeSink* GetChatNoticeSink();
