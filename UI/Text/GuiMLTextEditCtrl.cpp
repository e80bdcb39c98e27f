// The marked-up text edit: inserting and deleting bytes within the limits, the key table (paste,
// Backspace, Delete, Tab, Return, Escape, caret moves), typing, and the caret and composition.
#include "UI/Text/GuiMLTextEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/Clipboard.h"
#include "Input/ImeManager.h"
#include "Input/InputState.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UIText.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace UIMarkupTags;

CUIClass<GuiMLTextEditCtrl> GuiMLTextEditCtrl::sClassRecord("GuiMLTextEditCtrl");

namespace
{
// Key codes of the key table (low bytes of the shell's key codes).
constexpr RHXu8 kKeyBackspace = 1;
constexpr RHXu8 kKeyTab = 2;
constexpr RHXu8 kKeyReturn = 3;
constexpr RHXu8 kKeyEscape = 9;
constexpr RHXu8 kKeyEnd = 13;
constexpr RHXu8 kKeyHome = 14;
constexpr RHXu8 kKeyLeft = 15;
constexpr RHXu8 kKeyUp = 16;
constexpr RHXu8 kKeyRight = 17;
constexpr RHXu8 kKeyDown = 18;
constexpr RHXu8 kKeyDelete = 21;
constexpr RHXu8 kKeyC = 35;
constexpr RHXu8 kKeyV = 54;
constexpr RHXu8 kKeyX = 56;
constexpr RHXu8 kShiftBits = 0x03;
constexpr RHXu8 kControlBits = 0x0C;
constexpr RHXu8 kAltBits = 0x30;

RHXu32 CharLength(const char* text, RHXu32 at, RHXu32 end)
{
    return IsGbkLeadByte(static_cast<RHXu8>(text[at])) && at + 1 < end ? 2 : 1;
}

// The length of the longest prefix of at most limit bytes that holds whole characters only: a
// double-byte character is not split, and a lead byte without its trail byte is dropped.
RHXu32 WholeCharacters(const char* text, RHXu32 length, RHXu32 limit)
{
    RHXu32 p = 0;
    const RHXu32 end = std::min(length, limit);
    while (p < end)
    {
        if (IsGbkLeadByte(static_cast<RHXu8>(text[p])))
        {
            if (p + 1 >= length || p + 2 > end)
                break;
            p += 2;
        }
        else
            ++p;
    }
    return p;
}
} // namespace

GuiMLTextEditCtrl::GuiMLTextEditCtrl()
{
    m_escapeCommand = gStringTable->Intern("");
    m_isEdit = true;
    m_active = true;
}

CClassBase* GuiMLTextEditCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiMLTextEditCtrl::InitPersistFields()
{
    CUITextLabel::InitPersistFields();
    CClassBase::AddField("escapeCommand", TypeString, OBJECT_FIELD_OFFSET(GuiMLTextEditCtrl, m_escapeCommand));
}

bool GuiMLTextEditCtrl::OnWakeUp()
{
    if (!CUITextLabel::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile())
        m_heldResource = profile->GetFontResource();
    // The edit keeps at least its extent when its text is laid out again.
    m_textGrowsExtent = false;
    SetFocus(false);
    return true;
}

void GuiMLTextEditCtrl::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CPoint2I e = extent;
    if (CUIControlBase* parent = GetParentControl())
        e.y = std::max(e.y, parent->GetExtent().y);
    CUITextLabel::SetBounds(position, e);
}

// ---- Editing ----

void GuiMLTextEditCtrl::RunChangeHook()
{
    if (*m_command)
        RunScript(m_command);
}

void GuiMLTextEditCtrl::InsertChars(const char* bytes, RHXu32 count, RHXu32 position)
{
    if (!bytes || count == 0)
        return;
    // The bytes are a text: they end at the first zero byte.
    std::string piece(bytes, strnlen(bytes, count));
    if (m_noNewline)
        piece = StripMarkupTags(piece.c_str());
    RHXu32 n = static_cast<RHXu32>(piece.size());
    if (m_maxChars >= 1)
    {
        const RHXi64 room = RHXi64(m_maxChars) - m_textLength - 1;
        if (room < 1)
            return;
        n = static_cast<RHXu32>(std::min<RHXi64>(n, room));
    }
    // Half a double-byte character (a cut at the limit, or a lone lead byte) is never inserted.
    n = WholeCharacters(piece.data(), static_cast<RHXu32>(piece.size()), n);
    if (n == 0)
        return;
    position = std::min(position, m_textLength);
    const RHXu64 needed = RHXu64(m_textLength) + n + 1;
    if (needed > m_textCapacity)
        Regrow(static_cast<RHXu32>((needed / kCapacityStep + 1) * kCapacityStep));
    std::memmove(m_text + position + n, m_text + position, m_textLength - position);
    std::memcpy(m_text + position, piece.data(), n);
    m_textLength += n;
    m_text[m_textLength] = '\0';
    const RHXu32 oldCaret = m_caret;
    if (m_caret >= position)
        m_caret += n;
    MarkTextChanged();
    // The line limit: an insertion that lays out into more than maxLines lines is taken back.
    if (m_fixedLineCount >= 1 && GetProfile())
    {
        Reflow();
        if (LineCount() > m_fixedLineCount)
        {
            std::memmove(m_text + position, m_text + position + n, m_textLength - position - n);
            m_textLength -= n;
            m_text[m_textLength] = '\0';
            m_caret = oldCaret;
            Reflow();
        }
    }
}

void GuiMLTextEditCtrl::DeleteRange(RHXu32 first, RHXu32 last)
{
    if (first > last || first >= m_textLength)
        return;
    last = std::min(last, m_textLength - 1);
    const RHXu32 size = last - first + 1;
    std::memmove(m_text + first, m_text + last + 1, m_textLength - last - 1);
    m_textLength -= size;
    if (m_caret > first)
        m_caret = m_caret <= last ? first : m_caret - size;
    m_text[m_textLength] = '\0';
    MarkTextChanged();
}

RHXu32 GuiMLTextEditCtrl::PreviousCharStart() const
{
    const Line* line = LineAtPosition(m_caret);
    RHXu32 p = line ? std::min(line->textStart, m_caret) : 0;
    RHXu32 last = p;
    while (p < m_caret)
    {
        last = p;
        p += CharLength(m_text, p, m_textLength);
    }
    return last;
}

void GuiMLTextEditCtrl::MoveCaret(RHXu8 key)
{
    EnsureLayout();
    const Line* line = LineAtPosition(m_caret);
    if (key != kKeyUp && key != kKeyDown)
        m_rememberedXValid = false;
    switch (key)
    {
    case kKeyHome:
        if (line)
            m_caret = line->runs ? line->runs->start : line->textStart;
        break;
    case kKeyEnd:
        if (line)
            m_caret = std::min(line->textStart + line->textLength, m_textLength);
        break;
    case kKeyLeft:
        m_caret = PreviousCharStart();
        break;
    case kKeyRight:
        if (m_caret < m_textLength)
            m_caret += CharLength(m_text, m_caret, m_textLength);
        break;
    case kKeyUp:
    case kKeyDown:
    {
        if (!line)
            break;
        const Line* target = nullptr;
        if (key == kKeyDown)
            target = line->next;
        else
            for (const Line* l = GetLines(); l && l != line; l = l->next)
                target = l;
        if (!target)
            break;
        if (!m_rememberedXValid)
        {
            m_rememberedX = PositionX(line, m_caret);
            m_rememberedXValid = true;
        }
        m_caret = PositionInLine(target, m_rememberedX);
        break;
    }
    default:
        break;
    }
    ScrollCaretIntoView();
}

bool GuiMLTextEditCtrl::OnKeyDown(const UIEvent& event)
{
    if (IsImeComposing())
        return true;
    InvalidateSelf();
    const RHXu8 mods = event.modifier & (kShiftBits | kControlBits | kAltBits);
    const RHXu8 key = event.keyCode;
    if (mods & kControlBits)
    {
        if (key == kKeyC || key == kKeyX)
            return true;
        if (key == kKeyV)
        {
            m_rememberedXValid = false;
            const std::string pasted = GetClipboardText();
            if (!pasted.empty())
                InsertChars(pasted.data(), static_cast<RHXu32>(pasted.size()), m_caret);
            return true;
        }
        return CUITextLabel::OnKeyDown(event);
    }
    const bool caretKey =
        key == kKeyHome || key == kKeyEnd || key == kKeyLeft || key == kKeyRight || key == kKeyUp || key == kKeyDown;
    if (caretKey && mods == 0)
    {
        MoveCaret(key);
        return true;
    }
    if (caretKey)
        return true; // moves are ignored while a modifier is held
    if (mods != 0)
        return CUITextLabel::OnKeyDown(event);
    m_rememberedXValid = false;
    switch (key)
    {
    case kKeyBackspace:
        if (m_caret > 0)
        {
            EnsureLayout();
            DeleteRange(PreviousCharStart(), m_caret - 1);
            InvalidateSelf();
            RunChangeHook();
        }
        return true;
    case kKeyDelete:
        if (m_caret < m_textLength)
        {
            DeleteRange(m_caret, m_caret + CharLength(m_text, m_caret, m_textLength) - 1);
            InvalidateSelf();
            RunChangeHook();
        }
        return true;
    case kKeyTab:
        InsertChars("\t", 1, m_caret);
        return true;
    case kKeyReturn:
        InsertChars("\n", 1, m_caret);
        if (*m_altCommand)
            RunScript(m_altCommand);
        return true;
    case kKeyEscape:
        if (*m_escapeCommand)
            RunScript(m_escapeCommand);
        return true;
    default:
        return CUITextLabel::OnKeyDown(event);
    }
}

bool GuiMLTextEditCtrl::OnKeyChar(const UIEvent& event)
{
    if (event.character == 0 || event.character == 8)
        return false;
    char bytes[2] = {static_cast<char>(event.character & 0xFF), static_cast<char>(event.character2 & 0xFF)};
    const RHXu32 count = event.character2 ? 2 : 1;
    InsertChars(bytes, count, m_caret);
    m_rememberedXValid = false;
    RunChangeHook();
    return true;
}

void GuiMLTextEditCtrl::OnMouseDown(const UIEvent& event)
{
    if (CImeManager* ime = CImeManager::Get())
        ime->SwitchOff();
    Con::callFunction(1, "PopHotKeyMap");
    SetFocus(true);
    CUITextLabel::OnMouseDown(event);
}

// ---- Drawing ----

void GuiMLTextEditCtrl::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!IsProfileAcquired() && profile)
    {
        AcquireProfileResources();
        m_heldResource = profile->GetFontResource();
        EnsureLayout();
    }
    CUITextLabel::OnRender(offset, updateRect);
    profile = GetProfile();
    if (!profile || !IsFirstResponder())
        return;
    const Line* line = LineAtPosition(m_caret);
    const RHXi32 lineY = line ? line->y : 0;
    const RHXi32 lineH = line ? line->height : static_cast<RHXi32>(GraphicFontHeight(profile->GetFont()));
    const CPoint2I top{offset.x + m_textInset + PositionX(line, m_caret), offset.y + m_topOffset + lineY};
    const CPoint2I bottom{top.x, top.y + lineH};
    RHXi32 compositionWidth = 0;
    CImeManager* ime = CImeManager::Get();
    CGraphicFont* font = profile->GetFont();
    if (ime && IsImeComposing() && ime->IsImeActive() && font)
    {
        const char* composition = ime->GetCompositionText();
        compositionWidth = font->getTextWidth(composition);
        CRectI box;
        box.Set(top.x, top.y, compositionWidth, bottom.y - top.y);
        GSurface::drawRectFill(box, profile->m_fillColorHL);
        CPoint2I at = top;
        GSurface::clearModulateColor();
        GSurface::drawText(font, at, composition, profile->m_fontColors);
    }
    const RHXu32 now = GetGameTimeMs();
    if (now - m_lastBlink >= kBlinkPeriodMs)
    {
        m_caretVisible = !m_caretVisible;
        m_lastBlink = now;
    }
    if (m_caretVisible)
        GSurface::drawLineXY(top.x + compositionWidth, top.y, bottom.x + compositionWidth, bottom.y,
                             profile->m_cursorColor);
    else
        GSurface::clearModulateColor();
}
