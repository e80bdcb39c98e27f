// CUIMessageArray: shows the lines of a CMessageArray word-wrapped to the control's width, with
// clickable spans ("http://...") that call the control's "urlClickCallback".
#pragma once

#include <string>
#include <vector>

#include "UI/Core/UIControlBase.h"

class CMessageArray;

// Main thread only. Script class "CUIMessageArray".
class CUIMessageArray : public CUIControlBase
{
  public:
    static constexpr RHXu32 kMatchCount = 16;
    // A prefix is searched for with at most this many bytes.
    static constexpr size_t kMaxPrefixBytes = 499;

    CUIMessageArray();
    ~CUIMessageArray() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIMessageArray> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent) override;

    // ---- Slots added after the control base's, in this order ----
    virtual void OnLineInserted(RHXi32 index);
    virtual void OnLineDeleted(RHXi32 index);
    virtual void OnArrayRemoved();

    // Follows the array (replacing an earlier one with a warning); false for a null array.
    bool Attach(CMessageArray* array);
    void Detach();
    CMessageArray* AttachedArray() const { return m_attachedArray; }
    static RHXi32 SpectatorCallback(void* control, RHXi32 event, RHXi32 index);

    // A byte range of a line, end inclusive (an empty row is (start, start - 1)).
    struct Range
    {
        RHXi32 start = 0;
        RHXi32 end = -1;
    };
    struct Match
    {
        RHXi32 prefix = 0;
        RHXi32 start = 0;
        RHXi32 end = -1;
    };
    struct Segment
    {
        RHXi32 match = -1; // index into the line's matches, -1 for plain text
        RHXi32 start = 0;
        RHXi32 end = -1;
    };
    struct LineRecord
    {
        std::vector<Range> rows;
        std::vector<Match> matches;
        std::vector<std::vector<Segment>> segments; // per row
        RHXi32 firstRow = 0;
    };

    // The clickable spans of a text, in text order.
    std::vector<Match> FindMatches(const char* text) const;
    // The rows of a text at the control's width (continuation rows lineContinuedIndex narrower);
    // rows break at a space or tab where one lies in the row, else after the last whole character
    // that fits, never inside a double-byte character.
    std::vector<Range> WrapLine(const char* text) const;
    static std::vector<std::vector<Segment>> BuildLineElements(const std::vector<Range>& rows,
                                                               const std::vector<Match>& matches);
    // The line and the match number under a local point; (-1, -1) for none.
    void HitTest(const CPoint2I& local, RHXi32& line, RHXi32& match) const;

    RHXi32 RowHeight() const;
    const std::vector<LineRecord>& Lines() const { return m_lines; }

    // ---- Persistent fields ----
    RHXi32 m_lineSpacing = 0;
    RHXi32 m_lineContinuedIndex = 10;
    const char* m_allowedMatches[kMatchCount];
    CColorI m_matchColor{0, 0, 255, 255};
    RHXi32 m_maxColorIndex = 9;

  private:
    void Renumber(RHXi32& totalRows);
    CGraphicFont* Font() const;

    CMessageArray* m_attachedArray = nullptr;
    bool m_destroying = false;
    bool m_mouseIsDown = false;
    RHXi32 m_mouseDownLine = -1;
    RHXi32 m_mouseDownMatch = -1;
    std::vector<LineRecord> m_lines;
};
