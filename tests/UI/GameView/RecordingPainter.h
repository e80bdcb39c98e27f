// A screen-message painter that records every call: each character is 8 pixels wide (a double-
// byte character 16) and the fonts 12 pixels high; a world point projects to (100 + 10x, 300 - 10z).
#pragma once

#include <string>
#include <vector>

#include "UI/GameView/PlayScreenMessages.h"

class RecordingPainter : public IScreenMessagePainter
{
  public:
    struct Call
    {
        std::string kind; // "text", "shadow", "piece", "stretch", "modulate", "clear"
        CPoint2I point{0, 0};
        CRectI target{};
        CRectI source{};
        std::string text;
        CColorF colour{0, 0, 0, 0};
    };

    bool HasFont(Font font) override { return font == BandFont ? bandFont : bubbleFont; }
    RHXi32 TextWidth(Font, const char* text, RHXu32 length) override
    {
        RHXi32 width = 0;
        for (RHXu32 i = 0; i < length && text[i]; ++i)
        {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0x81 && b <= 0xFE && i + 1 < length && text[i + 1])
            {
                width += 16;
                ++i;
            }
            else
                width += 8;
        }
        return width;
    }
    RHXi32 FontHeight(Font) override { return 12; }
    void GetClientSize(RHXi32& w, RHXi32& h) override
    {
        w = width;
        h = height;
    }
    void SetModulateColor(const CColorF& c) override { Record("modulate").colour = c; }
    void ClearModulateColor() override { Record("clear"); }
    void DrawTextShadow(Font, const CPoint2I& p, const char* text, const CColorF& shadow) override
    {
        Call& call = Record("shadow");
        call.point = p;
        call.text = text;
        call.colour = shadow;
    }
    void DrawText(Font, const CPoint2I& p, const char* text, RHXu32 length) override
    {
        Call& call = Record("text");
        call.point = p;
        call.text.assign(text, length);
    }
    RHXu32 FramePieceCount() override { return static_cast<RHXu32>(pieces.size()); }
    CRectI FramePiece(RHXu32 i) override { return pieces[i]; }
    void DrawFramePiece(const CPoint2I& p, const CRectI& source) override
    {
        Call& call = Record("piece");
        call.target = {p, source.extent};
        call.source = source;
    }
    void DrawFramePieceStretched(const CRectI& target, const CRectI& source) override
    {
        Call& call = Record("stretch");
        call.target = target;
        call.source = source;
    }
    bool ProjectToScreen(const CPoint3F& world, CPoint3F& screen) override
    {
        if (!projects)
            return false;
        screen = {100.0f + 10.0f * world.x, 300.0f - 10.0f * world.z, 0.5f};
        return true;
    }

    std::vector<Call> Of(const std::string& kind) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

    bool bandFont = true, bubbleFont = true, projects = true;
    RHXi32 width = 1024, height = 768;
    std::vector<CRectI> pieces;
    std::vector<Call> calls;

  private:
    Call& Record(const char* kind)
    {
        calls.push_back(Call{});
        calls.back().kind = kind;
        return calls.back();
    }
};
