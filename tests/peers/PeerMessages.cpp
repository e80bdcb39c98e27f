// The frames the stand-in account and chat server writes.
#include "PeerMessages.h"

#include <cstring>
#include <zlib.h>

namespace PeerMessages
{
namespace
{
constexpr RHXu8 kMainControl = 15;
constexpr RHXu8 kMainAccount = 2;
constexpr RHXu8 kSubEnvelope = 0x81;
constexpr std::size_t kNameField = 20;
constexpr std::size_t kAddressField = 22;
constexpr std::size_t kLineField = 110;
constexpr std::size_t kWelcomeField = 1024;

void PutText(Bytes& record, std::size_t offset, const std::string& text)
{
    const std::string cut = Cut(text, kNameField);
    std::memcpy(record.data() + offset, cut.data(), cut.size());
}

void PutU32(Bytes& record, std::size_t offset, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        record[offset + static_cast<std::size_t>(i)] = static_cast<RHXu8>(value >> (8 * i));
}
} // namespace

std::string Cut(const std::string& text, std::size_t fieldSize)
{
    return text.substr(0, fieldSize - 1);
}

Bytes CharacterRecord(const PeerCharacter& character)
{
    Bytes record(kCharacterRecordSize, 0);
    PutText(record, 0, character.account);
    PutText(record, 20, character.name);
    PutU32(record, 40, character.id);
    record[44] = static_cast<RHXu8>(character.level);
    record[45] = static_cast<RHXu8>(character.level >> 8);
    // Sex 0, a zero byte, hair, hair skin, face, face skin, body, body skin 1, mech model 11
    // (series 1, type 1), mech skin 1.
    const RHXu8 look[10] = {0, 0, 1, 1, 1, 1, 1, 1, 11, 1};
    std::memcpy(record.data() + 46, look, sizeof(look));
    PutText(record, 56, character.mapIdText);
    PutText(record, 76, character.mapName);
    // Empty equipment entries: counted in two-byte pairs from the entry's byte 28, pairs 5 to 14
    // start with 0xFE and pairs 15 to 22 with 0xFF.
    for (std::size_t entry = 0; entry < 26; ++entry)
    {
        const std::size_t base = 0x60 + 78 * entry + 0x1C;
        for (std::size_t pair = 5; pair <= 22; ++pair)
            record[base + 2 * pair] = pair <= 14 ? 0xFE : 0xFF;
    }
    // The worn items: the entry's first word is the item's serial (the client sees an item in an
    // entry whose first or second word is non-zero), the third its item id.
    for (const PeerWornItem& worn : character.equipment)
    {
        const std::size_t base = 0x60 + 78 * worn.position;
        PutU32(record, base, worn.position + 1);
        PutU32(record, base + 8, worn.itemId);
    }
    PutU32(record, 0x84C, 0xFFFFFFFFu);
    return record;
}

Bytes KeepAlive(RHXu8 tick)
{
    return ServerFrame(kMainControl, 0, {}, tick);
}

Bytes Challenge(const RHXu8 (&challenge)[16], RHXu8 tick)
{
    return ServerFrame(kMainControl, 4, Bytes(challenge, challenge + 16), tick);
}

Bytes Connected(RHXu8 tick)
{
    return ServerFrame(kMainControl, 6, {}, tick);
}

Bytes LoginAccepted(const RHXu32 (&loginValues)[2], const std::vector<ServerEntry>& servers, RHXu8 tick)
{
    ChatBodyWriter body;
    body.U8(2).U32(loginValues[0]).U32(loginValues[1]).U8(static_cast<RHXu32>(servers.size()));
    for (const ServerEntry& entry : servers)
        body.String(Cut(entry.tag, kNameField))
            .String(Cut(entry.name, kNameField))
            .String(Cut(entry.address, kAddressField))
            .String(Cut(entry.chatAddress, kAddressField))
            .U16(entry.load);
    return ServerFrame(kMainAccount, 8, body.Data(), tick);
}

Bytes LoginRefused(RHXu8 status, RHXu8 tick)
{
    return ServerFrame(kMainAccount, 8, ChatBodyWriter().U8(status).Data(), tick);
}

Bytes QueuePosition(RHXu16 position, RHXu8 tick)
{
    return ServerFrame(kMainAccount, 10, ChatBodyWriter().U8(20).U16(position).Data(), tick);
}

Bytes CharacterList(const std::vector<const PeerCharacter*>& characters, RHXu8 tick)
{
    ChatBodyWriter body;
    body.U8(0).U8(static_cast<RHXu32>(characters.size()));
    for (const PeerCharacter* character : characters)
    {
        const Bytes record = CharacterRecord(*character);
        if (character->stored)
            body.U8(0).U32(static_cast<RHXu32>(record.size())).Raw(record);
        else
        {
            uLongf packedSize = compressBound(static_cast<uLong>(record.size()));
            Bytes packed(packedSize);
            compress2(packed.data(), &packedSize, record.data(), static_cast<uLong>(record.size()), Z_BEST_COMPRESSION);
            packed.resize(packedSize);
            body.U8(1).U32(static_cast<RHXu32>(packed.size())).Raw(packed);
        }
        body.U32(character->nameFixFlag);
    }
    return ServerFrame(kMainAccount, 10, body.Data(), tick);
}

Bytes CreateResult(RHXu8 status, RHXu32 id, const std::string& mapIdText, const std::string& mapName, RHXu8 tick)
{
    ChatBodyWriter body;
    body.U8(status);
    if (status == 0)
        body.U32(id).String(Cut(mapIdText, kNameField)).String(Cut(mapName, kNameField));
    return ServerFrame(kMainAccount, 13, body.Data(), tick);
}

Bytes DeleteResult(RHXu8 status, RHXu32 id, RHXu8 tick)
{
    return ServerFrame(kMainAccount, 15, ChatBodyWriter().U8(status).U32(id).Data(), tick);
}

Bytes Redirect(const std::string& account, RHXu32 id, const std::string& address, RHXu8 tick)
{
    ChatBodyWriter body;
    body.U8(0).String(Cut(account, kNameField)).U32(id).String(Cut(address, kAddressField));
    return ServerFrame(kMainAccount, 18, body.Data(), tick);
}

Bytes RedirectRefused(RHXu8 status, RHXu8 tick)
{
    return ServerFrame(kMainAccount, 18, ChatBodyWriter().U8(status).Data(), tick);
}

Bytes RenameResult(RHXu8 status, RHXu32 id, RHXu8 what, RHXu8 nameFixFlag, const std::string& name, RHXu8 tick)
{
    ChatBodyWriter body;
    body.U8(status).U32(id).U8(what).U8(nameFixFlag).String(Cut(name, kNameField));
    return ServerFrame(kMainAccount, 20, body.Data(), tick);
}

Bytes Envelope(RHXu8 category, RHXu8 kind, const Bytes& payload, RHXu8 tick)
{
    return ServerFrame(kMainAccount, kSubEnvelope, ChatBodyWriter().Envelope(category, kind, payload).Data(), tick);
}

Bytes ChatTicket(RHXu32 ticket, const RHXu8 (&key)[16], RHXu8 ticketByte, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(0).U32(ticket).Raw(Bytes(key, key + 16)).U8(ticketByte);
    return Envelope(12, 1, payload.Data(), tick);
}

Bytes ChatTicketRefused(RHXu8 status, RHXu8 tick)
{
    return Envelope(12, 1, ChatBodyWriter().U8(status).Data(), tick);
}

Bytes ChatWelcome(const std::string& text, RHXu8 tick)
{
    return Envelope(12, 3, ChatBodyWriter().U8(0).U32(0).String(Cut(text, kWelcomeField)).Data(), tick);
}

Bytes ChatWelcomeRefused(RHXu8 status, RHXu8 tick)
{
    return Envelope(12, 3, ChatBodyWriter().U8(status).Data(), tick);
}

Bytes GroupList(RHXu32 groupId, const std::string& name, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(0).U8(1).U32(groupId).U8(1).String(Cut(name, kNameField));
    return Envelope(9, 7, payload.Data(), tick);
}

Bytes EmptyFriendPage(RHXu8 tick)
{
    return Envelope(9, 4, ChatBodyWriter().U8(0).U8(0).Data(), tick);
}

Bytes FriendPage(bool last, const std::vector<PeerFriendRow>& rows, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(0).U8(static_cast<RHXu8>(rows.size()));
    for (const PeerFriendRow& row : rows)
        payload.U32(row.entryId)
            .U32(row.characterId)
            .String(Cut(row.name, kNameField))
            .U8(row.sex)
            .U32(row.value)
            .U32(row.group)
            .U8(row.kind)
            .U16(row.level)
            .U32(row.mapId);
    return Envelope(9, last ? 4 : 3, payload.Data(), tick);
}

Bytes OnlineState(RHXu32 entryId, RHXu8 state, RHXu8 tick)
{
    return Envelope(6, 1, ChatBodyWriter().U32(entryId).U8(state).Data(), tick);
}

Bytes OnlineStates(bool last, const std::vector<std::pair<RHXu32, RHXu8>>& states, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(static_cast<RHXu8>(states.size()));
    for (const auto& [entryId, state] : states)
        payload.U32(entryId).U8(state);
    return Envelope(6, last ? 4 : 3, payload.Data(), tick);
}

Bytes FriendResult(RHXu8 code, RHXu32 entryId, const std::string& name, RHXu8 kind, RHXu32 group, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(code).U32(entryId).String(Cut(name, kNameField)).U8(kind);
    if (code == 0)
        payload.U32(group);
    return Envelope(5, 1, payload.Data(), tick);
}

Bytes FriendRequest(RHXu32 requestId, const std::string& name, RHXu32 value, RHXu8 first, RHXu8 second, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U32(requestId).String(Cut(name, kNameField)).U32(value).U8(first).U8(second);
    return Envelope(5, 2, payload.Data(), tick);
}

Bytes EntryRemoved(RHXu8 status, RHXu32 entryId, RHXu8 kind, RHXu8 tick)
{
    return Envelope(5, 6, ChatBodyWriter().U8(status).U32(entryId).U8(kind).Data(), tick);
}

Bytes EntryMoved(RHXu8 status, RHXu32 entryId, RHXu32 group, RHXu8 tick)
{
    return Envelope(5, 14, ChatBodyWriter().U8(status).U32(entryId).U32(group).Data(), tick);
}

Bytes FriendDetails(RHXu8 status, const PeerFriendRow& row, RHXu8 onlineState, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(status);
    if (status == 0)
        payload.U32(row.entryId)
            .U32(row.characterId)
            .String(Cut(row.name, kNameField))
            .U8(row.sex)
            .U8(onlineState)
            .U32(row.value)
            .U32(0)
            .U8(0)
            .String("")
            .U16(row.level)
            .U32(row.mapId);
    return Envelope(9, 1, payload.Data(), tick);
}

Bytes MapLine(const std::string& sender, const std::string& text, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.String(Cut(sender, kNameField)).String("").String(Cut(text, kLineField));
    return Envelope(0, 6, payload.Data(), tick);
}

Bytes TeamOrLegionLine(RHXu8 kind, const std::string& sender, const std::string& text, RHXu32 flag, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.String(Cut(sender, kNameField)).String("").String(Cut(text, kLineField)).U32(flag);
    return Envelope(0, kind, payload.Data(), tick);
}

Bytes WorldLine(RHXu8 mode, const std::string& sender, const std::string& text, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U8(mode).String(Cut(sender, kNameField)).String("").String(Cut(text, kLineField));
    return Envelope(0, 11, payload.Data(), tick);
}

Bytes Whisper(RHXu8 kind, const std::string& from, const std::string& to, const std::string& text, RHXu8 tick)
{
    ChatBodyWriter payload;
    payload.U32(0).String(Cut(from, kNameField)).String(Cut(to, kNameField)).String(Cut(text, kLineField));
    return Envelope(0, kind, payload.Data(), tick);
}
} // namespace PeerMessages
