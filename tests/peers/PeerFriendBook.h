// The stand-in chat server's friend and black lists of every character name, kept for the run.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/Types.h"

struct PeerFriendEntry
{
    RHXu32 entryId = 0;
    std::string owner;
    std::string name;
    RHXu32 characterId = 0;
    // 0 friend list, 1 black list.
    RHXu8 kind = 0;
    RHXu32 group = 0;
    RHXu16 level = 0;
    RHXu32 mapId = 0;
};

// Another player's friend request, waiting for the answer of its target.
struct PeerFriendRequest
{
    std::string requester;
    std::string target;
    RHXu32 group = 0;
};

class PeerFriendBook
{
  public:
    // A list holds at most this many entries of one kind.
    static constexpr std::size_t kFullList = 30;

    // The owner's entries in the order they were added (names compare without case).
    std::vector<PeerFriendEntry*> ListOf(const std::string& owner);
    std::size_t CountOf(const std::string& owner, RHXu8 kind);
    PeerFriendEntry* Find(const std::string& owner, const std::string& name);
    PeerFriendEntry* FindId(const std::string& owner, RHXu32 entryId);
    PeerFriendEntry& Add(const std::string& owner, const std::string& name, RHXu32 characterId, RHXu8 kind,
                         RHXu32 group);
    bool Remove(const std::string& owner, RHXu32 entryId);

    // Pending requests by request id.
    RHXu32 AddRequest(const PeerFriendRequest& request);
    // True, filling request and erasing it, when the id is pending for that target.
    bool TakeRequest(RHXu32 requestId, const std::string& target, PeerFriendRequest& request);

  private:
    std::list<PeerFriendEntry> m_entries;
    RHXu32 m_nextEntryId = 1;
    std::map<RHXu32, PeerFriendRequest> m_requests;
    RHXu32 m_nextRequestId = 500;
};
