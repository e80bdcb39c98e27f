// The warning event.
#include "GamePlay/Events/WarnMessageEvent.h"

#include "Common/StringUtil.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/ScriptCalls.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIPlayControl.h"

IMPLEMENT_NET_EVENT(WarnMessageEvent, kEventDirectionServerToClient);

namespace
{
void ShowOnBands(IPlayControl& play, RHXu8 mask, const char* text, RHXi32 colour)
{
    if (mask & WarnMessageEvent::kUpperBit)
        play.PostUpperScreenMessage(text, colour, 0);
    if (mask & WarnMessageEvent::kMiddleBit)
        play.PostMiddleScreenMessage(text, colour, 0);
    if (mask & WarnMessageEvent::kLowerBit)
        play.PostLowerScreenMessage(text, colour, 0);
}

void ChatNotice(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}
} // namespace

void WarnMessageEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    const RHXu8 mask = static_cast<RHXu8>(stream->ReadInt(kMaskBits));
    const RHXi32 colour = static_cast<RHXi32>(stream->ReadInt(kColourBits));
    const bool textForm = stream->ReadFlag();
    char scratch[CPacketStream::kStringBufferBytes] = {};
    RHXi32 number = -1;
    if (textForm)
        stream->ReadString(scratch);
    else
        number = static_cast<RHXi32>(stream->ReadInt(kNumberBits));
    if (stream->GetError())
        return;
    m_mask = mask;
    m_colour = colour;
    m_form = textForm ? 1 : 0;
    IPlayControl* play = IPlayControl::Instance();
    if (textForm)
    {
        GbkCopy(m_text, sizeof m_text, scratch);
        if (!m_text[0] || !play)
            return;
        if (m_mask & kChatBit)
            ChatNotice(m_text);
        ShowOnBands(*play, m_mask, m_text, m_colour);
        return;
    }
    m_number = number;
    if (!play)
        return;
    if (m_number == kFetchBrokenMessage)
    {
        EventScripts::Call("BreakFetchTime");
        CraftingWindows::StopProgressSounds();
    }
    // Numbers outside the table (172 and above) have no text and show nothing.
    const char* text = gSystemMessages.GetText(m_number);
    if (m_mask & kChatBit)
    {
        if (text)
            ChatNotice(text);
        if (m_number == kHideWindowMessage)
            if (auto* window = dynamic_cast<CUIControlBase*>(LookupObject(kHiddenWindow)))
                window->ApplyVisible(false);
    }
    if (text)
        ShowOnBands(*play, m_mask, text, m_colour);
}
