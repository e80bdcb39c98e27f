// The stand-in chat server's friend and black lists and the friend requests awaiting an answer.
#include "PeerFriendBook.h"

#include "PeerScenario.h"

std::vector<PeerFriendEntry*> PeerFriendBook::ListOf(const std::string& owner)
{
    std::vector<PeerFriendEntry*> out;
    for (PeerFriendEntry& entry : m_entries)
        if (PeerSameName(entry.owner, owner))
            out.push_back(&entry);
    return out;
}

std::size_t PeerFriendBook::CountOf(const std::string& owner, RHXu8 kind)
{
    std::size_t count = 0;
    for (const PeerFriendEntry* entry : ListOf(owner))
        count += entry->kind == kind ? 1 : 0;
    return count;
}

PeerFriendEntry* PeerFriendBook::Find(const std::string& owner, const std::string& name)
{
    for (PeerFriendEntry* entry : ListOf(owner))
        if (PeerSameName(entry->name, name))
            return entry;
    return nullptr;
}

PeerFriendEntry* PeerFriendBook::FindId(const std::string& owner, RHXu32 entryId)
{
    for (PeerFriendEntry* entry : ListOf(owner))
        if (entry->entryId == entryId)
            return entry;
    return nullptr;
}

PeerFriendEntry& PeerFriendBook::Add(const std::string& owner, const std::string& name, RHXu32 characterId, RHXu8 kind,
                                     RHXu32 group)
{
    PeerFriendEntry entry;
    entry.entryId = m_nextEntryId++;
    entry.owner = owner;
    entry.name = name;
    entry.characterId = characterId;
    entry.kind = kind;
    entry.group = group;
    m_entries.push_back(entry);
    return m_entries.back();
}

bool PeerFriendBook::Remove(const std::string& owner, RHXu32 entryId)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->entryId == entryId && PeerSameName(it->owner, owner))
        {
            m_entries.erase(it);
            return true;
        }
    return false;
}

RHXu32 PeerFriendBook::AddRequest(const PeerFriendRequest& request)
{
    const RHXu32 id = m_nextRequestId++;
    m_requests[id] = request;
    return id;
}

bool PeerFriendBook::TakeRequest(RHXu32 requestId, const std::string& target, PeerFriendRequest& request)
{
    const auto found = m_requests.find(requestId);
    if (found == m_requests.end() || !PeerSameName(found->second.target, target))
        return false;
    request = found->second;
    m_requests.erase(found);
    return true;
}
