// CTeamList: the members of the local player's team, and the registry of the players in view that
// the member records take their objects from.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectRef.h"

class CObjectBase;
class Player;

// One member of the team as the team notices give it (the fields in the server's order), with the
// member's object while the client has that player in view.
struct TeamMemberInfo
{
    static constexpr RHXi32 kNameSize = 20; // at most 19 characters and the terminator

    RHXu32 playerId = 0;
    char name[kNameSize] = {};
    RHXu8 bodyType = 0; // 0-based; the portrait files use body type + 1
    RHXi16 level = 0;
    RHXi16 hairStyle = 0;
    RHXi16 hairColour = 0;
    RHXi16 faceStyle = 0;
    RHXi16 faceColour = 0;
    RHXu8 leader = 0; // 1 for the team's leader

    // Looks the member up in the player registry and caches the object (null when absent); true
    // when the player is in view. The panels call it each time they draw the member.
    bool ResolveObject();
    // The cached object; a watched reference, so a deleted player is never handed out.
    Player* GetObject() const;
    void SetObject(Player* player);

  private:
    CObjectRef<CObjectBase> m_object;
};

// The team's member records in arrival order, the team id (-1 without a team) and the pick-up
// rule. Main thread only.
class CTeamList
{
  public:
    static constexpr RHXi32 kNoTeam = -1;
    // The distribution modes of the team's pick-ups.
    enum DistributionMode : RHXu8
    {
        FreePickup = 0,
        InTurnPickup = 1,
        RandomPickup = 2,
    };

    bool HasMember(RHXu32 playerId) const { return FindMember(playerId) != nullptr; }
    TeamMemberInfo* FindMember(RHXu32 playerId);
    const TeamMemberInfo* FindMember(RHXu32 playerId) const;
    // The record at the index's low byte (256 addresses record 0); null past the end.
    TeamMemberInfo* GetMember(RHXi32 index);
    RHXi32 GetMemberCount() const { return static_cast<RHXi32>(m_members.size()); }
    // Copies the record to the end; the copy's object is the registered player of its id, when
    // there is one. A second record of an id already listed is kept as well (lookups find the first).
    void AddMember(const TeamMemberInfo& member);
    // Removes the first record of the id, keeping the order of the rest; an absent id changes nothing.
    void RemoveMember(RHXu32 playerId);
    // Frees every record and keeps the team id (kNoTeam when the player leaves its team).
    void Reset(RHXi32 teamId);
    // Marks the record of the id as the leader and clears every other; the leader's name, or null
    // when no record has the id (every leader byte is then cleared).
    const char* SetLeader(RHXu32 playerId);
    void ClearLeader();
    // The registered player of the record at the index (low byte, as GetMember); null past the end
    // or when the player is not in view.
    Player* GetMemberObject(RHXi32 index);

    RHXi32 GetTeamId() const { return m_teamId; }
    // The team id alone; the records stay.
    void SetTeamId(RHXi32 teamId) { m_teamId = teamId; }
    RHXu8 GetDistributionMode() const { return m_distributionMode; }
    void SetDistributionMode(RHXu8 mode) { m_distributionMode = mode; }

    // Clears the cached object of every record (of every record of that id).
    void ClearObjects();
    void ClearObjects(RHXu32 playerId);

  private:
    std::vector<TeamMemberInfo> m_members;
    RHXi32 m_teamId = kNoTeam;
    RHXu8 m_distributionMode = FreePickup;
};

// The one team list; every Player's member list points to it.
extern CTeamList g_TeamList;

// The player registry g_PlayerMap is the gameplay state's table of players by player id
// (ClientGameplayState::FindPlayer), which the game connection's ghosts fill.
// Registers the player under its id (insert or replace); a ghost of a Player was added.
void RegisterPlayer(Player* player);
// Erases the player's id, and clears the cached object of every member record of that id; the
// player's ghost was removed.
void UnregisterPlayer(Player* player);
// Clears every member record's object and empties the registry; the game connection closed.
void ResetPlayerRegistry();
// The registered player of the id, or null.
Player* FindRegisteredPlayer(RHXu32 playerId);

// Sends the local player's team switch: request 32 with the short values 1 and on (0 or 1) on the
// server game connection; false without one (or when the post fails).
bool SendTeamSwitch(bool on);
