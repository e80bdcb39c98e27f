// The information view: the shown player, its mech model and the rebuild on appearance changes.
#include "UI/GameView/UIPlayerInfoView.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/GameView/PreviewModelBuilder.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerInfoView> CUIPlayerInfoView::sClassRecord("CUIPlayerInfoView");

CUIPlayerInfoView::CUIPlayerInfoView() = default;

CUIPlayerInfoView::~CUIPlayerInfoView() = default;

CClassBase* CUIPlayerInfoView::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerInfoView::InitPersistFields()
{
    CUIGameViewBase::InitPersistFields();
    using C = CUIPlayerInfoView;
    CClassBase::AddField("CameraFOV", TypeF32, OBJECT_FIELD_OFFSET(C, m_cameraFov));
    CClassBase::AddField("bIsOtherPlayer", TypeBool, OBJECT_FIELD_OFFSET(C, m_isOtherPlayer));
    CClassBase::AddField("CameraPos", TypePoint3F, OBJECT_FIELD_OFFSET(C, m_cameraPos));
    CClassBase::AddField("OrbitPosition", TypePoint3F, OBJECT_FIELD_OFFSET(C, m_orbitPosition));
    CClassBase::AddField("OrbitDistance", TypeF32, OBJECT_FIELD_OFFSET(C, m_orbitDistance));
}

void CUIPlayerInfoView::InitScriptMethods()
{
    const char* c = "CUIPlayerInfoView";
    RegisterScriptMethodsIn(c);
    Con::addBoolMethod(
        c, "OnResetPreview",
        [](CObjectBase* o, RHXi32, const char**) { return static_cast<CUIPlayerInfoView*>(o)->ResetPreview(); },
        "%ui.OnResetPreview();", 2, 2);
}

bool CUIPlayerInfoView::ResetPreview()
{
    CGameConn* connection = GetServerGameConn();
    if (!g_ClientGameplayState || !connection)
        return false;
    Player* player = dynamic_cast<Player*>(connection->GetControlObject());
    if (!player)
        return false;
    if (m_isOtherPlayer)
    {
        player = dynamic_cast<Player*>(player->GetInteractSceneObject());
        if (!player)
            return false;
    }
    m_player = player;
    if (!m_scene)
        m_scene = std::make_unique<PreviewScene>(PreviewScene::Kind::Information);
    // The body is built again; a skeleton already in the scene stays.
    m_scene->baseLoaded = false;
    BuildFromPlayer();
    return true;
}

void CUIPlayerInfoView::BuildFromPlayer()
{
    const Player* player = m_player.Get();
    if (!player || !m_scene)
        return;
    PreviewModelBuilder::MechEquipment equipment;
    auto find = [player](std::size_t position, std::optional<ItemPreviewModel>& out)
    {
        const ItemShortcut* slot = player->GetEquipmentSlot(static_cast<RHXi32>(position));
        ItemPreviewModel model;
        if (slot && slot->GetItem() && FindItemPreviewModel(*slot->GetItem(), model))
            out = model;
    };
    find(PreviewModelBuilder::kWeaponEntry, equipment.weapon);
    for (std::size_t i = 0; i < PreviewModelBuilder::MechEquipment::kGearCount; ++i)
        find(PreviewModelBuilder::kGearEntries[i], equipment.gear[i]);
    PreviewModelBuilder::BuildMechModel(*m_scene, player->m_mechModel, player->m_mechSkin, player->m_stance, equipment);
}

bool CUIPlayerInfoView::OnWakeUp()
{
    if (!CUIGameViewBase::OnWakeUp())
        return false;
    m_view.position = m_cameraPos;
    m_view.Reset();
    m_orbitDistance = PreviewCamera::kWakeDistance;
    ResetPreview();
    return true;
}

void CUIPlayerInfoView::OnHide()
{
    m_scene.reset();
    CUIGameViewBase::OnHide();
}

bool CUIPlayerInfoView::GetCameraView(CameraQuery& camera)
{
    m_view.focus = m_orbitPosition;
    m_view.distance = m_orbitDistance;
    m_view.Fill(camera, m_cameraFov);
    m_orbitDistance = m_view.distance;
    m_cameraPos = m_view.position;
    return true;
}

void CUIPlayerInfoView::DrawWorldView(const CRectI& updateRect)
{
    if (Player* player = m_player.Get(); player && m_scene && player->m_appearanceChanged)
    {
        BuildFromPlayer();
        player->m_appearanceChanged = false;
    }
    PreviewScene::BeginViewDrawing();
    if (m_scene)
        m_scene->Draw(PreviewPose::InformationMech());
    PreviewScene::EndViewDrawing(updateRect);
}
