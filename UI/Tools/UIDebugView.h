// The script debugger's overlay: 64 numbered text lines, each in its own colour, filled by
// scripts, and a list of coloured 3-D line segments the scripts keep.
#pragma once

#include "Common/DynamicArray.h"
#include "Math/Color.h"
#include "UI/Controls/UIText.h"

// Main thread only. Script class "CUIDebugView". Its own CUIText text is not drawn; the stored
// segments are drawn by nothing.
class CUIDebugView : public CUIText
{
  public:
    static constexpr RHXi32 kLineCount = 64;
    static constexpr RHXu32 kLineSize = 256;

    struct Segment
    {
        RHXf32 start[3];
        RHXf32 end[3];
        RHXf32 colour[4];
    };

    CUIDebugView();
    ~CUIDebugView() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIText::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIDebugView> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Line 0..63 gets the text (at most 255 characters) and the colour; other lines nothing.
    void SetLine(RHXi32 line, const char* text, const CColorF& colour);
    // 0..63: that line; 64 or more: nothing; negative: all lines.
    void ClearText(RHXi32 line);
    const char* LineText(RHXi32 line) const { return m_textLines[line]; }
    const CColorF& LineColour(RHXi32 line) const { return m_lineColours[line]; }
    CDynamicArray<Segment>& Segments() { return m_segments; }

  private:
    char m_textLines[kLineCount][kLineSize] = {};
    CColorF m_lineColours[kLineCount] = {};
    CDynamicArray<Segment> m_segments;
};
