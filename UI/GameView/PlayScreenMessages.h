// CPlayScreenMessages: the play control's floating texts over the 3-D view: three bands of centred
// messages that fade in and out, and speech bubbles that float above game objects.
#pragma once

#include <deque>
#include <string>

#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Script/Objects/ObjectRef.h"


// What the queues draw with: the two fonts, the bubble frame's pieces, the surface and the view's
// projection. The play control draws through GSurface; tests and the benchmark record the calls.
class IScreenMessagePainter
{
  public:
    enum Font
    {
        BandFont,   // the play control's profile font
        BubbleFont, // the "style_bubble" profile font
    };

    virtual ~IScreenMessagePainter() = default;
    virtual bool HasFont(Font font) = 0;
    virtual RHXi32 TextWidth(Font font, const char* text, RHXu32 length) = 0;
    virtual RHXi32 FontHeight(Font font) = 0;
    // The client size of the main window.
    virtual void GetClientSize(RHXi32& width, RHXi32& height) = 0;
    virtual void SetModulateColor(const CColorF& colour) = 0;
    virtual void ClearModulateColor() = 0;
    // The text in the shadow colour one pixel right and below, then in the modulate colour.
    virtual void DrawTextShadow(Font font, const CPoint2I& point, const char* text, const CColorF& shadow) = 0;
    virtual void DrawText(Font font, const CPoint2I& point, const char* text, RHXu32 length) = 0;
    // The bubble profile's cut bitmap pieces.
    virtual RHXu32 FramePieceCount() = 0;
    virtual CRectI FramePiece(RHXu32 index) = 0;
    virtual void DrawFramePiece(const CPoint2I& point, const CRectI& source) = 0;
    virtual void DrawFramePieceStretched(const CRectI& target, const CRectI& source) = 0;
    // Canvas x, y and depth of a world point; false behind the camera or outside the depth range.
    virtual bool ProjectToScreen(const CPoint3F& world, CPoint3F& screen) = 0;
};

// Main thread only. Times are milliseconds of the caller's clock (the system tick), unsigned 32-bit
// so that differences survive the wrap.
class CPlayScreenMessages
{
  public:
    enum Band
    {
        Upper,
        Middle,
        Lower,
        BandCount
    };
    // A band holds at most this many messages: a newer posting pushes the oldest out.
    static constexpr RHXu32 kBandCapacity = 2;
    // Band and bubble texts are kept to this many bytes with their terminator, cut on a whole
    // character.
    static constexpr std::size_t kTextBytes = 1024;
    static constexpr RHXi32 kBubbleLife = 200;

    struct BandMessage
    {
        std::string text;
        RHXi32 alpha = 0;
        RHXu32 startTime = 0;
        CColorI colour{255, 255, 255, 255};
        RHXi32 placement = 0; // 0 centred, 1 left column
    };
    struct WordMessage
    {
        std::string text;
        RHXu32 stepTime = 0;
        RHXi32 life = kBubbleLife;
        CColorF colour{1, 1, 1, 1};
        CObjectRef<CGameObject> object;
    };

    // 0 green, 1 yellow, 2 red, any other value the colour packed as 0xAABBGGRR.
    static CColorI ColourFromCode(RHXi32 code);

    void Post(Band band, const char* text, RHXi32 colourCode, RHXi32 placement, RHXu32 now);
    void RenderBand(Band band, IScreenMessagePainter& painter, RHXu32 now);
    // Nothing for a null object or an empty text; the same object's bubble takes the new text and
    // colour in its place and starts its life again.
    void AddWordMessage(const char* text, CGameObject* object, const CColorF& colour);
    void RenderWordMessages(IScreenMessagePainter& painter, RHXu32 now);
    void Clear();

    const std::deque<BandMessage>& Messages(Band band) const { return m_bands[band]; }
    const std::deque<WordMessage>& WordMessages() const { return m_words; }
    // The band's opacity elapsed milliseconds after posting, from the alpha it holds now.
    static RHXi32 BandAlpha(Band band, RHXu32 elapsed, RHXi32 current);

  private:
    void DrawBubbleFrame(IScreenMessagePainter& painter, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h);

    std::deque<BandMessage> m_bands[BandCount];
    std::deque<WordMessage> m_words;
};
