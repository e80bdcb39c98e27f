// The chat protocol's notices in the main chat display.
#include "Client/ChatLogNoticeSink.h"

#include "UI/Chat/UIMessageList.h"

namespace
{
// The red of a middle-screen message of colour code 2 (bytes red, green, blue, alpha from the lowest).
constexpr RHXu32 kRedLine = 0xFF2020FFu;

CChatLogNoticeSink gSink;

UIMessageList* ChatDisplay()
{
    return UIMessageList::MainList();
}
} // namespace

RHXu32 CChatLogNoticeSink::DisplayColour(RHXu32 argb)
{
    const RHXu32 a = (argb >> 24) & 0xFF, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r | (g << 8) | (b << 16) | (a << 24);
}

void CChatLogNoticeSink::AddNoticeToChat(const char* text)
{
    if (UIMessageList* list = ChatDisplay())
        list->AddLine(text);
}

void CChatLogNoticeSink::AddSystemChatMessage(const char* text, RHXu32 colour)
{
    if (UIMessageList* list = ChatDisplay())
        list->AddColouredLine(text, DisplayColour(colour));
}

// The client has no scrolling message across the screen yet: the text goes into the chat display.
void CChatLogNoticeSink::ShowSlipMessage(const char* text)
{
    AddNoticeToChat(text);
}

void CChatLogNoticeSink::AddChatLine(const char* text)
{
    AddNoticeToChat(text);
}

// Nor a message in the middle of the screen: the chat display shows it, red for colour code 2.
void CChatLogNoticeSink::PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode)
{
    (void)mode;
    if (colourCode == 2)
    {
        if (UIMessageList* list = ChatDisplay())
            list->AddColouredLine(text, kRedLine);
    }
    else
        AddNoticeToChat(text);
}

void InstallChatLogNoticeSink()
{
    SetChatNoticeSink(&gSink);
}
