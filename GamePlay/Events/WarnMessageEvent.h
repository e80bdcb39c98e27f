// WarnMessageEvent: a warning text or a numbered system message for the local player.
#pragma once

#include "Common/Types.h"
#include "Network/NetworkEvent.h"

// Server to client, no leading flag. Wire form: display mask (4), colour (4), text-form flag, then
// the text (a string of at most 127 bytes) or the system message number (8). Mask bits: 1 chat
// notice, 2 upper band, 4 middle band, 8 lower band; the bands get the colour code (0 green, 1
// yellow, 2 red). Nothing is shown without a play control.
class WarnMessageEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(WarnMessageEvent);

  public:
    static constexpr RHXi32 kMaskBits = 4;
    static constexpr RHXi32 kColourBits = 4;
    static constexpr RHXi32 kNumberBits = 8;
    static constexpr unsigned kTextBytes = 128;
    static constexpr RHXu8 kChatBit = 1;
    static constexpr RHXu8 kUpperBit = 2;
    static constexpr RHXu8 kMiddleBit = 4;
    static constexpr RHXu8 kLowerBit = 8;
    // The fetch progress was broken off ("BreakFetchTime").
    static constexpr RHXi32 kFetchBrokenMessage = 62;
    // Its chat notice also hides "GUIWindow05".
    static constexpr RHXi32 kHideWindowMessage = 104;
    static constexpr const char* kHiddenWindow = "GUIWindow05";

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    RHXi32 m_form = 0;
    RHXi32 m_number = -1;
    char m_text[kTextBytes] = {};
    RHXu8 m_mask = 4;
    RHXi32 m_colour = 2;
};
