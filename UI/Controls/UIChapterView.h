// The chapter view: a chapter text file shown as a block of lines that slides in on the game
// clock and settles in the middle of the view.
#pragma once

#include <string>
#include <vector>

#include "Platform/ResourceManager.h"
#include "UI/Controls/UIImage.h"

class CGraphicFont;

// Main thread only. Script class "CUIChapterView". Start loads ChapterFile and starts the slide;
// Stop (the script method, a click or any key) frees the lines and calls the script function
// "OnShowChaptercomComplete". The slide itself never calls it.
class CUIChapterView : public CUIImage
{
  public:
    static constexpr RHXu32 kMaxLines = 20;
    // Game-time milliseconds between two slide steps (a step needs more than this).
    static constexpr RHXu32 kStepPeriod = 100;
    static constexpr const char* kChapterPathFormat = "Client/GUI/Skins_en/clew%d.txt";
    static constexpr const char* kCompleteFunction = "OnShowChaptercomComplete";

    CUIChapterView();
    ~CUIChapterView() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIChapterView> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseDown(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;

    void Start();
    void Stop();
    // ChapterFile becomes this view's own interned "Client/GUI/Skins_en/clew<id>.txt".
    void SetChapterTextID(RHXi32 id);

    bool IsRunning() const { return m_running; }
    RHXi32 Shift() const { return m_shift; }
    RHXu32 LineCount() const { return RHXu32(m_lines.size()); }
    const std::string& LineText(RHXu32 index) const { return m_lines[index]; }
    const CPoint2I& LineOffset(RHXu32 index) const { return m_lineOffsets[index]; }
    RHXi32 BlockWidth() const { return m_blockWidth; }

    // ---- Persistent fields ----
    const char* m_chapterFile;
    CPoint2I m_ptSt{0, 0};
    RHXi32 m_speedPixels = 1;
    RHXi32 m_speedUnitTime = 4000;
    RHXi32 m_lineInterval = 0;

  private:
    CGraphicFont* Font() const;
    // Reads at most kMaxLines lines; false when the file cannot be opened.
    bool ReadLines();
    void LayOutLines();
    // One slide step, when due.
    void Step();

    std::vector<std::string> m_lines;
    CPoint2I m_lineOffsets[kMaxLines] = {};
    RHXi32 m_blockWidth = 0;
    bool m_running = false;
    RHXu32 m_startTime = 0;
    RHXu32 m_lastStepTime = 0;
    RHXi32 m_shift = 0;
    CPoint2I m_origin{0, 0};
};
