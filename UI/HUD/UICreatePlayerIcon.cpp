// The creation icon: SetData and the face-then-hair drawing.
#include "UI/HUD/UICreatePlayerIcon.h"

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "UI/HUD/HudFrame.h"

CUIClass<CUICreatePlayerIcon> CUICreatePlayerIcon::sClassRecord("CUICreatePlayerIcon");

namespace
{
void ScriptSetData(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* icon = dynamic_cast<CUICreatePlayerIcon*>(object))
        icon->SetData(Con::readInt(argv[2]), Con::readInt(argv[3]));
}
} // namespace

CUICreatePlayerIcon::~CUICreatePlayerIcon()
{
    m_face.release();
    m_hair.release();
}

CClassBase* CUICreatePlayerIcon::GetClassRecord() const
{
    return &sClassRecord;
}

void CUICreatePlayerIcon::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", "CUICreatePlayerIcon");
    Con::addVoidMethod("CUICreatePlayerIcon", "SetData", ScriptSetData, "icon.setdata(int, int)", 4, 4);
}

void CUICreatePlayerIcon::SetData(RHXi32 index, RHXi32 value)
{
    if (index < 0 || index >= kValueCount)
        return;
    m_values[index] = value;
    // The values as the script gave them: the creation screen counts the body from 1 itself.
    HudFrame::FrameHairName(m_hairName, sizeof m_hairName, m_values[0], m_values[3], m_values[4]);
    HudFrame::LoadPortraitImage(m_hair, m_hairName);
    HudFrame::FrameFaceName(m_faceName, sizeof m_faceName, m_values[0], m_values[1], m_values[2]);
    HudFrame::LoadPortraitImage(m_face, m_faceName);
}

void CUICreatePlayerIcon::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIControlBase::OnRender(offset, updateRect);
    if (m_face.isNull() && m_faceName[0])
        HudFrame::LoadPortraitImage(m_face, m_faceName);
    if (m_hair.isNull() && m_hairName[0])
        HudFrame::LoadPortraitImage(m_hair, m_hairName);
    CRectI rect;
    rect.Set(offset.x, offset.y, GetExtent().x, GetExtent().y);
    GSurface::clearModulateColor();
    HudFrame::DrawPortrait(m_face, m_hair, rect);
}
