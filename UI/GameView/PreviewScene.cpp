// The preview scene's parts: loading, placing, animating and drawing them; and the registration
// of the preview scene builders.
#include "UI/GameView/PreviewScene.h"

#include "Common/StringTable.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"

namespace
{
IPreviewSceneBuilder gDefaultBuilder;
IPreviewSceneBuilder* gBuilder = nullptr;

// The texture type of a part's skin.
constexpr RHXu32 kSkinTextureType = 4;
constexpr RHXf32 kTransitionSeconds = 0.25f;
// Attachments from this id on start their thread when attached (the effects and the weapon).
constexpr RHXi32 kFirstAnimatedAttachment = 8;
constexpr RHXi32 kLastAnimatedAttachment = 11;
// Attachments hang on parts that hang on parts: deeper chains are a fault of the builder.
constexpr RHXi32 kMaxPlacementDepth = 4;

RHXi32 FindNodeByName(const CActorGeometry* shape, const char* name)
{
    return shape && name ? shape->FindNode(shape->FindName(name)) : -1;
}
} // namespace

IPreviewSceneBuilder& IPreviewSceneBuilder::Get()
{
    return gBuilder ? *gBuilder : gDefaultBuilder;
}

void IPreviewSceneBuilder::Set(IPreviewSceneBuilder* builder)
{
    gBuilder = builder;
}

PreviewPose PreviewPose::Creation(RHXi32 turnAngle)
{
    PreviewPose pose;
    pose.translation.Set(0.0f, 2.6f, -0.24f);
    pose.rotateX = 10.0f;
    pose.rotateZ = static_cast<RHXf32>(turnAngle + 180);
    pose.xFirst = true;
    pose.scale.Set(0.29f, 0.29f, 0.29f);
    return pose;
}

PreviewPose PreviewPose::SelectionPlayer()
{
    PreviewPose pose;
    pose.translation.Set(0.0f, 2.6f, -0.24f);
    pose.rotateZ = 180.0f;
    pose.rotateX = -10.0f;
    pose.scale.Set(0.28f, 0.28f, 0.28f);
    pose.lit = true;
    return pose;
}

PreviewPose PreviewPose::SelectionMech()
{
    PreviewPose pose;
    pose.translation.Set(-0.49f, 2.5f, -0.21f);
    pose.rotateZ = 210.0f;
    pose.scale.Set(0.095f, 0.095f, 0.095f);
    pose.lit = true;
    return pose;
}

PreviewPose PreviewPose::InformationMech()
{
    PreviewPose pose;
    pose.translation.Set(0.0f, 6.0f, -2.5f);
    pose.rotateZ = 210.0f;
    pose.scale.Set(1.0f, 1.0f, 1.1f);
    return pose;
}

bool PreviewScene::LoadPart(RHXi32 id, const char* shapePath, const char* skinPath, RHXi32 parentNode, RHXi32 detail)
{
    if (!shapePath || !*shapePath || !ActorRepository::InitializeActor(shapePath, true))
    {
        Con::printf("Error: Unable to load: %s", shapePath ? shapePath : "");
        return false;
    }
    const CActorGeometry* shape = ActorRepository::FindShape(shapePath);
    if (!shape)
    {
        Con::printf("Error: Unable to load: %s", shapePath);
        return false;
    }
    CTextureRef skin;
    if (skinPath && *skinPath && !skin.set(skinPath, kSkinTextureType, false))
    {
        Con::printf("Error: Unable to load: %s", skinPath);
        return false;
    }
    const std::string folder = ActorRepository::FindShapeFolder(shapePath);
    auto part = std::make_unique<PreviewPart>();
    part->instance = std::make_unique<CActorHandler>(shape, true, folder.empty() ? nullptr : folder.c_str());
    part->shapePath = gStringTable->Intern(shapePath);
    if (!skin.isNull())
    {
        part->instance->CloneMaterialList();
        if (CActorMaterialList* materials = part->instance->GetMaterialList())
            for (RHXu32 i = 0; i < materials->size(); ++i)
                materials->getMaterial(i) = skin;
    }
    if (parentNode >= 0)
    {
        part->parentNode = parentNode;
        part->linkNode = FindNodeByName(shape, "LinkPoint");
    }
    const RHXi32 last = part->instance->GetLastDetail();
    part->instance->SetCurrentDetail(detail < last ? detail : last, 1.0f);
    part->instance->Animate();
    part->id = id;
    if (!m_parts.emplace(id, std::move(part)).second)
        return true;
    Con::printf("Loading object %s", shapePath);
    return true;
}

bool PreviewScene::AddPart(RHXi32 id, const char* shapePath, const char* skinPath, const char* nodeName, RHXi32 detail)
{
    if (!nodeName || !*nodeName)
    {
        if (id == 0 && m_kind == Kind::Creation)
            Clear();
        return LoadPart(id, shapePath, skinPath, -1, detail);
    }
    const PreviewPart* main = FindPart(0);
    if (!main)
    {
        Con::error("Error! Main actor not found.");
        return false;
    }
    const RHXi32 node = FindNodeByName(main->instance->GetShape(), nodeName);
    if (node < 0)
        return false;
    return LoadPart(id, shapePath, skinPath, node, detail);
}

bool PreviewScene::AddAttachment(RHXi32 id, RHXi32 parentId, const char* shapePath, const char* nodeName,
                                 RHXi32 detail)
{
    if (parentId == 0 || !nodeName || !*nodeName)
        if (!FindPart(0))
        {
            Con::error("Error! Main actor not found.");
            return false;
        }
    const PreviewPart* parent = FindPart(parentId);
    if (!parent)
        return false;
    const RHXi32 node = FindNodeByName(parent->instance->GetShape(), nodeName);
    if (node < 0 || !LoadPart(id, shapePath, "", node, detail))
        return false;
    PreviewPart& part = *m_parts[id];
    part.parentPart = parentId;
    if (id >= kFirstAnimatedAttachment && id <= kLastAnimatedAttachment && !part.thread)
        if ((part.thread = part.instance->AddThread()) != nullptr)
        {
            part.clock = GetGameTimeMs();
            part.instance->SetThreadPos(part.thread, 0.0f);
            part.animated = true;
        }
    return true;
}

void PreviewScene::RemovePart(RHXi32 id)
{
    auto it = m_parts.find(id);
    if (it == m_parts.end())
        return;
    PreviewPart& part = *it->second;
    if (part.thread)
        part.instance->DestroyThread(part.thread);
    part.thread = nullptr;
    m_parts.erase(it);
}

void PreviewScene::Clear()
{
    while (!m_parts.empty())
        RemovePart(m_parts.begin()->first);
    m_parts = std::unordered_map<RHXi32, std::unique_ptr<PreviewPart>>(9);
    animationName.clear();
    animatedParts.clear();
    built.Reset();
    baseLoaded = false;
    equipmentLoaded = false;
    stance = -1;
    bodyBuilt = false;
    mechBuilt = false;
}

bool PreviewScene::PlayAnimation(RHXi32 id, const char* animationName, RHXf32 timeScale)
{
    auto it = m_parts.find(id);
    if (it == m_parts.end())
    {
        if (m_kind == Kind::Selection)
            Con::error("Error! Counldn't SelectPlayer find object %d", id);
        else if (m_kind == Kind::Information)
            Con::error("Error! Counldn't InfoView find object %d", id);
        else
            Con::error("Error! Counldn't find object %d", id);
        return false;
    }
    PreviewPart& part = *it->second;
    const RHXi32 sequence =
        animationName && *animationName ? ActorRepository::FindSequence(animationName, part.shapePath) : -1;
    if (sequence < 0)
    {
        Con::printf("Error: Could not locate sequence %d", sequence);
        return false;
    }
    if (part.thread)
        part.instance->DestroyThread(part.thread);
    part.thread = part.instance->AddThread();
    if (!part.thread)
    {
        Con::warn("Has no Animation");
        return false;
    }
    part.clock = GetGameTimeMs();
    part.instance->SetThreadPos(part.thread, 0.0f);
    part.instance->SetThreadTimeScale(part.thread, timeScale);
    part.instance->TransitionToSequence(part.thread, sequence, 0.0f, kTransitionSeconds, true);
    part.animated = true;
    return true;
}

RHXi32 PreviewScene::FindPartAtNode(const char* nodeName) const
{
    const PreviewPart* main = FindPart(0);
    if (!main)
        return -1;
    const RHXi32 node = FindNodeByName(main->instance->GetShape(), nodeName);
    if (node < 0)
        return -1;
    for (const auto& [id, part] : m_parts)
        if (id != 0 && part->parentPart == 0 && part->parentNode == node)
            return id;
    return -1;
}

const PreviewPart* PreviewScene::FindPart(RHXi32 id) const
{
    auto it = m_parts.find(id);
    return it == m_parts.end() ? nullptr : it->second.get();
}

bool PreviewScene::Placement(const PreviewPart& part, CMatrixF& out, RHXi32 depth) const
{
    out.Identity();
    if (part.parentNode < 0)
        return true;
    if (depth > kMaxPlacementDepth || part.parentPart == part.id)
        return false;
    const PreviewPart* parent = FindPart(part.parentPart);
    if (!parent)
        return false;
    CMatrixF parentPlacement;
    if (!Placement(*parent, parentPlacement, depth + 1))
        return false;
    // The parent's node, moved so that the part's own link point falls on it.
    CMatrixF local = parent->instance->GetNodeTransform(part.parentNode);
    if (part.linkNode >= 0)
    {
        const CPoint3F link = part.instance->GetNodeTransform(part.linkNode).GetColumn(3);
        local.SetColumn(3, local.GetColumn(3) - local.MulV(link));
    }
    out.SetProduct(parentPlacement, local);
    return true;
}

void PreviewScene::StepAnimation(PreviewPart& part, RHXu32 now)
{
    const RHXu32 elapsed = now - part.clock;
    part.clock = now;
    if (part.id == 0 && part.thread && !animationName.empty())
    {
        const CActorGeometry* shape = part.instance->GetShape();
        const RHXi32 sequence = part.thread->GetSequence();
        const bool ended = shape && sequence >= 0 && static_cast<RHXu32>(sequence) < shape->GetSequenceCount() &&
                           !shape->Sequences()[static_cast<RHXu32>(sequence)].IsCyclic() &&
                           part.instance->GetThreadPos(part.thread) >= 1.0f;
        if (ended)
        {
            const std::string name = animationName;
            for (RHXi32 id : animatedParts)
                PlayAnimation(id, name.c_str(), 1.0f);
        }
    }
    if (part.thread)
        part.instance->AdvanceThreadTime(part.thread, static_cast<RHXf32>(elapsed) / 1000.0f);
    part.instance->Animate();
}

void PreviewScene::Draw(const PreviewPose& pose)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    if (pose.lit)
    {
        const GLfloat position[4] = {0.0f, -450.0f, 400.0f, 1.0f};
        const GLfloat diffuse[4] = {0.5f, 0.4f, 0.4f, 1.0f};
        const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        gl.glLightfv(GL_LIGHT0, GL_POSITION, position);
        gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        gl.glEnable(GL_LIGHT0);
        gl.glEnable(GL_LIGHTING);
    }
    gl.glTranslatef(pose.translation.x, pose.translation.y, pose.translation.z);
    if (pose.xFirst)
        gl.glRotatef(pose.rotateX, 1.0f, 0.0f, 0.0f);
    gl.glRotatef(pose.rotateZ, 0.0f, 0.0f, 1.0f);
    if (!pose.xFirst)
        gl.glRotatef(pose.rotateX, 1.0f, 0.0f, 0.0f);
    gl.glScalef(pose.scale.x, pose.scale.y, pose.scale.z);

    const RHXu32 now = GetGameTimeMs();
    // The main part first, so that the others hang on its pose of this frame.
    if (auto it = m_parts.find(0); it != m_parts.end() && it->second->animated)
        StepAnimation(*it->second, now);
    std::vector<RHXi32> ids;
    ids.reserve(m_parts.size());
    for (const auto& entry : m_parts)
        ids.push_back(entry.first);
    for (RHXi32 id : ids)
    {
        auto it = m_parts.find(id);
        if (it == m_parts.end())
            continue;
        PreviewPart& part = *it->second;
        if (id != 0 && part.animated)
            StepAnimation(part, now);
        CMatrixF placement;
        if (!Placement(part, placement, 0))
            continue;
        if (part.parentNode < 0)
            part.instance->Render();
        else
        {
            gl.glPushMatrix();
            GSurface::multWorldMatrix(placement);
            part.instance->Render();
            gl.glPopMatrix();
        }
    }
    gl.glPopMatrix();
    gl.glDisable(GL_LIGHT0);
    gl.glDisable(GL_LIGHTING);
}

void PreviewScene::BeginViewDrawing()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glMatrixMode(GL_MODELVIEW);
}

void PreviewScene::EndViewDrawing(const CRectI& updateRect)
{
    GLActiveTable.glDisable(GL_DEPTH_TEST);
    GSurface::setClipRect(updateRect);
    GSurface::resetRenderState();
}
