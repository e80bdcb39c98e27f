// The canvas: the root control of the user interface, its input dispatch, layers, frame render,
// message boxes, hardware cursor, text tables and script interface.
#pragma once

#include <map>
#include <string>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "Platform/GameEvent.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIEvent.h"

class CStream;
class CUICursor;

// What the canvas needs of subsystems above the interface (the gameplay state, the window layer).
// Each is installed by its owner at start-up; a null entry means the subsystem is not there:
// nothing is dragged or cast, nothing is pinned.
struct UICanvasHooks
{
    // Gameplay state: whether it exists, a shortcut drag in progress and its cancel, the pending
    // target value of ResetCursor.
    bool (*gameplayStateExists)() = nullptr;
    bool (*isDraggingShortcut)() = nullptr;
    void (*clearDragShortcut)() = nullptr;
    RHXi32 (*pendingTarget)() = nullptr;
    // The local player is casting a skill: install the skill-cancel action and return true;
    // false when nothing is being cast.
    bool (*cancelSkillCast)() = nullptr;
    // Whether an object is a context menu, and clearing its current and hovered items.
    void (*resetContextMenu)(CUIControlBase* menu) = nullptr;
    // Whether a control is a text edit (repaints when it loses focus to a click).
    bool (*isTextEdit)(CUIControlBase* control) = nullptr;
};

extern UICanvasHooks CanvasHooks;

// A text table: key text to value text, ordered by key.
using UITextTable = std::map<std::string, std::string>;

// Main thread only. One canvas per process, made by the start-up script (CreateCanvas) or a test.
class CUIMainWnd : public CUIControlBase, public CUICanvasHost
{
  public:
    CUIMainWnd();
    ~CUIMainWnd() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIMainWnd> sClassRecord;

    // The one canvas, or null.
    static CUIMainWnd* Instance();
    // Creates the one canvas on the open main window and registers it as "g_pMainWnd"; null when
    // it cannot be made (a canvas exists already, or the name cannot be registered). It also
    // registers the canvas script functions and shows the program cursor "103".
    static CUIMainWnd* Create();

    // ---- Input ----
    // True when a control took the event.
    bool ProcessInputEvent(const InputEvent& event);
    // The system cursor at a client position: two synthetic axis events.
    void ProcessMousePosition(RHXi32 x, RHXi32 y, RHXu8 modifier);
    void NudgeCursor();
    // Every time event: a nudge at most every 500 ms while no drag or target pick is pending.
    void PeriodicNudge();
    void SetFirstResponder(CUIControlBase* control) override;
    void AddAcceleratorKey(CUIControlBase* control, RHXu32 index, RHXu32 keyCode, RHXu32 modifier);
    void MouseLock(CUIControlBase* control) override;
    void MouseUnlock(CUIControlBase* control) override;
    void UpdateMouseOver(const UIEvent& event);
    void UpdateMouseOverLocked(const UIEvent& event);
    bool FocusNext();
    void FocusPrevious();
    void OnLeftMouseDown(const UIEvent& event);

    // ---- Layers and frames ----
    void SetContentControl(CUIControlBase* control);
    void PushDialogControl(CUIControlBase* control, RHXi32 layer);
    void PopDialogControl(CUIControlBase* control);
    void PopDialogLayer(RHXi32 layer);
    void UpdateCursorVisibility();
    void AddDirtyRect(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h);
    void AddDirtyRect(const CRectI& rect) override;
    void InvalidateAll();
    CRectI ComputeUpdateRect();
    // One frame; with preRenderOnly only the pre-frame pass runs.
    void RenderFrame(bool preRenderOnly);
    void RepaintNow();
    // colour: red in the lowest byte, then green, then blue.
    void SetFade(bool fadeIn, RHXi32 step, RHXu32 colour);
    CUIControlBase* TopLayer() const;
    CUIControlBase* Content() const;

    // ---- Message boxes ----
    void ShowOkDialog(const char* text, const char* okScript);
    void ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript);
    void ShowReviveDialog(const char* text, const char* yesScript, const char* noScript);
    void ShowCancelDialog(const char* text, const char* cancelScript);
    void ShowConfirmWindow(const char* text, const char* yesScript, const char* noScript);
    void ShowCancelWindow(const char* text, const char* cancelScript);
    void ShowOkLessWindow(const char* text, const char* yesScript);
    void CloseMessageBoxes();
    void CloseYesNoDialog();

    // ---- Cursor and tables ----
    void SetCursorImage(const char* name, bool fromResources);
    // Destroys the cursors made so far (the canvas's destructor: the process ends or a test does).
    void ReleaseCursors();
    // Centre of "GUIWindow01_BGPost" in canvas (client) coordinates: its position walked up
    // through its parents plus half its extent; 0 0 without it.
    static CPoint2I GetBGPostCentre();
    // The same for any named control; false (x, y untouched) when there is no such control.
    static bool GetBGPostCentre(const char* controlName, RHXi32& x, RHXi32& y);
    // False when the file cannot be opened. A damaged record ends the load with one console
    // line; the records before it stay.
    static bool LoadTextTable(UITextTable& table, const char* path);
    // The records of a table stream (name: for the console line).
    static void ReadTextTable(UITextTable& table, CStream& stream, const char* name);
    static UITextTable& MapNameTable();
    static UITextTable& HelpInfoTable();
    static std::string LookupMapNameById(RHXi32 id);
    static const char* LookupMapNameByIdText(const char* id);
    static const char* LookupMapIdByName(const char* name);
    static const char* LookupHelpInfo(const char* title);
    // Registers SetCursorEx and IDChangeMapName.
    static void RegisterScriptFunctions();

    // ---- Canvas host and accessors ----
    CUIControlBase* GetMouseLockControl() const override;
    CUIControlBase* GetCanvasFirstResponder() const override { return GetFirstResponder(); }
    CPoint2F GetCursorPosition() const override { return m_cursorPosition; }
    CDynamicArray<AcceleratorEntry>& Accelerators() override { return m_accelerators; }
    bool IsLeftButtonDown() const override { return m_leftDown; }
    void SetCursorPosition(const CPoint2F& p) { m_cursorPosition = p; }
    bool IsCursorOn() const { return m_cursorOn; }
    void SetCursorOn(bool on);
    CUIControlBase* GetMouseOverControl() const;
    void SetMouseOverControl(CUIControlBase* control);
    void ClearMouseOverControl() { SetMouseOverControl(nullptr); }
    const UIEvent& LastEvent() const { return m_lastEvent; }
    const CRectI& DirtyRect() const { return m_dirtyRect; }

    // ---- Fields ----
    RHXu32 m_nextNudgeTime = 0;
    RHXf32 m_mouseSensitivity = 1.0f;
    bool m_showCursor = true;
    bool m_systemCursorHidden = false;
    CUICursor* m_cursorObject = nullptr;
    bool m_renderFront = false;
    RHXi32 m_fadeMode = 0;
    RHXi32 m_fadeAlpha = 0;
    CColorI m_fadeColor{0, 0, 0, 255};
    RHXi32 m_fadeStep = 3;
    // Set by the game connection's first control state.
    RHXu8 m_initialControlFlag = 0;
    std::string m_currentCursorName = "103";
    void* m_cursorHandle = nullptr;
    bool m_cursorFromImage = false;

  private:
    bool DispatchKey(const InputEvent& e);
    bool DispatchMouse(const InputEvent& e);
    void Motion(const InputEvent& e);
    void ClickCount(RHXi32 button, RHXu32 window);
    void RightMouseDown(const UIEvent& event);
    void MiddleMouseDown(const UIEvent& event);
    const AcceleratorEntry* FindAccelerator(RHXu32 keyCode, RHXu32 modifier) const;
    void CloseContextMenu(bool callAddOpenWndNum);
    void CloseListBox();
    void Watch(CObjectBase*& slot, CObjectBase* value);
    void TakeOff(CUIControlBase* layer);
    void SetFocusTo(CUIControlBase* control);
    // Fills and shows one message box row.
    void ShowBox(int row, const char* text, const char* const* scripts);

    bool m_cursorOn = true;
    CPoint2F m_cursorPosition{0, 0};
    CObjectBase* m_mouseLockControl = nullptr;
    CObjectBase* m_mouseOverControl = nullptr;
    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_middleDown = false;
    UIEvent m_lastEvent;
    RHXu8 m_clickCount = 0;
    RHXu32 m_lastClickTime = 0;
    RHXi32 m_lastClickButton = 0;
    CDynamicArray<AcceleratorEntry> m_accelerators;
    CRectI m_dirtyRect{{0, 0}, {0, 0}};
    CRectI m_previousDirtyRect{{0, 0}, {0, 0}};
    CRectI m_earlierDirtyRect{{0, 0}, {0, 0}};
};
