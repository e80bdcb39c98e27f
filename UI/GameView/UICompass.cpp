// The compass: the heading from the camera's forward axis and the three layers it draws.
#include "UI/GameView/UICompass.h"

#include <cmath>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUICompass> CUICompass::sClassRecord("CUICompass");

namespace
{
constexpr RHXf64 kDegreesPerRadian = 57.29577951308232;

CPoint2I SizeOf(const CTextureRef& t)
{
    return {static_cast<RHXi32>(t.getEntry()->bitmapWidth), static_cast<RHXi32>(t.getEntry()->bitmapHeight)};
}

void Load(CTextureRef& texture, const char* name)
{
    if (texture.isNull() && name && *name)
        texture.set(name, TextureInterface, true);
}
} // namespace

CUICompass::CUICompass()
{
    m_outerRingName = m_needleName = gStringTable->Intern("");
}

CUICompass::~CUICompass()
{
    ReleaseTextures();
}

CClassBase* CUICompass::GetClassRecord() const
{
    return &sClassRecord;
}

void CUICompass::InitPersistFields()
{
    CUIImage::InitPersistFields();
    // The card is neither tiled nor sized to its bitmap, and the compass runs no commands.
    CClassBase::RemoveField("wrap");
    CClassBase::RemoveField("autosize");
    CClassBase::RemoveField("command");
    CClassBase::RemoveField("altcommand");
    CClassBase::AddField("OuterRingBitmap", TypeFilename, OBJECT_FIELD_OFFSET(CUICompass, m_outerRingName));
    CClassBase::AddField("NeedleBitmap", TypeFilename, OBJECT_FIELD_OFFSET(CUICompass, m_needleName));
}

void CUICompass::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUICompass");
}

RHXf32 CUICompass::HeadingFor(RHXf32 forwardX, RHXf32 forwardY)
{
    const RHXf32 x = -forwardX;
    const RHXf32 y = -forwardY;
    if (x == 0.0f)
        return y > 0.0f ? 0.0f : (y < 0.0f ? 180.0f : -1.0f);
    if (y == 0.0f)
        return x < 0.0f ? 270.0f : 90.0f;
    const RHXf32 a = static_cast<RHXf32>(std::atan(static_cast<RHXf64>(x / -y)) * kDegreesPerRadian);
    if (y > 0.0f)
        return a + 180.0f;
    if (x > 0.0f)
        return a;
    return a + 360.0f;
}

bool CUICompass::OnWakeUp()
{
    if (!CUIImage::OnWakeUp())
        return false;
    SetActiveFlag(true);
    return true;
}

void CUICompass::ReleaseTextures()
{
    m_texture.release();
    m_ringTexture.release();
    m_needleTexture.release();
}

void CUICompass::OnSleep()
{
    ReleaseTextures();
    CUIImage::OnSleep();
}

void CUICompass::OnHide()
{
    ReleaseTextures();
    CUIImage::OnHide();
}

void CUICompass::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    Load(m_texture, m_bitmapName);
    Load(m_ringTexture, m_outerRingName);
    Load(m_needleTexture, m_needleName);
    GSurface::clearModulateColor();
    if (!m_ringTexture.isNull())
    {
        m_extent = SizeOf(m_ringTexture);
        CRectI dst;
        dst.point = offset;
        dst.extent = m_extent;
        GSurface::drawBitmapStretch(m_ringTexture, dst);
    }
    if (!m_texture.isNull())
    {
        CameraQuery query;
        if (IGameViewWorld::Get().GetCameraQuery(query))
        {
            const CPoint3F forward = query.cameraTransform.GetColumn(1);
            m_heading = HeadingFor(forward.x, forward.y);
        }
        const CPoint2I size = SizeOf(m_texture);
        CRectI dst;
        dst.Set(offset.x + (m_extent.x - size.x) / 2, offset.y + (m_extent.y - size.y) / 2, size.x, size.y);
        CRectI src;
        src.Set(0, 0, size.x, size.y);
        GSurface::drawBitmapRotated(m_texture, dst, src, 0, -m_heading);
    }
    if (!m_needleTexture.isNull())
    {
        const CPoint2I size = SizeOf(m_needleTexture);
        GSurface::drawBitmap(m_needleTexture, {offset.x + (m_extent.x - size.x) / 2, offset.y + (m_extent.y - size.y) / 2});
    }
    CUIStyle* profile = GetProfile();
    if (profile && (profile->m_border != 0 || (m_texture.isNull() && m_ringTexture.isNull() && m_needleTexture.isNull())))
    {
        CRectI r;
        r.point = offset;
        r.extent = m_extent;
        GSurface::drawRect(r, profile->m_borderColor);
    }
    InvalidateSelf();
    RenderChildren(offset, updateRect);
}
