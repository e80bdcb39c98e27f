// CChatProtocol: the account and chat protocol of a TCP object: the frame body cipher, the
// dispatch of received frames, the chat state and every message the client sends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Network/ChatEnvelope.h"
#include "Network/MessageReader.h"
#include "Network/TcpFrameHeader.h"

class CTcpObject;

// Main types of the frames.
enum ChatFrameMain : RHXu8
{
    ChatMainAccount = 2,   // server to client, enciphered
    ChatMainLogin = 4,     // client to server, enciphered
    ChatMainCharacter = 8, // client to server, enciphered
    ChatMainChat = 12,     // client to server, enciphered
    ChatMainControl = 15,  // both ways, plain
};
constexpr RHXu8 kChatEnvelopeSub = 0x81;

// A friend-list group (filled by the friend-list handlers).
struct FriendGroupRecord
{
    RHXu32 groupId = 0;
    RHXu8 isDefault = 0;
    char name[20] = {};
};

// An entry of the friend and black list or of the second list (filled by the friend-list
// handlers). List kind 0 is the friend list, 1 the black list.
struct FriendRecord
{
    RHXu32 entryId = 0;
    RHXu32 characterId = 0;
    char name[20] = {};
    RHXu8 sex = 0;
    RHXu8 onlineState = 0;
    RHXu32 value = 0;
    RHXu32 groupId = 0;
    RHXu8 listKind = 0;
    RHXu32 legionId = 0;
    RHXu8 legionRank = 0;
    char legionName[21] = {};
    RHXi16 level = 0;
    RHXu32 mapId = 0;
};

class CChatProtocol
{
  public:
    static constexpr RHXu32 kSendBufferSize = kTcpFrameBufferSize;
    static constexpr RHXu32 kTextBufferSize = 2032;
    static constexpr RHXi32 kNameSize = 20;
    static constexpr RHXu32 kDigestSize = 16;
    static constexpr RHXu32 kTicketKeySize = 16;
    // The chat service's banner: 22 characters and a terminating zero go into the ticket proof.
    static constexpr RHXu32 kBannerLength = 22;
    static constexpr RHXu32 kShortcutIntervalMs = 5000;
    static constexpr RHXu32 kShortcutCount = 10;
    // A key text is at most 15 characters ("-128", "255", "255" and "20470"); the buffer has room
    // for any 32-bit length, so no key is ever cut short.
    static constexpr RHXu32 kKeyTextSize = 24;

    CChatProtocol();
    ~CChatProtocol();
    CChatProtocol(const CChatProtocol&) = delete;
    CChatProtocol& operator=(const CChatProtocol&) = delete;

    // ---- Settings ----
    // Reads $Config::Chat::Banner (exactly 22 characters) into the banner of the ticket proof;
    // another length is refused with a warning and the banner stays. Run at start-up.
    static void ReadSettings();
    static void SetBanner(const char* banner);
    static const char* GetBanner();

    // ---- The frame body cipher ----
    // The key text of a frame from its header (header points at the tick byte): the tick byte as a
    // signed number, the main type, the sub type and the body length, in decimal, joined.
    static void BuildKeyText(const RHXu8* header, char* out);
    // Encipher (id 1) or decipher (id 0) the body in place, with a fresh suite keyed from the
    // header (pointing at the tick byte); the body length comes from the header. Return 1.
    RHXi32 EncryptBody(const RHXu8* header, RHXu8* body);
    RHXi32 DecryptBody(const RHXu8* header, RHXu8* body);

    // ---- Received frames ----
    // A whole frame (mark first, header and body; the body length must fit what lies there). Main
    // 2 bodies are deciphered in place.
    void Dispatch(RHXu8* frame);
    void HandleEnvelope(const ChatEnvelope& envelope);

    // ---- Client messages ----
    void SendKeepAliveAnswer();
    void SendConnectedNotice();
    void SendChallengeAnswer(const RHXu8* challenge);
    void SendLogin();
    void SendQueryCharacters();
    void SendCreateCharacter();
    void SendDeleteCharacter();
    void SendMapServerRequest();
    void SendRename(RHXi32 renameFlag, const char* newName);
    // 0 when not connected (nothing is built); 1 when sent.
    RHXi32 SendEnvelope(RHXu8 category, RHXu8 kind, const RHXu8* payload, RHXu32 length);
    // Envelopes by message.
    void SendWhisper(const char* target, const char* text);
    // A chat line on the channel of that bit value (the kind follows from the bit).
    void SendChatLine(RHXu32 channelBit, RHXu32 scopeId, const char* text, RHXu32 value);
    static RHXu8 ChatKindOfChannel(RHXu32 channelBit);
    void SendGMHelp(const char* text);
    void SendNextStoredMessage();
    void SendStoredMessageDone(RHXu32 messageId);
    void SendAddListEntry(const char* name, RHXu32 groupId, RHXu8 listKind);
    void SendFriendRequestAnswer(RHXu32 requestId, bool accepted, RHXu32 value, RHXu8 first, RHXu8 second);
    // The same with the code itself (44 busy, 41 not allowed, 46 accepted, 42 refused).
    void SendFriendRequestAnswerCode(RHXu32 requestId, RHXu8 code, RHXu32 value, RHXu8 first, RHXu8 second);
    void SendRemoveListEntry(RHXu32 entryId, RHXu8 listKind);
    void SendMoveListEntry(RHXu32 entryId, RHXu32 groupId);
    void SendFriendDetailsRequest(RHXu32 entryId);
    void SendFriendListRequest();
    void SendGroupListRequest();
    // Envelope 11/0 with the byte (2 or 0).
    void SendFriendSwitch(RHXu8 value);
    void SendChatOptionsRequest();
    void SendChatStart();
    // Envelopes 12/4 and 12/2 from the stored ticket; nothing without a local player.
    void ChatLogin();
    // The 16-byte ticket proof: MD5 over the ticket key and the banner with its terminator.
    void ComputeTicketProof(RHXu8* proof) const;
    void SendMessageShortcut(RHXi32 index);

    // ---- Chat state ----
    // Empties the chat state for a new chat login: ticket -1, own name from the local player, the
    // password digest from the gameplay state, friend groups, lists, whisper names, shortcuts and
    // send times. Channels, the map channel number and the trade-shout flag stay.
    void Reset();
    // Keeps the digest of the upper-cased password (at most 19 bytes of it); the temporary copy
    // is wiped.
    void SetUpperPassword(const char* password);
    // Keeps a digest made that way already (the gameplay state's); null: that of the empty text.
    void SetUpperPasswordDigest(const RHXu8* digest);

    // ---- Channels (numbers 1 to 9; the current channel is kept as its bit) ----
    static constexpr RHXu32 kInitialChannelFlags = 0x93;
    static constexpr RHXu32 kChannelRequest = 74;
    // The bit of a channel number; 0 outside 1 to 9 (8 and 9 share 128).
    static RHXu32 ChannelBit(RHXi32 number);
    // Request 74 with (1 or 2, ticket, bit, scope, extra), only while connected.
    void Subscribe(RHXu32 bit, RHXu32 scope, RHXi32 extra);
    void Unsubscribe(RHXu32 bit, RHXu32 scope, RHXi32 extra);
    void SetCurrentChannel(RHXi32 number);
    RHXi32 GetCurrentChannel() const;
    // False without a local player; 3 needs a team, 6 the trade-shout flag, 7 a legion; 4 and 9
    // never; 1, 2, 5, 8 always. A false result with the notice wanted shows
    // "This channel is not found.".
    bool IsChannelAvailable(RHXi32 number, bool notice);
    bool IsChannelActive(RHXi32 number);
    void ToggleChannel(RHXi32 number);
    RHXi32 NextChannel();
    void SetMapChannel(RHXi32 mapChannel);
    void RenewSubscriptions();
    void JoinTeamChannel(RHXi32 teamId);
    void LeaveTeamChannel(RHXi32 teamId);
    void JoinLegionChannel(RHXu32 legionId);
    void LeaveLegionChannel(RHXu32 legionId);
    void JoinTradeChannel();
    void LeaveTradeChannel();
    // The pair of the channel bit that has no name (8), with its id; nothing calls it yet.
    void JoinBit8Channel(RHXu32 id);
    void LeaveBit8Channel(RHXu32 id);
    // The number after the first three characters of the current map name ("map12" gives 12).
    static RHXu32 CurrentMapId();

    // ---- Chat lines ----
    // The typed text starts after a head of this many characters that the scripts put in front.
    static constexpr RHXu32 kLineHeadLength = 7;
    // Lines are cut to this many bytes (at a character boundary).
    static constexpr RHXu32 kMaxLineLength = 109;
    static constexpr RHXu32 kChannelThrottleMs = 5000;
    static constexpr RHXu32 kWorldRequest = 73;
    static constexpr RHXu32 kShoutRequest = 72;
    // Type 0 by the current channel, 1 team notice, 2 nothing, 3 legion notice.
    void SendChatLine(const char* line, RHXi32 type);
    void SendActionLine(const char* line, RHXi32 type);
    void SendWhisperLine(const char* line);
    // For a typed part "/5 name rest": the name, and the head followed by " rest"; the position just
    // after that space. -1 for anything else.
    static RHXi32 SplitWhisperLine(const char* line, std::string& name, std::string& text);
    bool SetWhisperTarget(const char* name);
    void SetWindowPartner(const char* name);
    void SetSelectedBuddy(const char* name);
    void ReplyToLastWhisper();
    // The incoming-text check of a received chat line: the word filter outside the item tags
    // (through the gameplay host), then the emote forms from sender to second; the text to show in
    // shown, true when it is an emote. The text is cut to the chat text buffer.
    bool ParseChatText(const char* text, const char* second, const char* sender, std::string& shown);
    // The emote forms of a line from actor to target; true when the output is one.
    static bool ApplyEmote(const char* actor, const char* target, const char* text, std::string& output);
    static bool ApplyEmoteMarkup(const char* actor, const char* target, std::string& typed);
    // The item tags of a text (byte offsets and lengths); only tags of known items count.
    static void MarkItemTags(const char* text, std::vector<RHXi32>& starts, std::vector<RHXi32>& lengths);

    // ---- Chat commands ----
    // True when the line was a channel switch or a command (it must not be sent as chat).
    bool ParseChatCommand(const char* line);

    // ---- Friend and black lists ----
    // A list counts as full at this many entries.
    static constexpr RHXi32 kFullListCount = 30;
    // Redraws "FriendList", "BlackNameList" and "GUIWindow64_FriendList": online entries first.
    void RefreshFriendLists();
    // The friend and black counts, counted from the map.
    void RecountFriends();
    // The script operations (each refusal is a notice; nothing is sent while the chat connection
    // is down or the default group is unknown).
    void AddFriendByNameText(const char* name);
    void AddFriendByIndex(RHXi32 number);
    void AddSelectedBuddyAsFriend();
    void AddSelectedBuddyToBlackList();
    void AddSelectedObjectToBlackList();
    void AddTargetToBlackList();
    void DeleteBuddyByName(const char* name);
    void AnswerFriendRequest(bool accepted);
    RHXi32 GetFriendSex(const char* name);
    bool IsSameSex(const char* name);
    // The text before the first tab (at position 1 or later), interned; "" otherwise.
    static const char* GetIMListName(const char* rowText);

    // ---- Friend lookups (names compare without regard to case) ----
    FriendRecord* FindSelectedBuddy();
    FriendRecord* FindFriend(const char* name);
    bool IsFriend(const char* name);
    RHXu32 GetFriendId(const char* name);

    // ---- State ----
    bool m_connected = false;
    RHXu8* m_sendBuffer = nullptr;
    CMessageReader m_reader;
    CTcpObject* m_owner = nullptr;
    char* m_textBuffer = nullptr;
    std::string m_whisperTarget;
    std::string m_whisperPartner;
    std::string m_selectedBuddy;
    std::string m_lastWhisperer;
    RHXu32 m_currentChannel = 1;
    RHXu32 m_channelFlags = kInitialChannelFlags;
    RHXu8 m_worldSubMode = 0;
    RHXu32 m_lastTradeShoutTime = 0;
    RHXu32 m_lastShortcutTime = 0;
    RHXu32 m_lastMapChatTime = 0;
    RHXi32 m_mapChannelNumber = -1;
    RHXi32 m_chatTicketNumber = -1;
    char m_ownName[kNameSize] = {};
    // The MD5 digest of the upper-cased account password, which the chat login (12/2) carries;
    // the password itself is not kept here.
    RHXu8 m_upperPasswordDigest[kDigestSize] = {};
    RHXu8 m_chatTicketKey[kTicketKeySize] = {};
    RHXi32 m_defaultFriendGroup = -1;
    bool m_welcomeReceived = false;
    RHXu8 m_ticketByte = 0;
    std::map<RHXu32, FriendGroupRecord> m_friendGroups;
    std::map<RHXu32, FriendRecord> m_friends;
    std::map<RHXu32, FriendRecord> m_secondList;
    RHXi32 m_friendCount = 0;
    RHXi32 m_blackCount = 0;
    // Set and cleared by the server notice of info type 34 on the game connection.
    RHXu8 m_tradeShoutAllowed = 0;
    // Set by the server notice of info type 11 on the game connection.
    RHXu8 m_noticeFlag = 0;
    std::map<RHXi32, std::string> m_shortcuts;
    // False until the first shortcut went out: the throttle needs a first time.
    bool m_shortcutSent = false;

  private:
    // Frame building: the header at the start of the send buffer, the body after it.
    RHXu8* BeginFrame(RHXu8 mainType, RHXu8 subType);
    // Fills the header's length, enciphers mains 4, 8 and 12 and sends the frame; control frames
    // go out whatever the connected flag, the others only while it is set.
    void FinishFrame(RHXu32 bodyLength);
    void SendFrame(RHXu32 frameLength);

    // Main 15.
    void HandleKeepAlive();
    void HandleChallenge();
    void HandleConnected();
    // Main 2: the account answers (login result, character list, back to selection, create,
    // delete, rename) and the map-server redirect.
    void OnLoginResult();
    void OnCharacterList();
    void OnBackToCharacterSelect();
    void OnCreateCharacterResult();
    void OnDeleteCharacterResult();
    void OnRenameResult();
    void HandleRedirect();
    // Envelope categories.
    void HandleChatEnvelope(const ChatEnvelope& envelope);
    void HandleStoredEnvelope(const ChatEnvelope& envelope);
    void HandleFriendEnvelope(const ChatEnvelope& envelope);
    void HandleOnlineEnvelope(const ChatEnvelope& envelope);
    void HandleFriendListEnvelope(const ChatEnvelope& envelope);
    void HandleLoginEnvelope(const ChatEnvelope& envelope);
    void HandleNoticeEnvelope(const ChatEnvelope& envelope);
    // Envelope handlers built with the chat windows and the friend list: they do nothing yet.
    void HandleChatLine(const ChatEnvelope& envelope);
    // The friend-list messages (categories 5, 6 and 9).
    void OnFriendRequestResult(CMessageReader& reader);
    void OnFriendRequest(CMessageReader& reader);
    void OnEntryRemoved(CMessageReader& reader);
    void OnEntryMoved(CMessageReader& reader);
    void OnOnlineState(CMessageReader& reader);
    void OnOnlineStates(CMessageReader& reader, bool last);
    void OnFriendDetails(CMessageReader& reader);
    void OnFriendListPage(CMessageReader& reader, bool last);
    void OnGroupList(CMessageReader& reader);
    void OnSecondList(CMessageReader& reader);
    void OnLevelAndMap(CMessageReader& reader);
    // True when the chat socket is connected and the default group is known.
    bool CanSendListRequest() const;

    // A chat line as the channel rules send it (the body of SendChatLine after the command test).
    void SendLine(std::string line, RHXi32 type, bool action);
    bool IsSocketConnected() const;
    // Posts request 73 (world and trade) with the mode value.
    void PostWorldLine(RHXi32 mode, const char* line, const char* selected);

    // Nesting depth of stored messages inside stored messages.
    RHXi32 m_storedDepth = 0;
};

// The chat input mode: 16 makes the next SendWhisperLine whisper to the whisper target; after such
// a whisper it becomes the current channel bit. 0 at start.
extern RHXu32 ChatWhisperMode;
