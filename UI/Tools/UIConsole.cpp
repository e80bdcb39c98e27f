// The console log control: growing with the log, measuring its lines and drawing them by level.
#include "UI/Tools/UIConsole.h"

#include <algorithm>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUIConsole> CUIConsole::sClassRecord("CUIConsole");

namespace
{
CUIConsole::LogSource gLogSource = nullptr;

void ReadLog(const Con::ConsoleLogEntry*& entries, RHXu32& count)
{
    entries = nullptr;
    count = 0;
    (gLogSource ? gLogSource : Con::getLog)(entries, count);
    if (!entries)
        count = 0;
}
} // namespace

void CUIConsole::SetLogSource(LogSource source)
{
    gLogSource = source;
}

CUIConsole::CUIConsole()
{
    m_extent = {1, 1};
    m_cellSize = {1, 1};
    m_gridSize = {1, 0};
}

CUIConsole::~CUIConsole()
{
    m_consoleFont.Release();
}

CClassBase* CUIConsole::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIConsole::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
}

bool CUIConsole::OnWakeUp()
{
    if (!CUIHierarchy::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile())
    {
        // The profile loads its font when it is first used.
        if (!IsProfileAcquired())
        {
            AcquireProfileResources();
            m_heldFont = profile->GetFontResource();
        }
        m_consoleFont = profile->GetFontResource();
    }
    return true;
}

void CUIConsole::ResetSelection()
{
    m_selectedCell = {-1, -1};
}

void CUIConsole::BeforeFrame()
{
    CUIHierarchy::BeforeFrame();
    const Con::ConsoleLogEntry* entries = nullptr;
    RHXu32 count = 0;
    ReadLog(entries, count);
    const RHXi32 n = static_cast<RHXi32>(std::min<RHXu32>(count, 0x7fffffff));
    // The rows shown are the grid's rows: the height can be held up by the minimum extent, and
    // reading the count from it would stop the grid from growing.
    const RHXi32 shown = m_gridSize.y;
    if (shown == n)
        return;
    // Only a container already at the bottom follows the new lines.
    bool atBottom = false;
    if (auto* scroll = dynamic_cast<CUIScrollBar*>(GetParentControl()))
        atBottom = scroll->m_childPos.y + scroll->m_childExtent.y <= scroll->m_contentPos.y + scroll->m_contentExtent.y;
    const CGraphicFont* font = m_consoleFont ? m_consoleFont.Get<CGraphicFont>() : nullptr;
    if (font && shown >= 0 && shown < n)
    {
        RHXi32 widest = 0;
        for (RHXi32 i = shown; i < n; ++i)
            widest = std::max(widest, font->getTextWidth(entries[i].text ? entries[i].text : ""));
        const RHXi32 candidate = widest + 6;
        if (m_cellSize.x < candidate)
            m_cellSize = {candidate, static_cast<RHXi32>(font->getHeight())};
    }
    m_gridSize = {1, n};
    SetBounds(m_position, {m_cellSize.x, static_cast<RHXi32>(std::min<RHXi64>(RHXi64(n) * m_cellSize.y, 0x7fffffff))});
    if (atBottom && n > 0)
        ScrollCellIntoView(0, n - 1);
}

void CUIConsole::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool, bool)
{
    const CUIStyle* profile = GetProfile();
    const CGraphicFont* font = m_consoleFont ? m_consoleFont.Get<CGraphicFont>() : nullptr;
    const Con::ConsoleLogEntry* entries = nullptr;
    RHXu32 count = 0;
    ReadLog(entries, count);
    if (!profile || !font || row < 0 || static_cast<RHXu32>(row) >= count)
        return;
    const Con::ConsoleLogEntry& line = entries[row];
    switch (line.level)
    {
    case 0:
        GSurfaceState.modulateColor = profile->m_fontColor;
        break;
    case 1:
        GSurfaceState.modulateColor = profile->m_fontColorHL;
        break;
    case 2:
        GSurfaceState.modulateColor = profile->m_fontColorNA;
        break;
    default:
        break;
    }
    CPoint2I at{x + 3, y};
    GSurface::drawText(font, at, line.text ? line.text : "", profile->m_fontColors);
}
