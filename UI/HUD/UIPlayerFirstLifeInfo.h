// CUIPlayerFirstLifeInfo: three image bars of the local player's HP, ESP and SP, each showing the
// filled part of its image in one of four fill directions ("back", "front", "up", "down").
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIPlayerFirstLifeInfo".
class CUIPlayerFirstLifeInfo : public CUIControlBase
{
  public:
    enum RenderModes : RHXi32
    {
        ModeBack = 0,  // the left part
        ModeFront = 1, // the right part
        ModeUp = 2,    // the bottom part
        ModeDown = 3,  // the top part
    };

    CUIPlayerFirstLifeInfo();
    ~CUIPlayerFirstLifeInfo() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPlayerFirstLifeInfo> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnRightMouseDragged(const UIEvent& event) override;
    void OnMiddleMouseUp(const UIEvent& event) override;
    void OnMiddleMouseDown(const UIEvent& event) override;
    void OnMiddleMouseDragged(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // The three ratios from the local player (current below 1 counts as 0, over the maximum; a
    // maximum of 0 or less gives 0). False when asleep or without a local player.
    bool UpdateRatios();
    // The source part of a texture of tw x th and the destination for a bar of the extent at the
    // offset, filled to the ratio in the mode.
    static void BarRects(RHXi32 mode, RHXf32 ratio, const CRectI& extent, const CPoint2I& offset, RHXi32 tw,
                         RHXi32 th, CRectI& dst, CRectI& src);

    RHXf32 m_hpRatio = 0.0f, m_espRatio = 0.0f, m_spRatio = 0.0f;
    RHXi32 m_renderMode = ModeBack;
    const char* m_hpFile;
    const char* m_esFile;
    const char* m_mpFile;
    const char* m_backImage;
    CTextureRef m_hpImage, m_espImage, m_spImage, m_background;
    CRectI m_hpExtent, m_esExtent, m_mpExtent;
};
