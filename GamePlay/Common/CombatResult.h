// CombatResult: one entry of the combat results a player's ghost update carries, and the battle
// line it becomes; CombatResultList reads the list.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

class CNetConn;
class CPacketStream;
class Player;

// Entry on the wire: kind (4 bits), source and target ghost indexes (14 bits each, 16383 for
// none), attack type (4 bits), HP and ES (16 bits each, a sign flag then 15 bits of magnitude),
// spell id and item id (16 bits each, 0 for none).
struct CombatResult
{
    enum Kind : RHXi32
    {
        Damage = 0,
        Fall = 1,
        Miss = 2,
        Immune = 3,
        Kill = 4,
        Cast = 5,
        Critical = 6,
    };
    static constexpr RHXi32 kNoObject = 0x3fff;
    static constexpr RHXi32 kAttackTypeCount = 7;
    static constexpr std::size_t kMaxLine = 511;
    // The battle window's message-kind bits.
    static constexpr RHXu32 kPlainBit = 0x2;
    static constexpr RHXu32 kNamedBit = 0x4;
    static constexpr RHXu32 kKillBit = 0x20;
    static constexpr RHXu32 kHealBit = 0x80;
    static constexpr RHXu32 kFallBit = 0x200;
    // Who a line names when the index is none or does not resolve.
    static constexpr const char* kUnknownName = "Unknown";

    RHXi32 kind = 0;
    RHXi32 source = kNoObject;
    RHXi32 target = kNoObject;
    RHXi32 attackType = 0;
    RHXi32 hp = 0;
    RHXi32 es = 0;
    RHXu16 spellId = 0;
    RHXu16 itemId = 0;

    // The line of the entry and its message-kind bit; false (no line) for kinds 7-15 and attack
    // types above 6 that name no spell or item. The player named "You" is the one whose update is
    // read; an attacker other than it is marked on screen.
    static bool BuildLine(CNetConn* connection, const Player* player, const CombatResult& result, std::string& line,
                          RHXu32& bit);
    // Builds the line and hands it to the play control's battle window.
    static void Format(CNetConn* connection, const Player* player, const CombatResult& result);
};

class CombatResultList
{
  public:
    static constexpr RHXi32 kCountBits = 4;

    // The count and the entries.
    static void Read(CPacketStream* stream, std::vector<CombatResult>& out);
    // Read, then each entry formatted unless the stream went bad while reading (false then).
    static bool Unpack(CNetConn* connection, const Player* player, CPacketStream* stream);
};

// The player frame ("GUIWindow02") shows new values after a combat result hit a player: the
// results mark it, the frame takes the mark when it refreshes. Main thread only.
void MarkPlayerFrameRefresh();
// Whether the mark is set; clears it.
bool TakePlayerFrameRefresh();
bool IsPlayerFrameRefreshMarked();
