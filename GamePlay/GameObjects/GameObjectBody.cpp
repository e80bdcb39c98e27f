// The game object's body model: the shape instance of its datablock's shape, its render image and
// drawing, its link points and node transforms, and the destination mark.
#include <cmath>
#include <cstdio>
#include <string>

#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/GameObject.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Scene/LightingHost.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// The action row of standing, whose sequence a new body model plays.
constexpr RHXi32 kStandAction = 7;
// The link type of the first launch node.
constexpr RHXi32 kFirstLaunchLinkType = 15;

CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

// The node's transform in the shape's space, or null when the model has no node of that name.
const CMatrixF* FindNodeTransform(const CActorHandler* model, const char* name)
{
    if (!model || !model->GetShape() || !name)
        return nullptr;
    const CActorGeometry* shape = model->GetShape();
    const RHXi32 node = shape->FindNode(shape->FindName(name));
    if (node < 0 || static_cast<std::size_t>(node) >= model->NodeTransforms().size())
        return nullptr;
    return &model->GetNodeTransform(node);
}
} // namespace

bool CGameObject::BuildBodyModel()
{
    m_bodyModel.reset();
    CGameObjectData* data = GetGameObjectData();
    if (!data || !*data->GetShapeName())
        return false;
    const char* name = data->GetShapeName();
    const CActorGeometry* shape = data->InitActor() ? ActorRepository::FindShape(name) : nullptr;
    if (!shape)
    {
        Con::warn("%s: the shape %s does not load; the object has no body model",
                   GetClassRecord()->m_className, name);
        return false;
    }
    const std::string folder = ActorRepository::FindShapeFolder(name);
    m_bodyModel = std::make_unique<CActorHandler>(shape, true, folder.empty() ? nullptr : folder.c_str());
    // The action thread: the standing sequence of the action table (stance 0), when the shape has it.
    const char* stand = GetActionSequenceName(0, kStandAction);
    const RHXi32 sequence = stand && *stand ? CActorGeometry::FindSequenceByName(shape, stand) : -1;
    if (sequence >= 0)
        if (CActorThread* thread = m_bodyModel->AddThread())
            m_bodyModel->SetSequence(thread, sequence, 0.0f);
    // The finest level until a traversal chooses one by the model's size on the screen.
    m_bodyModel->SetCurrentDetail(0);
    m_bodyModel->Animate();
    SetObjectBox(shape->GetBounds());
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    return true;
}

bool CGameObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || !m_bodyModel || !state || !state->IsObjectRendered(this))
        return false;
    // Too small on the screen for any level: nothing to draw.
    const RHXf32 distance = (m_renderWorldSphereCentre - state->GetCamera()).Len();
    if (SelectShapeDetail(m_bodyModel.get(), distance, GetLargestScale()) < 0)
        return false;
    auto* image = new CSceneGraphState;
    image->object = this;
    if (FilesShapeTranslucent() && !IsMounted())
    {
        image->isTranslucent = 1;
        image->sortKind = ImageByPoint;
        state->SetImageSortPoint(this, image);
    }
    state->InsertRenderImage(image);
    // The play view's name plates go over the objects drawn in the frame.
    GetClientGameplayState().AddWatchedObject(this);
    return false;
}

void CGameObject::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    if (!m_bodyModel)
        return;
    ApplyShapeDetail(m_bodyModel.get());
    if (m_bodyModel->GetCurrentDetail() < 0)
        return;
    ILightingHost& lighting = ILightingHost::Get();
    lighting.SetupGLLighting(this);
    // The shadows fall from the lights just chosen for the object.
    if (state)
    {
        const CGameObjectData* data = GetGameObjectData();
        const RHXf32 distance = (m_renderWorldSphereCentre - state->GetCamera()).Len();
        lighting.RenderShadows(this, m_bodyModel.get(), distance,
                               data ? data->m_shadowParameter1 : CGameObjectData::kDefaultShadowParameter,
                               data ? data->m_shadowParameter2 : CGameObjectData::kDefaultShadowParameter);
    }
    m_bodyModel->RenderAt(m_renderObjToWorld, m_scale);
    lighting.ResetGLLights();
}

CMatrixF CGameObject::GetLinkPointByIndex(RHXi32 number) const
{
    if (number <= 0 || !m_bodyModel)
        return m_renderObjToWorld;
    char name[32];
    std::snprintf(name, sizeof name, "Link%02dPoint", number);
    return GetNodeTransformOrRender(name);
}

void CGameObject::GetLinkPointTransform(RHXi32 linkType, RHXi32, CMatrixF* out) const
{
    if (!out)
        return;
    if (linkType <= 0 || !m_bodyModel)
    {
        *out = m_renderObjToWorld;
        return;
    }
    const RHXi32 launch = linkType - kFirstLaunchLinkType;
    if (launch >= 0 && launch < kLaunchNodeCount)
    {
        *out = GetNodeTransformOrRender(kLaunchNodeNames[launch]);
        return;
    }
    *out = GetLinkPointByIndex(linkType);
}

void CGameObject::GetRenderLinkPointTransform(RHXi32 linkType, RHXi32 kind, CMatrixF* out) const
{
    GetLinkPointTransform(linkType, kind, out);
}

CMatrixF CGameObject::AtRenderTransform(const CMatrixF& node) const
{
    CMatrixF scaled = m_renderObjToWorld;
    scaled.Scale(m_scale);
    CMatrixF out;
    out.SetProduct(scaled, node);
    return out;
}

CMatrixF CGameObject::GetNodeTransformOrRender(const char* nodeName) const
{
    const CMatrixF* node = FindNodeTransform(m_bodyModel.get(), nodeName);
    return node ? AtRenderTransform(*node) : m_renderObjToWorld;
}

CMatrixF CGameObject::GetNodeTransform(const char* nodeName) const
{
    const CMatrixF* node = FindNodeTransform(m_bodyModel.get(), nodeName);
    if (!node)
        node = FindNodeTransform(m_bodyModel.get(), "Link02Point");
    if (!node)
    {
        CMatrixF scaled = Identity();
        scaled.Scale(m_scale);
        return scaled;
    }
    return AtRenderTransform(*node);
}

CMatrixF CGameObject::GetAddonNodeTransform(RHXu32) const
{
    return Identity();
}

void CGameObject::PlaceAddonAtPoint(const CPoint3F& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return;
    m_destinationMark = point;
    m_hasDestinationMark = true;
}
