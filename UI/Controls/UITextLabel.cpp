// The marked-up text label: fields, the text buffer and its limits, lazy reflow, scrolling the
// parent container, link and game-link clicks, the script methods and StripMLControlChars.
#include "UI/Controls/UITextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UIText.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace UIMarkupTags;

CUIClass<CUITextLabel> CUITextLabel::sClassRecord("CUITextLabel");

namespace
{
constexpr const char* kClass = "CUITextLabel";
// The three quest window texts take no clicks.
constexpr const char* kQuestLabels[] = {"UiWindow10_MissionTitle", "UiWindow10_MissionContent",
                                        "UiWindow10_MissionVita"};
// Game-link kinds that count as another: the maps 9002 to 9004 are parts of 9001, 9006 of 9005.
constexpr RHXu16 kFirstMapGroup = 9001;
constexpr RHXu16 kLastOfFirstGroup = 9004;
constexpr RHXu16 kSecondMapGroup = 9005;
constexpr RHXu16 kLastOfSecondGroup = 9006;
// The selection key once a game link has been acted on.
constexpr RHXu32 kNoGameLinkKey = 0xFFFFFFFFu;

void NavigateThroughPlayView(RHXf32 x, RHXf32 y, RHXf32 z)
{
    if (IPlayControl* play = IPlayControl::Instance())
        play->NavigateToPoint(x, y, z);
}

CUITextLabel::Navigator gNavigator = NavigateThroughPlayView;

CUITextLabel* Self(CObjectBase* object)
{
    return static_cast<CUITextLabel*>(object);
}

// (length + 1) rounded down to a multiple of 1024, plus 1024.
RHXu32 CapacityFor(RHXu64 length)
{
    const RHXu64 step = CUITextLabel::kCapacityStep;
    return static_cast<RHXu32>((length + 1) / step * step + step);
}

void ScriptSetText(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->AssignText(argv[2], static_cast<RHXu32>(std::strlen(argv[2])));
}

const char* ScriptGetText(CObjectBase* o, RHXi32, const char**)
{
    CUITextLabel* label = Self(o);
    if (label->GetTextLength() == 0)
        return "";
    char* copy = Con::returnBuffer(label->GetTextLength() + 1);
    std::memcpy(copy, label->GetText(), label->GetTextLength() + 1);
    return copy;
}

void ScriptAddText(CObjectBase* o, RHXi32, const char** argv)
{
    const bool reformat = strcasecmp(argv[3], "true") == 0 || std::atoi(argv[3]) != 0;
    Self(o)->AppendText(argv[2], static_cast<RHXu32>(std::strlen(argv[2])), reformat);
}

bool ScriptSetCursorPosition(CObjectBase* o, RHXi32, const char** argv)
{
    return Self(o)->SetCaretPosition(std::atoi(argv[2]));
}

void ScriptScrollToTag(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->ScrollToTag(std::atoi(argv[2]));
}

void ScriptScrollToTop(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->ScrollToTop();
}

void ScriptForceReflow(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->ForceReflow();
}

RHXi32 ScriptGetTextLength(CObjectBase* o, RHXi32, const char**)
{
    return static_cast<RHXi32>(Self(o)->GetTextLength());
}

const char* ScriptStripMLControlChars(CObjectBase*, RHXi32, const char** argv)
{
    return StripMarkupTags(argv[1]);
}

CConsoleFunctionDecl gForceReflowDecl(
    kClass, "forceReflow", ScriptForceReflow,
    "() - forces the text control to reflow the text after new text is added, possibly resizing the control.", 2, 2);
CConsoleFunctionDecl gGetTextLengthDecl(kClass, "GetTextLength", ScriptGetTextLength, "CUITextLabel::GetTextLength()",
                                        2, 2);
} // namespace

void CUITextLabel::SetNavigator(Navigator navigator)
{
    gNavigator = navigator ? navigator : NavigateThroughPlayView;
}

CUITextLabel::CUITextLabel()
{
    m_lineSpacing = 2;
    m_bShadow = true;
    m_shadowColor = CColorF{0, 0, 0, 0.5f};
    m_active = true;
}

CUITextLabel::~CUITextLabel() = default;

CClassBase* CUITextLabel::GetClassRecord() const
{
    return &sClassRecord;
}

void CUITextLabel::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUITextLabel;
    // leftOffset is the engine's horizontal inset and top offset, one pair of 32-bit values.
    static_assert(sizeof(CPoint2I) == 2 * sizeof(RHXi32));
    static_assert(OBJECT_FIELD_OFFSET(C, m_topOffset) == OBJECT_FIELD_OFFSET(C, m_textInset) + sizeof(RHXi32));
    CClassBase::AddField("autoMultiLine", TypeBool, OBJECT_FIELD_OFFSET(C, m_drawAllLines));
    CClassBase::AddField("lineSpacing", TypeS32, OBJECT_FIELD_OFFSET(C, m_lineSpacing));
    CClassBase::AddField("ExHeight", TypeS32, OBJECT_FIELD_OFFSET(C, m_extraHeight));
    CClassBase::AddField("allowColorChars", TypeBool, OBJECT_FIELD_OFFSET(C, m_useProfileColors));
    CClassBase::AddField("maxChars", TypeS32, OBJECT_FIELD_OFFSET(C, m_maxChars));
    CClassBase::AddField("maxLines", TypeS32, OBJECT_FIELD_OFFSET(C, m_fixedLineCount));
    CClassBase::AddField("leftOffset", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_textInset));
    CClassBase::AddField("bShadow", TypeBool, OBJECT_FIELD_OFFSET(C, m_bShadow));
    CClassBase::AddField("shadowColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_shadowColor));
    CClassBase::AddField("justify", TypeS32, OBJECT_FIELD_OFFSET(C, m_justify));
    CClassBase::AddField("vcenter", TypeBool, OBJECT_FIELD_OFFSET(C, m_centreVertically));
    CClassBase::AddField("extendbound", TypeBool, OBJECT_FIELD_OFFSET(C, m_extendBound));
    CClassBase::AddField("nonewline", TypeBool, OBJECT_FIELD_OFFSET(C, m_noNewline));
}

void CUITextLabel::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "setText", ScriptSetText, "[MLTextCtrl].setText(\"text\");", 3, 3);
    Con::addStringMethod(kClass, "getText", ScriptGetText, "[MLTextCtrl].getText();", 2, 2);
    Con::addVoidMethod(kClass, "addText", ScriptAddText, "[MLTextCtrl].addText(\"text\", reformatBool);", 4, 4);
    Con::addBoolMethod(kClass, "setCursorPosition", ScriptSetCursorPosition,
                       "[MLTextCtrl].setCursorPosition([new position]);", 3, 3);
    Con::addVoidMethod(kClass, "scrollToTag", ScriptScrollToTag, "[MLTextCtrl].scrollToTag([tag id]);", 3, 3);
    Con::addVoidMethod(kClass, "scrollToTop", ScriptScrollToTop, "[MLTextCtrl].scrollToTop();", 2, 2);
    Con::addStringFunction("StripMLControlChars", ScriptStripMLControlChars, "StripMLControlChars(string);", 2, 2);
}

// ---- Text ----

const char* CUITextLabel::GetScriptValue()
{
    return m_text;
}

void CUITextLabel::SetScriptValue(const char* value)
{
    const char* text = value ? value : "";
    AssignText(text, static_cast<RHXu32>(std::strlen(text)));
}

CUIScrollBar* CUITextLabel::ParentScroll() const
{
    return dynamic_cast<CUIScrollBar*>(GetParentControl());
}

void CUITextLabel::AssignText(const char* text, RHXu32 length)
{
    // The text ends at its first zero byte, as every reader of the buffer sees it.
    length = text ? static_cast<RHXu32>(strnlen(text, length)) : 0;
    if (m_maxChars > 0 && length > static_cast<RHXu32>(m_maxChars - 1))
        length = GbkCutLength(text, length, static_cast<RHXu32>(m_maxChars - 1));
    // The new buffer is filled before the old one goes: the text may lie inside it (a label given
    // its own text, or a part of it).
    const RHXu32 capacity = CapacityFor(length);
    char* buffer = new char[capacity];
    if (length)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    delete[] m_text;
    m_text = buffer;
    m_textCapacity = capacity;
    m_textLength = length;
    m_caret = 0;
    m_needsReflow = true;
    m_layoutDirty = true;
    // The layout pointed into the old text: nothing of it may be hit or pressed any more.
    m_pressedLink = nullptr;
    ScrollToTop();
}

void CUITextLabel::AppendText(const char* text, RHXu32 length, bool reformat)
{
    length = text ? static_cast<RHXu32>(strnlen(text, length)) : 0;
    if (length == 0)
    {
        if (reformat)
        {
            m_caret = 0;
            m_needsReflow = true;
            ScrollToTop();
        }
        return;
    }
    if (m_maxChars > 0)
    {
        const RHXu32 limit = static_cast<RHXu32>(m_maxChars - 1);
        const RHXu32 room = m_textLength >= limit ? 0 : limit - m_textLength;
        length = GbkCutLength(text, length, room);
    }
    const RHXu32 capacity = CapacityFor(static_cast<RHXu64>(length) + m_textCapacity);
    char* buffer = new char[capacity];
    std::memcpy(buffer, m_text, m_textLength);
    if (length)
        std::memcpy(buffer + m_textLength, text, length);
    m_textLength += length;
    buffer[m_textLength] = '\0';
    delete[] m_text;
    m_text = buffer;
    m_textCapacity = capacity;
    if (reformat)
    {
        m_caret = 0;
        m_needsReflow = true;
        m_layoutDirty = true;
        ScrollToTop();
    }
}

void CUITextLabel::MarkTextChanged()
{
    m_needsReflow = true;
    m_layoutDirty = true;
}

void CUITextLabel::Regrow(RHXu32 capacity)
{
    if (capacity <= m_textCapacity)
        return;
    char* buffer = new char[capacity];
    std::memcpy(buffer, m_text, m_textLength + 1);
    delete[] m_text;
    m_text = buffer;
    m_textCapacity = capacity;
}

bool CUITextLabel::SetCaretPosition(RHXi32 position)
{
    if (position < 0)
    {
        m_caret = 0;
        return true;
    }
    if (static_cast<RHXu32>(position) > m_textLength)
    {
        m_caret = m_textLength;
        return true;
    }
    m_caret = static_cast<RHXu32>(position);
    return false;
}

// ---- Layout ----

void CUITextLabel::Reflow()
{
    ++m_reflowCount;
    m_needsReflow = false;
    ParseMarkup();
    // The layout measures the text again (and may insert game-link names): the caret stays in it.
    m_caret = std::min(m_caret, m_textLength);
    ScrollCaretIntoView();
}

void CUITextLabel::EnsureLayout()
{
    if (m_needsReflow || m_layoutDirty)
        Reflow();
}

void CUITextLabel::ForceReflow()
{
    if (!IsAwake())
    {
        Con::error("CUITextLabel::forceReflow can only be called on visible controls.");
        return;
    }
    Reflow();
}

RHXi32 CUITextLabel::LineCount() const
{
    RHXi32 n = 0;
    for (const Line* l = GetLines(); l; l = l->next)
        ++n;
    return n;
}

const Line* CUITextLabel::LineAtPosition(RHXu32 position) const
{
    const Line* last = nullptr;
    for (const Line* l = GetLines(); l; l = l->next)
    {
        if (l->textStart + l->textLength >= position)
            return l;
        last = l;
    }
    return last;
}

namespace
{
RHXu32 CharLength(const char* text, RHXu32 at, RHXu32 end)
{
    return IsGbkLeadByte(static_cast<RHXu8>(text[at])) && at + 1 < end ? 2 : 1;
}

CGraphicFont* FontOfRun(const TextRun* run)
{
    return run->style && run->style->font ? run->style->font->Font() : nullptr;
}
} // namespace

RHXi32 CUITextLabel::PositionX(const Line* line, RHXu32 position) const
{
    if (!line || !line->runs)
        return 0;
    const TextRun* last = nullptr;
    for (const TextRun* r = line->runs; r; r = r->next)
    {
        if (position < r->start)
            return r->x;
        if (position <= r->start + r->length)
        {
            CGraphicFont* font = FontOfRun(r);
            return r->x + (font ? font->getTextExtentN(m_text + r->start, position - r->start) : 0);
        }
        last = r;
    }
    return last->x + last->width;
}

RHXu32 CUITextLabel::PositionInLine(const Line* line, RHXi32 x) const
{
    if (!line)
        return 0;
    if (!line->runs)
        return std::min(line->textStart + line->textLength, m_textLength);
    const TextRun* last = nullptr;
    for (const TextRun* r = line->runs; r; r = r->next)
    {
        if (x < r->x)
            return r->start;
        if (x < r->x + r->width)
        {
            CGraphicFont* font = FontOfRun(r);
            RHXi32 cx = r->x;
            const RHXu32 end = r->start + r->length;
            for (RHXu32 p = r->start; p < end;)
            {
                const RHXu32 n = CharLength(m_text, p, end);
                const RHXi32 w = font ? font->getTextExtentN(m_text + p, n) : 0;
                if (x < cx + w / 2)
                    return p;
                cx += w;
                p += n;
            }
            return end;
        }
        last = r;
    }
    return last->start + last->length;
}

RHXu32 CUITextLabel::PositionAt(const CPoint2I& local, bool& clamped) const
{
    clamped = false;
    const Line* first = GetLines();
    if (!first)
    {
        clamped = local.y != 0 || local.x != 0;
        return 0;
    }
    const RHXi32 y = local.y - m_topOffset;
    const Line* line = first;
    for (const Line* l = first; l; l = l->next)
        if (l->y <= y)
            line = l;
    const Line* lastLine = first;
    for (const Line* l = first; l; l = l->next)
        lastLine = l;
    if (y < first->y || y >= lastLine->y + lastLine->height)
        clamped = true;
    return std::min(PositionInLine(line, local.x - m_textInset), m_textLength);
}

void CUITextLabel::ScrollCaretIntoView()
{
    CUIScrollBar* scroll = ParentScroll();
    if (!scroll)
        return;
    const Line* line = LineAtPosition(m_caret);
    if (!line)
        return;
    scroll->RevealRect(m_textInset + PositionX(line, m_caret), m_topOffset + line->y, 1, line->height);
}

void CUITextLabel::ScrollToTag(RHXi32 id)
{
    CUIScrollBar* scroll = ParentScroll();
    if (!scroll)
        return;
    for (const LineTag* tag = GetLineTags(); tag; tag = tag->next)
        if (tag->number == id)
        {
            scroll->ScrollToOffset(0, m_topOffset + tag->y);
            return;
        }
    Con::warn("CUITextLabel::scrollToTag - tag id %d not found!", id);
}

void CUITextLabel::ScrollToTop()
{
    if (CUIScrollBar* scroll = ParentScroll())
        scroll->ScrollToOffset(0, 0);
}

// ---- Lifecycle and drawing ----

bool CUITextLabel::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_needsReflow = true;
    return true;
}

void CUITextLabel::OnSleep()
{
    ReleaseProfileResources();
    m_pressedLink = nullptr;
    FreeLayoutResources();
    CUIControlBase::OnSleep();
}

void CUITextLabel::BeforeFrame()
{
    if (IsProfileAcquired() && m_needsReflow)
        Reflow();
}

void CUITextLabel::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!IsProfileAcquired() && profile)
    {
        AcquireProfileResources();
        m_heldResource = profile->GetFontResource();
        // A frame bitmap that cuts into no pieces: nothing can be drawn this frame.
        if (profile->GetBitmapTexture().getEntry() && profile->BuildBitmapArrayRects() == 0)
        {
            ReleaseProfileResources();
            return;
        }
        EnsureLayout();
    }
    CRectI r = updateRect;
    r.extent.x += m_textInset;
    r.extent.y += m_topOffset;
    CUIControlBase::OnRender(offset, r);
}

void CUITextLabel::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    SetInitPosition(position);
}

void CUITextLabel::OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent)
{
    CUIControlBase::OnParentResized(referenceExtent, newExtent);
    m_needsReflow = true;
}

// ---- Mouse and keys ----

bool CUITextLabel::IsQuestLabel() const
{
    const char* name = GetName();
    if (!name)
        return false;
    for (const char* quest : kQuestLabels)
        if (std::strcmp(name, quest) == 0)
            return true;
    return false;
}

void CUITextLabel::UnmarkPressedLink()
{
    if (m_pressedLink)
        m_pressedLink->active = m_pressedLinkWasActive;
    m_pressedLink = nullptr;
}

void CUITextLabel::OnMouseDown(const UIEvent& event)
{
    if (!IsActive())
        return;
    m_pressed = true;
    if (IsQuestLabel())
        return;
    const CPoint2I local = GlobalToLocal(event.point);
    UnmarkPressedLink();
    EnsureLayout();
    TextRun* run = FindRunAt(local.x - m_textInset, local.y - m_topOffset);
    if (run && run->link && !m_isEdit)
    {
        CaptureMouse();
        m_pressedLink = run->link;
        m_pressedLinkWasActive = run->link->active;
        run->link->active = 1;
    }
    FocusSelf();
    CaptureMouse();
    m_pressPoint = event.point;
    bool clamped = false;
    m_pressPosition = PositionAt(local, clamped);
    InvalidateSelf();
}

void CUITextLabel::OnMouseUp(const UIEvent& event)
{
    if (!IsActive() || !IsMouseLocked())
        return;
    if (IsQuestLabel())
        return;
    ReleaseMouse();
    if (m_pressed)
    {
        RHXu16& kind = sGameLinkCode;
        if (kind > kFirstMapGroup && kind <= kLastOfFirstGroup)
            kind = kFirstMapGroup;
        else if (kind == kLastOfSecondGroup)
            kind = kSecondMapGroup;
        const auto& links = GetGameLinks();
        auto found = links.find(sHoveredGameLinkPosition);
        if (found != links.end() && found->second.kind == kind)
        {
            const RHXf32* p = found->second.position;
            gNavigator(p[0], p[1], p[2]);
            m_pressed = false;
            sHoveredGameLinkPosition = kNoGameLinkKey;
        }
    }
    const CPoint2I local = GlobalToLocal(event.point);
    EnsureLayout();
    Link* pressed = m_pressedLink;
    const TextRun* run = pressed ? FindRunAt(local.x - m_textInset, local.y - m_topOffset) : nullptr;
    // The layout may have been rebuilt by the hit test: the pressed link is gone then.
    pressed = m_pressedLink;
    if (pressed && run && run->link == pressed && pressed->active)
    {
        const std::string url(m_text + pressed->textStart,
                              std::min(pressed->textLength, m_textLength - std::min(pressed->textStart, m_textLength)));
        UnmarkPressedLink();
        DispatchGuard guard;
        Con::callMethod(this, 3, "onURL", url.c_str());
    }
    else
    {
        UnmarkPressedLink();
        const RHXf32 dx = static_cast<RHXf32>(event.point.x - m_pressPoint.x);
        const RHXf32 dy = static_cast<RHXf32>(event.point.y - m_pressPoint.y);
        if (std::sqrt(dx * dx + dy * dy) < static_cast<RHXf32>(kClickSlop))
        {
            bool clamped = false;
            m_caret = PositionAt(local, clamped);
        }
    }
    InvalidateSelf();
}

void CUITextLabel::OnMouseMove(const UIEvent& event)
{
    const CPoint2I local = GlobalToLocal(event.point);
    EnsureLayout();
    const TextRun* run = FindRunAt(local.x - m_textInset, local.y - m_topOffset);
    UIControlHooks::SetGameplayCursorMode(run && run->link ? kLinkCursorMode : 0);
}

void CUITextLabel::OnMouseEnter(const UIEvent& event)
{
    OnMouseMove(event);
}

void CUITextLabel::OnMouseLeave(const UIEvent&) {}

bool CUITextLabel::OnKeyDown(const UIEvent&)
{
    return true;
}
