// Fixtures of the canvas tests: a recording control class whose handlers log their calls, and a
// canvas named "g_pMainWnd" with a script-built screen on it.
#pragma once

#include <string>
#include <vector>

#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIMainWnd.h"
#include "UITestSupport.h"

namespace UITest
{
// The calls of the recording controls, "Name.Handler" each.
std::vector<std::string>& Log();

// "UITestRecorder": logs every mouse and key handler; OnKeyDown takes Return only.
class Recorder : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CUIClass<Recorder> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}

    void OnMouseDown(const UIEvent& e) override;
    void OnMouseUp(const UIEvent& e) override;
    void OnMouseDragged(const UIEvent& e) override;
    void OnRightMouseDown(const UIEvent& e) override;
    void OnRightMouseUp(const UIEvent& e) override;
    void OnMiddleMouseDown(const UIEvent& e) override;
    void OnMouseMove(const UIEvent& e) override;
    void OnMouseEnter(const UIEvent& e) override;
    void OnMouseLeave(const UIEvent& e) override;
    bool OnWheelUp(const UIEvent& e) override;
    bool OnWheelDown(const UIEvent& e) override;
    bool OnKeyDown(const UIEvent& e) override;
    bool OnKeyUp(const UIEvent& e) override;
    bool OnKeyRepeat(const UIEvent& e) override;
    bool OnKeyChar(const UIEvent& e) override;
    void OnAcceleratorDown(RHXu32 index) override;
    void OnAcceleratorUp(RHXu32 index) override;
    void RebuildAccelerators() override;

    bool deleteOnDown = false;
    bool deleteOnEnter = false;
    RHXu32 acceleratorKey = 0; // added to the canvas table by RebuildAccelerators when not 0

  private:
    void Note(const std::string& what);
};

// The console fixture with a canvas of 800 x 600.
class CanvasTest : public ConsoleTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
    // Content (800 x 600) with A (0 0, 300 x 300), B (300 0, 300 x 300) and the two tab
    // controls Edit and Edit2 below them, set as the canvas content.
    void Screen();
    static CUIControlBase* Ctrl(const char* name);

    CUIMainWnd* m_canvas = nullptr;
};
} // namespace UITest
