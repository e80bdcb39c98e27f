// The play control's message posting: chat, game-master, battle and system lines into the named
// chat list pairs, the slip, the three floating bands and the speech bubbles, and their drawing
// through GSurface in the canvas frame.
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Clock.h"
#include "Platform/Display.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Chat/UIScreenMsg.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"
#include "UI/GameView/UIMouseGamePlay.h"

namespace
{
// The chat windows come in pairs, a panel and its compact twin; a line goes to both or neither.
struct ListPair
{
    const char* first;
    const char* second;
};
constexpr ListPair kChatPair{"UiChatTextDisplay", "UiChatTextDisplay_First"};
constexpr ListPair kCustomPair{"UiDefineTextDisplay", "UiDefineTextDisplay_First"};
constexpr ListPair kBattlePair{"UiBattleMsgDisplay", "UiBattleMsgDisplay_First"};

constexpr const char* kSystemLineSound = "GUI_0013";
constexpr RHXi32 kPlayOnce = 1;

template <class Append> void PostToPair(const ListPair& pair, Append append)
{
    auto* first = dynamic_cast<UIMessageList*>(LookupObject(pair.first));
    auto* second = dynamic_cast<UIMessageList*>(LookupObject(pair.second));
    if (!first || !second)
        return;
    append(*first);
    append(*second);
}

template <class Append> void PostToChatAndCustom(Append append)
{
    PostToPair(kChatPair, append);
    PostToPair(kCustomPair, append);
}

// GSurface under the play control's and the bubble profile's fonts, projecting with the view.
class SurfacePainter : public IScreenMessagePainter
{
  public:
    SurfacePainter(const CUIGameViewBase& view, CGraphicFont* bandFont, CUIStyle* bubble)
        : m_view(view), m_bandFont(bandFont), m_bubble(bubble), m_bubbleFont(bubble ? bubble->GetFont() : nullptr)
    {
    }
    bool HasFont(Font font) override { return Pick(font) != nullptr; }
    RHXi32 TextWidth(Font font, const char* text, RHXu32 length) override
    {
        return Pick(font)->getTextWidthN(text, length);
    }
    RHXi32 FontHeight(Font font) override { return static_cast<RHXi32>(Pick(font)->getHeight()); }
    void GetClientSize(RHXi32& width, RHXi32& height) override { Platform::GetWindowClientSize(width, height); }
    void SetModulateColor(const CColorF& colour) override { GSurface::setModulateColor(colour); }
    void ClearModulateColor() override { GSurface::clearModulateColor(); }
    void DrawTextShadow(Font font, const CPoint2I& point, const char* text, const CColorF& shadow) override
    {
        GSurface::drawTextShadow(Pick(font), point, text, shadow);
    }
    void DrawText(Font font, const CPoint2I& point, const char* text, RHXu32 length) override
    {
        CPoint2I at = point;
        GSurface::drawTextN(Pick(font), at, text, length);
    }
    RHXu32 FramePieceCount() override { return m_bubble ? m_bubble->GetBitmapRectCount() : 0; }
    CRectI FramePiece(RHXu32 index) override { return m_bubble->GetBitmapRect(index); }
    void DrawFramePiece(const CPoint2I& point, const CRectI& source) override
    {
        GSurface::drawBitmapSR(m_bubble->GetBitmapTexture(), point, source);
    }
    void DrawFramePieceStretched(const CRectI& target, const CRectI& source) override
    {
        GSurface::drawBitmapStretchSR(m_bubble->GetBitmapTexture(), target, source);
    }
    bool ProjectToScreen(const CPoint3F& world, CPoint3F& screen) override
    {
        return m_view.ProjectToScreen(world, screen);
    }

  private:
    CGraphicFont* Pick(Font font) const { return font == BandFont ? m_bandFont : m_bubbleFont; }

    const CUIGameViewBase& m_view;
    CGraphicFont* m_bandFont;
    CUIStyle* m_bubble;
    CGraphicFont* m_bubbleFont;
};
} // namespace

// ---- Chat, battle and system lines ----

void CUIMouseGamePlay::AddNoticeToChat(const char* text)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!text || !player || !player->GetGameTipSwitch())
        return;
    PostToChatAndCustom([text](UIMessageList& list) { list.AddLine(text); });
}

void CUIMouseGamePlay::AddChatLine(const char* text)
{
    if (text)
        PostToChatAndCustom([text](UIMessageList& list) { list.AddLine(text); });
}

void CUIMouseGamePlay::AddGMMessage(const char* text)
{
    if (text)
        PostToChatAndCustom([text](UIMessageList& list) { list.AddGMLine(text); });
}

void CUIMouseGamePlay::AddScreenMsgLine(const char* text)
{
    if (!text)
        return;
    if (auto* slip = dynamic_cast<CUIScreenMsg*>(LookupObject("GUIWindow_Slip")))
        slip->AddMessageLines(text);
}

void CUIMouseGamePlay::AddBattleMessage(RHXu32 channelBit, const char* text)
{
    if (!text || (channelBit & m_battleMessageMask) == 0)
        return;
    auto append = [text](UIMessageList& list) { list.AddBattleLine(text); };
    PostToPair(kBattlePair, append);
    PostToPair(kCustomPair, append);
}

void CUIMouseGamePlay::AddSystemChatMessage(const char* text, RHXu32 colour)
{
    UIControlHooks::PlayInterfaceSound(kSystemLineSound, kPlayOnce);
    if (text)
        PostToChatAndCustom([text, colour](UIMessageList& list) { list.AddColouredLine(text, colour); });
}

// ---- Floating screen messages ----

void CUIMouseGamePlay::PostUpperScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement)
{
    m_screenMessages.Post(CPlayScreenMessages::Upper, text, colourCode, placement, TickNow());
}

void CUIMouseGamePlay::PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement)
{
    m_screenMessages.Post(CPlayScreenMessages::Middle, text, colourCode, placement, TickNow());
}

void CUIMouseGamePlay::PostLowerScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement)
{
    m_screenMessages.Post(CPlayScreenMessages::Lower, text, colourCode, placement, TickNow());
}

void CUIMouseGamePlay::AddWordMessage(const char* text, CGameObject* object, const CColorF& colour)
{
    m_screenMessages.AddWordMessage(text, object, colour);
}

void CUIMouseGamePlay::QueueWordMessage(const char* text, CObjectBase* object, RHXu32 colour)
{
    auto* target = dynamic_cast<CGameObject*>(object);
    if (!target)
        return;
    CColorF shade;
    shade.Set(static_cast<RHXf32>(colour & 0xFF) / 255.0f, static_cast<RHXf32>((colour >> 8) & 0xFF) / 255.0f,
              static_cast<RHXf32>((colour >> 16) & 0xFF) / 255.0f, static_cast<RHXf32>((colour >> 24) & 0xFF) / 255.0f);
    AddWordMessage(text, target, shade);
}

void CUIMouseGamePlay::RenderLowerMessages()
{
    CUIStyle* profile = GetProfile();
    SurfacePainter painter(*this, profile ? profile->GetFont() : nullptr, nullptr);
    m_screenMessages.RenderBand(CPlayScreenMessages::Lower, painter, TickNow());
}

void CUIMouseGamePlay::RenderMiddleMessages()
{
    CUIStyle* profile = GetProfile();
    SurfacePainter painter(*this, profile ? profile->GetFont() : nullptr, nullptr);
    m_screenMessages.RenderBand(CPlayScreenMessages::Middle, painter, TickNow());
}

void CUIMouseGamePlay::RenderUpperMessages()
{
    CUIStyle* profile = GetProfile();
    SurfacePainter painter(*this, profile ? profile->GetFont() : nullptr, nullptr);
    m_screenMessages.RenderBand(CPlayScreenMessages::Upper, painter, TickNow());
}

void CUIMouseGamePlay::RenderWordMessages()
{
    if (m_screenMessages.WordMessages().empty())
        return;
    CUIStyle* profile = GetProfile();
    CUIStyle* bubble = BubbleStyle();
    // A redeclared profile cuts its pieces again on its next use (once; later calls keep them).
    if (bubble)
        bubble->BuildBitmapArrayRects();
    SurfacePainter painter(*this, profile ? profile->GetFont() : nullptr, bubble);
    m_screenMessages.RenderWordMessages(painter, TickNow());
}

void CUIMouseGamePlay::RenderScreenMessages(IScreenMessagePainter& painter)
{
    const RHXu32 now = TickNow();
    m_screenMessages.RenderBand(CPlayScreenMessages::Lower, painter, now);
    m_screenMessages.RenderBand(CPlayScreenMessages::Middle, painter, now);
    m_screenMessages.RenderBand(CPlayScreenMessages::Upper, painter, now);
    m_screenMessages.RenderWordMessages(painter, now);
}
