// WindowNotices: the remaining server notice types: messages, windows opened through script
// functions, the map transfer, the rank-list pages, the shutdown countdown, titles, the city-war
// flag, a player's signal and chat line, and the trade chat channel.
#pragma once

#include "Common/Types.h"

class CMessageReader;
class CServerGamePlayEvent;

// Main thread only. Handlers that act on the player do nothing without the gameplay state's
// control player; ghost indexes are resolved on the server game connection. Texts from the wire
// reach the script functions only as arguments.
class WindowNotices
{
  public:
    static constexpr RHXu32 kRedText = 0;
    static constexpr RHXu32 kJackarooCard = 2;
    static constexpr RHXu32 kWindow100 = 3;
    static constexpr RHXu32 kCityMoney = 4;
    static constexpr RHXu32 kExterAmmo = 5;
    static constexpr RHXu32 kMapTransfer = 7;
    static constexpr RHXu32 kHotKeyChat = 8;
    static constexpr RHXu32 kChatFlag = 11;
    static constexpr RHXu32 kRankPage = 16;
    static constexpr RHXu32 kShutdown = 22;
    static constexpr RHXu32 kTitleGained = 23;
    static constexpr RHXu32 kTitleLost = 24;
    static constexpr RHXu32 kCityWar = 25;
    static constexpr RHXu32 kHotKeyAuction = 26;
    static constexpr RHXu32 kQuestNpcs = 31;
    static constexpr RHXu32 kPlayerLine = 32;
    static constexpr RHXu32 kTradeChannel = 34;
    static constexpr RHXu32 kWindow64 = 35;
    static constexpr RHXu32 kWindow106 = 38;
    // The map transfer runs this many milliseconds after its notice.
    static constexpr const char* kTransferDelay = "500";
    // The rank values reach "UIFreshRankData" as at most this many characters.
    static constexpr std::size_t kRankTextLength = 3;
    // Type 38's value that shows every page of window 106, and the pages it has.
    static constexpr RHXi32 kAllPages = 4095;
    static constexpr RHXi32 kPages = 12;
    static constexpr RHXi32 kBusyMessage = 101;

    // Fills the nineteen handler slots of the notice dispatcher.
    static void Install();

    // String 0 in red in the middle band.
    static void HandleRedText(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleJackarooCard(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleWindow100(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleCityMoney(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleExterAmmo(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // String 1 (the map id text) goes into the selected character entry, cut to its field, and
    // "TransportMap"(string 1, string 0) is scheduled.
    static void HandleMapTransfer(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // "PushHotKeyMap", then as type 11.
    static void HandleHotKeyChat(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0 of 1 sets the chat protocol's notice flag.
    static void HandleChatFlag(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0 of 2: the blob is the page (short value 2) of the rank list (short value 1);
    // a list or page out of range stores and refreshes nothing.
    static void HandleRankPage(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0 is the countdown's length in seconds, starting now.
    static void HandleShutdown(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleTitleGained(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleTitleLost(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // The war flag from int value 0; the war's phase back to 0.
    static void HandleCityWar(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // "PushHotKeyMap", then the auction result of type 28 with this notice's values.
    static void HandleHotKeyAuction(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleQuestNpcs(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Short value 0: 2 a red string 0; 1 a signal and 0 a chat line of the player of ghost int
    // value 0 (nothing when that is not a known player).
    static void HandlePlayerLine(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleTradeChannel(const CServerGamePlayEvent& notice, CMessageReader& blob);
    static void HandleWindow64(const CServerGamePlayEvent& notice, CMessageReader& blob);
    // Int value 0: 0 one page, 4095 all pages, otherwise the pages of its low twelve bits.
    static void HandleWindow106(const CServerGamePlayEvent& notice, CMessageReader& blob);
};
