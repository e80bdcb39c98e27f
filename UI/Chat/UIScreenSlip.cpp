// The screen slip: the content file, the step on the system tick clock, the four directions and
// the end call.
#include "UI/Chat/UIScreenSlip.h"

#include <algorithm>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIScreenSlip> CUIScreenSlip::sClassRecord("CUIScreenSlip");

namespace
{
constexpr const char* kClass = "CUIScreenSlip";
constexpr const char* kEndFunction = "EndScreenSlip";
} // namespace

CUIScreenSlip::CUIScreenSlip()
{
    m_contentFileName = gStringTable->Intern("");
}

CUIScreenSlip::~CUIScreenSlip()
{
    m_font.Release();
}

CClassBase* CUIScreenSlip::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIScreenSlip::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIScreenSlip;
    CClassBase::AddField("slipType", TypeEnum, OBJECT_FIELD_OFFSET(C, m_slipType), 1, &kSlipTypeTable);
    CClassBase::AddField("Size", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_size));
    CClassBase::AddField("CellSize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_cellSize));
    CClassBase::AddField("ContentSize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_contentSize));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("PerShiftSize", TypeS32, OBJECT_FIELD_OFFSET(C, m_perShiftSize));
    CClassBase::AddField("InitIncrement", TypeS32, OBJECT_FIELD_OFFSET(C, m_initIncrement));
    CClassBase::AddField("bShadowFont", TypeBool, OBJECT_FIELD_OFFSET(C, m_bShadowFont));
    CClassBase::AddField("ContentFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_contentFileName));
}

void CUIScreenSlip::InitScriptMethods()
{
    CUIControlBase::RegisterScriptMethodsIn(kClass);
}

// ---- Lines ----

void CUIScreenSlip::LinesChanged()
{
    m_size = {1, RHXi32(m_lines.size())};
    m_cellSize.x = m_contentSize.x;
    InvalidateSelf();
}

void CUIScreenSlip::AddLine(RHXi32 id, const char* text)
{
    AddLineFlagged(id, text, true);
}

void CUIScreenSlip::AddLineFlagged(RHXi32 id, const char* text, bool flag)
{
    m_lines.push_back({text ? text : "", id, flag});
    LinesChanged();
}

void CUIScreenSlip::SetLine(RHXi32 id, const char* text)
{
    for (UIScreenTextRecord& record : m_lines)
        if (record.id == id)
        {
            record.text = text ? text : "";
            LinesChanged();
            return;
        }
    AddLine(id, text);
}

void CUIScreenSlip::DrawLine(const CPoint2I& point, RHXu32 index, bool horizontal)
{
    if (index < m_lines.size())
        DrawScreenText(this, m_font.Get<CGraphicFont>(), point, m_lines[index].text.c_str(), horizontal,
                       m_bShadowFont);
}

void CUIScreenSlip::ReadContentFile()
{
    m_lines.clear();
    LinesChanged();
    if (!*m_contentFileName)
        return;
    CStreamGuard stream(gResourceManager ? gResourceManager->OpenStream(m_contentFileName) : nullptr);
    if (!stream || stream->GetStatus() != CStream::StreamOk)
    {
        Con::warn("CUIScreenSlip %s: cannot read the content file \"%s\"", GetName() ? GetName() : "",
                  m_contentFileName);
        return;
    }
    const RHXu32 size = stream->GetStreamSize();
    std::string bytes(size, '\0');
    if (size > 0 && !stream->Read(size, bytes.data()))
        bytes.resize(0);
    std::vector<std::string> lines;
    SplitContentLines(bytes, lines);
    for (RHXu32 i = 0; i < lines.size(); ++i)
        AddLine(RHXi32(i), lines[i].c_str());
}

void CUIScreenSlip::SplitContentLines(const std::string& bytes, std::vector<std::string>& lines)
{
    std::string line;
    for (char c : bytes)
    {
        if (c == '\r')
            continue;
        if (c != '\n')
        {
            line.push_back(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
}

// ---- Life ----

bool CUIScreenSlip::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    ReadContentFile();
    return true;
}

void CUIScreenSlip::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    m_savedPosition = position;
    m_shift = 0;
    CRectI content;
    content.Set(0, 0, m_contentSize.x, m_contentSize.y);
    ScaleRect(content, m_initExtent, m_extent);
    m_contentSize = content.extent;
}

// ---- The scroll ----

bool CUIScreenSlip::Update()
{
    m_currentTick = CUIScreenMsg::Tick();
    if (m_currentTick - m_lastUpdateTick < CUIScreenMsg::StepInterval(m_updateInterval))
        return false;
    m_shift += m_perShiftSize;
    m_lastUpdateTick = m_currentTick;
    const RHXi64 passed = RHXi64(m_shift) - RHXi64(m_cellSize.y) * RHXi64(m_lines.size());
    const bool vertical = m_slipType == SlipUp || m_slipType == SlipDown;
    return (vertical ? m_extent.y : m_extent.x) < passed;
}

void CUIScreenSlip::OnRender(const CPoint2I& offset, const CRectI&)
{
    if (!m_profileAcquired)
    {
        AcquireProfileResources();
        CUIStyle* profile = GetProfile();
        m_font = profile ? profile->GetFontResource() : CResourceRef();
        m_cellSize.x = m_contentSize.x;
        if (!m_lines.empty())
            m_shift = 0;
    }
    const bool ended = Update();
    if (GetParentControl())
        DrawLines(offset);
    // Called last: the script may delete the slip (the deletion waits for the guard, and nothing
    // of the slip is touched after the call).
    if (ended)
    {
        DispatchGuard guard;
        Con::callFunction(1, kEndFunction);
    }
}

void CUIScreenSlip::DrawLines(const CPoint2I& offset)
{
    InvalidateSelf();
    const RHXi64 s = m_shift, c = m_cellSize.y, W = m_extent.x, H = m_extent.y;
    // The offset is already this control's own corner: its position in the parent is not added
    // again (that would draw a slip placed anywhere but the parent's corner off its own area).
    const RHXi64 px = 0, py = 0, x = offset.x, y = offset.y;
    // A script may set more rows than there are lines: only lines are drawn.
    const RHXi32 rows = std::min<RHXi64>(m_size.y, RHXi64(m_lines.size()));
    for (RHXi32 i = 0; i < rows; ++i)
    {
        const RHXi64 along = i * c;
        const RHXu32 index = RHXu32(i);
        switch (m_slipType)
        {
        case SlipUp:
            if (s - along >= py && s >= along)
                DrawLine({RHXi32(x + px), RHXi32(y + H + py + along - s)}, index, true);
            break;
        case SlipDown:
            if (s >= along && s - along <= H)
                DrawLine({RHXi32(x + px), RHXi32(y + py + s - along)}, index, true);
            break;
        case SlipLeft:
            if (s - along >= px && s >= along)
                DrawLine({RHXi32(x + W + px + along - s), RHXi32(y + py)}, index, false);
            break;
        case SlipRight:
            if (s >= along && s - along <= W)
                DrawLine({RHXi32(x + px + s - along), RHXi32(y + py)}, index, false);
            break;
        default:
            break;
        }
    }
}
