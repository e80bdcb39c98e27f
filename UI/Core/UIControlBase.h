// The control base: every element of the interface is a named script object that is also the
// group of its child controls, with geometry, sizing rules, focus, drawing and a mark-up text.
#pragma once

#include <map>

#include "Common/ChunkAllocator.h"
#include "Common/Types.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/GroupBase.h"
#include "UI/Core/UIClassRecord.h"
#include "UI/Core/UIEvent.h"
#include "UI/Core/UIMarkupTags.h"

class CUIStyle;
class CUICanvasHost;
class CGraphicFont;

// The type bit of the object flags (bit 3 of the highest byte) that marks an object as a control.
constexpr RHXu32 kControlTypeFlag = 0x08000000u;

// Sizing rules of horizSizing and vertSizing.
enum UISizing : RHXi32
{
    SizingOrigin = 0,
    SizingFar = 1,     // "right" / "bottom"
    SizingStretch = 2, // "width" / "height"
    SizingNear = 3,    // "left" / "top"
    SizingCenter = 4,
    SizingRelative = 5,
};

// Main thread only. Controls are created by script ("new CUIControlBase(name) { ... };"), joined
// to a parent with AddObject and woken with the parent; the canvas drives them through the
// virtual operations below.
class CUIControlBase : public CGroupBase
{
  public:
    CUIControlBase();
    ~CUIControlBase() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CGroupBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    // Registers the control base's script methods in the namespace of className (classes whose
    // records register them again under their own name).
    static void RegisterScriptMethodsIn(const char* className);

    // ---- Object-model operations ----
    bool AcceptArguments(RHXi32 count, const char** texts) override;
    // Registers, names the namespace after the object (parent: the class namespace), joins
    // GuiGroup and raises "OnAdd".
    bool OnAdd() override;
    // Raises "OnRelease", drops focus, then unregisters the children.
    void OnRemove() override;
    // Reload: drop the resources but stay counted awake; then wake again.
    void SuspendHook() override; // SleepForReload
    void ResumeHook() override;  // WakeForReload
    // Controls only; a member already present is left alone. An awake parent wakes the child.
    void AddObject(CObjectBase* object) override;
    // An awake parent puts the child's subtree to sleep first.
    void RemoveObject(CObjectBase* object) override;
    // A script that assigns "profile" on a drawn control: the field's type gave the old profile's
    // use back, so the new one is acquired on the next draw.
    void OnFieldModified(const char* fieldName) override;

    // ---- Control operations, in slot order ----
    virtual const char* GetNamespaceName() const;
    virtual const char* GetScriptValue();
    virtual void SetScriptValue(const char* value);
    virtual void PrepareClipRect(const CRectI& childRect);
    virtual void ApplyVisible(bool show);
    virtual void ParentVisibilityChanged(bool show);
    virtual void ParseMarkup();
    virtual bool IsOrContains(const CUIControlBase* control) const;
    virtual bool PointInRect(const CPoint2I& point) const;
    virtual void GetCursorState(void*& cursor, bool& show, const UIEvent& lastEvent);
    virtual void SetFocus(bool focus);
    virtual void AssignHelpText(const char* text);
    virtual void SetHelpTag(RHXi32 tag);
    virtual RHXi32 GetHelpTag() const;
    virtual const char* GetHelpText() const;
    virtual void SetHelpText(const char* text);
    virtual bool GetHelpBackground() const;
    virtual void SetHelpBackground(bool on);
    virtual CColorI GetHelpBackgroundColor() const;
    virtual void SetHelpBackgroundColor(const CColorI& color);
    virtual bool OnWakeUp();
    virtual void OnSleep();
    virtual void BeforeFrame();
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnRender(const CPoint2I& offset, const CRectI& updateRect);
    virtual void OnLaunch();
    virtual bool OnRawInput(const void* inputEvent);
    virtual void OnMouseUp(const UIEvent& event);
    virtual void OnMouseDown(const UIEvent& event);
    virtual void OnMouseDragged(const UIEvent& event);
    virtual void OnRightMouseUp(const UIEvent& event);
    virtual void OnRightMouseDown(const UIEvent& event);
    virtual void OnRightMouseDragged(const UIEvent& event);
    virtual void OnMiddleMouseUp(const UIEvent& event);
    virtual void OnMiddleMouseDown(const UIEvent& event);
    virtual void OnMiddleMouseDragged(const UIEvent& event);
    virtual void OnMouseMove(const UIEvent& event);
    virtual void OnMouseEnter(const UIEvent& event);
    virtual void OnMouseLeave(const UIEvent& event);
    virtual bool OnWheelUp(const UIEvent& event);
    virtual bool OnWheelDown(const UIEvent& event);
    virtual bool OnKeyDown(const UIEvent& event);
    virtual bool OnKeyUp(const UIEvent& event);
    virtual bool OnKeyRepeat(const UIEvent& event);
    virtual bool OnKeyChar(const UIEvent& event);
    virtual void RebuildAccelerators();
    virtual void OnAcceleratorDown(RHXu32 index);
    virtual void OnAcceleratorUp(RHXu32 index);
    virtual void SetFirstResponder(CUIControlBase* control);
    virtual void InvalidateSelf();
    virtual void SetBounds(const CPoint2I& position, const CPoint2I& extent);
    virtual void OnChildResized(CUIControlBase* child);
    virtual void OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent);
    virtual void OnSiblingMessage(RHXi32 number, CUIControlBase* sender);
    virtual void Show();
    virtual void Hide();
    virtual CUIControlBase* FirstFocusable();
    virtual CUIControlBase* LastFocusable(bool reset);
    virtual CUIControlBase* PreviousFocusable(CUIControlBase* current, bool reset);
    virtual CUIControlBase* NextFocusable(CUIControlBase* current, bool reset);
    virtual CUIControlBase* FindControlAt(const CPoint2I& point, RHXi32 layer);
    virtual void GetScrollLineSize(RHXi32& vertical, RHXi32& horizontal);

    // ---- Lifecycle ----
    // Wakes the children that sleep (depth first), then this control; a control whose OnWakeUp
    // fails is reported and deleted.
    void WakeUp();
    void SleepTree();
    void BeforeFrameTree();
    void SetProfile(CUIStyle* profile);
    // The profile, or null when none could be bound (or the bound one was deleted).
    CUIStyle* GetProfile() const;

    // ---- The tree ----
    // The object's group when it is a control.
    static CUIControlBase* AsControl(CObjectBase* object);
    CUIControlBase* GetParentControl() const;
    // The canvas at the top of the parent chain, or null when the control is not on screen.
    CUICanvasHost* GetCanvas() const;
    // The number of control children and the child at an index (members that are controls).
    CUIControlBase* ChildAt(RHXu32 index) const { return AsControl(At(index)); }

    // ---- Geometry ----
    CPoint2I LocalToGlobal(const CPoint2I& point) const;
    CPoint2I GlobalToLocal(const CPoint2I& point) const;
    void SetPositionScaled(RHXi32 x, RHXi32 y);
    void SetExtentScaled(RHXi32 w, RHXi32 h);
    void SetPositionRaw(RHXi32 x, RHXi32 y);
    void SetExtentRaw(RHXi32 w, RHXi32 h);
    // Position and extent at once, with no notification.
    void SetRectRaw(const CPoint2I& position, const CPoint2I& extent);
    void SetSizing(RHXi32 horizontal, RHXi32 vertical);
    static void ScaleRect(CRectI& rect, const CPoint2I& oldExtent, const CPoint2I& newExtent);
    void InvalidateRect(const CRectI& localRect);
    void NotifySiblings(RHXi32 number);

    // ---- Focus and the mouse ----
    void FocusSelf();
    void DropFocus();
    void SetActiveFlag(bool active);
    bool IsFirstResponder() const;
    void CaptureMouse();
    void ReleaseMouse();
    bool IsMouseLocked() const;
    bool IsCursorOver() const;
    // Moves the accelerators of window (and of the controls inside it) to the front of the canvas
    // table, unless the table's first entry already belongs to owner.
    void RaiseHotKeys(CUIControlBase* window, const CUIControlBase* owner);
    // Adds this control's HotKey to the canvas table when it parses.
    void RegisterHotKey();

    // ---- Drawing helpers ----
    void RenderJustifiedText(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h, const char* text);
    void RenderJustifiedTextClipped(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h, const char* text,
                                    const CColorF& shadowColor);
    void RenderChildren(const CPoint2I& offset, const CRectI& updateRect);

    // ---- Script texts ----
    void SetVariable(const char* name);
    void SetVariableValue(const char* value);
    void SetVariableInt(RHXi32 value);
    void SetVariableFloat(RHXf32 value);
    const char* GetVariableValue() const;
    RHXi32 GetVariableInt() const;
    RHXf32 GetVariableFloat() const;
    void SetCommand(const char* command);
    const char* GetCommand() const { return m_command; }
    // Method call with no arguments on this control.
    void RaiseCallback(const char* name);
    // Runs a script text with $ThisControl set to this control's id.
    void RunScript(const char* text);

    // ---- Mark-up text (UIControlBaseMarkup.cpp) ----
    // Replaces the text (cut at 1023 characters) and marks the layout dirty.
    void SetMarkupText(const char* text);
    const char* GetMarkupText() const { return m_text; }
    UIMarkupTags::TextRun* FindRunAt(RHXi32 x, RHXi32 y);
    bool AddLineTag(RHXi32 number);
    UIMarkupTags::FontCacheEntry* FindOrLoadFont(const char* face, RHXu32 faceLength, RHXi32 size);
    UIMarkupTags::BitmapCacheEntry* FindOrLoadBitmap(const char* name, RHXu32 length);
    void FreeLayoutResources();
    void RenderMarkup(const CPoint2I& offset, const CRectI& updateRect);
    const UIMarkupTags::Line* GetLines() const { return m_lines; }
    const UIMarkupTags::PlacedBitmap* GetPlacedBitmaps() const { return m_bitmaps; }
    const UIMarkupTags::LineTag* GetLineTags() const { return m_lineTags; }
    const std::map<RHXu32, UIMarkupTags::GameLinkEntry>& GetGameLinks() const { return m_gameLinks; }
    RHXi32 GetTopOffset() const { return m_topOffset; }

    // ---- Deferred deletion ----
    // Deletes the control now, or after the outermost handler or callback dispatch returns when
    // one is running (a control may ask for its own deletion from inside its handler). The script
    // method "delete" of controls comes here. Nothing for a control that is already leaving.
    void DeleteWhenSafe();
    // Held by whoever dispatches handlers or callbacks to controls.
    class DispatchGuard
    {
      public:
        DispatchGuard();
        ~DispatchGuard();
        DispatchGuard(const DispatchGuard&) = delete;
        DispatchGuard& operator=(const DispatchGuard&) = delete;
    };

    // ---- Accessors ----
    const CPoint2I& GetPosition() const { return m_position; }
    const CPoint2I& GetExtent() const { return m_extent; }
    const CPoint2I& GetExtentRef() const { return m_extent; }
    const CPoint2I& GetInitExtentRef() const { return m_initExtent; }
    const CPoint2I& GetInitPosition() const { return m_initPosition; }
    const CPoint2I& GetMinExtent() const { return m_minExtent; }
    void SetInitPosition(const CPoint2I& p) { m_initPosition = p; }
    void SetInitExtent(const CPoint2I& e) { m_initExtent = e; }
    bool IsVisible() const { return m_visible; }
    bool IsAwake() const { return m_awake; }
    bool IsActive() const { return m_active; }
    bool HasBeenWoken() const { return !m_neverWoken; }
    RHXi32 GetLayer() const { return m_layer; }
    void SetLayer(RHXi32 layer) { m_layer = layer; }
    CUIControlBase* GetFirstResponder() const { return m_firstResponder; }
    bool IsProfileAcquired() const { return m_profileAcquired; }
    RHXi32 GetTextHeight() const { return m_textHeight; }

    static CUIClass<CUIControlBase> sClassRecord;
    // The game-link position hovered while drawing and the 16-bit game-link code (the game view
    // writes the map number into it); every control constructor clears both.
    static RHXu32 sHoveredGameLinkPosition;
    static RHXu16 sGameLinkCode;
    // Shared text of IntToText.
    static const char* IntToText(RHXi32 n);

    // ---- Fields (declaration order of the design) ----
    const char* m_namespaceName;
    bool m_checkTransparent = false;
    CResourceRef m_heldResource;
    bool m_textGrowsExtent = true;
    bool m_centreVertically = false;
    bool m_drawAllLines = true;
    bool m_bShadow = false;
    CColorF m_shadowColor{0, 0, 0, 1};
    RHXi32 m_textHeight = 0;
    bool m_visible = true;
    bool m_active = false;
    bool m_awake = false;
    bool m_activeParent = true;
    CPoint2I m_position{0, 0};
    CPoint2I m_extent{64, 64};
    CPoint2I m_minExtent{8, 2};
    RHXi32 m_layer = 0;
    CUIStyle* m_profile = nullptr;
    CPoint2I m_initPosition{0, 0};
    CPoint2I m_initExtent{10, 10};
    CPoint2I m_savedPosition{0, 0};
    bool m_needInitPoint = true;
    bool m_neverWoken = true;
    CUIControlBase* m_firstResponder = nullptr;
    RHXi32 m_horizSizing = SizingOrigin;
    RHXi32 m_vertSizing = SizingOrigin;
    const char* m_variable;
    const char* m_command;
    const char* m_altCommand;
    const char* m_hotKey;
    RHXi32 m_helpTag = 0;
    const char* m_helpTipText;
    bool m_haveHelpTextBackground = false;
    CColorI m_helpTextBackgroundColor{0, 0, 0, 255};
    const char* m_overMove;
    const char* m_mouseLeave;
    CPoint2I m_resizeOffsetInc{0, 0};
    CPoint2I m_resizeOffsetDec{0, 0};
    bool m_profileAcquired = false;
    bool m_turnOffCursor = false;

    // ---- Mark-up engine state ----
    char* m_text;
    RHXu32 m_textLength = 0;
    RHXu32 m_textCapacity = UIMarkupTags::kTextCapacity;
    bool m_selectionOn = false;
    RHXu32 m_selectionStart = 0;
    RHXu32 m_selectionEnd = 0;
    RHXi32 m_textInset = 0;
    RHXi32 m_topOffset = 0;
    RHXi32 m_lineSpacing = 0;
    RHXi32 m_fixedLineCount = -1;
    bool m_useProfileColors = false;
    RHXi32 m_extraHeight = 0;

  protected:
    // The profile's frame around the control: the bitmap frame of border 5, else the drawn border.
    void DrawProfileFrame(const CPoint2I& offset);
    // Forgets where the focus searches of one direction stood (a search that starts afresh).
    static void ResetFocusSearch(bool next);
    // Releases the profile's resources when this control holds a use of them.
    void ReleaseProfileResources();
    void AcquireProfileResources();
    // Binds "<class up to Ctrl>Profile" or "style_default"; false when neither exists.
    bool BindDefaultProfile();

  private:
    friend struct MarkupParser;
    // The label keeps its text in the engine's buffer and steers the engine's alignment and links.
    friend class CUITextLabel;
    // Draws the bitmap frame of border 5.
    void RenderBitmapFrame(const CPoint2I& offset);
    // Every member control drops the focus and gets ParentVisibilityChanged(show), in the order
    // of the members when the walk starts.
    void TellChildrenOfVisibility(bool show);
    bool IsOnDialogDirectlyOnCanvas() const;
    bool IsCanvas() const;
    void ResetLayout();
    void EndLine(RHXu32 textPosition);
    void PlacePendingRuns();
    void PlaceRunsInWidth(RHXi32 width, UIMarkupTags::TextRun*& runs);
    void PlaceBitmap(UIMarkupTags::BitmapCacheEntry* bitmap);
    void EmitRun(RHXu32 start, RHXu32 length);
    void FitToText();
    void DrawRunPart(const UIMarkupTags::TextRun* run, const UIMarkupTags::Line* line, RHXu32 a, RHXu32 b,
                     const CPoint2I& origin, bool highlighted);
    UIMarkupTags::Style* WritableStyle();

    std::map<RHXu32, UIMarkupTags::GameLinkEntry> m_gameLinks;
    CChunkAllocator m_layoutAllocator{CChunkAllocator::kDefaultBlockSize};
    CChunkAllocator m_cacheAllocator{CChunkAllocator::kDefaultBlockSize};
    UIMarkupTags::Line* m_lines = nullptr;
    UIMarkupTags::Line* m_lastLine = nullptr;
    UIMarkupTags::PlacedBitmap* m_bitmaps = nullptr;
    UIMarkupTags::LineTag* m_lineTags = nullptr;
    UIMarkupTags::BitmapCacheEntry* m_bitmapCache = nullptr;
    UIMarkupTags::FontCacheEntry* m_fontCache = nullptr;
    bool m_layoutDirty = true;
    UIMarkupTags::Style* m_style = nullptr;
    RHXi32 m_leftMargin = 0;
    RHXi32 m_rightMargin = 0;
    RHXi32 m_initialRightMargin = 0;
    RHXi32 m_justify = 0;
    RHXi32 m_division = 0;
    RHXi32 m_currentY = 0;
    RHXi32 m_clip = 0;
    RHXi32 m_penX = 0;
    RHXi32 m_maxY = 0;
    RHXi32 m_lineCount = 0;
    RHXu32 m_lineTextStart = 0;
    RHXu32 m_parsePosition = 0;
    UIMarkupTags::TextRun* m_pendingRuns = nullptr;
    UIMarkupTags::TextRun* m_lineRuns = nullptr;
    UIMarkupTags::Region* m_regions = nullptr;
    RHXi32* m_tabStops = nullptr;
    RHXu32 m_tabCount = 0;
    RHXu32 m_tabIndex = 0;
    UIMarkupTags::Link* m_link = nullptr;
    UIMarkupTags::Link* m_pressedLink = nullptr;
    RHXi32 m_laidOutHeight = 0;
    bool m_warnedNoProfile = false;
    // The profile whose resources this control holds one use of (while m_profileAcquired).
    CUIStyle* m_acquiredProfile = nullptr;
    bool m_releasing = false; // OnRemove has begun
};
