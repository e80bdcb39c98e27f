// The script debugger's source view: loading and splitting the file, the script methods, the
// gutter and selection mouse handling, the search, the watch probe and drawing a row.
#include "UI/Tools/DebugFileView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIStyle.h"

CUIClass<CDebugFileView> CDebugFileView::sClassRecord("CDebugFileView");

namespace
{
constexpr RHXu32 kProbeLength = CDebugFileView::kNameSize - 1;

CDebugFileView* Self(CObjectBase* o)
{
    return static_cast<CDebugFileView*>(o);
}

RHXi32 ReadInt(const char* text)
{
    return static_cast<RHXi32>(std::strtol(text ? text : "", nullptr, 10));
}

bool ReadTruth(const char* text)
{
    if (!text)
        return false;
    if (strcasecmp(text, "true") == 0)
        return true;
    return std::strtod(text, nullptr) != 0.0;
}

bool IsNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == ':';
}

bool ScriptOpen(CObjectBase* o, RHXi32, const char** argv)
{
    return Self(o)->OpenFile(argv[2]);
}

void ScriptSetCurrentLine(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetCurrentLine(ReadInt(argv[2]), ReadTruth(argv[3]));
}

const char* ScriptGetCurrentLine(CObjectBase* o, RHXi32, const char**)
{
    static std::string result;
    const CDebugFileView* v = Self(o);
    char line[16];
    std::snprintf(line, sizeof line, "%d", v->m_currentLine);
    result = std::string(v->m_currentFile ? v->m_currentFile : "") + "\t" + line;
    return result.c_str();
}

void ScriptClearBreakPositions(CObjectBase* o, RHXi32, const char**)
{
    CDebugFileView* v = Self(o);
    for (RHXu32 i = 1; i <= v->LineCount(); ++i)
    {
        v->Line(static_cast<RHXi32>(i))->breakable = 0;
        v->Line(static_cast<RHXi32>(i))->hasBreak = 0;
    }
    v->InvalidateSelf();
}

template <RHXu8 CDebugFileView::LineEntry::*Flag, RHXu8 Value> void ScriptSetFlag(CObjectBase* o, RHXi32, const char** argv)
{
    if (CDebugFileView::LineEntry* line = Self(o)->Line(ReadInt(argv[2])))
    {
        line->*Flag = Value;
        Self(o)->InvalidateSelf();
    }
}

bool ScriptFindString(CObjectBase* o, RHXi32, const char** argv)
{
    return Self(o)->FindText(argv[2]);
}
} // namespace

CDebugFileView::CDebugFileView()
{
    m_gridSize = {1, 0};
}

CDebugFileView::~CDebugFileView()
{
    FreeLines();
}

CClassBase* CDebugFileView::GetClassRecord() const
{
    return &sClassRecord;
}

void CDebugFileView::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
}

void CDebugFileView::InitScriptMethods()
{
    const char* c = "CDebugFileView";
    Con::addBoolMethod(c, "Open", ScriptOpen, "fileView.Open(file)", 3, 3);
    Con::addVoidMethod(c, "setCurrentLine", ScriptSetCurrentLine, "fileView.setCurrentLine(line, displayLine)", 4, 4);
    Con::addStringMethod(c, "getCurrentLine", ScriptGetCurrentLine, "fileView.getCurrentLine()", 2, 2);
    Con::addVoidMethod(c, "clearBreakPositions", ScriptClearBreakPositions, "fileView.clearBreakPositions()", 2, 2);
    Con::addVoidMethod(c, "setBreakPosition", ScriptSetFlag<&LineEntry::breakable, 1>, "fileView.setBreakPosition(line)",
                       3, 3);
    Con::addVoidMethod(c, "setBreak", ScriptSetFlag<&LineEntry::hasBreak, 1>, "fileView.setBreak(line)", 3, 3);
    Con::addVoidMethod(c, "removeBreak", ScriptSetFlag<&LineEntry::hasBreak, 0>, "fileView.removeBreak(line)", 3, 3);
    Con::addBoolMethod(c, "findString", ScriptFindString, "fileView.findString(Text)", 3, 3);
}

void CDebugFileView::FreeLines()
{
    for (RHXu32 i = 0; i < m_lines.Count(); ++i)
        std::free(m_lines[i].text);
    m_lines.Resize(0);
}

const CDebugFileView::LineEntry* CDebugFileView::Line(RHXi32 line) const
{
    if (line < 1 || static_cast<RHXu32>(line) > m_lines.Count())
        return nullptr;
    return &m_lines[static_cast<RHXu32>(line - 1)];
}

CDebugFileView::LineEntry* CDebugFileView::Line(RHXi32 line)
{
    return const_cast<LineEntry*>(static_cast<const CDebugFileView*>(this)->Line(line));
}

const char* CDebugFileView::RowText(RHXi32 row) const
{
    const LineEntry* line = Line(row + 1);
    return line && line->text ? line->text : nullptr;
}

// ---- Loading ----

bool CDebugFileView::OpenFile(const char* file)
{
    if (!file || !*file || !gResourceManager)
        return false;
    const char* name = gStringTable->Intern(file);
    if (name == m_openFile)
        return true;
    const RHXu32 size = gResourceManager->GetSize(name);
    if (size == 0)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    {
        CStreamGuard stream(gResourceManager->OpenStream(name));
        if (!stream.Get())
            return false;
        const RHXu32 bytes = std::min(size, stream.Get()->GetStreamSize());
        if (!stream.Get()->Read(bytes, buffer.data()))
            return false;
        buffer[bytes] = '\0';
    }
    m_openFile = name;
    FreeLines();
    SetGridSize(1, 0);
    std::vector<std::string> lines;
    SplitSource(buffer.data(), lines);
    for (const std::string& text : lines)
    {
        LineEntry entry;
        entry.text = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(entry.text, text.c_str(), text.size() + 1);
        m_lines.PushBack(entry);
    }
    MeasureCells();
    return true;
}

void CDebugFileView::SplitSource(const char* text, std::vector<std::string>& lines)
{
    lines.clear();
    const char* p = text ? text : "";
    while (*p)
    {
        const char* end = std::strchr(p, '\n');
        const char* stop = end ? end : p + std::strlen(p);
        std::string line;
        for (const char* q = p; q < stop; ++q)
        {
            if (*q == '\t')
                line += "   ";
            else if (*q != '\r')
                line += *q;
        }
        lines.push_back(std::move(line));
        if (!end)
            break;
        p = end + 1;
    }
}

void CDebugFileView::MeasureCells()
{
    const CGraphicFont* font = m_heldFont ? m_heldFont.Get<CGraphicFont>() : nullptr;
    if (!font)
        return;
    RHXi32 width = 1;
    for (RHXu32 i = 0; i < m_lines.Count(); ++i)
        width = std::max(width, font->getTextWidth(m_lines[i].text) + kGutterWidth);
    m_cellSize = {width, static_cast<RHXi32>(font->getHeight()) + 2};
    SetGridSize(1, static_cast<RHXi32>(m_lines.Count()));
}

// ---- Current line, scrolling and search ----

void CDebugFileView::ScrollToLine(RHXi32 line)
{
    const RHXi32 h = m_cellSize.y;
    if (CUIControlBase* parent = GetParentControl())
    {
        const RHXi64 y = RHXi64(m_position.y) + RHXi64(h) * (line - 1);
        const RHXi32 parentHeight = parent->GetExtent().y;
        if (y < 0 || y >= RHXi64(parentHeight) - h)
        {
            RHXi64 top = -(RHXi64(h) * (RHXi64(line) - 5));
            top = std::max(top, RHXi64(parentHeight) - m_extent.y);
            top = std::min<RHXi64>(top, 0);
            SetBounds({m_position.x, static_cast<RHXi32>(top)}, m_extent);
        }
    }
    SetSelectedCell(0, line - 1);
}

void CDebugFileView::SetCurrentLine(RHXi32 line, bool display)
{
    if (display)
    {
        m_currentFile = m_openFile;
        m_currentLine = line;
        m_selStart = m_selEnd = -1;
        InvalidateSelf();
        if (line < 0)
            return;
    }
    ScrollToLine(line);
}

bool CDebugFileView::FindText(const char* text)
{
    if (!text || !*text)
        return false;
    RHXi32 startRow = 0;
    RHXi32 startChar = 0;
    if (m_lastFoundLine >= 0 && strcasecmp(text, m_findText) == 0)
    {
        startRow = m_lastFoundLine;
        startChar = m_selStart + 1;
    }
    else
        m_lastFoundLine = -1;
    std::snprintf(m_findText, sizeof m_findText, "%s", text);
    const std::size_t length = std::strlen(text);
    for (RHXi32 row = startRow; static_cast<RHXu32>(row) < m_lines.Count(); ++row)
    {
        const char* line = RowText(row);
        const std::size_t lineLength = line ? std::strlen(line) : 0;
        for (std::size_t i = row == startRow ? static_cast<std::size_t>(std::max(startChar, 0)) : 0;
             i + length <= lineLength; ++i)
        {
            if (strncasecmp(line + i, text, length) != 0)
                continue;
            m_lastFoundLine = row;
            ScrollToLine(row + 1);
            m_selStart = static_cast<RHXi32>(i);
            m_selEnd = m_selStart + static_cast<RHXi32>(length);
            InvalidateSelf();
            return true;
        }
    }
    m_selStart = m_selEnd = m_lastFoundLine = -1;
    SelectCell(-1, -1);
    InvalidateSelf();
    return false;
}

RHXi32 CDebugFileView::CharIndexAt(const char* text, RHXi32 x) const
{
    const CGraphicFont* font = m_heldFont ? m_heldFont.Get<CGraphicFont>() : nullptr;
    if (!font || !text)
        return -1;
    // The probes work on the first 255 characters of a line.
    const RHXu32 length = static_cast<RHXu32>(strnlen(text, kProbeLength));
    for (RHXu32 k = 1; k <= length; ++k)
        if (x < font->getTextWidthN(text, k))
            return static_cast<RHXi32>(k - 1);
    return -1;
}

// ---- Input ----

bool CDebugFileView::OnWakeUp()
{
    if (!CUIHierarchy::OnWakeUp())
        return false;
    // The font measures the lines as soon as a file is opened.
    if (CUIStyle* profile = GetProfile(); profile && !IsProfileAcquired())
    {
        AcquireProfileResources();
        m_heldFont = profile->GetFontResource();
    }
    m_watchName[0] = '\0';
    m_selecting = false;
    return true;
}

void CDebugFileView::OnMouseUp(const UIEvent& event)
{
    CUIHierarchy::OnMouseUp(event);
    ReleaseMouse();
    m_selecting = false;
}

void CDebugFileView::OnMouseDown(const UIEvent& event)
{
    const CPoint2I p = GlobalToLocal(event.point);
    if (!IsActive() || !IsInGrid(CellAt(p)) || m_cellSize.y <= 0)
    {
        CUIHierarchy::OnMouseDown(event);
        return;
    }
    const RHXi32 row = p.y / m_cellSize.y;
    if (p.x <= kArrowX)
    {
        const LineEntry* line = Line(row + 1);
        if (line && line->breakable && IsAdded())
        {
            char number[16];
            std::snprintf(number, sizeof number, "%d", row + 1);
            DispatchGuard guard;
            Con::callMethod(this, 2, line->hasBreak ? "onRemoveBreakPoint" : "onSetBreakPoint", number);
        }
        return;
    }
    const CPoint2I previous = GetSelectedCell();
    CUIHierarchy::OnMouseDown(event);
    m_selStart = m_selEnd = -1;
    const CPoint2I now = GetSelectedCell();
    if (previous.x == now.x && previous.y == now.y && event.clickCount > 1 && m_watchName[0])
    {
        m_selStart = m_watchStart;
        m_selEnd = m_watchEnd;
        InvalidateSelf();
        // The call comes last: the scripts may delete the view.
        if (IsAdded())
        {
            const std::string name = m_watchName;
            DispatchGuard guard;
            Con::callMethod(this, 2, "onSetWatch", name.c_str());
        }
        return;
    }
    const RHXi32 c = CharIndexAt(RowText(now.y), p.x - kGutterWidth);
    if (c >= 0)
    {
        CaptureMouse();
        FocusSelf();
        m_selectAnchor = c;
        m_selecting = true;
    }
    InvalidateSelf();
}

void CDebugFileView::OnMouseDragged(const UIEvent& event)
{
    CUIHierarchy::OnMouseDragged(event);
    if (!m_selecting)
        return;
    const char* text = RowText(GetSelectedCell().y);
    if (!text)
        return;
    const CPoint2I p = GlobalToLocal(event.point);
    const RHXi32 c = CharIndexAt(text, p.x - kGutterWidth);
    if (c < 0)
    {
        m_selStart = m_selectAnchor;
        m_selEnd = static_cast<RHXi32>(strnlen(text, kProbeLength)) + 1;
    }
    else if (c < m_selectAnchor)
    {
        m_selStart = c;
        m_selEnd = m_selectAnchor + 1;
    }
    else
    {
        m_selStart = m_selectAnchor;
        m_selEnd = c + 1;
    }
    InvalidateSelf();
}

// ---- The watch probe ----

void CDebugFileView::ProbeWatch(const CPoint2I& local)
{
    m_watchName[0] = '\0';
    const CPoint2I cell = CellAt(local);
    if (!IsInGrid(cell))
        return;
    const char* text = RowText(cell.y);
    const RHXi32 c = CharIndexAt(text, local.x - kGutterWidth);
    if (c < 0)
        return;
    RHXi32 i = c;
    while (i >= 0 && IsNameChar(text[i]))
        --i;
    if (i < 0 || (text[i] != '$' && text[i] != '%'))
        return;
    const RHXi32 length = static_cast<RHXi32>(strnlen(text, kProbeLength));
    RHXi32 end = i + 1;
    while (end < length && IsNameChar(text[end]))
        ++end;
    if (end == i + 1)
        return; // a lone "$" or "%" names nothing
    m_watchStart = i;
    m_watchEnd = end;
    std::snprintf(m_watchName, sizeof m_watchName, "%.*s", static_cast<int>(end - i), text + i);
}

void CDebugFileView::BeforeFrame()
{
    CUIHierarchy::BeforeFrame();
    InvalidateSelf();
    CUICanvasHost* canvas = GetCanvas();
    if (!canvas)
        return;
    const CPoint2F cursor = canvas->GetCursorPosition();
    ProbeWatch(GlobalToLocal({static_cast<RHXi32>(cursor.x), static_cast<RHXi32>(cursor.y)}));
    // Without the debugger scripts there is nobody to tell.
    if (!Con::isFunction("DbgSetCursorWatch"))
        return;
    if (!m_watchName[0] || m_currentLine < 0)
    {
        m_toldWatch[0] = '\0';
        Con::callFunction(2, "DbgSetCursorWatch", "");
        return;
    }
    if (strcasecmp(m_watchName, m_toldWatch) == 0)
        return;
    std::snprintf(m_toldWatch, sizeof m_toldWatch, "%s", m_watchName);
    const std::string name = m_watchName;
    Con::callFunction(2, "DbgSetCursorWatch", name.c_str());
}

// ---- Drawing ----

void CDebugFileView::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool selected, bool)
{
    if (!m_layoutReady)
    {
        m_layoutReady = true;
        MeasureCells();
    }
    const CUIStyle* profile = GetProfile();
    const CGraphicFont* font = m_heldFont ? m_heldFont.Get<CGraphicFont>() : nullptr;
    const LineEntry* line = Line(row + 1);
    if (!profile || !font || !line)
        return;
    const char* text = line->text ? line->text : "";
    CPoint2I at{x + kBreakMarkX, y};
    if (line->hasBreak)
    {
        GSurfaceState.modulateColor = profile->m_fontColorHL;
        GSurface::drawText(font, at, "#", profile->m_fontColors);
    }
    else if (line->breakable)
    {
        GSurfaceState.modulateColor = profile->m_fontColor;
        GSurface::drawText(font, at, "-", profile->m_fontColors);
    }
    if (m_currentFile && m_currentFile == m_openFile && row == m_currentLine - 1)
    {
        at = {x + kArrowX, y};
        GSurfaceState.modulateColor = profile->m_fontColorHL;
        GSurface::drawText(font, at, "=>", profile->m_fontColors);
    }
    if (selected)
    {
        const RHXi32 length = static_cast<RHXi32>(std::strlen(text));
        CRectI r;
        r.Set(0, 0, 0, 0);
        if (m_selStart < 0)
            r.Set(x + kGutterWidth - 2, y - 3, m_cellSize.x + 4, m_cellSize.y + 6);
        else if (m_selStart < m_selEnd && m_selEnd <= length + 1)
        {
            const RHXi32 a = font->getTextWidthN(text, static_cast<RHXu32>(m_selStart));
            const RHXi32 b = font->getTextWidthN(text, static_cast<RHXu32>(std::min(m_selEnd, length)));
            r.Set(x + kGutterWidth + a, y - 3, b - a + 2, m_cellSize.y + 6);
        }
        if (r.extent.x > 0)
        {
            GSurface::clearModulateColor();
            GSurface::drawRectFill(r, profile->m_fillColorHL);
        }
    }
    at = {x + kGutterWidth, y};
    GSurfaceState.modulateColor = line->hasBreak ? profile->m_fontColorHL : profile->m_fontColor;
    GSurface::drawText(font, at, text, profile->m_fontColors);
}
