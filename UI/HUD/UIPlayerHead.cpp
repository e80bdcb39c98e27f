// The head control: fields, script method, portrait update and drawing.
#include "UI/HUD/UIPlayerHead.h"

#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GSurface.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerHead> CUIPlayerHead::sClassRecord("CUIPlayerHead");

namespace
{
void ScriptDeleteOtherPlayerPoint(CObjectBase* object, RHXi32, const char**)
{
    if (auto* head = dynamic_cast<CUIPlayerHead*>(object))
        head->DeleteOtherPlayerPoint();
}
} // namespace

CUIPlayerHead::CUIPlayerHead()
{
    m_playerBound.Set(0, 0, 1, 1);
}

CUIPlayerHead::~CUIPlayerHead()
{
    m_headImage.release();
    m_hairImage.release();
}

CClassBase* CUIPlayerHead::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerHead::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("playerBound", TypeRectI, OBJECT_FIELD_OFFSET(CUIPlayerHead, m_playerBound));
    CClassBase::AddField("bIsOtherPlayer", TypeBool, OBJECT_FIELD_OFFSET(CUIPlayerHead, m_isOtherPlayer));
}

void CUIPlayerHead::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", "CUIPlayerHead");
    Con::addVoidMethod("CUIPlayerHead", "DeleOtherPlayerPoint", ScriptDeleteOtherPlayerPoint,
                       "ctrl.DeleOtherPlayerPoint()", 2, 2);
}

void CUIPlayerHead::OnSleep()
{
    m_headImage.release();
    m_hairImage.release();
    CUIControlBase::OnSleep();
}

void CUIPlayerHead::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I initial = GetInitExtentRef();
    CUIControlBase::SetBounds(position, extent);
    ScaleRect(m_playerBound, initial, GetExtentRef());
}

bool CUIPlayerHead::UpdatePortrait()
{
    Player* player = HudFrame::LocalPlayer();
    if (!player)
        return false;
    if (m_isOtherPlayer)
    {
        player = dynamic_cast<Player*>(player->GetInteractSceneObject());
        if (!player)
            return false;
    }
    if (m_headImage.isNull())
    {
        HudFrame::HeadHairName(m_hairName, sizeof m_hairName, player->m_sex, player->m_hair, player->m_hairSkin);
        HudFrame::LoadPortraitImage(m_hairImage, m_hairName);
        HudFrame::HeadFaceName(m_headName, sizeof m_headName, player->m_sex, player->m_face, player->m_faceSkin);
        HudFrame::LoadPortraitImage(m_headImage, m_headName);
    }
    return true;
}

void CUIPlayerHead::OnRender(const CPoint2I& offset, const CRectI&)
{
    if (!UpdatePortrait())
        return;
    CRectI rect = m_playerBound;
    rect.point.x += offset.x;
    rect.point.y += offset.y;
    GSurface::clearModulateColor();
    HudFrame::DrawPortrait(m_headImage, m_hairImage, rect);
}
