// The text edit's keys and typing: the key table by modifier, selection by keys, clipboard, undo,
// history browsing, chat channel keys, and characters typed in insert or overwrite mode.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Graphics/GrafX/GraphicFont.h"
#include "Input/Clipboard.h"
#include "Input/InputState.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"

namespace
{
// Key codes of the key table (the low byte of the event's key code).
enum Key : RHXu8
{
    kKeyBackspace = 1,
    kKeyTab = 2,
    kKeyReturn = 3,
    kKeyEscape = 9,
    kKeySpace = 10,
    kKeyEnd = 13,
    kKeyHome = 14,
    kKeyLeft = 15,
    kKeyUp = 16,
    kKeyRight = 17,
    kKeyDown = 18,
    kKeyInsert = 20,
    kKeyDelete = 21,
    kKeyA = 33,
    kKeyB = 34,
    kKeyC = 35,
    kKeyD = 36,
    kKeyE = 37,
    kKeyF = 38,
    kKeyN = 46,
    kKeyP = 48,
    kKeyU = 53,
    kKeyV = 54,
    kKeyX = 56,
    kKeyZ = 58,
    kKeyPadEnter = 86,
};
constexpr RHXu8 kShiftBits = 0x03;
constexpr RHXu8 kControlBits = 0x0C;
constexpr RHXu8 kAltBits = 0x30;
// The script function that selects a chat channel by a typed shortcut, and the one of Shift+Tab.
constexpr const char* kChooseChannel = "UIChoiceChatChannel07";
constexpr const char* kSelectChannel = "UIChatChannelSele";
} // namespace

// The key table, as a class of its own so that the rows can recurse with cleared modifiers.
struct TextEditKeys
{
    CUITextEdit& e;
    const UIEvent& event;

    bool PassOn() { return e.CUIControlBase::OnKeyDown(event); }

    bool Fallback(RHXu8 key)
    {
        if (key == kKeyTab)
        {
            if (!e.m_tabComplete)
                return PassOn();
            Con::callMethod(&e, 3, "onTabComplete", "0");
            return true;
        }
        if (key == kKeyEscape || key == kKeyUp || key == kKeyDown)
            return PassOn();
        // The character arrives through OnKeyChar: a key the font can show is taken here.
        const CGraphicFont* font = e.GetFont();
        const RHXu8 c = static_cast<RHXu8>(event.character);
        const RHXu32 code =
            IsGbkLeadByte(c) && event.character2 ? GbkPairToWide(c, static_cast<RHXu8>(event.character2)) : c;
        if (font && code && font->isValidChar(code))
            return true;
        return PassOn();
    }

    bool Handle(RHXu8 key, RHXu8 modifier)
    {
        if (modifier & kShiftBits)
            return Shifted(key);
        if (modifier & kControlBits)
            return Controlled(key);
        if (modifier & kAltBits)
            return Alted(key);
        return Plain(key);
    }

    // A step that could not move (a caret no tag handles) leaves no empty or reversed selection.
    void NoEmptySelection()
    {
        if (e.m_selectionEnd <= e.m_selectionStart)
            e.ClearSelection();
    }

    bool Shifted(RHXu8 key)
    {
        const RHXi32 length = e.GetTextLength();
        switch (key)
        {
        case kKeyTab:
        {
            RHXi32 channel = 0;
            if (TextEditHooks.nextChatChannel && TextEditHooks.nextChatChannel(channel))
                Con::callFunction(2, kSelectChannel, CUIControlBase::IntToText(channel));
            if (e.m_tabComplete)
            {
                Con::callMethod(&e, 3, "onTabComplete", "1");
                return true;
            }
            return Shifted(kKeyHome);
        }
        case kKeyHome:
            e.m_selectionStart = 0;
            e.m_selectionEnd = e.m_caret;
            e.m_caret = 0;
            return true;
        case kKeyEnd:
            e.m_selectionStart = e.m_caret;
            e.m_selectionEnd = length;
            e.m_caret = length;
            if (e.m_selectionStart == e.m_selectionEnd)
                e.ClearSelection();
            return true;
        case kKeyLeft:
            if (e.m_caret > 0 && length > 0)
            {
                if (e.HasSelection() && e.m_caret == e.m_selectionEnd)
                {
                    e.m_caret = e.m_selectionEnd = e.CharLeft(e.m_caret);
                    if (e.m_selectionEnd <= e.m_selectionStart)
                        e.ClearSelection();
                }
                else
                {
                    const bool had = e.HasSelection();
                    e.m_caret = e.m_selectionStart = e.CharLeft(e.m_caret);
                    if (!had)
                        e.m_selectionEnd = e.CharRight(e.m_caret);
                }
                NoEmptySelection();
            }
            return true;
        case kKeyRight:
            if (e.m_caret < length)
            {
                if (e.HasSelection() && e.m_caret == e.m_selectionStart)
                {
                    e.m_caret = e.m_selectionStart = e.CharRight(e.m_caret);
                    if (e.m_selectionStart >= e.m_selectionEnd)
                        e.ClearSelection();
                }
                else
                {
                    if (!e.HasSelection())
                        e.m_selectionStart = e.m_selectionEnd = e.m_caret;
                    e.m_caret = e.m_selectionEnd = e.CharRight(e.m_caret);
                }
                NoEmptySelection();
            }
            return true;
        case kKeyReturn:
            return Accept();
        default:
            return Fallback(key);
        }
    }

    bool Controlled(RHXu8 key)
    {
        switch (key)
        {
        case kKeyA:
            return Plain(kKeyHome);
        case kKeyE:
            return Plain(kKeyEnd);
        case kKeyB:
            return Plain(kKeyLeft);
        case kKeyF:
            return Plain(kKeyRight);
        case kKeyP:
            return Plain(kKeyUp);
        case kKeyN:
            return Plain(kKeyDown);
        case kKeyD:
            return Plain(kKeyDelete);
        case kKeyU:
            return Controlled(kKeyDelete);
        case kKeyC:
        case kKeyX:
            if (e.m_password)
                return true; // a password is never copied
            if (e.HasSelection())
            {
                e.SaveUndo();
                const RHXi32 start = std::clamp(e.m_selectionStart, 0, e.GetTextLength());
                const RHXi32 end = std::clamp(e.m_selectionEnd, start, e.GetTextLength());
                SetClipboardText(std::string(e.m_display + start, e.m_display + end).c_str());
                if (key == kKeyX)
                    e.DeleteSelection();
                e.ClearSelection();
                e.RebuildTags();
            }
            return true;
        case kKeyV:
            return Paste();
        case kKeyZ:
            if (e.m_dragging)
                return Controlled(kKeyBackspace);
            std::swap(e.m_display, e.m_undo);
            std::swap(e.m_selectionStart, e.m_undoSelectionStart);
            std::swap(e.m_selectionEnd, e.m_undoSelectionEnd);
            std::swap(e.m_caret, e.m_undoCaret);
            e.m_caret = std::clamp(e.m_caret, 0, e.GetTextLength());
            e.RebuildTags();
            return true;
        case kKeyBackspace:
        case kKeyDelete:
            e.SaveUndo();
            e.m_display[0] = '\0';
            e.m_caret = 0;
            e.ClearSelection();
            e.RunChangeHooks();
            e.RebuildTags();
            return true;
        case kKeyReturn:
            return Accept();
        default:
            return Fallback(key);
        }
    }

    bool Paste()
    {
        // The clipboard's text lives in the script return buffer: copy it before any script runs.
        const std::string pasted = CleanGbkText(GetClipboardText(), true);
        if (pasted.empty())
            return true;
        e.SaveUndo();
        const RHXi32 lengthBefore = e.GetTextLength();
        e.DeleteSelection();
        const RHXi32 n = static_cast<RHXi32>(pasted.size());
        if (n + lengthBefore <= e.EffectiveMaxLength())
        {
            const RHXi32 length = e.GetTextLength();
            const RHXi32 caret = std::clamp(e.m_caret, 0, length);
            std::memmove(e.m_display + caret + n, e.m_display + caret, static_cast<size_t>(length - caret + 1));
            std::memcpy(e.m_display + caret, pasted.data(), static_cast<size_t>(n));
            e.m_caret = caret + n;
        }
        e.RebuildTags();
        return true;
    }

    bool Alted(RHXu8 key)
    {
        if (key != kKeyUp && key != kKeyDown)
            return Fallback(key);
        if (e.m_changed)
        {
            e.StoreHistory(e.m_display, false);
            e.m_changed = false;
        }
        if (key == kKeyUp)
        {
            if (--e.m_historyBrowse < 0)
            {
                e.m_historyBrowse = 0;
                return true;
            }
            if (e.m_historyBrowse <= e.m_historyNewest)
                ShowHistory(e.m_historyBrowse);
            return true;
        }
        if (++e.m_historyBrowse > e.m_historyNewest)
        {
            e.m_historyBrowse = e.m_historyNewest + 1;
            ShowHistory(-1);
        }
        else
            ShowHistory(e.m_historyBrowse);
        return true;
    }

    void ShowHistory(RHXi32 index)
    {
        e.SetTextRaw(index >= 0 ? e.GetHistoryEntry(index).c_str() : "");
        e.m_caret = e.GetTextLength();
        e.ClearSelection();
        e.RebuildTags();
    }

    bool Accept()
    {
        e.InvalidateSelf(); // the edit's accept: history and validate
        e.m_changed = false;
        e.RunScript(e.m_altCommand);
        const CUIStyle* profile = e.GetProfile();
        if (profile && profile->m_returnTab)
            if (auto* canvas = dynamic_cast<CUIMainWnd*>(e.GetCanvas()))
                canvas->FocusNext();
        return true;
    }

    // Deletes [from, to) of the text.
    void Erase(RHXi32 from, RHXi32 to)
    {
        std::memmove(e.m_display + from, e.m_display + to, static_cast<size_t>(e.GetTextLength() - to + 1));
    }

    bool Plain(RHXu8 key)
    {
        const RHXi32 length = e.GetTextLength();
        switch (key)
        {
        case kKeyBackspace:
        case kKeyDelete:
        {
            e.SaveUndo();
            bool deleted = e.DeleteSelection();
            if (!deleted && key == kKeyBackspace && e.m_caret > 0)
            {
                const RHXi32 from = e.CharLeft(e.m_caret);
                if (from < e.m_caret)
                {
                    Erase(from, e.m_caret);
                    e.m_caret = from;
                    deleted = true;
                }
            }
            else if (!deleted && key == kKeyDelete && e.m_caret < length)
            {
                const RHXi32 to = e.CharRight(e.m_caret);
                if (to > e.m_caret)
                {
                    Erase(e.m_caret, to);
                    deleted = true;
                }
            }
            if (!deleted)
            {
                e.RebuildTags();
                return true;
            }
            e.m_changed = true;
            e.RunChangeHooks();
            e.RebuildTags();
            return true;
        }
        case kKeyReturn:
        case kKeyPadEnter:
            return Accept();
        case kKeyEscape:
            if (!*e.m_escapeCommand)
                return PassOn();
            e.RunScript(e.m_escapeCommand);
            return true;
        case kKeySpace:
            if (!e.m_bChannel)
                return Fallback(key);
            for (RHXu32 i = 0; i < CUITextEdit::kChannelShortcutCount; ++i)
            {
                const char* shortcut = e.m_channelShortcut[i];
                // An empty shortcut would match every empty line.
                if (*shortcut && strcasecmp(shortcut, e.m_display) == 0)
                {
                    e.m_display[0] = '\0';
                    e.m_caret = 0;
                    e.ClearSelection();
                    e.RebuildTags();
                    Con::callFunction(2, kChooseChannel, CUIControlBase::IntToText(static_cast<RHXi32>(i)));
                    e.m_swallowSpace = true;
                    break;
                }
            }
            return true;
        case kKeyHome:
        case kKeyEnd:
            e.ClearSelection();
            e.m_caret = key == kKeyHome ? 0 : length;
            return true;
        case kKeyLeft:
        case kKeyRight:
            e.ClearSelection();
            e.m_caret = key == kKeyLeft ? e.CharLeft(e.m_caret) : e.CharRight(e.m_caret);
            return true;
        case kKeyInsert:
            e.m_insertMode = !e.m_insertMode;
            return true;
        default:
            return Fallback(key);
        }
    }
};

bool CUITextEdit::OnKeyDown(const UIEvent& event)
{
    // Keys belong to the input method while it composes.
    if (m_inputLocked || IsImeComposing())
        return true;
    CUIControlBase::InvalidateSelf();
    m_swallowSpace = false;
    TextEditKeys keys{*this, event};
    return keys.Handle(event.keyCode, event.modifier);
}

bool CUITextEdit::OnKeyChar(const UIEvent& event)
{
    if (!m_alwaysEnable || m_inputLocked)
        return true;
    CUIControlBase::InvalidateSelf();
    const RHXu8 c = static_cast<RHXu8>(event.character);
    if (c == ' ')
    {
        if (m_swallowSpace)
        {
            m_swallowSpace = false;
            return true;
        }
        SetImeComposing(false);
    }
    else if (c == '\r')
        SetImeComposing(false);
    const CGraphicFont* font = GetFont();
    if (!font)
        return true;
    const bool lead = IsGbkLeadByte(c);
    const RHXu8 trail = static_cast<RHXu8>(event.character2);
    // A lead byte without a trail byte of the code is no character: it would join the next byte.
    if (lead && (trail < 0x40 || trail == 0x7F || trail == 0xFF))
        return true;
    if (!lead && !font->isValidChar(c))
        return true;
    const CUIStyle* profile = GetProfile();
    if (profile && profile->m_numbersOnly)
    {
        if (m_display[0] == '0')
        {
            m_display[0] = '\0';
            m_caret = 0;
            ClearSelection();
        }
        if (c < '0' || c > '9')
            return true;
    }
    SaveUndo();
    const RHXi32 lengthBefore = GetTextLength();
    DeleteSelection();
    const RHXi32 length = GetTextLength();
    const RHXi32 n = lead ? 2 : 1;
    const RHXi32 max = EffectiveMaxLength();
    const RHXi32 caret = std::clamp(m_caret, 0, length);
    // Overwrite replaces whole characters at the caret, as many as the new one's bytes cover.
    RHXi32 covered = caret;
    while (covered < length && covered - caret < n)
        covered += IsGbkLeadByte(static_cast<RHXu8>(m_display[covered])) && covered + 1 < length ? 2 : 1;
    // The room counts the character whole: a double-byte character with one byte left is refused.
    const bool room =
        m_insertMode ? lengthBefore + n <= max : caret + n <= max && length - (covered - caret) + n <= max;
    if (room)
    {
        const char bytes[2] = {static_cast<char>(c), static_cast<char>(trail)};
        if (caret == length && !lead && (c == 'r' || c == 'R') && !Con::getBoolVariable("$isreplaymiliao"))
        {
            // The reply-whisper key: the first "r" at the end only arms it.
            Con::setVariable("$isreplaymiliao", "1");
        }
        else if (m_insertMode || caret == length)
        {
            std::memmove(m_display + caret + n, m_display + caret, static_cast<size_t>(length - caret + 1));
            std::memcpy(m_display + caret, bytes, static_cast<size_t>(n));
            m_caret = caret + n;
        }
        else
        {
            std::memmove(m_display + caret + n, m_display + covered, static_cast<size_t>(length - covered + 1));
            std::memcpy(m_display + caret, bytes, static_cast<size_t>(n));
            m_caret = caret + n;
        }
    }
    m_changed = true;
    RunChangeHooks();
    RebuildTags();
    return true;
}
