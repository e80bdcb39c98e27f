// CChatLogNoticeSink: the chat protocol's notices (a channel that is not found, a line sent too
// fast, system lines) shown in the main chat display, UIMessageList "UiChatTextDisplay".
#pragma once

#include "Common/Types.h"
#include "Network/ChatProtocolHost.h"

class CChatLogNoticeSink : public CChatNoticeSink
{
  public:
    // Every kind of notice becomes a line of the main chat display; without one (before the
    // world's chat screen exists) the text goes nowhere, as it would with no sink.
    void AddNoticeToChat(const char* text) override;
    void AddSystemChatMessage(const char* text, RHXu32 colour) override;
    void ShowSlipMessage(const char* text) override;
    void AddChatLine(const char* text) override;
    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode) override;

    // The colour of a system line (0xAARRGGBB) as the display takes it: bytes red, green, blue
    // and alpha from the lowest.
    static RHXu32 DisplayColour(RHXu32 argb);
};

// Registers the program's sink with the chat protocol (the client's start-up calls it).
void InstallChatLogNoticeSink();
