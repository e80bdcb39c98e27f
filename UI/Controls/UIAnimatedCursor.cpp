// The animated cursor: frames from its material list, the frame step on the game clock, drawing.
#include "UI/Controls/UIAnimatedCursor.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Platform/Clock.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CUIAnimatedCursor> CUIAnimatedCursor::sClassRecord("CUIAnimatedCursor");

CUIAnimatedCursor::CUIAnimatedCursor()
{
    m_materialListName = gStringTable->Intern("");
}

CUIAnimatedCursor::~CUIAnimatedCursor() = default;

CClassBase* CUIAnimatedCursor::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIAnimatedCursor::InitPersistFields()
{
    CUICursor::InitPersistFields();
    using C = CUIAnimatedCursor;
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("MaterialList", TypeFilename, OBJECT_FIELD_OFFSET(C, m_materialListName));
}

bool CUIAnimatedCursor::OnAdd()
{
    if (!CUICursor::OnAdd())
        return false;
    m_frameCount = 0;
    if (*m_materialListName)
        m_frameCount = m_frames.LoadMaterialList(m_materialListName, m_materialList);
    m_currentFrame = 0;
    m_texture = m_frames.Texture(0);
    m_size = m_texture.isNull() ? CPoint2I{0, 0}
                                : CPoint2I{RHXi32(m_texture->bitmapWidth), RHXi32(m_texture->bitmapHeight)};
    m_lastTime = GetGameTimeMs();
    return true;
}

void CUIAnimatedCursor::OnRemove()
{
    m_texture.release();
    CUICursor::OnRemove();
}

void CUIAnimatedCursor::SetFrame(RHXi32 index, const char* name)
{
    m_frames.SetFrame(index, name, 0);
}

void CUIAnimatedCursor::Render(const CPoint2I& point)
{
    const RHXu32 now = GetGameTimeMs();
    PlainFrameStep(m_interval, now, m_lastTime, m_accumulated, m_currentFrame, m_frameCount);
    if (!m_frames.Texture(m_currentFrame).isNull())
        m_texture = m_frames.Texture(m_currentFrame);
    if (!m_texture.isNull())
    {
        GSurface::clearModulateColor();
        GSurface::drawBitmap(m_texture, point);
    }
    m_lastTime = now;
}
