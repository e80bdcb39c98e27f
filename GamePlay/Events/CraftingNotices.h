// CraftingNotices: the server notices of the crafting and item windows: compose (info type 17),
// split (18), purify (19), strengthen (20), the window of "OpenGUIWindow18" (21), the auction or
// sale room (27), the auction result (28), "OpenWindow81" (29) and the equipment window (30).
#pragma once

#include "Common/Types.h"

class CMessageReader;
class CServerGamePlayEvent;

// Main thread only. The handlers act on the gameplay state's control player; the NPC of a notice
// is the ghost of the server game connection that its value names, when that is an NPC.
// Refusals go to the middle band in red with "SYS_0001"; windows open through script functions
// called by name; controls that are missing are skipped.
class CraftingNotices
{
  public:
    static constexpr RHXu32 kComposeNotice = 17;
    static constexpr RHXu32 kSplitNotice = 18;
    static constexpr RHXu32 kPurifyNotice = 19;
    static constexpr RHXu32 kStrengthenNotice = 20;
    static constexpr RHXu32 kWindow18Notice = 21;
    static constexpr RHXu32 kAuctionNotice = 27;
    static constexpr RHXu32 kAuctionResultNotice = 28;
    static constexpr RHXu32 kWindow81Notice = 29;
    static constexpr RHXu32 kEquipWindowNotice = 30;
    // The auction result that means the server holds as many such items as it takes.
    static constexpr RHXi32 kAuctionFull = 55;
    // The purification skills that fill the purify tree's headings.
    static constexpr RHXi32 kFirstPuritySkill = 10062, kLastPuritySkill = 10066;

    // Fills the nine handler slots of the notice dispatcher.
    static void Install();

    // Int value 0: 2 resets the compose window, 3 opens it at the NPC of int value 1, 4 calls
    // "ReNewCompose" first and then does as 3.
    static void HandleCompose(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Int value 0: 1 and 2 give the item in split slot 0 back to its inventory slot (1 also ends
    // the split), 3 opens the split window at the NPC of int value 1.
    static void HandleSplit(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Int value 0: 2 calls "OnSelPuritySelected", 3 opens the purify window at the NPC of int
    // value 1 with the five headings in its tree when the player knows a purification skill.
    static void HandlePurify(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0: 2 opens the strengthen window at the NPC of int value 0 with the embed type
    // action, 3 closes it.
    static void HandleStrengthen(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleWindow18(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // The NPC of int value 0 opens the auction list (int value 1 of 1) or the sale room.
    static void HandleAuction(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0 is the result of putting the auction item up: its chat line names the item by
    // its link text (0 success, 55 full, anything else failed), and the item is let go. Nothing
    // without a put-up item. The window notice of type 26 ends here too.
    static void HandleAuctionResult(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleWindow81(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleEquipWindow(const CServerGamePlayEvent& notice, CMessageReader& blob);
};
