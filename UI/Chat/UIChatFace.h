// The emote picker of the chat window: a grid of emote images from the profile's pieces that names
// the emote under the pointer and reports the one clicked.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIChatFace". Emote numbers are cell index + 1; the script
// function "UIGetEmotionText" names the hovered one (its text becomes the help tip) and
// "UISelectEmote" receives the one clicked.
class CUIChatFace : public CUIControlBase
{
  public:
    static constexpr RHXi32 kNoCell = -1;

    CUIChatFace();
    ~CUIChatFace() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIChatFace> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;

    RHXi32 HoveredCell() const { return m_hovered; }
    RHXi32 CellWidth() const { return m_cellWidth; }
    RHXi32 CellHeight() const { return m_cellHeight; }

    // ---- Persistent fields ----
    RHXi32 m_columnCount = 0;
    RHXi32 m_rowCount = 0;
    const char* m_backgroundImageName;

  private:
    // A grid without rows or columns has no cells (and no cell size).
    bool HasCells() const { return m_columnCount > 0 && m_rowCount > 0; }
    void ComputeCellSize();

    CTextureRef m_background;
    RHXi32 m_cellWidth = 0;
    RHXi32 m_cellHeight = 0;
    RHXi32 m_hovered = kNoCell;
};
