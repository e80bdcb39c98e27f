// The chat notice sink over the play control.
#include "UI/GameView/PlayChatNoticeSink.h"

#include "UI/GameView/UIMouseGamePlay.h"

void CPlayChatNoticeSink::AddNoticeToChat(const char* text)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->AddNoticeToChat(text);
}

void CPlayChatNoticeSink::AddSystemChatMessage(const char* text, RHXu32 colour)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->AddSystemChatMessage(text, ToLineColour(colour));
}

void CPlayChatNoticeSink::ShowSlipMessage(const char* text)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->AddScreenMsgLine(text);
}

void CPlayChatNoticeSink::AddChatLine(const char* text)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->AddChatLine(text);
}

void CPlayChatNoticeSink::PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->PostMiddleScreenMessage(text, colourCode, mode);
}

RHXu32 CPlayChatNoticeSink::ToLineColour(RHXu32 argb)
{
    const RHXu32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF, a = argb >> 24;
    return r | (g << 8) | (b << 16) | (a << 24);
}
