// MapWire: the map server's readers and writers, field by field from the definitions.
#include "MapWire.h"

#include <bit>
#include <cstdio>

#include "MapClassTable.h"
#include "MapScenario.h"
#include "Network/Move.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ClassBase.h"

namespace MapWire
{
namespace
{
constexpr RHXu32 kClientKind = 2;
constexpr RHXi32 kMaxText = 255;

void WriteRaw(CPacketStream& stream, RHXf32 f)
{
    stream.WriteInt(std::bit_cast<RHXu32>(f), 32);
}

std::string ReadText(CPacketStream& stream)
{
    char text[CPacketStream::kStringBufferBytes] = {};
    stream.ReadString(text);
    text[sizeof text - 1] = '\0';
    return text;
}
} // namespace

ClientMessage ParseClientMessage(const RHXu8* data, std::size_t size)
{
    ClientMessage message;
    if (size < 2)
    {
        message.problem = "a datagram of " + std::to_string(size) + " bytes";
        return message;
    }
    CPacketStream stream(const_cast<RHXu8*>(data), static_cast<RHXi32>(size > 1500 ? 1500 : size));
    const RHXu32 kind = stream.ReadInt(8);
    const RHXu32 type = stream.ReadInt(8);
    if (kind != kClientKind)
    {
        message.problem = "kind " + std::to_string(kind);
        return message;
    }
    switch (type)
    {
    case 21:
        if (stream.ReadInt(8) != 6 || stream.ReadInt(32) != 0xFFFFFFFFu)
        {
            message.problem = "a 21 without its fixed fields";
            return message;
        }
        message.sequence = stream.ReadInt(32);
        message.type = ClientMessageType::Ask;
        break;
    case 23:
        message.serverId = stream.ReadInt(32);
        message.sequence = stream.ReadInt(32);
        message.loginValues[0] = stream.ReadInt(32);
        message.loginValues[1] = stream.ReadInt(32);
        message.characterId = stream.ReadInt(32);
        message.account = ReadText(stream);
        message.argumentCount = stream.ReadInt(32);
        // The client sends no arguments; more than a handful is not a client of ours.
        if (message.argumentCount > 16)
        {
            message.problem = "a 23 with " + std::to_string(message.argumentCount) + " arguments";
            return message;
        }
        for (RHXu32 i = 0; i < message.argumentCount; ++i)
            ReadText(stream);
        message.type = ClientMessageType::Connect;
        break;
    case 25:
        message.serverId = stream.ReadInt(32);
        message.sequence = stream.ReadInt(32);
        message.mapEntered = stream.ReadInt(8) != 0;
        message.reason = ReadText(stream);
        message.type = ClientMessageType::Disconnect;
        break;
    case 132:
        if (stream.ReadInt(8) != 6)
        {
            message.problem = "a 132 without its fixed byte";
            return message;
        }
        message.type = ClientMessageType::AvoidMapLock;
        break;
    default:
        message.problem = "message type " + std::to_string(type);
        return message;
    }
    if (stream.GetError())
    {
        message.type = ClientMessageType::None;
        message.problem = "a cut message " + std::to_string(type);
    }
    return message;
}

Bytes ConnectMessage(RHXu32 serverId, RHXu32 sequence, RHXu32 first, RHXu32 second, RHXu32 characterId,
                     const char* account)
{
    RHXu8 buffer[512] = {};
    CPacketStream stream(buffer, sizeof buffer);
    stream.WriteInt(kClientKind, 8);
    stream.WriteInt(23, 8);
    stream.WriteInt(serverId, 32);
    stream.WriteInt(sequence, 32);
    stream.WriteInt(first, 32);
    stream.WriteInt(second, 32);
    stream.WriteInt(characterId, 32);
    stream.WriteString(account, kMaxText);
    stream.WriteInt(0, 32);
    return Bytes(buffer, buffer + stream.GetBytePosition());
}

void WriteRateFields(CPacketStream& stream, const Rate* current, const Rate* maximum)
{
    for (const Rate* rate : {current, maximum})
    {
        if (stream.WriteFlag(rate != nullptr))
        {
            stream.WriteInt(rate->interval, 10);
            stream.WriteInt(rate->size, 10);
        }
    }
}

void WriteServerGameFields(CPacketStream& stream, RHXu32 moveAck, const RHXf32 compressionPoint[3],
                           RHXi32 controlIndex, const std::function<void(CPacketStream&)>& controlState)
{
    stream.WriteInt(moveAck, 32);
    stream.WriteFlag(false);
    stream.WriteFlag(true);
    if (stream.WriteFlag(controlIndex >= 0 && controlState))
    {
        stream.WriteInt(static_cast<RHXu32>(controlIndex), 14);
        controlState(stream);
    }
    else
    {
        for (int i = 0; i < 3; ++i)
            WriteRaw(stream, compressionPoint[i]);
    }
    stream.WriteFlag(false);
}

namespace
{
EventWire gEventClasses;

// An item shortcut's body: no state, id, count, durabilities, level and extra value 0, three
// 32-bit values 0, no flag, 25 empty attribute entries.
void WriteItemBody(CPacketStream& stream, RHXu32 itemId, RHXu32 count)
{
    stream.WriteFlag(false);
    stream.WriteInt(itemId, 32);
    stream.WriteInt(count, 16);
    for (int i = 0; i < 4; ++i)
        stream.WriteInt(0, 16);
    for (int i = 0; i < 3; ++i)
        stream.WriteInt(0, 32);
    stream.WriteFlag(false);
    for (int i = 0; i < 25; ++i)
    {
        stream.WriteInt(0, 8);
        stream.WriteFlag(false);
    }
}
} // namespace

const EventWire& EventClasses()
{
    return gEventClasses;
}

bool TakeEventClasses(const MapClassTable& table, std::string& error)
{
    EventWire taken;
    const std::pair<const char*, RHXu32*> names[] = {
        {"CClientGamePlayEvent", &taken.clientGamePlay},
        {"CClientMessageEvent", &taken.clientMessage},
        {"ConversationEvent", &taken.conversation},
        {"CDataBlockEvent", &taken.dataBlock},
        {"GhostAlwaysObjectEvent", &taken.ghostAlwaysObject},
        {"GhostingMessageEvent", &taken.ghostingMessage},
        {"LightningStrikeEvent", &taken.lightningStrike},
        {"MissionEvent", &taken.mission},
        {"NetStringEvent", &taken.netString},
        {"ShortcutPanelEvent", &taken.shortcutPanel},
        {"SkillEvent", &taken.skill},
        {"RemoteCommandEvent", &taken.remoteCommand},
        {"InitAreaEvent", &taken.initArea},
        {"CServerGamePlayEvent", &taken.serverGamePlay},
        {"DropItemEvent", &taken.dropItem},
        {"PickupAllItemEvent", &taken.pickupAllItem},
        {"InventoryEvent", &taken.inventory},
        {"EquipmentEvent", &taken.equipment},
        {"PlayerBaseProEvent", &taken.playerBasePro},
    };
    for (const auto& [name, value] : names)
    {
        const MapClassTable::Row* row = table.Find(name);
        if (!row || row->idGroup != kClassIdGroupEvent)
        {
            error = std::string("the class table has no event class ") + name;
            return false;
        }
        *value = static_cast<RHXu32>(row->classId - kClassIdGroupEvent);
    }
    gEventClasses = taken;
    return true;
}

RHXu32 WireClassOf(const ServerEvent& event)
{
    switch (event.kind)
    {
    case ServerEvent::GhostingMessage:
        return EventClasses().ghostingMessage;
    case ServerEvent::ClientMessage:
        return EventClasses().clientMessage;
    case ServerEvent::DataBlock:
        return EventClasses().dataBlock;
    case ServerEvent::GhostAlways:
        return EventClasses().ghostAlwaysObject;
    case ServerEvent::Skills:
        return EventClasses().skill;
    case ServerEvent::ShortcutPanel:
        return EventClasses().shortcutPanel;
    case ServerEvent::LightningStrike:
        return EventClasses().lightningStrike;
    case ServerEvent::Conversation:
        return EventClasses().conversation;
    case ServerEvent::MissionAccepted:
        return EventClasses().mission;
    case ServerEvent::NetString:
        return EventClasses().netString;
    case ServerEvent::RemoteCommand:
        return EventClasses().remoteCommand;
    case ServerEvent::InitArea:
        return EventClasses().initArea;
    case ServerEvent::InventoryCell:
    case ServerEvent::InventorySlot:
        return EventClasses().inventory;
    case ServerEvent::ServerNotice:
        return EventClasses().serverGamePlay;
    case ServerEvent::DropList:
    case ServerEvent::DropTaken:
        return EventClasses().dropItem;
    case ServerEvent::PickupAll:
        return EventClasses().pickupAllItem;
    case ServerEvent::Equipment:
        return EventClasses().equipment;
    case ServerEvent::PlayerMoney:
        return EventClasses().playerBasePro;
    }
    return 0;
}

void WriteEventFields(CPacketStream& stream, const ServerEvent& event)
{
    switch (event.kind)
    {
    case ServerEvent::GhostingMessage:
        // The sequence goes as four raw bytes, which is the 32-bit field's little-endian order.
        stream.WriteInt(event.a, 32);
        stream.WriteInt(event.b, 3);
        stream.WriteInt(event.c, 15);
        break;
    case ServerEvent::ClientMessage:
        stream.WriteInt(event.a, 3);
        stream.WriteString(event.text.c_str(), kMaxText);
        break;
    case ServerEvent::DataBlock:
        stream.WriteFlag(true);
        stream.WriteInt(event.a - 3, 10);
        stream.WriteInt(event.b - 128, 7);
        stream.WriteInt(event.c, 10);
        stream.WriteInt(event.d, 11);
        break;
    case ServerEvent::Skills:
        // Leading flag; not announced; the list form; the skills map cleared, then the ids with
        // no times; no tabbed skills.
        stream.WriteFlag(true);
        stream.WriteFlag(false);
        stream.WriteFlag(false);
        stream.WriteFlag(false);
        stream.WriteFlag(true);
        stream.WriteInt(static_cast<RHXu32>(event.ids.size()), 16);
        for (const RHXu32 id : event.ids)
        {
            stream.WriteFlag(true);
            stream.WriteInt(id, 16);
            stream.WriteFlag(false);
        }
        stream.WriteFlag(false);
        stream.WriteInt(0, 16);
        break;
    case ServerEvent::InventoryCell:
        // The update flag, quiet, reason 0, the single slot; then a present item: no state, its id,
        // count, durability (maximum and current), strengthening, extra value, bind state, time
        // stamp, extra word, no amounts and the 25 attribute entries (code and flag), with the
        // initial codes of a fresh item.
        stream.WriteFlag(true);
        stream.WriteFlag(true);
        stream.WriteInt(0, 5);
        stream.WriteSignedInt(static_cast<RHXi32>(event.a), 8);
        if (stream.WriteFlag(event.b != 0))
        {
            stream.WriteFlag(false);
            stream.WriteInt(event.b, 32);
            stream.WriteInt(event.c, 16);
            for (int i = 0; i < 4; ++i)
                stream.WriteInt(0, 16);
            for (int i = 0; i < 3; ++i)
                stream.WriteInt(0, 32);
            stream.WriteFlag(false);
            for (int i = 0; i < 25; ++i)
            {
                stream.WriteInt(i >= 5 && i <= 14 ? 254 : i >= 15 && i <= 22 ? 255 : 0, 8);
                stream.WriteFlag(false);
            }
        }
        break;
    case ServerEvent::ShortcutPanel:
        // Leading flag, one position, a present skill entry: its id, then the skill shortcut's
        // own form (no state, the id again).
        stream.WriteFlag(true);
        stream.WriteSignedInt(static_cast<RHXi32>(event.a), 8);
        stream.WriteFlag(true);
        stream.WriteFlag(true);
        stream.WriteInt(event.b, 20);
        stream.WriteFlag(false);
        stream.WriteInt(event.b, 20);
        break;
    case ServerEvent::NetString:
        stream.WriteInt(event.a, 12);
        stream.WriteString(event.text.c_str(), kMaxText);
        break;
    case ServerEvent::RemoteCommand:
        // The argument count, the command as a tag (form 2, its string id), then each argument
        // as a text (form 1).
        stream.WriteInt(static_cast<RHXu32>(event.args.size() + 1), 5);
        stream.WriteInt(2, 2);
        stream.WriteInt(event.a, 12);
        for (const std::string& arg : event.args)
        {
            stream.WriteInt(1, 2);
            stream.WriteString(arg.c_str(), kMaxText);
        }
        break;
    case ServerEvent::ServerNotice:
        // Info type (8 bits); the short and int lists (4-bit counts); the first text list and an
        // empty second one (3-bit counts); no blob (13-bit length 0).
        stream.WriteInt(event.a, 8);
        stream.WriteInt(static_cast<RHXu32>(event.shorts.size()), 4);
        for (RHXi32 value : event.shorts)
            stream.WriteInt(static_cast<RHXu32>(value) & 0xFFFF, 16);
        stream.WriteInt(static_cast<RHXu32>(event.ints.size()), 4);
        for (RHXi32 value : event.ints)
            stream.WriteInt(static_cast<RHXu32>(value), 32);
        stream.WriteInt(static_cast<RHXu32>(event.args.size()), 3);
        for (const std::string& text : event.args)
            stream.WriteString(text.c_str(), 255);
        stream.WriteInt(0, 3);
        stream.WriteInt(0, 13);
        break;
    case ServerEvent::GhostAlways:
        stream.WriteInt(event.a, 14);
        stream.WriteFlag(true);
        stream.WriteInt(event.b, 7);
        if (event.update)
            event.update(stream);
        break;
    case ServerEvent::LightningStrike:
        // The storm named, the point's fractions in 10 bits each, no struck object.
        stream.WriteFlag(true);
        stream.WriteInt(event.a, 15);
        stream.WriteFloat(event.x, 10);
        stream.WriteFloat(event.y, 10);
        stream.WriteFlag(false);
        break;
    case ServerEvent::Conversation:
        // Kind 1 addressed to the NPC (trigger type 0, mission 0); the text by its name.
        stream.WriteInt(1, 16);
        stream.WriteInt(0, 4);
        stream.WriteInt(0, 16);
        stream.WriteFlag(true);
        stream.WriteString(event.text.c_str(), 15);
        stream.WriteInt(static_cast<RHXu32>(event.options.size()), 4);
        for (const auto& [key, value] : event.options)
        {
            stream.WriteString(key.c_str(), 15);
            stream.WriteSignedInt(value, 32);
        }
        break;
    case ServerEvent::InitArea:
        // The control player is there; the name's 16 bytes, zero-padded, 8 bits each.
        stream.WriteFlag(true);
        for (std::size_t i = 0; i < kInitAreaNameBytes; ++i)
            stream.WriteInt(i < event.text.size() ? static_cast<unsigned char>(event.text[i]) : 0u, 8);
        break;
    case ServerEvent::DropList:
        // Flag, kind 5, a list: count, list mode, then per entry the item code, count, drop id,
        // level 0, the two amounts 0 and 25 empty attribute entries.
        stream.WriteFlag(true);
        stream.WriteInt(5, 4);
        stream.WriteFlag(true);
        stream.WriteInt(static_cast<RHXu32>(event.loot.size()), 16);
        stream.WriteInt(event.b, 8);
        for (const ServerEvent::LootEntry& entry : event.loot)
        {
            stream.WriteString(entry.code.c_str(), kMaxText);
            stream.WriteInt(entry.count, 16);
            stream.WriteInt(entry.dropId, 16);
            stream.WriteInt(0, 8);
            stream.WriteInt(0, 16);
            stream.WriteInt(0, 16);
            for (int i = 0; i < 25; ++i)
                stream.WriteInt(0, 16);
        }
        break;
    case ServerEvent::DropTaken:
        stream.WriteFlag(true);
        stream.WriteInt(7, 4);
        stream.WriteInt(event.a, 32);
        break;
    case ServerEvent::PickupAll:
        // Flag, kind 1, the reason, no list.
        stream.WriteFlag(true);
        stream.WriteInt(1, 4);
        stream.WriteInt(event.a, 8);
        stream.WriteFlag(false);
        break;
    case ServerEvent::InventorySlot:
        // Update flag, not quiet, the reason, the slot; then the present flag and, with an item,
        // its body.
        stream.WriteFlag(true);
        stream.WriteFlag(false);
        stream.WriteInt(event.a, 5);
        stream.WriteSignedInt(static_cast<RHXi32>(event.b), 8);
        if (stream.WriteFlag(event.itemId != 0))
            WriteItemBody(stream, event.itemId, event.itemCount);
        break;
    case ServerEvent::Equipment:
        // Update flag, reason 0, the single form's position; the present flag and the body; the
        // position enabled.
        stream.WriteFlag(true);
        stream.WriteInt(0, 8);
        stream.WriteFlag(false);
        stream.WriteInt(event.a, 8);
        if (stream.WriteFlag(event.itemId != 0))
            WriteItemBody(stream, event.itemId, event.itemCount);
        stream.WriteFlag(true);
        break;
    case ServerEvent::PlayerMoney:
        // Update flag, silent; no state flags, no ammunition slots; the money; none of the seven
        // groups after it.
        stream.WriteFlag(true);
        stream.WriteFlag(true);
        stream.WriteFlag(false);
        stream.WriteFlag(false);
        stream.WriteFlag(true);
        stream.WriteInt(event.a, 32);
        for (int i = 0; i < 6; ++i)
            stream.WriteFlag(false);
        break;
    case ServerEvent::MissionAccepted:
        // Update flag, kind 1, present; the quest, not quiet, tracked; its variables.
        stream.WriteFlag(true);
        stream.WriteInt(1, 4);
        stream.WriteFlag(true);
        stream.WriteInt(event.a, 16);
        stream.WriteFlag(false);
        stream.WriteFlag(true);
        stream.WriteInt(static_cast<RHXu32>(event.variables.size()), 4);
        for (const auto& [name, value] : event.variables)
        {
            stream.WriteString(name.c_str(), kMaxText);
            stream.WriteString(value.c_str(), kMaxText);
        }
        break;
    }
}

void WriteEventSection(CPacketStream& stream, const std::vector<SequencedEvent>& events)
{
    stream.WriteFlag(false);
    RHXu32 previous = 0;
    bool first = true;
    for (const SequencedEvent& entry : events)
    {
        stream.WriteFlag(true);
        if (!stream.WriteFlag(!first && entry.sequence == previous + 1))
            stream.WriteInt(entry.sequence & 127, 7);
        first = false;
        previous = entry.sequence;
        stream.WriteInt(WireClassOf(*entry.event), 6);
        WriteEventFields(stream, *entry.event);
    }
    stream.WriteFlag(false);
}

bool SkipMove(CPacketStream& stream)
{
    for (int angle = 0; angle < 3; ++angle)
        if (stream.ReadFlag())
            stream.ReadInt(16);
    for (int axis = 0; axis < 3; ++axis)
        stream.ReadInt(6);
    for (int flag = 0; flag < 5; ++flag)
        stream.ReadFlag();
    if (stream.ReadFlag())
        stream.ReadInt(7);
    if (!stream.ReadFlag())
    {
        for (int value = 0; value < 6; ++value)
            stream.ReadInt(32);
        stream.ReadInt(4);
    }
    stream.ReadInt(32);
    stream.ReadInt(8);
    stream.ReadFlag();
    stream.ReadInt(32);
    return !stream.GetError();
}

void ReadClientPacket(CPacketStream& stream, ClientPacket& packet)
{
    if ((packet.hasCurrentRate = stream.ReadFlag()))
    {
        packet.currentRate.interval = stream.ReadInt(10);
        packet.currentRate.size = stream.ReadInt(10);
    }
    if ((packet.hasMaximumRate = stream.ReadFlag()))
    {
        packet.maximumRate.interval = stream.ReadInt(10);
        packet.maximumRate.size = stream.ReadInt(10);
    }
    if ((packet.hasCounter = stream.ReadFlag()))
        packet.counter = stream.ReadInt(5);
    packet.firstMove = stream.ReadInt(32);
    packet.moveCount = stream.ReadInt(5);
    for (RHXu32 i = 0; i < packet.moveCount; ++i)
    {
        CMove move;
        move.Unpack(stream);
        if (stream.GetError())
        {
            packet.problem = "the packet ends inside move " + std::to_string(i);
            return;
        }
        move.Dequantize();
        packet.moves.push_back({move.x, move.y, move.yawF});
    }
    if ((packet.hasFov = stream.ReadFlag()))
        packet.fov = stream.ReadInt(8);

    bool ordered = false;
    for (;;)
    {
        if (stream.GetError())
        {
            packet.problem = "the packet ends inside its events";
            return;
        }
        if (!stream.ReadFlag())
        {
            if (ordered)
                break;
            ordered = true;
            continue;
        }
        ClientEvent event;
        event.ordered = ordered;
        if (ordered)
        {
            const RHXu32 previous = packet.events.empty() || !packet.events.back().ordered
                                        ? 0x7F
                                        : packet.events.back().sequence;
            const bool next = stream.ReadFlag();
            if (next && (packet.events.empty() || !packet.events.back().ordered))
            {
                packet.problem = "the first ordered event has no sequence of its own";
                return;
            }
            event.sequence = next ? (previous + 1) & 127 : stream.ReadInt(7);
        }
        event.wireClass = stream.ReadInt(6);
        if (event.wireClass == EventClasses().ghostingMessage)
        {
            event.ghostSequence = stream.ReadInt(32);
            event.ghostType = stream.ReadInt(3);
            event.ghostCount = stream.ReadInt(15);
            event.understood = true;
        }
        else if (event.wireClass == EventClasses().clientGamePlay)
        {
            // The request code, its shorts, ints and texts.
            event.requestCode = stream.ReadInt(8);
            const RHXu32 shorts = stream.ReadInt(6);
            for (RHXu32 i = 0; i < shorts; ++i)
                event.shorts.push_back(stream.ReadSignedInt(16));
            const RHXu32 ints = stream.ReadInt(6);
            for (RHXu32 i = 0; i < ints; ++i)
                event.ints.push_back(stream.ReadSignedInt(32));
            const RHXu32 texts = stream.ReadInt(3);
            for (RHXu32 i = 0; i < texts; ++i)
                ReadText(stream);
            event.understood = true;
        }
        else if (event.wireClass == EventClasses().dropItem || event.wireClass == EventClasses().pickupAllItem)
        {
            // A drop or pick-up-all request: its kind and its value.
            event.requestCode = stream.ReadInt(4);
            event.ints.push_back(static_cast<RHXi32>(stream.ReadInt(32)));
            event.understood = true;
        }
        else if (event.wireClass == EventClasses().netString)
        {
            stream.ReadInt(12);
            ReadText(stream);
            event.understood = true;
        }
        packet.events.push_back(event);
        if (!event.understood)
        {
            packet.problem = "event class " + std::to_string(event.wireClass) + " is not read here";
            return;
        }
    }
    if (stream.ReadFlag())
        packet.problem = "the client sent a ghost section";
    else if (stream.GetError())
        packet.problem = "the packet ends before its ghost section";
}
std::vector<ServerEvent> PathCommands(RHXu32 commandString, const std::vector<MapPath>& paths)
{
    std::vector<ServerEvent> events;
    for (const MapPath& path : paths)
    {
        ServerEvent command;
        command.kind = ServerEvent::RemoteCommand;
        command.a = commandString;
        const std::string markers = MarkersText(path);
        command.args = {std::to_string(path.id), std::to_string(path.type), markers};
        events.push_back(std::move(command));
    }
    return events;
}

} // namespace MapWire
