// The stand-in chat server's friend-list messages: the list pages and online states, details,
// adding (a friend request goes to its target, who answers), removing and moving entries, and
// the online and offline notices to the clients that list a player.
#include <algorithm>
#include <cstdlib>

#include "PeerBodyReader.h"
#include "PeerMessages.h"
#include "PeerSessions.h"

namespace
{
constexpr std::size_t kNameMax = 19;
constexpr std::size_t kPageSize = 20;
constexpr RHXu8 kOnline = 3;
constexpr RHXu8 kOffline = 4;
constexpr RHXu8 kBlackKind = 1;
// The result codes of an add request.
constexpr RHXu8 kAdded = 0;
constexpr RHXu8 kOfflineOrUnknown = 37;
constexpr RHXu8 kAlreadyThere = 38;
constexpr RHXu8 kInTheOtherList = 39;
constexpr RHXu8 kListFull = 40;
constexpr RHXu8 kAccepted = 46;

// The number of the character's map id text (0 when it is none).
RHXu32 MapIdOf(const PeerCharacter& character)
{
    return static_cast<RHXu32>(std::strtoul(character.mapIdText.c_str(), nullptr, 10));
}

PeerMessages::PeerFriendRow RowOf(const PeerFriendEntry& entry)
{
    PeerMessages::PeerFriendRow row;
    row.entryId = entry.entryId;
    row.characterId = entry.characterId;
    row.name = entry.name;
    row.group = entry.group;
    row.kind = entry.kind;
    row.level = entry.level;
    row.mapId = entry.mapId;
    return row;
}
} // namespace

bool PeerChatSession::FriendMessage(RHXu8 category, RHXu8 kind, const std::vector<RHXu8>& payload)
{
    const int type = category << 8 | kind;
    switch (type)
    {
    case 9 << 8 | 2:
        FriendPages();
        return true;
    case 6 << 8 | 2:
        OnlineStates();
        return true;
    case 9 << 8 | 0:
        FriendDetails(payload);
        return true;
    case 5 << 8 | 0:
        AddEntry(payload);
        return true;
    case 5 << 8 | 3:
        AnswerRequest(payload);
        return true;
    case 5 << 8 | 5:
        RemoveEntry(payload);
        return true;
    case 5 << 8 | 13:
        MoveEntry(payload);
        return true;
    default:
        return false;
    }
}

PeerChatSession* PeerChatSession::FindClient(const std::string& name)
{
    for (PeerChatSession* client : m_world.chatClients)
        if (client->Welcomed() && PeerSameName(client->Name(), name))
            return client;
    return nullptr;
}

void PeerChatSession::FriendPages()
{
    const std::vector<PeerFriendEntry*> entries = m_world.friends.ListOf(m_name);
    if (entries.empty())
    {
        Send(PeerMessages::EmptyFriendPage(m_world.tick()));
        return;
    }
    for (std::size_t start = 0; start < entries.size(); start += kPageSize)
    {
        std::vector<PeerMessages::PeerFriendRow> rows;
        const std::size_t end = std::min(entries.size(), start + kPageSize);
        for (std::size_t i = start; i < end; ++i)
            rows.push_back(RowOf(*entries[i]));
        Send(PeerMessages::FriendPage(end == entries.size(), rows, m_world.tick()));
    }
}

void PeerChatSession::OnlineStates()
{
    std::vector<std::pair<RHXu32, RHXu8>> states;
    for (const PeerFriendEntry* entry : m_world.friends.ListOf(m_name))
        states.emplace_back(entry->entryId, FindClient(entry->name) ? kOnline : kOffline);
    Send(PeerMessages::OnlineStates(true, states, m_world.tick()));
}

void PeerChatSession::FriendDetails(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    const RHXu32 entryId = reader.U32();
    const PeerFriendEntry* entry = reader.Ok() ? m_world.friends.FindId(m_name, entryId) : nullptr;
    if (!entry)
    {
        Send(PeerMessages::FriendDetails(1, {}, 0, m_world.tick()));
        return;
    }
    Send(PeerMessages::FriendDetails(0, RowOf(*entry), FindClient(entry->name) ? kOnline : kOffline, m_world.tick()));
}

void PeerChatSession::AddEntry(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    reader.U32();
    const std::string name = reader.String(kNameMax);
    const RHXu32 group = reader.U32();
    const RHXu8 kind = reader.U8() == kBlackKind ? kBlackKind : 0;
    if (!reader.Ok())
    {
        Log("envelope 5/0 ignored: broken add request");
        return;
    }
    auto refuse = [&](RHXu8 code)
    {
        Send(PeerMessages::FriendResult(code, 0, name, kind, 0, m_world.tick()));
        Log("envelope 5/0 -> 5/1 code " + std::to_string(code));
    };
    const PeerCharacter* character = m_world.scenario.FindCharacterByName(name);
    if (!character || PeerSameName(name, m_name))
        return refuse(kOfflineOrUnknown);
    if (const PeerFriendEntry* existing = m_world.friends.Find(m_name, name))
        return refuse(existing->kind == kind ? kAlreadyThere : kInTheOtherList);
    if (m_world.friends.CountOf(m_name, kind) >= PeerFriendBook::kFullList)
        return refuse(kListFull);
    if (kind == kBlackKind)
    {
        PeerFriendEntry& entry = m_world.friends.Add(m_name, character->name, character->id, kind, 0);
        entry.level = character->level;
        entry.mapId = MapIdOf(*character);
        Send(PeerMessages::FriendResult(kAdded, entry.entryId, entry.name, kind, 0, m_world.tick()));
        Log("envelope 5/0 -> 5/1 code 0 (black list)");
        return;
    }
    // A friend must be online to be asked; the answer (5/3) finishes the request.
    PeerChatSession* target = FindClient(name);
    if (!target)
        return refuse(kOfflineOrUnknown);
    PeerFriendRequest request;
    request.requester = m_name;
    request.target = target->Name();
    request.group = group;
    const RHXu32 requestId = m_world.friends.AddRequest(request);
    target->Deliver(PeerMessages::FriendRequest(requestId, m_name, 0, 0, 0, m_world.tick()));
    Log("envelope 5/0 -> 5/2 to the target");
}

void PeerChatSession::AnswerRequest(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    const RHXu32 requestId = reader.U32();
    const RHXu8 code = static_cast<RHXu8>(reader.U8());
    PeerFriendRequest request;
    if (!reader.Ok() || !m_world.friends.TakeRequest(requestId, m_name, request))
    {
        Log("envelope 5/3 ignored: no such request");
        return;
    }
    PeerChatSession* requester = FindClient(request.requester);
    if (code != kAccepted)
    {
        if (requester)
            requester->Deliver(PeerMessages::FriendResult(code, 0, m_name, 0, 0, m_world.tick()));
        Log("envelope 5/3 refused with code " + std::to_string(code));
        return;
    }
    const PeerCharacter* character = m_world.scenario.FindCharacterByName(m_name);
    PeerFriendEntry& entry =
        m_world.friends.Add(request.requester, m_name, character ? character->id : 0, 0, request.group);
    entry.level = character ? character->level : 0;
    entry.mapId = character ? MapIdOf(*character) : 0;
    if (requester)
        requester->Deliver(PeerMessages::FriendResult(kAdded, entry.entryId, m_name, 0, entry.group, m_world.tick()));
    Log("envelope 5/3 accepted");
}

void PeerChatSession::RemoveEntry(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    const RHXu32 entryId = reader.U32();
    const RHXu8 kind = static_cast<RHXu8>(reader.U8());
    const bool removed = reader.Ok() && m_world.friends.Remove(m_name, entryId);
    Send(PeerMessages::EntryRemoved(removed ? 0 : 1, entryId, kind, m_world.tick()));
}

void PeerChatSession::MoveEntry(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    const RHXu32 entryId = reader.U32();
    const RHXu32 group = reader.U32();
    PeerFriendEntry* entry = reader.Ok() ? m_world.friends.FindId(m_name, entryId) : nullptr;
    if (entry)
    {
        entry->kind = group == 0 ? kBlackKind : 0;
        entry->group = group;
    }
    Send(PeerMessages::EntryMoved(entry ? 0 : 1, entryId, group, m_world.tick()));
}

void PeerChatSession::AnnounceState(RHXu8 state)
{
    for (PeerChatSession* client : m_world.chatClients)
    {
        if (client == this || !client->Welcomed())
            continue;
        if (const PeerFriendEntry* entry = m_world.friends.Find(client->Name(), m_name))
            client->Deliver(PeerMessages::OnlineState(entry->entryId, state, m_world.tick()));
    }
}
