// LegionNotices: the server notices of info type 15: the answers to the player's legion requests,
// news of the other members, the legion's data and member lists, the allied and the viewed
// legions and the legion bank.
#pragma once

#include "Common/Types.h"

class CMessageReader;
class CServerGamePlayEvent;
class LegionInfo;
class Player;

// Main thread only. Short value 0 is the operation, the low byte of short value 1 the result
// (0 success). Every operation but the friend legion (41) acts on the gameplay state's control
// player and does nothing without one.
//
// The blobs are read only through the bounded reader, and each is read whole before anything
// changes: a blob that runs short, a count or length beyond its data, or zlib data that does not
// inflate ends the notice and changes nothing. Negative counts mean no entries.
class LegionNotices
{
  public:
    static constexpr RHXu32 kLegionNotice = 15;
    // The buffers the compressed blobs inflate into.
    static constexpr RHXu32 kLegionDataSize = 2048;
    static constexpr RHXu32 kMemberListSize = 1000;
    static constexpr RHXu32 kBankDataSize = 16504;
    static constexpr RHXi32 kBankEntries = 200;
    static constexpr const char* kForbidVariable = "$Config::ForbidBeFaction";

    // Fills the notice dispatcher's slot of type 15.
    static void Install();
    static void Handle(const CServerGamePlayEvent& notice, CMessageReader& blob);

    // The own legion's data (operation 13; zlib data when compressed): present byte, id, level,
    // logo, name, token flag and record, allies and enemies (each enemy told in the chat). The
    // lists replace the record's. Then the legion chat channel of the id is joined when the
    // player's legion id differs from it, or equals it, is not 0 and the legion job is not 0.
    static bool ReadOwnLegion(Player& player, CMessageReader& blob, bool compressed);
    // The viewed legion (operation 45; compressed as above) into the record, reset first: present
    // byte, id, level, logo, name, three counters, token, ten resources, the four officers
    // (leader, admin officer, military officer, quartermaster), allies and enemies.
    static bool ReadViewedLegion(LegionInfo& record, CMessageReader& blob, bool compressed);
    // The legion details (operation 15) into the own record: present byte, notice, the player
    // count and two counters, ten resources, the four officers, the declaration.
    static bool ReadLegionDetails(Player& player, CMessageReader& blob);
    // The member or applicant list (operation 17): the 20-byte header (kind at 4, player count at
    // 5, the empty-first flag at 7, entry count at 13, compressed flag at 15, compressed length at
    // 16), then the entries or zlib data of them (at most 1000 bytes inflated). The entries are
    // added to the legion's member list, then the apply or member list window refreshes.
    static bool ReadMemberList(Player& player, CMessageReader& blob);
    // The legion bank (operation 29): a zero byte, the compressed flag, the data length (at most
    // 16504 and within the blob), the data: money and 200 entries {32-bit value, 78-byte record},
    // the entries past the data's end read as empty; a record with an item id fills its slot, any
    // other empties it.
    static bool ReadLegionBank(Player& player, CMessageReader& blob);
};
