// The message array control: mirroring the array as a spectator, wrapping, clickable spans,
// drawing, the click callback and the script methods.
#include "UI/Chat/UIMessageArray.h"

#include <algorithm>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Library/StringFunctions.h"
#include "UI/Chat/MessageArray.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUIMessageArray> CUIMessageArray::sClassRecord("CUIMessageArray");

namespace
{
constexpr const char* kClass = "CUIMessageArray";
constexpr RHXi32 kBottom = 2147483647;

bool LeadByte(RHXu8 b)
{
    return b >= 0x81 && b <= 0xFE;
}

// The byte length of the character at i of a range ending at end (inclusive).
RHXi32 CharLength(const char* text, RHXi32 i, RHXi32 end)
{
    return LeadByte(static_cast<RHXu8>(text[i])) && i + 1 <= end ? 2 : 1;
}

bool AttachMethod(CObjectBase* object, RHXi32, const char** argv)
{
    auto* control = dynamic_cast<CUIMessageArray*>(object);
    if (!control)
        return false;
    auto* array = dynamic_cast<CMessageArray*>(LookupObject(argv[2]));
    if (!array)
    {
        Con::error("Could not find CMessageArray: %s", argv[2]);
        return false;
    }
    return control->Attach(array);
}

void DetachMethod(CObjectBase* object, RHXi32, const char**)
{
    if (auto* control = dynamic_cast<CUIMessageArray*>(object))
        control->Detach();
}
} // namespace

CUIMessageArray::CUIMessageArray()
{
    const char* empty = gStringTable->Intern("");
    for (const char*& match : m_allowedMatches)
        match = empty;
}

CUIMessageArray::~CUIMessageArray()
{
    // The array's goodbye notices find a control that is going: they change nothing.
    m_destroying = true;
    if (m_attachedArray)
        m_attachedArray->UnregisterSpectator(this);
}

CClassBase* CUIMessageArray::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIMessageArray::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIMessageArray;
    CClassBase::AddField("lineSpacing", TypeS32, OBJECT_FIELD_OFFSET(C, m_lineSpacing));
    CClassBase::AddField("lineContinuedIndex", TypeS32, OBJECT_FIELD_OFFSET(C, m_lineContinuedIndex));
    CClassBase::AddField("allowedMatches", TypeString, OBJECT_FIELD_OFFSET(C, m_allowedMatches), kMatchCount);
    CClassBase::AddField("matchColor", TypeColorI, OBJECT_FIELD_OFFSET(C, m_matchColor));
    CClassBase::AddField("maxColorIndex", TypeS32, OBJECT_FIELD_OFFSET(C, m_maxColorIndex));
}

void CUIMessageArray::InitScriptMethods()
{
    RegisterScriptMethodsIn(kClass);
    Con::addBoolMethod(kClass, "attach", AttachMethod, "[CUIMessageArray].attach(MessageVectorId)", 3, 3);
    Con::addVoidMethod(kClass, "detach", DetachMethod, "[CUIMessageArray].detach()", 2, 2);
}

CGraphicFont* CUIMessageArray::Font() const
{
    CUIStyle* profile = GetProfile();
    return profile ? profile->GetFont() : nullptr;
}

RHXi32 CUIMessageArray::RowHeight() const
{
    const CGraphicFont* font = Font();
    return (font ? static_cast<RHXi32>(font->getHeight()) : 0) + m_lineSpacing;
}

// ---- Attaching ----

bool CUIMessageArray::Attach(CMessageArray* array)
{
    if (!array)
        return false;
    if (m_attachedArray)
    {
        Con::warn("CUIMessageArray::attach: overriding attachment");
        m_attachedArray->UnregisterSpectator(this);
    }
    m_attachedArray = array;
    array->RegisterSpectator(&CUIMessageArray::SpectatorCallback, this);
    return true;
}

void CUIMessageArray::Detach()
{
    if (!m_attachedArray)
    {
        Con::warn("CUIMessageArray: double detach");
        return;
    }
    m_attachedArray->UnregisterSpectator(this);
    m_attachedArray = nullptr;
}

RHXi32 CUIMessageArray::SpectatorCallback(void* control, RHXi32 event, RHXi32 index)
{
    auto* self = static_cast<CUIMessageArray*>(control);
    if (self->m_destroying)
        return 0;
    switch (event)
    {
    case CMessageArray::LineInserted: self->OnLineInserted(index); break;
    case CMessageArray::LineRemoved: self->OnLineDeleted(index); break;
    case CMessageArray::ArrayRemoved: self->OnArrayRemoved(); break;
    default: break;
    }
    return 0;
}

void CUIMessageArray::Renumber(RHXi32& totalRows)
{
    RHXi32 row = 0;
    for (LineRecord& line : m_lines)
    {
        line.firstRow = row;
        row += static_cast<RHXi32>(line.rows.size());
    }
    totalRows = std::max(row, 1);
}

void CUIMessageArray::OnLineInserted(RHXi32 index)
{
    if (!m_attachedArray || index < 0 || index > static_cast<RHXi32>(m_lines.size()))
        return;
    const char* text = m_attachedArray->LineText(static_cast<RHXu32>(index));
    if (!text)
        return;
    auto* scroll = dynamic_cast<CUIScrollBar*>(GetParentControl());
    const bool atBottom = scroll && scroll->ShowsContentBottom();
    LineRecord record;
    record.matches = FindMatches(text);
    record.rows = WrapLine(text);
    record.segments = BuildLineElements(record.rows, record.matches);
    m_lines.insert(m_lines.begin() + index, std::move(record));
    RHXi32 total = 1;
    Renumber(total);
    SetBounds(m_position, {m_extent.x, total * RowHeight()});
    if (atBottom)
        scroll->ScrollToOffset(0, kBottom);
}

void CUIMessageArray::OnLineDeleted(RHXi32 index)
{
    if (index < 0 || index >= static_cast<RHXi32>(m_lines.size()))
        return;
    m_lines.erase(m_lines.begin() + index);
    RHXi32 total = 1;
    Renumber(total);
    SetBounds(m_position, {m_extent.x, total * RowHeight()});
}

void CUIMessageArray::OnArrayRemoved()
{
    m_attachedArray = nullptr;
    m_lines.clear();
    SetBounds(m_position, {m_extent.x, RowHeight()});
}

// ---- Matches, wrapping, segments ----

std::vector<CUIMessageArray::Match> CUIMessageArray::FindMatches(const char* text) const
{
    std::vector<Match> out;
    std::string lower = text ? text : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    size_t at = 0;
    while (at < lower.size())
    {
        size_t best = std::string::npos;
        RHXi32 bestPrefix = -1;
        for (RHXu32 i = 0; i < kMatchCount; ++i)
        {
            const char* prefix = m_allowedMatches[i];
            if (!prefix || !*prefix)
                continue;
            const std::string needle = std::string(prefix, std::min(std::strlen(prefix), kMaxPrefixBytes)) + "://";
            const size_t found = lower.find(needle, at);
            if (found < best)
            {
                best = found;
                bestPrefix = static_cast<RHXi32>(i);
            }
        }
        if (best == std::string::npos)
            break;
        size_t end = lower.find_first_of("\t\n ", best);
        if (end == std::string::npos)
            end = lower.size();
        out.push_back({bestPrefix, static_cast<RHXi32>(best), static_cast<RHXi32>(end) - 1});
        at = end;
    }
    return out;
}

std::vector<CUIMessageArray::Range> CUIMessageArray::WrapLine(const char* text) const
{
    std::vector<Range> rows;
    const RHXi32 length = text ? static_cast<RHXi32>(std::strlen(text)) : 0;
    RHXi32 start = 0;
    for (RHXi32 i = 0; i <= length; ++i)
        if (i == length || text[i] == '\n')
        {
            rows.push_back({start, i - 1});
            start = i + 1;
        }
    const CGraphicFont* font = Font();
    if (!font)
        return rows;
    RHXi32 width = m_extent.x;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const Range range = rows[r];
        const RHXi32 bytes = range.end - range.start + 1;
        if (bytes >= 2 && font->getTextExtentN(text + range.start, static_cast<RHXu32>(bytes)) > width)
        {
            // c: the last byte of the last whole character that still fits (at least one
            // character, so every row makes progress).
            RHXi32 c = -1;
            for (RHXi32 i = range.start; i <= range.end;)
            {
                const RHXi32 next = i + CharLength(text, i, range.end);
                if (font->getTextExtentN(text + range.start, static_cast<RHXu32>(next - range.start)) > width)
                    break;
                c = next - 1 - range.start;
                i = next;
            }
            if (c < 0)
                c = CharLength(text, range.start, range.end) - 1;
            // Prefer the last space or tab at or before c (never a byte of a double-byte
            // character: their trail bytes are never blanks).
            RHXi32 k = c;
            if (text[range.start + k] != ' ')
                for (RHXi32 j = c; j > 0; --j)
                    if (text[range.start + j] == ' ' || text[range.start + j] == '\t')
                    {
                        k = j;
                        break;
                    }
            if (k < bytes - 1)
            {
                rows[r] = {range.start, range.start + k};
                rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(r) + 1, Range{range.start + k + 1, range.end});
            }
        }
        if (r == 0)
            width -= m_lineContinuedIndex;
    }
    return rows;
}

std::vector<std::vector<CUIMessageArray::Segment>>
CUIMessageArray::BuildLineElements(const std::vector<Range>& rows, const std::vector<Match>& matches)
{
    std::vector<std::vector<Segment>> out;
    for (const Range& row : rows)
    {
        std::vector<Segment> segments;
        RHXi32 cursor = row.start;
        for (size_t m = 0; m < matches.size(); ++m)
        {
            const RHXi32 s = std::max(matches[m].start, row.start);
            const RHXi32 e = std::min(matches[m].end, row.end);
            if (s > e || s < cursor)
                continue;
            if (s > cursor)
                segments.push_back({-1, cursor, s - 1});
            segments.push_back({static_cast<RHXi32>(m), s, e});
            cursor = e + 1;
        }
        if (cursor <= row.end || segments.empty())
            segments.push_back({-1, cursor, row.end});
        out.push_back(std::move(segments));
    }
    return out;
}

void CUIMessageArray::HitTest(const CPoint2I& local, RHXi32& line, RHXi32& match) const
{
    line = match = -1;
    const CGraphicFont* font = Font();
    const RHXi32 rowHeight = RowHeight();
    if (!m_attachedArray || m_lines.empty() || !font || rowHeight <= 0 || local.x < 0 || local.y < 0 ||
        local.x >= m_extent.x || local.y >= m_extent.y)
        return;
    const RHXi32 row = local.y / rowHeight;
    RHXi32 at = -1;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].firstRow <= row)
            at = static_cast<RHXi32>(i);
    if (at < 0)
        return;
    const LineRecord& record = m_lines[static_cast<size_t>(at)];
    const RHXi32 rowInLine = row - record.firstRow;
    if (rowInLine >= static_cast<RHXi32>(record.segments.size()))
        return;
    const char* text = m_attachedArray->LineText(static_cast<RHXu32>(at));
    RHXi32 sum = rowInLine == 0 ? 0 : m_lineContinuedIndex;
    if (local.x < sum || !text)
        return;
    for (const Segment& segment : record.segments[static_cast<size_t>(rowInLine)])
    {
        if (segment.end >= segment.start)
            sum += font->getTextWidthN(text + segment.start, static_cast<RHXu32>(segment.end - segment.start + 1));
        if (local.x < sum)
        {
            line = at;
            match = segment.match;
            return;
        }
    }
}

// ---- Lifecycle, input, drawing ----

bool CUIMessageArray::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    AcquireProfileResources();
    return Font() != nullptr;
}

void CUIMessageArray::OnSleep()
{
    if (m_attachedArray)
        Detach();
    CUIControlBase::OnSleep();
}

void CUIMessageArray::OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent)
{
    CUIControlBase::OnParentResized(referenceExtent, newExtent);
    if (CMessageArray* array = m_attachedArray)
    {
        array->UnregisterSpectator(this);
        m_attachedArray = nullptr;
        Attach(array);
    }
}

void CUIMessageArray::OnMouseDown(const UIEvent& event)
{
    CUIControlBase::OnMouseDown(event);
    ReleaseMouse();
    m_mouseIsDown = true;
    HitTest(GlobalToLocal(event.point), m_mouseDownLine, m_mouseDownMatch);
}

void CUIMessageArray::OnMouseUp(const UIEvent& event)
{
    ReleaseMouse();
    if (m_mouseIsDown)
    {
        RHXi32 line = -1, match = -1;
        HitTest(GlobalToLocal(event.point), line, match);
        if (match != -1 && line == m_mouseDownLine && match == m_mouseDownMatch && m_attachedArray)
        {
            const Match& span = m_lines[static_cast<size_t>(line)].matches[static_cast<size_t>(match)];
            const std::string text(m_attachedArray->LineText(static_cast<RHXu32>(line)) + span.start,
                                   static_cast<size_t>(span.end - span.start + 1));
            m_mouseIsDown = false;
            m_mouseDownLine = m_mouseDownMatch = -1;
            // The span goes to the scripts as an argument only; opening it is their business
            // (through the http/https-only page opener).
            Con::callMethod(this, 2, "urlClickCallback", text.c_str());
            return;
        }
    }
    m_mouseIsDown = false;
    m_mouseDownLine = m_mouseDownMatch = -1;
}

void CUIMessageArray::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIControlBase::OnRender(offset, updateRect);
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = Font();
    if (!m_attachedArray || !profile || !font)
        return;
    const RHXi32 rowHeight = RowHeight();
    const RHXi32 fontHeight = static_cast<RHXi32>(font->getHeight());
    for (size_t l = 0; l < m_lines.size(); ++l)
    {
        const LineRecord& record = m_lines[l];
        const char* text = m_attachedArray->LineText(static_cast<RHXu32>(l));
        if (!text)
            break;
        CColorF pen = ToColorF(profile->m_fontColor);
        for (size_t r = 0; r < record.segments.size(); ++r)
        {
            const RHXi32 y = offset.y + (record.firstRow + static_cast<RHXi32>(r)) * rowHeight;
            if (y > updateRect.point.y + updateRect.extent.y || y + fontHeight < updateRect.point.y)
                continue;
            RHXi32 x = offset.x + (r == 0 ? 0 : m_lineContinuedIndex);
            for (const Segment& segment : record.segments[r])
            {
                const RHXu32 bytes = segment.end >= segment.start ? static_cast<RHXu32>(segment.end - segment.start + 1) : 0;
                CPoint2I point{x, y};
                if (segment.match < 0)
                {
                    GSurface::setModulateColor(pen);
                    GSurface::drawTextN(font, point, text + segment.start, bytes, profile->m_fontColors,
                                        static_cast<RHXu32>(std::max(m_maxColorIndex, 0)));
                    pen = GSurface::getModulateColor();
                }
                else
                {
                    const CColorF saved = GSurface::getModulateColor();
                    GSurface::setModulateColor(ToColorF(m_matchColor));
                    GSurface::drawTextN(font, point, text + segment.start, bytes);
                    GSurface::setModulateColor(saved);
                    const RHXi32 lineY = y + static_cast<RHXi32>(font->getBaseline()) + 1;
                    GSurface::drawLineXY(x, lineY, point.x, lineY, m_matchColor);
                }
                x = point.x;
            }
        }
    }
    GSurface::clearModulateColor();
}
