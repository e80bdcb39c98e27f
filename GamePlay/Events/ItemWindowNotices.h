// ItemWindowNotices: the server notices of the trade (info type 10), the bank (13) and the mail
// (14): trade requests and their outcomes, the bank's opening, the mailbox and mail results.
#pragma once

#include "Common/Types.h"

class CMessageReader;
class CServerGamePlayEvent;
class Player;

// Main thread only; each handler acts on the gameplay state's control player and does nothing
// without one. Ghost indexes are resolved on the server game connection.
class ItemWindowNotices
{
  public:
    static constexpr RHXu32 kTradeNotice = 10;
    static constexpr RHXu32 kBankNotice = 13;
    static constexpr RHXu32 kMailNotice = 14;
    // The mail list's body after inflating holds at most this many bytes.
    static constexpr RHXu32 kMailListBodySize = 6144;
    static constexpr RHXu32 kMailListHeaderSize = 10;

    // Fills the three handler slots of the notice dispatcher.
    static void Install();

    // Int value 0 is the operation (1 a request from the player of ghost int value 1, 2 the trade
    // started, 3 refused, 4 the partner locked, 5 completed, 6 cancelled, 7 the player busy).
    static void HandleTrade(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0 of 0 with int value 0 an NPC: the bank opens ("ShowBank").
    static void HandleBank(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0 is the operation, short value 1 the result, int value 0 the mail id.
    static void HandleMail(const CServerGamePlayEvent& notice, CMessageReader& blob);

    // The mail list of operation 20 from the blob: a 10-byte header (first mail id, end flag, body
    // length L, compressed flag), then L bytes of body, zlib data when compressed, at most 6144
    // bytes either way. A first id below the highest held, a body that runs past the blob or
    // beyond 6144 bytes, or an inflate error ends the notice; the groups and mails are read only
    // through the bounded reader, a failed read keeping what was complete. At most 24 mails are
    // held; the rest are read and dropped. False when the notice ended early.
    static bool ReadMailList(Player& player, CMessageReader& blob);
};
