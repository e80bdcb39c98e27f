// CPlayChatNoticeSink: the chat protocol's notices, slips and system lines, posted through the
// play control.
#pragma once

#include "Network/ChatProtocolHost.h"

// Main thread only. Every text goes nowhere while there is no play control.
class CPlayChatNoticeSink : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char* text) override;
    // colour is 0xAARRGGBB; the chat windows take red, green, blue, alpha from the lowest byte.
    void AddSystemChatMessage(const char* text, RHXu32 colour) override;
    void ShowSlipMessage(const char* text) override;
    void AddChatLine(const char* text) override;
    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode) override;

    static RHXu32 ToLineColour(RHXu32 argb);
};
