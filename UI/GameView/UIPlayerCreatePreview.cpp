// The creation preview: its appearance values, the turn and the rebuild of its player model.
#include "UI/GameView/UIPlayerCreatePreview.h"

#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerCreatePreview> CUIPlayerCreatePreview::sClassRecord("CUIPlayerCreatePreview");

namespace
{
CUIPlayerCreatePreview* Self(CObjectBase* o)
{
    return static_cast<CUIPlayerCreatePreview*>(o);
}
} // namespace

CUIPlayerCreatePreview::CUIPlayerCreatePreview() = default;

CUIPlayerCreatePreview::~CUIPlayerCreatePreview() = default;

CClassBase* CUIPlayerCreatePreview::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerCreatePreview::InitPersistFields()
{
    CUIGameViewBase::InitPersistFields();
    using C = CUIPlayerCreatePreview;
    CClassBase::AddField("CameraFOV", TypeF32, OBJECT_FIELD_OFFSET(C, m_cameraFov));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
}

void CUIPlayerCreatePreview::InitScriptMethods()
{
    const char* c = "CUIPlayerCreatePreview";
    RegisterScriptMethodsIn(c);
    Con::addBoolMethod(c, "UpdateData", [](CObjectBase* o, RHXi32, const char**) { return Self(o)->UpdateData(); },
                       "%ui.UpdateData();", 2, 2);
    Con::addVoidMethod(c, "RotationLeft", [](CObjectBase* o, RHXi32, const char**) { Self(o)->RotationLeft(); },
                       "%ui.RotationLeft();", 2, 2);
    Con::addVoidMethod(c, "RotationRight", [](CObjectBase* o, RHXi32, const char**) { Self(o)->RotationRight(); },
                       "%ui.RotationRight();", 2, 2);
    Con::addVoidMethod(c, "RotationLocate", [](CObjectBase* o, RHXi32, const char**) { Self(o)->RotationLocate(); },
                       "%ui.RotationLocate();", 2, 2);
    Con::addVoidMethod(
        c, "SetPlayerSex", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetPlayerSex(Con::readInt(a[2])); },
        "%ui.SetPlayerSex(value);", 3, 3);
    Con::addVoidMethod(
        c, "SetPlayerFace", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetPlayerFace(Con::readInt(a[2])); },
        "%ui.SetPlayerFace(value);", 3, 3);
    Con::addVoidMethod(
        c, "SetPlayerHair", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetPlayerHair(Con::readInt(a[2])); },
        "%ui.SetPlayerHair(value);", 3, 3);
    Con::addVoidMethod(
        c, "SetPlayerFaceSkin",
        [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetPlayerFaceSkin(Con::readInt(a[2])); },
        "%ui.SetPlayerFaceSkin(value);", 3, 3);
    Con::addVoidMethod(
        c, "SetPlayerHairSkin",
        [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetPlayerHairSkin(Con::readInt(a[2])); },
        "%ui.SetPlayerHairSkin(value);", 3, 3);
    Con::addVoidMethod(
        c, "SetPlayerBodySkin",
        [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetPlayerBodySkin(Con::readInt(a[2])); },
        "%ui.SetPlayerBodySkin(value);", 3, 3);
}

void CUIPlayerCreatePreview::Set(RHXi32& field, RHXi32 value)
{
    if (field == value)
    {
        m_rebuild = false;
        return;
    }
    field = value;
    m_rebuild = true;
}

bool CUIPlayerCreatePreview::UpdateData()
{
    if (!m_scene)
        m_scene = std::make_unique<PreviewScene>(PreviewScene::Kind::Creation);
    if (m_rebuild)
        PreviewModelBuilder::BuildPlayer(*m_scene, m_look);
    return true;
}

bool CUIPlayerCreatePreview::OnWakeUp()
{
    if (!CUIGameViewBase::OnWakeUp())
        return false;
    m_view.Reset();
    return UpdateData();
}

void CUIPlayerCreatePreview::OnHide()
{
    m_scene.reset();
    CUIGameViewBase::OnHide();
}

bool CUIPlayerCreatePreview::GetCameraView(CameraQuery& camera)
{
    return m_view.Fill(camera, kFov);
}

void CUIPlayerCreatePreview::DrawWorldView(const CRectI& updateRect)
{
    PreviewScene::BeginViewDrawing();
    if (m_scene)
        m_scene->Draw(PreviewPose::Creation(m_turnAngle));
    PreviewScene::EndViewDrawing(updateRect);
}
