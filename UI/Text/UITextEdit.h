// The one-line text edit: caret, selection, insert and overwrite, undo, clipboard, history, head
// text, password mask, chat keys, the input method's composition and candidates, and item-link
// and emote tags.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Math/Color.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Chat/ChatItemLink.h"
#include "UI/Controls/UIText.h"

class CGraphicFont;

// What the edit needs of layers above the interface. Each is installed by its owner at start-up;
// a null entry means the subsystem is not there.
struct UITextEditHooks
{
    // The items subsystem: the item of that id (the link's attributes applied); false when the id
    // yields no item, and then the link stays plain text.
    bool (*findItem)(RHXu32 id, const ItemLinkAttributes& attributes, TextEditItemInfo& info) = nullptr;
    // The chat client's next selectable channel after the current one; false when there is no chat
    // client to ask (Shift+Tab then selects no channel).
    bool (*nextChatChannel)(RHXi32& channel) = nullptr;
    // Sets the local player's chat-processing flag, when there is a local player.
    void (*setChatProcessing)() = nullptr;
};
extern UITextEditHooks TextEditHooks;

// An object field a script may assign: the pointer is nulled when its object leaves the registry,
// and the watch moves whenever the edit or a script assigns another object.
struct WatchedObjectField
{
    CObjectBase* object = nullptr;     // what the script field reads and writes
    CObjectRef<CObjectBase> watchedOn; // the object that holds the watch on `object`
    // Moves the watch to what `object` holds now (after a script wrote it).
    void Adopt();
    void Assign(CObjectBase* value)
    {
        object = value;
        Adopt();
    }
    void Release();
};

// Main thread only. Created by script ("new CUITextEdit(name) { ... };"); input arrives through
// the canvas while the edit is its first responder.
class CUITextEdit : public CUIText
{
  public:
    // The display buffer holds this many bytes of text (and a terminating zero).
    static constexpr RHXi32 kTextCapacity = static_cast<RHXi32>(CUIText::kDisplaySize) - 1;
    static constexpr RHXi32 kHeadCapacity = 127;
    static constexpr RHXu32 kColorCount = 11;
    static constexpr RHXu32 kChannelShortcutCount = 9;
    static constexpr RHXu32 kEmoteCount = 50;
    // A candidate row holds at most this many bytes.
    static constexpr RHXu32 kCandidateRowBytes = 63;

    class Tag;
    class StringTag;
    class ItemTag;
    class ImageTag;

    CUITextEdit();
    ~CUITextEdit() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIText::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUITextEdit> sClassRecord;

    // The canvas's question whether a control is a text edit (installed by the class's init).
    static bool IsTextEdit(CUIControlBase* control);

    // ---- Object-model operations ----
    bool OnAdd() override;
    void OnFieldModified(const char* fieldName) override;

    // ---- Control operations ----
    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    bool OnKeyChar(const UIEvent& event) override;
    // Accept: the text enters the history, `validate` runs, the control is repainted.
    void InvalidateSelf() override;
    void OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent) override;

    // The static text's apply (its repaint request is only a repaint, no accept), then the caret
    // goes to the end and the tags are rebuilt. Nothing without a profile.
    void ApplyText(const char* text) override;

    // ---- Slots added after the static text's ----
    virtual void DrawEditText(const CRectI& rect, bool focused);

    // ---- Editing operations ----
    // Refused whole (false) when the text would not fit.
    bool InsertString(const char* text);
    void DeleteString();
    // Mouse down and EditAgain.
    void Activate();
    void SetHeadText(const char* text);
    void SetCursorPosition(RHXi32 position);

    // ---- Tags ----
    void BuildEmoteTable();
    // Rebuilds the tag list from the text; with HasEmote off the list stays empty.
    void RebuildTags();
    void ClearTags();
    RHXi32 SumWidthBefore(RHXi32 position) const;
    void DrawTaggedText(const CRectI& rect, bool focused);
    // The pixel width of a text in the edit's font (0 without one).
    RHXi32 TextWidth(const char* text, RHXu32 length) const;
    const std::vector<std::unique_ptr<Tag>>& GetTags() const { return m_tags; }
    // The top-level tags, every container's children in order, as "kind:start:length" words.
    std::string DescribeTags() const;

    // ---- Accessors ----
    RHXi32 GetTextLength() const;
    // The smaller of maxLength and the buffer: what typing and pasting may fill.
    RHXi32 EffectiveMaxLength() const;
    RHXi32 GetCaret() const { return m_caret; }
    RHXi32 GetSelectionStart() const { return m_selectionStart; }
    RHXi32 GetSelectionEnd() const { return m_selectionEnd; }
    bool IsInsertMode() const { return m_insertMode; }
    const char* GetHeadText() const { return m_head; }
    CGraphicFont* GetFont() const { return GetTextFont(); }
    // The text shown: the head text and the text, every byte "*" in password mode.
    std::string ShownString() const;
    // The colour the text is drawn in now.
    CColorI TextColor() const;
    bool IsCaretVisible() const { return m_caretVisible; }
    RHXi32 GetColorIndex() const { return m_colorIndex; }
    void SetColorIndex(RHXi32 index) { m_colorIndex = index; }
    void LockInput(bool locked) { m_inputLocked = locked; }
    bool GetHeadTextStatus() const { return m_headTextStatus; }
    void SetHeadTextStatus(bool on) { m_headTextStatus = on; }
    void SetEnable(bool on) { m_enable = on; }
    RHXi32 GetHistoryNewest() const { return m_historyNewest; }
    RHXi32 GetHistoryBrowse() const { return m_historyBrowse; }
    const std::string& GetHistoryEntry(RHXi32 index) const { return m_history[static_cast<size_t>(index)]; }
    bool HasEmote() const { return m_hasEmote; }
    // Piece n of the profile bitmap (emote n + 1); false when there is none.
    bool EmotePiece(RHXi32 index, CRectI& piece) const;

    // ---- Persistent fields ----
    const char* m_headText;
    const char* m_validate;
    const char* m_escapeCommand;
    RHXi32 m_historySize = 0;
    bool m_password = false;
    bool m_tabComplete = false;
    WatchedObjectField m_imeCandidate;
    WatchedObjectField m_imeStatus;
    WatchedObjectField m_wndCandidate;
    bool m_candidatePos = false;
    bool m_imeAlone = true;
    bool m_ableChinese = false;
    bool m_enable = true;
    bool m_alwaysEnable = true;
    bool m_changeTextColor = false;
    bool m_bChannel = false;
    CColorI m_colors[kColorCount] = {};
    const char* m_channelShortcut[kChannelShortcutCount];
    bool m_hasEmote = false;
    const char* m_onActive;

  protected:
    friend struct TextEditKeys;
    // Byte positions one character left and right of a position (tags ask first with HasEmote).
    RHXi32 CharLeft(RHXi32 position) const;
    RHXi32 CharRight(RHXi32 position) const;
    // The text position under a canvas point.
    RHXi32 PositionAt(const CPoint2I& point) const;
    void RunChangeHooks();
    void SaveUndo();
    // Deletes the selection (caret at its start); false when there was none.
    bool DeleteSelection();
    void ClearSelection()
    {
        m_selectionStart = 0;
        m_selectionEnd = 0;
    }
    bool HasSelection() const { return m_selectionEnd > 0; }
    void Accept();
    void StoreHistory(const char* text, bool browseUpdate);
    void SetTextRaw(const char* text);
    void TakeFont();
    void PlaceCandidateWindow(const CRectI& rect, RHXi32 caretX);
    void DrawCaretAndComposition(const CRectI& rect, RHXi32 caretX, RHXi32 compositionX, const CColorI& color);
    // The caret x and the origin for a caret offset (shared by both drawing paths).
    RHXi32 PlaceCaret(const CRectI& rect, RHXi32 offset);
    void CutFrame();
    // The input method's composition text while one exists (null otherwise), and its width.
    static const char* CompositionText();
    RHXi32 CompositionWidth() const;

    char m_head[kHeadCapacity + 1] = {};
    RHXi32 m_headLength = 0;
    RHXi32 m_caret = 0;
    RHXi32 m_selectionStart = 0;
    RHXi32 m_selectionEnd = 0;
    RHXi32 m_dragAnchor = 0;
    bool m_insertMode = true;
    char m_undo[CUIText::kDisplaySize] = {};
    RHXi32 m_undoSelectionStart = 0;
    RHXi32 m_undoSelectionEnd = 0;
    RHXi32 m_undoCaret = 0;
    std::vector<std::string> m_history;
    RHXi32 m_historyNewest = -1;
    RHXi32 m_historyBrowse = 0;
    bool m_changed = false;
    RHXi32 m_originX = 0;
    bool m_originSet = false;
    RHXi32 m_baselineY = 0;
    bool m_caretVisible = true;
    RHXu32 m_frameCounter = 0;
    RHXu32 m_lastToggle = 0;
    bool m_dragging = false;
    RHXi32 m_dragDirection = 0;
    bool m_inputLocked = false;
    bool m_headTextStatus = false;
    RHXi32 m_colorIndex = 0;
    bool m_swallowSpace = false;
    bool m_framed = false;       // the first render after wake-up has run
    bool m_drawsNothing = false; // a frame bitmap with fewer than nine pieces
    bool m_applying = false;     // inside the static text's apply
    CObjectRef<CObjectBase> m_mainWindow;
    std::vector<std::unique_ptr<Tag>> m_tags;
    std::vector<std::pair<std::string, RHXi32>> m_emotes; // code text, number - 1
};

// A run of the edit's text as it is drawn: plain text, an item link or an emote image.
class CUITextEdit::Tag
{
  public:
    enum Kind : RHXi32
    {
        KindString = 1,
        KindItem = 2,
        KindImage = 3,
    };
    virtual ~Tag() = default;
    // Draws at pen + origin and moves the pen right by the width.
    virtual void Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const = 0;
    // Each returns 0 when it did not handle the caret, else the tag's kind.
    virtual RHXi32 CaretLeftOver(RHXi32& caret) const = 0;
    virtual RHXi32 CaretRightOver(RHXi32& caret) const = 0;
    virtual RHXi32 SnapCaret(RHXi32& caret) const = 0;
    virtual void AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit& edit) const = 0;
    virtual void Describe(std::string& out) const;

    RHXi32 start = 0;
    RHXi32 width = 0;
    RHXi32 length = 0;
    Kind kind = KindString;
};

class CUITextEdit::StringTag : public CUITextEdit::Tag
{
  public:
    StringTag(std::string text, RHXi32 base) : text(std::move(text)) { start = base; }
    void Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const override;
    RHXi32 CaretLeftOver(RHXi32& caret) const override;
    RHXi32 CaretRightOver(RHXi32& caret) const override;
    RHXi32 SnapCaret(RHXi32& caret) const override;
    void AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit& edit) const override;
    void Describe(std::string& out) const override;
    // Splits the text by emote codes into children, or makes it a leaf.
    void SplitByEmotes(const CUITextEdit& edit);

    std::string text;
    std::vector<std::unique_ptr<Tag>> children;
};

class CUITextEdit::ItemTag : public CUITextEdit::Tag
{
  public:
    void Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const override;
    RHXi32 CaretLeftOver(RHXi32& caret) const override;
    RHXi32 CaretRightOver(RHXi32& caret) const override;
    RHXi32 SnapCaret(RHXi32& caret) const override;
    void AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit& edit) const override;

    std::string text; // "[" name "]"
    CColorI color{137, 137, 137, 255};
};

class CUITextEdit::ImageTag : public CUITextEdit::Tag
{
  public:
    void Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const override;
    RHXi32 CaretLeftOver(RHXi32& caret) const override;
    RHXi32 CaretRightOver(RHXi32& caret) const override;
    RHXi32 SnapCaret(RHXi32& caret) const override;
    void AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit& edit) const override;

    RHXi32 emote = 1; // 1..50
};

// The text with every lone or badly paired GBK lead byte dropped (and carriage returns and line
// feeds too when asked): what pasting and InsertString put into the edit.
std::string CleanGbkText(const char* text, bool dropLineBreaks);
