// The screen slip: lines of a content file scrolling as one block, credits style.
#pragma once

#include <string>
#include <vector>

#include "Platform/ResourceManager.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Chat/UIScreenMsg.h"

// Main thread only. Script class "CUIScreenSlip". Steps on the system tick clock (the tickers'
// clock, CUIScreenMsg::Tick); once the block has passed, every further step calls the script
// function "EndScreenSlip".
class CUIScreenSlip : public CUIControlBase
{
  public:
    CUIScreenSlip();
    ~CUIScreenSlip() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIScreenSlip> sClassRecord;

    // The control base's wake, then the content file is read again.
    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // ---- Slots added after the control base's, in this order ----
    virtual void AddLine(RHXi32 id, const char* text);
    virtual void AddLineFlagged(RHXi32 id, const char* text, bool flag);
    virtual void SetLine(RHXi32 id, const char* text);
    virtual void DrawLine(const CPoint2I& point, RHXu32 index, bool horizontal);

    // Replaces the lines by those of ContentFileName; a missing file leaves none (one warning).
    void ReadContentFile();
    // The lines of a content file: split at line feeds, carriage returns dropped, a last line
    // without a line feed kept; every byte of a line is kept, however long.
    static void SplitContentLines(const std::string& bytes, std::vector<std::string>& lines);

    RHXu32 LineCount() const { return RHXu32(m_lines.size()); }
    const UIScreenTextRecord& Line(RHXu32 index) const { return m_lines[index]; }
    RHXi32 Shift() const { return m_shift; }

    // ---- Persistent fields ----
    RHXi32 m_slipType = SlipUp;
    CPoint2I m_size{5, 30};
    CPoint2I m_cellSize{80, 30};
    CPoint2I m_contentSize{600, 600};
    RHXi32 m_updateInterval = 100;
    RHXi32 m_perShiftSize = 5;
    RHXi32 m_initIncrement = 0;
    bool m_bShadowFont = false;
    const char* m_contentFileName;

  private:
    // The rows and cell width follow the lines.
    void LinesChanged();
    // One step when due; true when the block has passed (the end function is due).
    bool Update();
    void DrawLines(const CPoint2I& offset);

    std::vector<UIScreenTextRecord> m_lines;
    CResourceRef m_font;
    RHXu32 m_lastUpdateTick = 0;
    RHXu32 m_currentTick = 0;
    RHXi32 m_shift = 0;
};
