// The sliders: the value slider (a track from profile pieces with a thumb the mouse drags,
// optionally snapping to ticks and showing its value) and the image that scrolls by itself.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUISlider".
class CUISlider : public CUIControlBase
{
  public:
    static constexpr RHXu32 kTrackPieces = 5;
    static constexpr RHXi32 kTrackMargin = 5; // pixels before the track
    static constexpr RHXi32 kTrackInset = 10; // pixels of width the track loses
    static constexpr RHXi32 kThumbWidth = 8;
    static constexpr RHXi32 kThumbHeight = 20;

    CUISlider();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUISlider> sClassRecord;

    void SetScriptValue(const char* value) override;
    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;

    // The value under a control-local point, clamped and snapped to the ticks.
    RHXf32 ValueFromPoint(const CPoint2I& local) const;
    // Clamps, places the thumb, writes $value (naming it in "variable"), repaints; unless quiet
    // evaluates altCommand.
    void SetValue(RHXf32 value, bool quiet);
    RHXf32 GetValue() const { return m_value; }
    const CRectI& Thumb() const { return m_thumb; }

    CPoint2F m_range{0.0f, 1.0f};
    RHXi32 m_ticks = 1000;
    RHXf32 m_value = 0.5f;
    bool m_showValue = false;

  private:
    bool Usable() const { return m_active && m_awake && m_visible; }
    void EvaluateAltCommand();
    CRectI m_thumb{};
    bool m_pressed = false;
    bool m_hover = false;
};

// Main thread only. Script class "CUISliderImage".
class CUISliderImage : public CUIControlBase
{
  public:
    enum SliderTypes : RHXi32
    {
        Still = 0,
        Horizontal = 1,
        Vertical = 2,
    };

    CUISliderImage();
    ~CUISliderImage() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUISliderImage> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;

    void SetImage(const char* name);
    // One step check on the game clock (the draw runs it).
    void StepOffset();
    const CPoint2I& Offset() const { return m_offset; }

    const char* m_bitmapName;
    RHXi32 m_updateInterval = 300;
    RHXi32 m_sliderType = Still;
    RHXi32 m_sliderStep = 10;
    bool m_drawOriginalSize = false; // stored only

  private:
    CTextureRef m_texture;
    CPoint2I m_offset{0, 0};
    RHXu32 m_lastStepTime = 0;
    RHXu32 m_carried = 0;
};
