// The main window's message records and its posted-message queue. Window-system events are
// translated into these records, so the window procedure runs on the same messages everywhere.
#pragma once

#include "Common/Types.h"

enum WindowMessageCode : RHXu32
{
    kMsgMove = 0x0003,
    kMsgSize = 0x0005,
    kMsgActivate = 0x0006,
    kMsgClose = 0x0010,
    kMsgQuit = 0x0012,
    kMsgActivateApp = 0x001C,
    kMsgSetCursor = 0x0020,
    kMsgMouseActivate = 0x0021,
    kMsgInputLanguageChangeRequest = 0x0050,
    kMsgInputLanguageChange = 0x0051,
    kMsgDisplayChange = 0x007E,
    kMsgHitTest = 0x0084,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
    kMsgChar = 0x0102,
    kMsgSysKeyDown = 0x0104,
    kMsgSysKeyUp = 0x0105,
    kMsgImeStartComposition = 0x010D,
    kMsgImeEndComposition = 0x010E,
    kMsgImeComposition = 0x010F,
    kMsgSysCommand = 0x0112,
    kMsgMouseMove = 0x0200,
    kMsgLeftButtonDown = 0x0201,
    kMsgLeftButtonUp = 0x0202,
    kMsgRightButtonDown = 0x0204,
    kMsgRightButtonUp = 0x0205,
    kMsgMiddleButtonDown = 0x0207,
    kMsgMiddleButtonUp = 0x0208,
    kMsgMouseWheel = 0x020A,
    kMsgPowerBroadcast = 0x0218,
    kMsgImeSetContext = 0x0281,
    kMsgImeNotify = 0x0282,
    kMsgUser10 = 0x040A,
};

// Bits of a key message's lParam: repeat count (bits 0-15), scan code (16-23), extended key (24),
// Alt held (29), key was down before (30), key released (31).
constexpr RHXu32 kKeyExtendedBit = 1u << 24;
constexpr RHXu32 kKeyAltBit = 1u << 29;
constexpr RHXu32 kKeyRepeatBit = 1u << 30;
constexpr RHXu32 kKeyReleasedBit = 1u << 31;

// Change flags of the composition message (lParam) and the notification commands (wParam).
constexpr RHXu32 kCompReadingString = 0x0001;
constexpr RHXu32 kCompString = 0x0008;
constexpr RHXu32 kCompCursorPos = 0x0080;
constexpr RHXu32 kCompResultString = 0x0800;
constexpr RHXu32 kNotifyChangeCandidate = 3;
constexpr RHXu32 kNotifyCloseCandidate = 4;
constexpr RHXu32 kNotifyOpenCandidate = 5;
constexpr RHXu32 kNotifySetConversionMode = 6;

struct WindowMessage
{
    RHXu32 message;
    RHXu32 wParam;
    RHXu32 lParam;
};

inline RHXu32 MakeLParam(RHXi32 low, RHXi32 high)
{
    return (static_cast<RHXu32>(low) & 0xFFFFu) | (static_cast<RHXu32>(high) << 16);
}

// Appends a record to the queue of the main window.
void PostWindowMessage(RHXu32 message, RHXu32 wParam, RHXu32 lParam);
// Takes the oldest record; false when the queue is empty.
bool TakeWindowMessage(WindowMessage* out);
// Takes the oldest record whose message lies in first..last (after letting the window system's
// source translate its pending events); false when there is none.
bool TakeWindowMessageInRange(WindowMessage* out, RHXu32 first, RHXu32 last);
// Drops every record.
void ClearWindowMessages();

// The window system's event source: translates its pending events into posted records. Set by the
// window layer; null (the default) adds nothing.
void SetWindowMessageSource(void (*source)());
// Runs the source once.
void FillWindowMessages();
