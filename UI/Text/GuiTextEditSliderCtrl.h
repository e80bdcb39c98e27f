// The numeric edit: a text edit holding a number kept in a range, formatted back with a format
// text and stepped by a spinner of two arrows (held: repeats after 750 ms) or by dragging.
#pragma once

#include <string>

#include "Math/Point.h"
#include "UI/Text/UITextEdit.h"

// Main thread only. Created by script ("new GuiTextEditSliderCtrl(name) { ... };").
class GuiTextEditSliderCtrl : public CUITextEdit
{
  public:
    // The spinner occupies this many pixels at the right edge.
    static constexpr RHXi32 kSpinnerWidth = 14;
    // A held arrow starts repeating after this long (event-clock milliseconds).
    static constexpr RHXu32 kRepeatDelayMs = 750;
    static constexpr RHXf32 kRateStep = 0.15f;
    // The value's text is formatted into this many bytes.
    static constexpr size_t kValueTextSize = 20;
    enum SpinState : RHXi32
    {
        SpinIdle = 0,
        SpinDragging = 1,
        SpinUp = 2,
        SpinDown = 3,
    };

    GuiTextEditSliderCtrl();

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUITextEdit::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<GuiTextEditSliderCtrl> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    // The text read as a number, clamped to the range and shown formatted.
    void ApplyText(const char* text) override;

    // Formats the value, runs altCommand and shows the text.
    void UpdateText();
    // The spinner's repeat of one frame (the render runs it).
    void SpinStep();
    RHXf32 GetValue() const { return m_value; }
    RHXf32 GetRate() const { return m_rate; }
    RHXi32 GetSpinState() const { return m_spinState; }

    // The value as the format shows it: the format when it holds exactly one float conversion
    // (flags, width, precision, then e, f or g), else "%3.2f"; never more than 19 bytes.
    static std::string FormatValue(const char* format, RHXf32 value);
    static bool IsFloatFormat(const char* format);

    // ---- Persistent fields ----
    const char* m_format;
    CPoint2I m_range{0, 1};
    RHXf32 m_increment = 1.0f;

  private:
    void Clamp();
    void DrawSpinner(const CPoint2I& offset);

    RHXf32 m_value = 0.0f;
    RHXf32 m_accumulator = 0.0f;
    RHXf32 m_rate = 0.0f;
    RHXu32 m_pressTime = 0;
    RHXi32 m_spinState = SpinIdle;
};
