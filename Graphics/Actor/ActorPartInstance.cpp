// Part instance: bounds of a part's meshes, its detail table and its drawing through the owning instance.
#include "Graphics/Actor/ActorPartInstance.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Actor/ShapeDetailManager.h"

CActorPartInstance* CActorPartInstance::Create(CActorHandler* owner, RHXu32 part)
{
    if (!owner || part >= owner->GetShape()->Parts().size())
        return nullptr;
    return new CActorPartInstance(owner, part);
}

CActorPartInstance::CActorPartInstance(CActorHandler* owner, RHXu32 part) : m_owner(owner), m_part(part)
{
    UpdateBounds();
}

CActorPartInstance::~CActorPartInstance()
{
    if (m_detailRecord && m_detailRecord->partInstance == this)
        m_detailRecord->partInstance = nullptr;
}

void CActorPartInstance::Release()
{
    if (--m_refCount <= 0)
        delete this;
}

void CActorPartInstance::UpdateBounds()
{
    const CActorGeometry& shape = *m_owner->GetShape();
    std::vector<CPoint3F> points;
    for (RHXu32 mesh : shape.Parts()[m_part].meshes)
    {
        const CMatrixF& transform = m_owner->GetNodeTransform(shape.Meshes()[mesh].node);
        for (const CActorGeometry::Vertex& vertex : shape.Meshes()[mesh].vertices)
            points.push_back(transform.MulP(vertex.position));
    }
    m_box = {{0, 0, 0}, {0, 0, 0}};
    m_radius = 0.0f;
    if (points.empty())
        return;
    m_box = {points[0], points[0]};
    for (const CPoint3F& p : points)
    {
        m_box.min = {std::min(m_box.min.x, p.x), std::min(m_box.min.y, p.y), std::min(m_box.min.z, p.z)};
        m_box.max = {std::max(m_box.max.x, p.x), std::max(m_box.max.y, p.y), std::max(m_box.max.z, p.z)};
    }
    const CPoint3F centre = m_box.Centre();
    for (const CPoint3F& p : points)
        m_radius = std::max(m_radius, (p - centre).Magnitude());
}

const std::vector<CActorGeometry::Detail>& CActorPartInstance::GetDetails() const
{
    const CActorGeometry& shape = *m_owner->GetShape();
    const auto& own = shape.Parts()[m_part].details;
    return own.empty() ? shape.Details() : own;
}

bool CActorPartInstance::HasOwnDetails() const
{
    return !m_owner->GetShape()->Parts()[m_part].details.empty();
}

RHXi32 CActorPartInstance::SelectDetailBySize(RHXf32 size)
{
    RHXf32 intra = 1.0f;
    const RHXi32 detail = CActorHandler::SelectDetail(GetDetails(), size, intra);
    SetCurrentDetail(detail, intra);
    return m_currentDetail;
}

void CActorPartInstance::SetCurrentDetail(RHXi32 detail, RHXf32 intraDetail)
{
    m_currentDetail = detail >= 0 && std::size_t(detail) < GetDetails().size() ? detail : -1;
    m_intraDetail = std::isnan(intraDetail) ? 0.0f : std::clamp(intraDetail, 0.0f, 1.0f);
}

std::vector<RHXu32> CActorPartInstance::GetDetailMeshes(RHXi32 detail) const
{
    const auto& details = GetDetails();
    if (detail < 0 || std::size_t(detail) >= details.size())
        return {};
    const auto& partMeshes = m_owner->GetShape()->Parts()[m_part].meshes;
    std::vector<RHXu32> meshes;
    // Only the part's own meshes are drawn, whichever table names them.
    for (RHXu32 mesh : details[std::size_t(detail)].meshes)
        if (std::find(partMeshes.begin(), partMeshes.end(), mesh) != partMeshes.end())
            meshes.push_back(mesh);
    return meshes;
}

void CActorPartInstance::Render(RHXi32 detail)
{
    const std::vector<RHXu32> meshes = GetDetailMeshes(detail);
    if (!meshes.empty())
        m_owner->RenderMeshes(meshes);
}
