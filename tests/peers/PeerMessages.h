// The frames the stand-in account and chat server writes, each built from the message layouts.
#pragma once

#include <string>
#include <vector>

#include "ChatFrameWriter.h"
#include "PeerScenario.h"

namespace PeerMessages
{
// The 2128-byte character record of the character list: account name at 0, character name at
// 20, id at 40, level at 44, the appearance bytes at 46 to 55 in their reset values, the map id
// text at 56, the map name at 76, 26 equipment entries from 96 (empty but for the worn items) and -1 at 2124.
constexpr std::size_t kCharacterRecordSize = 2128;
Bytes CharacterRecord(const PeerCharacter& character);

// Main 15, plain.
Bytes KeepAlive(RHXu8 tick);
Bytes Challenge(const RHXu8 (&challenge)[16], RHXu8 tick);
Bytes Connected(RHXu8 tick);

struct ServerEntry
{
    std::string tag;
    std::string name;
    std::string address;
    std::string chatAddress;
    RHXu16 load = 0;
};
// Main 2, enciphered.
Bytes LoginAccepted(const RHXu32 (&loginValues)[2], const std::vector<ServerEntry>& servers, RHXu8 tick);
Bytes LoginRefused(RHXu8 status, RHXu8 tick);
Bytes QueuePosition(RHXu16 position, RHXu8 tick);
// Stored characters carry their record as is, the others zlib-compressed.
Bytes CharacterList(const std::vector<const PeerCharacter*>& characters, RHXu8 tick);
Bytes CreateResult(RHXu8 status, RHXu32 id, const std::string& mapIdText, const std::string& mapName, RHXu8 tick);
Bytes DeleteResult(RHXu8 status, RHXu32 id, RHXu8 tick);
Bytes Redirect(const std::string& account, RHXu32 id, const std::string& address, RHXu8 tick);
Bytes RedirectRefused(RHXu8 status, RHXu8 tick);
Bytes RenameResult(RHXu8 status, RHXu32 id, RHXu8 what, RHXu8 nameFixFlag, const std::string& name, RHXu8 tick);

// Chat envelopes (main 2 / sub 0x81, enciphered).
Bytes Envelope(RHXu8 category, RHXu8 kind, const Bytes& payload, RHXu8 tick);
Bytes ChatTicket(RHXu32 ticket, const RHXu8 (&key)[16], RHXu8 ticketByte, RHXu8 tick);
Bytes ChatTicketRefused(RHXu8 status, RHXu8 tick);
Bytes ChatWelcome(const std::string& text, RHXu8 tick);
Bytes ChatWelcomeRefused(RHXu8 status, RHXu8 tick);
Bytes GroupList(RHXu32 groupId, const std::string& name, RHXu8 tick);
Bytes EmptyFriendPage(RHXu8 tick);
// The received kinds of the chat lines: 0/6 map, 0/4 team, 0/8 legion (both with the notice
// flag), 0/11 world (with its mode byte).
Bytes MapLine(const std::string& sender, const std::string& text, RHXu8 tick);
Bytes TeamOrLegionLine(RHXu8 kind, const std::string& sender, const std::string& text, RHXu32 flag, RHXu8 tick);
Bytes WorldLine(RHXu8 mode, const std::string& sender, const std::string& text, RHXu8 tick);
// 0/1 whisper received and 0/2 whisper sent: sender, receiver, text.
Bytes Whisper(RHXu8 kind, const std::string& from, const std::string& to, const std::string& text, RHXu8 tick);

// The friend-list messages.
struct PeerFriendRow
{
    RHXu32 entryId = 0;
    RHXu32 characterId = 0;
    std::string name;
    RHXu8 sex = 0;
    RHXu32 value = 0;
    RHXu32 group = 0;
    RHXu8 kind = 0;
    RHXu16 level = 0;
    RHXu32 mapId = 0;
};
// 9/3 (more follow) or 9/4 (the last page) with status 0.
Bytes FriendPage(bool last, const std::vector<PeerFriendRow>& rows, RHXu8 tick);
// 6/1 one state; 6/3 or 6/4 (the last) a count and the pairs.
Bytes OnlineState(RHXu32 entryId, RHXu8 state, RHXu8 tick);
Bytes OnlineStates(bool last, const std::vector<std::pair<RHXu32, RHXu8>>& states, RHXu8 tick);
// 5/1: the code, entry id, name and list kind; code 0 adds the group.
Bytes FriendResult(RHXu8 code, RHXu32 entryId, const std::string& name, RHXu8 kind, RHXu32 group, RHXu8 tick);
// 5/2: another player asks (request id, the requester's name, value, two bytes).
Bytes FriendRequest(RHXu32 requestId, const std::string& name, RHXu32 value, RHXu8 first, RHXu8 second, RHXu8 tick);
Bytes EntryRemoved(RHXu8 status, RHXu32 entryId, RHXu8 kind, RHXu8 tick);
Bytes EntryMoved(RHXu8 status, RHXu32 entryId, RHXu32 group, RHXu8 tick);
// 9/1: status 0 with the row, its online state and no legion; another status alone.
Bytes FriendDetails(RHXu8 status, const PeerFriendRow& row, RHXu8 onlineState, RHXu8 tick);

// A counted string cut to the field's size minus one, as both sides write them.
std::string Cut(const std::string& text, std::size_t fieldSize);
} // namespace PeerMessages
