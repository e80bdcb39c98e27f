// The text edit's class record, fields, script methods, lifecycle, text, history, undo and mouse.
#include "UI/Text/UITextEdit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/ImeManager.h"
#include "Input/StrToBool.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUITextEdit> CUITextEdit::sClassRecord("CUITextEdit");

namespace
{
constexpr const char* kClass = "CUITextEdit";
// The windows of the input method's candidates, found by name on wake-up.
constexpr const char* kMainWindowName = "GUIWindow01_Main";
constexpr const char* kCandidateWindowName = "GUIWindow31";
constexpr const char* kCandidateListName = "GUIWindow31_ImeCandidate";

const char* EmptyText()
{
    return gStringTable->Intern("");
}

CUITextEdit* Self(CObjectBase* object)
{
    return static_cast<CUITextEdit*>(object);
}

// ---- Script methods ----
RHXi32 ScriptGetCursorPosition(CObjectBase* object, RHXi32, const char**)
{
    return Self(object)->GetCaret();
}
void ScriptSetCursorPosition(CObjectBase* object, RHXi32, const char** argv)
{
    Self(object)->SetCursorPosition(static_cast<RHXi32>(Con::readNumber(argv[2])));
}
void ScriptEditAgain(CObjectBase* object, RHXi32, const char**)
{
    Self(object)->Activate();
}
void ScriptEnableInput(CObjectBase* object, RHXi32, const char** argv)
{
    Self(object)->SetEnable(StrToBool(argv[2]));
}
void ScriptSetHeadText(CObjectBase* object, RHXi32, const char** argv)
{
    Self(object)->SetHeadText(argv[2]);
}
void ScriptSetHeadTextStatus(CObjectBase* object, RHXi32, const char** argv)
{
    Self(object)->SetHeadTextStatus(StrToBool(argv[2]));
}
bool ScriptGetHeadTextStatus(CObjectBase* object, RHXi32, const char**)
{
    return Self(object)->GetHeadTextStatus();
}
void ScriptLockInput(CObjectBase* object, RHXi32, const char**)
{
    Self(object)->LockInput(true);
}
void ScriptUnlockInput(CObjectBase* object, RHXi32, const char**)
{
    Self(object)->LockInput(false);
}
void ScriptSetColorIndex(CObjectBase* object, RHXi32, const char** argv)
{
    Self(object)->SetColorIndex(static_cast<RHXi32>(Con::readNumber(argv[2])));
}
RHXi32 ScriptGetColorIndex(CObjectBase* object, RHXi32, const char**)
{
    return Self(object)->GetColorIndex();
}
void ScriptInsertString(CObjectBase* object, RHXi32, const char** argv)
{
    Self(object)->InsertString(argv[2]);
}
void ScriptDeleteString(CObjectBase* object, RHXi32, const char**)
{
    Self(object)->DeleteString();
}
bool ScriptCheckValidate(CObjectBase*, RHXi32, const char**)
{
    return false;
}

} // namespace

std::string CleanGbkText(const char* text, bool dropLineBreaks)
{
    std::string out;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
    {
        const RHXu8 c = static_cast<RHXu8>(text[i]);
        if (dropLineBreaks && (c == '\r' || c == '\n'))
            continue;
        // An item link is kept byte for byte: its value bytes are no characters.
        ItemLinkReading link;
        if (c == '{' && ReadItemLink(text, static_cast<RHXi32>(length), static_cast<RHXi32>(i), link))
        {
            out.append(text + i, static_cast<size_t>(link.length));
            i += static_cast<size_t>(link.length) - 1;
            continue;
        }
        if (IsGbkLeadByte(c))
        {
            // A lead byte keeps only a trail byte of the code (0x40..0xFE without 0x7F); a lone one
            // is dropped, so the text never ends in half a character.
            const RHXu8 t = i + 1 < length ? static_cast<RHXu8>(text[i + 1]) : 0;
            if (t >= 0x40 && t <= 0xFE && t != 0x7F)
            {
                out += static_cast<char>(c);
                out += static_cast<char>(t);
                ++i;
            }
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

namespace
{
// Copies at most capacity bytes of a text into a buffer without splitting a double-byte character.
void CopyCut(char* buffer, RHXi32 capacity, const char* text)
{
    CopyGbkCut(buffer, capacity + 1, text ? text : "");
}
} // namespace

CUITextEdit::CUITextEdit()
{
    m_headText = m_validate = m_escapeCommand = m_onActive = EmptyText();
    for (const char*& shortcut : m_channelShortcut)
        shortcut = EmptyText();
    m_active = true;
    m_lastToggle = GetGameTimeMs();
}

void WatchedObjectField::Adopt()
{
    if (CObjectBase* old = watchedOn.Get())
        old->RemovePointerWatch(&object);
    watchedOn = object;
    if (object)
        object->AddPointerWatch(&object);
}

void WatchedObjectField::Release()
{
    if (CObjectBase* old = watchedOn.Get())
        old->RemovePointerWatch(&object);
    watchedOn = nullptr;
    object = nullptr;
}

CUITextEdit::~CUITextEdit()
{
    m_imeCandidate.Release();
    m_imeStatus.Release();
    m_wndCandidate.Release();
    ClearTags();
}

CClassBase* CUITextEdit::GetClassRecord() const
{
    return &sClassRecord;
}

void CUITextEdit::InitPersistFields()
{
    CUIText::InitPersistFields();
    using C = CUITextEdit;
    CClassBase::AddField("headText", TypeCaseString, OBJECT_FIELD_OFFSET(C, m_headText));
    CClassBase::AddField("validate", TypeString, OBJECT_FIELD_OFFSET(C, m_validate));
    CClassBase::AddField("escapeCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_escapeCommand));
    CClassBase::AddField("historySize", TypeS32, OBJECT_FIELD_OFFSET(C, m_historySize));
    CClassBase::AddField("password", TypeBool, OBJECT_FIELD_OFFSET(C, m_password));
    CClassBase::AddField("tabComplete", TypeBool, OBJECT_FIELD_OFFSET(C, m_tabComplete));
    CClassBase::AddField("ImeCandidate", TypeObjectBasePtr, OBJECT_FIELD_OFFSET(C, m_imeCandidate.object));
    CClassBase::AddField("ImeStatus", TypeObjectBasePtr, OBJECT_FIELD_OFFSET(C, m_imeStatus.object));
    CClassBase::AddField("WndCandidate", TypeObjectBasePtr, OBJECT_FIELD_OFFSET(C, m_wndCandidate.object));
    CClassBase::AddField("candidatePos", TypeBool, OBJECT_FIELD_OFFSET(C, m_candidatePos));
    CClassBase::AddField("ImeAlone", TypeBool, OBJECT_FIELD_OFFSET(C, m_imeAlone));
    CClassBase::AddField("ableChinese", TypeBool, OBJECT_FIELD_OFFSET(C, m_ableChinese));
    CClassBase::AddField("Enable", TypeBool, OBJECT_FIELD_OFFSET(C, m_enable));
    CClassBase::AddField("AlwaysEnable", TypeBool, OBJECT_FIELD_OFFSET(C, m_alwaysEnable));
    CClassBase::AddField("ChangeTextColor", TypeBool, OBJECT_FIELD_OFFSET(C, m_changeTextColor));
    CClassBase::AddField("bChannel", TypeBool, OBJECT_FIELD_OFFSET(C, m_bChannel));
    CClassBase::AddField("Colors", TypeColorI, OBJECT_FIELD_OFFSET(C, m_colors), kColorCount);
    CClassBase::AddField("ChannelShortcut", TypeString, OBJECT_FIELD_OFFSET(C, m_channelShortcut),
                         kChannelShortcutCount);
    CClassBase::AddField("HasEmote", TypeBool, OBJECT_FIELD_OFFSET(C, m_hasEmote));
    CClassBase::AddField("OnActive", TypeString, OBJECT_FIELD_OFFSET(C, m_onActive));
}

bool CUITextEdit::IsTextEdit(CUIControlBase* control)
{
    return dynamic_cast<CUITextEdit*>(control) != nullptr;
}

void CUITextEdit::InitScriptMethods()
{
    // A text edit that loses focus to a click accepts its text.
    CanvasHooks.isTextEdit = IsTextEdit;
    Con::addIntMethod(kClass, "GetCursorPosition", ScriptGetCursorPosition, "textEditCtrl.GetCursorPosition()", 2, 2);
    Con::addVoidMethod(kClass, "SetCursorPosition", ScriptSetCursorPosition, "textEditCtrl.SetCursorPosition(newPos)",
                       3, 3);
    Con::addVoidMethod(kClass, "EditAgain", ScriptEditAgain, "textEditCtrl.EditAgain()", 2, 2);
    Con::addVoidMethod(kClass, "EnableInput", ScriptEnableInput, "ctrl.EnableInput(type)", 3, 3);
    Con::addVoidMethod(kClass, "SetHeadText", ScriptSetHeadText, "ctrl.SetHeadText(type)", 3, 3);
    Con::addVoidMethod(kClass, "SetHeadTextStatus", ScriptSetHeadTextStatus, "ctrl.SetHeadTextStatus(value)", 3, 3);
    Con::addBoolMethod(kClass, "GetHeadTextStatus", ScriptGetHeadTextStatus, "ctrl.GetHeadTextStatus()", 2, 2);
    Con::addVoidMethod(kClass, "LockInput", ScriptLockInput, "ctrl.LockInput()", 2, 2);
    Con::addVoidMethod(kClass, "UnlockInput", ScriptUnlockInput, "ctrl.UnlockInput()", 2, 2);
    Con::addVoidMethod(kClass, "SetColorIndex", ScriptSetColorIndex, "ctrl.SetColorIndex(index)", 3, 3);
    Con::addIntMethod(kClass, "GetColorIndex", ScriptGetColorIndex, "ctrl.SetColorIndex()", 2, 2);
    Con::addVoidMethod(kClass, "InsertString", ScriptInsertString, "ctrl.InsertString(txt)", 3, 3);
    Con::addVoidMethod(kClass, "DeleteString", ScriptDeleteString, "ctrl.DeleteString()", 2, 2);
    Con::addBoolFunction("CheckValidate", ScriptCheckValidate, "CheckValidate(string)", 2, 2);
}

// ---- Lifecycle ----

bool CUITextEdit::OnAdd()
{
    if (!CUIText::OnAdd())
        return false;
    CopyCut(m_head, kHeadCapacity, m_headText);
    m_headLength = static_cast<RHXi32>(std::strlen(m_head));
    m_caret = GetTextLength();
    if (m_historySize > 0)
        m_history.assign(static_cast<size_t>(m_historySize), std::string());
    return true;
}

void CUITextEdit::OnFieldModified(const char* fieldName)
{
    CUIText::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("ImeCandidate"))
        m_imeCandidate.Adopt();
    else if (fieldName == gStringTable->Intern("ImeStatus"))
        m_imeStatus.Adopt();
    else if (fieldName == gStringTable->Intern("WndCandidate"))
        m_wndCandidate.Adopt();
}

bool CUITextEdit::OnWakeUp()
{
    if (!CUIText::OnWakeUp())
        return false;
    m_mainWindow = LookupObject(kMainWindowName);
    m_wndCandidate.Assign(LookupObject(kCandidateWindowName));
    m_imeCandidate.Assign(LookupObject(kCandidateListName));
    if (m_hasEmote)
    {
        BuildEmoteTable();
        // The emote images are pieces of the profile bitmap: cut them now, so that the tags built
        // before the first frame have their widths.
        AcquireProfileResources();
        if (CUIStyle* profile = GetProfile(); profile && profile->m_bitmap && *profile->m_bitmap)
            profile->BuildBitmapArrayRects();
    }
    m_framed = false;
    m_drawsNothing = false;
    TakeFont();
    RebuildTags();
    return true;
}

void CUITextEdit::OnSleep()
{
    CUIText::OnSleep();
    m_framed = false;
}

void CUITextEdit::TakeFont()
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    // The font stays loaded through the control's own reference, also while the profile is not in use.
    profile->AcquireResources();
    TakeProfileFont();
    profile->ReleaseResources();
}

RHXi32 CUITextEdit::TextWidth(const char* text, RHXu32 length) const
{
    const CGraphicFont* font = GetFont();
    return font && text ? font->getTextWidthN(text, length) : 0;
}

// ---- Text ----

RHXi32 CUITextEdit::GetTextLength() const
{
    return static_cast<RHXi32>(std::strlen(m_display));
}

RHXi32 CUITextEdit::EffectiveMaxLength() const
{
    return std::clamp(m_maxLength, 0, kTextCapacity);
}

void CUITextEdit::SetTextRaw(const char* text)
{
    CopyCut(m_display, kTextCapacity, text);
}

void CUITextEdit::ApplyText(const char* text)
{
    if (!GetProfile())
        return;
    m_applying = true;
    CUIText::ApplyText(text);
    m_applying = false;
    m_caret = GetTextLength();
    ClearSelection();
    RebuildTags();
}

void CUITextEdit::SetHeadText(const char* text)
{
    CopyCut(m_head, kHeadCapacity, text);
    m_headLength = static_cast<RHXi32>(std::strlen(m_head));
    m_originSet = false;
    RebuildTags();
    CUIControlBase::InvalidateSelf();
}

void CUITextEdit::SetCursorPosition(RHXi32 position)
{
    const RHXi32 caret = std::clamp(position, 0, GetTextLength());
    if (caret == m_caret)
        return;
    m_caret = caret;
    CUIControlBase::InvalidateSelf();
}

std::string CUITextEdit::ShownString() const
{
    std::string shown = std::string(m_head) + m_display;
    if (m_password)
        shown.assign(shown.size(), '*');
    return shown;
}

CColorI CUITextEdit::TextColor() const
{
    const CUIStyle* profile = GetProfile();
    if (!profile)
        return {255, 255, 255, 255};
    if (!m_active)
        return profile->m_fontColorNA;
    // Indexes outside the colour table draw in the profile's colour.
    if (m_changeTextColor && m_colorIndex >= 0 && m_colorIndex < static_cast<RHXi32>(kColorCount))
        return m_colors[m_colorIndex];
    return profile->m_fontColor;
}

// ---- Character steps ----

RHXi32 CUITextEdit::CharLeft(RHXi32 position) const
{
    if (m_hasEmote && !m_tags.empty())
    {
        for (const auto& tag : m_tags)
            if (tag->CaretLeftOver(position))
                return position;
        return position;
    }
    RHXi32 i = 0, last = 0;
    while (i < position)
    {
        last = i;
        i += IsGbkLeadByte(static_cast<RHXu8>(m_display[i])) && m_display[i + 1] != '\0' ? 2 : 1;
    }
    return last;
}

RHXi32 CUITextEdit::CharRight(RHXi32 position) const
{
    const RHXi32 length = GetTextLength();
    if (m_hasEmote && !m_tags.empty())
    {
        for (const auto& tag : m_tags)
            if (tag->CaretRightOver(position))
                return position;
        return position;
    }
    if (position >= length)
        return length;
    return position + (IsGbkLeadByte(static_cast<RHXu8>(m_display[position])) && position + 1 < length ? 2 : 1);
}

bool CUITextEdit::EmotePiece(RHXi32 index, CRectI& piece) const
{
    const CUIStyle* profile = GetProfile();
    if (!profile || index < 0 || static_cast<RHXu32>(index) >= profile->GetBitmapRectCount())
        return false;
    piece = profile->GetBitmapRect(static_cast<RHXu32>(index));
    return true;
}

// ---- Hooks, undo, history ----

void CUITextEdit::RunChangeHooks()
{
    RunScript(m_command);
    SetVariableValue(m_display);
}

void CUITextEdit::SaveUndo()
{
    std::memcpy(m_undo, m_display, sizeof m_undo);
    m_undoSelectionStart = m_selectionStart;
    m_undoSelectionEnd = m_selectionEnd;
    m_undoCaret = m_caret;
}

bool CUITextEdit::DeleteSelection()
{
    if (!HasSelection())
        return false;
    const RHXi32 length = GetTextLength();
    const RHXi32 start = std::clamp(m_selectionStart, 0, length);
    const RHXi32 end = std::clamp(m_selectionEnd, start, length);
    std::memmove(m_display + start, m_display + end, static_cast<size_t>(length - end + 1));
    m_caret = start;
    ClearSelection();
    return true;
}

void CUITextEdit::StoreHistory(const char* text, bool browseUpdate)
{
    // An empty line is not worth a history entry.
    if (m_history.empty() || !text || !*text)
        return;
    const RHXi32 size = static_cast<RHXi32>(m_history.size());
    if (m_historyNewest >= 0 && m_history[static_cast<size_t>(m_historyNewest)] == text)
    {
        if (browseUpdate)
            m_historyBrowse = m_historyNewest + 1;
        return;
    }
    if (m_historyNewest == size - 1)
    {
        // All used: the oldest entry's buffer becomes the newest.
        std::rotate(m_history.begin(), m_history.begin() + 1, m_history.end());
        if (m_historyBrowse > 0)
            --m_historyBrowse;
    }
    else
        ++m_historyNewest;
    char cut[kTextCapacity + 1];
    CopyCut(cut, kTextCapacity, text);
    m_history[static_cast<size_t>(m_historyNewest)] = cut;
    if (browseUpdate)
        m_historyBrowse = m_historyNewest + 1;
}

void CUITextEdit::InvalidateSelf()
{
    // Accept runs for the repaint requests of an awake edit (the canvas's tab traversal, Return);
    // the wake-up's own request comes before the edit is awake.
    if (IsAwake() && !m_applying)
    {
        StoreHistory(m_display, true);
        RunScript(m_validate);
    }
    CUIControlBase::InvalidateSelf();
}

void CUITextEdit::OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent)
{
    CUIControlBase::OnParentResized(referenceExtent, newExtent);
    m_originSet = false;
}

// ---- Editing operations ----

bool CUITextEdit::InsertString(const char* text)
{
    if (!text)
        return false;
    const std::string insert = CleanGbkText(text, false);
    const RHXi32 length = GetTextLength();
    const RHXi32 n = static_cast<RHXi32>(insert.size());
    if (length + n >= EffectiveMaxLength())
        return false;
    const RHXi32 caret = std::clamp(m_caret, 0, length);
    std::memmove(m_display + caret + n, m_display + caret, static_cast<size_t>(length - caret + 1));
    std::memcpy(m_display + caret, insert.data(), static_cast<size_t>(n));
    m_caret = caret + n;
    RebuildTags();
    CUIControlBase::InvalidateSelf();
    return true;
}

void CUITextEdit::DeleteString()
{
    SaveUndo();
    bool deleted = DeleteSelection();
    if (!deleted && m_caret > 0)
    {
        const RHXi32 from = CharLeft(m_caret);
        if (from < m_caret)
        {
            std::memmove(m_display + from, m_display + m_caret, static_cast<size_t>(GetTextLength() - m_caret + 1));
            m_caret = from;
            deleted = true;
        }
    }
    if (deleted)
    {
        m_changed = true;
        RunChangeHooks();
    }
    RebuildTags();
    CUIControlBase::InvalidateSelf();
}

void CUITextEdit::Activate()
{
    Con::setVariable("$ActiveEditWnd", "1");
    Con::callFunction(1, "PopHotKeyMap");
    m_caret = GetTextLength();
    // Both of the input method's entry points switch it off; ableChinese chose between them.
    CImeManager::Get()->SwitchOff();
    FocusSelf();
    if (TextEditHooks.setChatProcessing)
        TextEditHooks.setChatProcessing();
    if (*m_onActive)
        Con::evaluate(m_onActive);
}

// ---- Mouse ----

namespace
{
constexpr RHXi32 kOutsideLeft = -1;
constexpr RHXi32 kOutsideRight = -2;
} // namespace

RHXi32 CUITextEdit::PositionAt(const CPoint2I& point) const
{
    const CPoint2I global = LocalToGlobal({0, 0});
    if (point.x < global.x)
        return kOutsideLeft;
    if (point.x >= global.x + m_extent.x)
        return kOutsideRight;
    const RHXi32 length = GetTextLength();
    // The text starts after the head text; the origin is unset before the first drawing.
    const RHXi32 origin = m_originSet ? m_originX : global.x + 2 + 3;
    const RHXi32 distance = point.x - origin - TextWidth(m_head, static_cast<RHXu32>(m_headLength));
    if (m_hasEmote && !m_tags.empty())
    {
        // Through the tags, so that a link counts as its drawn name.
        for (RHXi32 p = 0; p < length;)
        {
            const RHXi32 next = CharRight(p);
            if (next <= p)
                break;
            if (SumWidthBefore(next) > distance)
                return p;
            p = next;
        }
        return length;
    }
    const CGraphicFont* font = GetFont();
    RHXi32 sum = 0;
    for (RHXi32 i = 0; i < length;)
    {
        const RHXu8 c = static_cast<RHXu8>(m_display[i]);
        const bool wide = IsGbkLeadByte(c) && i + 1 < length;
        const RHXu32 code = wide ? GbkPairToWide(c, static_cast<RHXu8>(m_display[i + 1])) : c;
        if (font && font->isValidChar(code))
            sum += font->getCharAdvance(code);
        if (sum > distance)
            return i;
        i += wide ? 2 : 1;
    }
    return length;
}

void CUITextEdit::OnMouseDown(const UIEvent& event)
{
    if (m_inputLocked)
        return;
    Activate();
    m_dragging = false;
    ClearSelection();
    RHXi32 position = PositionAt(event.point);
    if (position == kOutsideLeft)
        position = 0;
    else if (position == kOutsideRight)
        position = GetTextLength();
    m_caret = m_dragAnchor = position;
    CaptureMouse();
    FocusSelf();
    m_dragging = true;
}

void CUITextEdit::OnMouseDragged(const UIEvent& event)
{
    const RHXi32 position = PositionAt(event.point);
    if (position == kOutsideLeft)
        m_dragDirection = -1;
    else if (position == kOutsideRight)
        m_dragDirection = 1;
    else
    {
        m_dragDirection = 0;
        m_caret = position;
    }
    m_selectionStart = std::max(0, std::min(m_caret, m_dragAnchor));
    m_selectionEnd = std::max(m_caret, m_dragAnchor);
    if (m_selectionStart == m_selectionEnd)
        ClearSelection();
    CUIControlBase::InvalidateSelf();
    if (CUIControlBase* parent = GetParentControl())
        parent->OnMouseDragged(event);
}

void CUITextEdit::OnMouseUp(const UIEvent&)
{
    m_dragging = false;
    m_dragDirection = 0;
    ReleaseMouse();
}

// ---- Frames ----

namespace
{
constexpr RHXu32 kBlinkMs = 500;
constexpr RHXu32 kBlinkMinFrames = 3;
} // namespace

void CUITextEdit::BeforeFrame()
{
    if (!IsFirstResponder())
        return;
    ++m_frameCounter;
    // One clock for both sides of the comparison, so the blink keeps its half-second rhythm.
    const RHXu32 now = GetGameTimeMs();
    if (now - m_lastToggle > kBlinkMs && m_frameCounter > kBlinkMinFrames)
    {
        m_caretVisible = !m_caretVisible;
        m_lastToggle = now;
        m_frameCounter = 0;
        CUIControlBase::InvalidateSelf();
    }
    if (m_dragging)
    {
        if (m_dragDirection < 0 && m_caret > 0)
            m_caret = CharLeft(m_caret);
        else if (m_dragDirection > 0 && m_caret < GetTextLength())
            m_caret = CharRight(m_caret);
    }
}
