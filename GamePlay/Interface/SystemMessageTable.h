// CSystemMessageTable: the client's numbered feedback texts.
#pragma once

#include "Common/Types.h"

// Refusals, failures and confirmations named by number: the map server's warning notice, local
// checks that answer with a number and script functions that report a fixed outcome all name a
// message so. The player is always shown the English column. Number 85 holds no text: it is the
// answer of a check that lets the action go ahead ("nothing to report").
//
// Two columns of fixed-width slots, zero-filled past each text: 172 Chinese slots of 64 bytes
// (numbers 129 to 146 only; the rest stay empty, since no lookup returns this column) and 172
// English slots of 128 bytes (129 to 146 hold the same GBK texts there). Built at static
// initialisation and read-only afterwards.
class CSystemMessageTable
{
  public:
    static constexpr RHXi32 kCount = 172;
    static constexpr RHXi32 kChineseSlot = 64;
    static constexpr RHXi32 kEnglishSlot = 128;
    // The number that means nothing is to be reported.
    static constexpr RHXi32 kNothingToReport = 85;

    CSystemMessageTable();

    // The English text of message n (0-171; the empty text for 85), valid for the whole run; null
    // for any other number.
    const char* GetText(RHXi32 n) const;
    // The text of a number the caller names itself, known to be in range (a fixed outcome).
    const char* Fixed(RHXi32 n) const { return m_english[n]; }
    // The Chinese slot of message n (0-171), or null.
    const char* GetChineseSlot(RHXi32 n) const;

  private:
    char m_chinese[kCount][kChineseSlot];
    char m_english[kCount][kEnglishSlot];
};

// The client's one table.
extern const CSystemMessageTable gSystemMessages;
