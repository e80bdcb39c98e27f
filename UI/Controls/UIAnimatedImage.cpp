// The animated image: frames from its material list, the frame step on the game clock, restart.
#include "UI/Controls/UIAnimatedImage.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Platform/Clock.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIAnimatedImage> CUIAnimatedImage::sClassRecord("CUIAnimatedImage");

void DrawAnimationFrame(const CTextureRef& texture, const CPoint2I& offset, const CPoint2I& extent)
{
    if (texture.isNull())
        return;
    CRectI dst;
    dst.point = offset;
    dst.extent = extent;
    GSurface::drawBitmapStretch(texture, dst);
}

CUIAnimatedImage::CUIAnimatedImage()
{
    m_materialListName = gStringTable->Intern("");
}

CClassBase* CUIAnimatedImage::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIAnimatedImage::InitPersistFields()
{
    CUIImage::InitPersistFields();
    CClassBase::RemoveField("bitmap");
    using C = CUIAnimatedImage;
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("MaterialList", TypeFilename, OBJECT_FIELD_OFFSET(C, m_materialListName));
}

void CUIAnimatedImage::LoadFrames()
{
    m_frameCount = m_frames.LoadMaterialList(m_materialListName, m_materialList);
}

bool CUIAnimatedImage::OnWakeUp()
{
    if (!CUIImage::OnWakeUp())
        return false;
    SetActiveFlag(true);
    if (*m_materialListName)
        LoadFrames();
    m_currentFrame = 0;
    m_texture = m_frames.Texture(0);
    InvalidateSelf();
    m_lastTime = GetGameTimeMs();
    return true;
}

void CUIAnimatedImage::OnSleep()
{
    m_texture.release();
    CUIImage::OnSleep();
}

void CUIAnimatedImage::SetFrame(RHXi32 index, const char* name)
{
    if (m_frames.SetFrame(index, name, 0))
        InvalidateSelf();
}

void CUIAnimatedImage::SetTexture(const CTextureRef& texture)
{
    m_texture = texture;
    InvalidateSelf();
}

void CUIAnimatedImage::Restart(bool reload)
{
    if (reload && *m_materialListName)
        LoadFrames();
    m_currentFrame = 0;
    m_texture = m_frames.Texture(0);
    InvalidateSelf();
    m_lastTime = GetGameTimeMs();
}

void CUIAnimatedImage::AdvanceFrame()
{
    const RHXu32 now = GetGameTimeMs();
    PlainFrameStep(m_interval, now, m_lastTime, m_accumulated, m_currentFrame, m_frameCount);
    if (!m_frames.Texture(m_currentFrame).isNull())
    {
        m_texture = m_frames.Texture(m_currentFrame);
        InvalidateSelf();
    }
    m_lastTime = now;
}

void CUIAnimatedImage::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_profileAcquired)
        AcquireProfileResources();
    AdvanceFrame();
    GSurface::clearModulateColor();
    DrawAnimationFrame(m_texture, offset, m_extent);
    RenderChildren(offset, updateRect);
}
