// MailEntry: one mail of the player's mailbox as the mail-list notice brings it.
#pragma once

#include <string>

#include "Common/Types.h"
#include "GamePlay/GameObjects/ItemShortcutHandle.h"
#include "GamePlay/Items/ItemDataRecord.h"

// The fields in the order the mail-list notice fills them. The read byte is the server's kind
// byte: 0 and 1 unread, 2 and 3 once read (reading makes 0 into 2 and 1 into 3). The attachment
// kind is the item flag byte: 0 nothing, 3 an item by id and count, any other value an item by its
// full record (2 also a charge on delivery). Texts are kept cut at their fields. Main thread only.
struct MailEntry
{
    static constexpr RHXu32 kSenderSize = 20;
    static constexpr RHXu32 kTitleSize = 25;
    static constexpr RHXu32 kContentSize = 241;
    static constexpr RHXi64 kSecondsPerDay = 86400;
    // The attachment kinds.
    static constexpr RHXu8 kNoAttachment = 0;
    static constexpr RHXu8 kChargedAttachment = 2;
    static constexpr RHXu8 kItemById = 3;

    MailEntry() = default;
    MailEntry(MailEntry&&) = default;
    MailEntry& operator=(MailEntry&&) = default;

    RHXu8 readState = 0;
    RHXu8 attachmentKind = 0;
    RHXu32 mailId = 0;
    RHXi32 money = 0;  // amount 1
    RHXi32 points = 0; // amount 2
    ItemDataRecord item;
    RHXu32 mailTime = 0;
    RHXi32 remainingDays = 0;
    std::string title;
    std::string content;
    std::string senderName;
    RHXu32 senderId = 0;
    // The attachment item made for the slot controls (none until asked for) and whether it must be
    // made again.
    OwnedItemShortcut builtItem;
    bool rebuild = false;

    // d whole days from the mail's time to now (0 when now is earlier): with an attachment or an
    // amount 30 - d, or 1 after 20 days; otherwise 7 - d, or 1 after 6 days. Stored and answered.
    RHXi32 ComputeRemainingDays(RHXi64 now, RHXi64 time);
    // Marks the mail read (0 becomes 2, 1 becomes 3).
    void MarkRead();
    // Stores a text cut at capacity bytes, at a character boundary.
    static void StoreText(std::string& field, const char* text, RHXu32 capacity);
};
