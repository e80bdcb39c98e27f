// The script debugger's source view: a script file one line per row with a breakpoint gutter, the
// line where execution stopped, text selection, search and the variable under the mouse pointer.
#pragma once

#include <string>
#include <vector>

#include "Common/DynamicArray.h"
#include "UI/Lists/UIHierarchy.h"

// Main thread only. Script class "CDebugFileView"; meant to sit in a scroll container. The
// breakpoint marks are set only by the scripts ("setBreak", "removeBreak"): a gutter click only
// tells them ("onSetBreakPoint", "onRemoveBreakPoint").
class CDebugFileView : public CUIHierarchy
{
  public:
    static constexpr RHXi32 kGutterWidth = 44;
    static constexpr RHXi32 kBreakMarkX = 4;
    static constexpr RHXi32 kArrowX = 12;
    static constexpr RHXu32 kNameSize = 256;

    struct LineEntry
    {
        RHXu8 breakable = 0;
        RHXu8 hasBreak = 0;
        char* text = nullptr; // owned
    };

    CDebugFileView();
    ~CDebugFileView() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CDebugFileView> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // Loads the file through the resource manager; false (quietly) on an empty name or an empty
    // or missing file. The same name again keeps what is shown, marks included.
    bool OpenFile(const char* file);
    // The rows of a source text: split at line feeds (the text after the last one only when not
    // empty), carriage returns dropped, each tab three blanks.
    static void SplitSource(const char* text, std::vector<std::string>& lines);
    // Brings the 1-based line into the parent's view (as the fifth row when it was outside) and
    // selects its row.
    void ScrollToLine(RHXi32 line);
    void SetCurrentLine(RHXi32 line, bool display);
    // Case-insensitive search continuing after the last match of the same text.
    bool FindText(const char* text);
    // The index of the first character of the line text whose right edge lies beyond x; -1 past
    // the end.
    RHXi32 CharIndexAt(const char* text, RHXi32 x) const;

    RHXu32 LineCount() const { return m_lines.Count(); }
    const LineEntry* Line(RHXi32 line) const; // 1-based; null outside
    LineEntry* Line(RHXi32 line);

    const char* m_openFile = nullptr;
    const char* m_currentFile = nullptr;
    RHXi32 m_currentLine = -1;
    bool m_selecting = false;
    RHXi32 m_selectAnchor = 0;
    RHXi32 m_selStart = -1;
    RHXi32 m_selEnd = -1;
    char m_watchName[kNameSize] = {};
    RHXi32 m_watchStart = 0;
    RHXi32 m_watchEnd = 0;
    char m_findText[kNameSize] = {};
    RHXi32 m_lastFoundLine = -1;

  private:
    void FreeLines();
    // Cell width from the widest line and height from the font, then the grid size: only when
    // the grid's font is loaded.
    void MeasureCells();
    // The name under a control-local point into m_watchName (empty when none).
    void ProbeWatch(const CPoint2I& local);
    const char* RowText(RHXi32 row) const;

    CDynamicArray<LineEntry> m_lines;
    // The name DbgSetCursorWatch was last told (empty: it was told nothing is under the pointer).
    char m_toldWatch[kNameSize] = {};
};
