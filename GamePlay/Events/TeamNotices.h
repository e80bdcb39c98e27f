// TeamNotices: the server notices of info type 9: team invitations and applications, the answers
// to the player's team requests, members joining, leaving and being removed, leader changes, the
// whole member list and the canned team lines.
#pragma once

#include <string>

#include "Common/Types.h"

class CMessageReader;
class CServerGamePlayEvent;
class CStream;
class CTeamList;
class Player;

// Main thread only. Short value 0 is the operation, the low byte of short value 1 the result.
// Every operation but the member list (17) acts on the gameplay state's control player and does
// nothing without one. The team window is "GUIWindow05"; the team chat channel follows the team.
class TeamNotices
{
  public:
    static constexpr RHXu32 kTeamNotice = 9;
    static constexpr const char* kTeamWindow = "GUIWindow05";
    static constexpr const char* kCannedLinesFile = "config/teamspeak.cfg";
    // A canned line is read into a text of this size: longer lines are cut at 1023 bytes.
    static constexpr RHXu32 kCannedLineSize = 1024;

    // Fills the notice dispatcher's slot of type 9.
    static void Install();
    static void Handle(const CServerGamePlayEvent& notice, CMessageReader& blob);

    // Line number (from 1) of the stream, up to its line feed or the end of the stream, cut at
    // 1023 bytes; a carriage return stays in the line. False when the stream ends before that
    // line starts (or the number is below 1).
    static bool ReadCannedLine(CStream& stream, RHXi32 number, std::string& line);

    // The member list of operation 17: entry count (8 bits), team id (32), distribution mode (8),
    // then the entries; the player's own entry is its id alone, any other the id, name, body type,
    // level and four looks (16 bits each) and the leader byte. The list is read whole first: a list
    // that runs past the blob changes nothing (false). Then, when the list had no members, the
    // team chat channel of the team is joined; the list is emptied, a new distribution mode is
    // stored and told, the team id stored and, with a player, the other members added.
    static bool ReadMemberList(CTeamList& list, const Player* player, CMessageReader& blob);
};
