// The emote picker: the cell grid, the hovered cell and its name, the choice, drawing.
#include "UI/Chat/UIChatFace.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIChatFace> CUIChatFace::sClassRecord("CUIChatFace");

namespace
{
constexpr const char* kNameFunction = "UIGetEmotionText";
constexpr const char* kSelectFunction = "UISelectEmote";
const CColorI kHoverColor{76, 76, 0, 255}; // 0.3 0.3 0 1
constexpr RHXu32 kBackgroundTextureType = 1;
} // namespace

CUIChatFace::CUIChatFace()
{
    m_backgroundImageName = gStringTable->Intern("");
}

CUIChatFace::~CUIChatFace()
{
    m_background.release();
}

CClassBase* CUIChatFace::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIChatFace::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIChatFace;
    CClassBase::AddField("ColumnCount", TypeS32, OBJECT_FIELD_OFFSET(C, m_columnCount));
    CClassBase::AddField("RowCount", TypeS32, OBJECT_FIELD_OFFSET(C, m_rowCount));
    CClassBase::AddField("BackgroundImageName", TypeString, OBJECT_FIELD_OFFSET(C, m_backgroundImageName));
}

void CUIChatFace::ComputeCellSize()
{
    m_cellWidth = HasCells() ? m_extent.x / m_columnCount : 0;
    m_cellHeight = HasCells() ? m_extent.y / m_rowCount : 0;
}

bool CUIChatFace::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile())
    {
        profile->SyncFromNamedProfile();
        profile->BuildBitmapArrayRects();
    }
    if (*m_backgroundImageName)
        m_background.set(m_backgroundImageName, kBackgroundTextureType, true);
    ComputeCellSize();
    return true;
}

void CUIChatFace::OnSleep()
{
    m_background.release();
    CUIControlBase::OnSleep();
}

void CUIChatFace::OnHide()
{
    ReleaseMouse();
    CUIControlBase::OnHide();
}

void CUIChatFace::OnRender(const CPoint2I& offset, const CRectI&)
{
    if (!m_profileAcquired)
        AcquireProfileResources();
    if (!m_background.isNull())
    {
        GSurface::clearModulateColor();
        CRectI all;
        all.point = offset;
        all.extent = m_extent;
        GSurface::drawBitmapStretch(m_background, all);
    }
    ComputeCellSize();
    CUIStyle* profile = GetProfile();
    if (!profile || profile->GetBitmapTexture().isNull())
        return;
    // The bitmap is loaded with the profile's first use, after the wake: the pieces are cut then.
    const RHXu32 pieces = profile->BuildBitmapArrayRects();
    const RHXi32 cells = HasCells() ? m_rowCount * m_columnCount : 0;
    for (RHXi32 i = 0; i < cells; ++i)
    {
        const CPoint2I at{offset.x + (i % m_columnCount) * m_cellWidth, offset.y + (i / m_columnCount) * m_cellHeight};
        if (i == m_hovered)
        {
            CRectI cell;
            cell.point = at;
            cell.extent = {m_cellWidth, m_cellHeight};
            GSurface::drawRectFill(cell, kHoverColor);
        }
        if (RHXu32(i) >= pieces)
            continue;
        const CRectI& piece = profile->GetBitmapRect(RHXu32(i));
        CRectI dst;
        dst.point = at;
        dst.extent = piece.extent;
        GSurface::clearModulateColor();
        GSurface::drawBitmapStretchSR(profile->GetBitmapTexture(), dst, piece);
    }
}

void CUIChatFace::OnMouseMove(const UIEvent& event)
{
    const CPoint2I local = GlobalToLocal(event.point);
    if (local.x < 0 || local.y < 0 || local.x >= m_extent.x || local.y >= m_extent.y)
        return;
    if (m_cellWidth == 0 || m_cellHeight == 0)
        ComputeCellSize();
    m_hovered = kNoCell;
    if (HasCells() && m_cellWidth > 0 && m_cellHeight > 0)
    {
        const RHXi32 column = local.x / m_cellWidth, row = local.y / m_cellHeight;
        // The remainder of an extent that does not divide evenly belongs to no cell.
        if (column < m_columnCount && row < m_rowCount)
            m_hovered = column + row * m_columnCount;
    }
    if (m_hovered < 0)
        return;
    DispatchGuard guard;
    const char* name = Con::callFunction(2, kNameFunction, IntToText(m_hovered + 1));
    if (name && *name)
        SetHelpText(name);
}

void CUIChatFace::OnMouseLeave(const UIEvent&)
{
    m_hovered = kNoCell;
}

void CUIChatFace::OnMouseDown(const UIEvent&)
{
    if (m_hovered < 0)
        return;
    DispatchGuard guard;
    Con::callFunction(2, kSelectFunction, IntToText(m_hovered + 1));
}
