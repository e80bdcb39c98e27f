// MapWire: the map server's readers and writers of the client's datagrams and its own packets.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"

class CPacketStream;

// Written from the message and packet definitions; the server never uses the client's connection,
// event or ghost classes. Every read is bounded by the datagram; a read past its end sets the
// stream's error flag, which every reader here turns into a refusal.
struct MapClassTable;

struct MapPath;

namespace MapWire
{
using Bytes = std::vector<RHXu8>;

// Connectionless messages from the client: byte 0 the kind 2, byte 1 the type.
enum class ClientMessageType
{
    None,
    Ask,          // 21
    Connect,      // 23
    Disconnect,   // 25
    AvoidMapLock, // 132
};

struct ClientMessage
{
    ClientMessageType type = ClientMessageType::None;
    RHXu32 serverId = 0;
    RHXu32 sequence = 0;
    RHXu32 loginValues[2] = {0, 0};
    RHXu32 characterId = 0;
    std::string account;
    RHXu32 argumentCount = 0;
    bool mapEntered = false;
    std::string reason;
    // Why a datagram was not understood (empty when it was).
    std::string problem;
};
ClientMessage ParseClientMessage(const RHXu8* data, std::size_t size);
// A 23 as the client writes it (for tests and the fuzz seeds).
Bytes ConnectMessage(RHXu32 serverId, RHXu32 sequence, RHXu32 first, RHXu32 second, RHXu32 characterId,
                     const char* account);

// The current rate (the one agreed) and the maximum rate (the most a side wants to receive):
// an interval in ms and a packet size in bytes, each in 10 bits on the wire.
struct Rate
{
    RHXu32 interval = 102;
    RHXu32 size = 500;
};
// Two flags, each followed by the two 10-bit values when set.
void WriteRateFields(CPacketStream& stream, const Rate* current, const Rate* maximum);

// The fields a game connection reads before the events: the move acknowledgement (32 bits: the
// first move id the server has not received), no damage flash or white-out (flag 0), the
// compression point (flag 1, flag 0, three raw floats) or, when controlState is given, the
// control state (flag 1, flag 1, the control object's ghost index in 14 bits, then what
// controlState writes), no field of view (flag 0).
void WriteServerGameFields(CPacketStream& stream, RHXu32 moveAck, const RHXf32 compressionPoint[3],
                           RHXi32 controlIndex = -1,
                           const std::function<void(CPacketStream&)>& controlState = nullptr);

// The event classes the map server names, by their wire value (class id - 255) in the client's
// numbering of its event classes. The defaults are that numbering as it stood when they were
// written; the client program's class table replaces them (TakeEventClasses), so that a new event
// class of the client shifts nothing here.
// The area name of the initial-area event: 16 bytes on the wire.
constexpr std::size_t kInitAreaNameBytes = 16;

struct EventWire
{
    RHXu32 clientGamePlay = 2;
    RHXu32 clientMessage = 3;
    RHXu32 conversation = 7;
    RHXu32 dataBlock = 4;
    RHXu32 ghostAlwaysObject = 12;
    RHXu32 ghostingMessage = 13;
    RHXu32 lightningStrike = 22;
    RHXu32 mission = 27;
    RHXu32 netString = 28;
    RHXu32 shortcutPanel = 37;
    RHXu32 skill = 39;
    RHXu32 remoteCommand = 34;
    RHXu32 initArea = 14;
    RHXu32 serverGamePlay = 5;
    RHXu32 dropItem = 8;
    RHXu32 pickupAllItem = 31;
    RHXu32 inventory = 15;
    RHXu32 equipment = 10;
    RHXu32 playerBasePro = 32;
};
const EventWire& EventClasses();
// Takes the wire values from the table: false, with the missing class named in error and nothing
// changed, when the table lacks one of them.
bool TakeEventClasses(const MapClassTable& table, std::string& error);

// An event the server sends (every one guaranteed and ordered).
struct ServerEvent
{
    enum Kind
    {
        GhostingMessage, // a = sequence, b = type, c = ghost count
        ClientMessage,   // a = message type, text
        DataBlock,       // a = id, b = class id, c = index, d = total
        GhostAlways,     // a = ghost index, b = class id, update
        Skills,          // the skill event's list form: ids, the skills map cleared first
        ShortcutPanel,   // a = bar position, b = the skill id put there
        LightningStrike, // a = the storm's ghost index, x and y = the point's fractions of its extent
        Conversation,    // a kind-1 conversation: text = its dialog text's name, options
        MissionAccepted, // the mission event's kind 1: a = quest id, variables, tracked
        NetString,       // a = the server's string id, text
        RemoteCommand,   // a = the command's string id, args (texts)
        InitArea,        // the control player's first area: text = its name (at most 16 bytes)
        InventoryCell,   // a quiet inventory update: a = inventory slot, b = item id (0 empties it), c = count
        ServerNotice,    // a = info type, shorts, ints, args (the first text list); no blob
        DropList,        // the drop event's list (kind 5): loot entries, b = list mode
        DropTaken,       // the drop event's kind 7: a = the drop id taken
        PickupAll,       // the pick-up-all event's kind 1 without a list: a = reason (12: take all)
        InventorySlot,   // the inventory event's single form: a = reason, b = slot, item (none: cleared)
        Equipment,       // the equipment event's single form: a = position, item (none: cleared), enabled
        PlayerMoney,     // the property event, silent, with the money group alone: a = money
    } kind = GhostingMessage;
    RHXu32 a = 0, b = 0, c = 0, d = 0;
    RHXf32 x = 0.0f, y = 0.0f;
    std::vector<RHXu32> ids;
    std::vector<RHXi32> shorts, ints;
    std::string text;
    std::vector<std::string> args;
    std::function<void(CPacketStream&)> update;
    std::vector<std::pair<std::string, RHXi32>> options;
    std::vector<std::pair<std::string, std::string>> variables;
    // A loot entry of the drop list, and the item of an inventory slot (its id and count).
    struct LootEntry
    {
        std::string code;
        RHXu32 count = 1;
        RHXu32 dropId = 0;
    };
    std::vector<LootEntry> loot;
    RHXu32 itemId = 0;
    RHXu32 itemCount = 0;
};
RHXu32 WireClassOf(const ServerEvent& event);
// The event's own fields (its Pack), without the class id.
void WriteEventFields(CPacketStream& stream, const ServerEvent& event);

// The ordered events of one packet: flag 0 (no unordered events), then per event flag 1, the
// sequence flag (set when it is the previous one + 1, else the sequence mod 128 in 7 bits), the
// class in 6 bits and the fields; flag 0 at the end.
struct SequencedEvent
{
    RHXu32 sequence = 0;
    const ServerEvent* event = nullptr;
};
void WriteEventSection(CPacketStream& stream, const std::vector<SequencedEvent>& events);

// What a client's data packet carries after its header.
struct ClientEvent
{
    bool ordered = false;
    // The 7-bit sequence of an ordered event.
    RHXu32 sequence = 0;
    RHXu32 wireClass = 0;
    bool understood = false;
    // A ghosting message: its sequence, type and count.
    RHXu32 ghostSequence = 0, ghostType = 0, ghostCount = 0;
    // A gameplay request: its code and its int values. A drop or pick-up-all request: its kind as
    // the code and its value as the one int.
    RHXu32 requestCode = 0;
    std::vector<RHXi32> shorts;
    std::vector<RHXi32> ints;
};
// What the server uses of one move: the sideways and forward inputs and the yaw turn.
struct MoveInput
{
    RHXf32 x = 0, y = 0, yaw = 0;
};
struct ClientPacket
{
    bool hasCurrentRate = false;
    Rate currentRate;
    bool hasMaximumRate = false;
    Rate maximumRate;
    bool hasCounter = false;
    RHXu32 counter = 0;
    RHXu32 firstMove = 0;
    RHXu32 moveCount = 0;
    std::vector<MoveInput> moves;
    bool hasFov = false;
    RHXu32 fov = 0;
    std::vector<ClientEvent> events;
    // Set when reading stopped early (an event class the server does not read, a cut packet).
    std::string problem;
};
// Reads everything after the header; the stream must carry the packet's string buffer.
void ReadClientPacket(CPacketStream& stream, ClientPacket& packet);
// Skips one move in its wire form; false when the packet ends inside it.
bool SkipMove(CPacketStream& stream);
// The remote commands that name the network path table's paths to the client: per path
// "NetworkPath" (the command's string id given) with the path's id, its type and its markers as
// "x y z ms" groups.
std::vector<ServerEvent> PathCommands(RHXu32 commandString, const std::vector<MapPath>& paths);

} // namespace MapWire
