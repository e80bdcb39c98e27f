// The path group: its record in the mission path table and the registration of a mission's paths.
#include "GamePlay/GameObjects/Path.h"

#include <vector>

#include "Common/StringUtil.h"
#include "GamePlay/GameObjects/Marker.h"
#include "GamePlay/GameObjects/PathManager.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CPath> CPath::sClassRecord("CPath", kClassIdGroupNone, kClassGroupDefault, kEventDirectionAny);

namespace
{
int CompareMembers(const void* a, const void* b)
{
    const auto* ma = dynamic_cast<const CMarker*>(*static_cast<CObjectBase* const*>(a));
    const auto* mb = dynamic_cast<const CMarker*>(*static_cast<CObjectBase* const*>(b));
    if (ma && mb)
        return ma->m_seqNum < mb->m_seqNum ? -1 : (ma->m_seqNum > mb->m_seqNum ? 1 : 0);
    if (!ma && !mb)
        return 0;
    return ma ? 1 : -1;
}

RHXi32 GetPathIndexMethod(CObjectBase* object, RHXi32, const char**)
{
    return static_cast<CPath*>(object)->GetPathIndex();
}

void PathOnMissionLoadDone(CObjectBase*, RHXi32, const char**)
{
    RegisterMissionPaths();
}

CConsoleFunctionDecl gGetPathIndexDecl("CPath", "GetPathIndex", GetPathIndexMethod, "CPath.GetPathIndex()", 2, 2);
CConsoleFunctionDecl gMissionLoadDoneDecl(nullptr, "pathOnMissionLoadDone", PathOnMissionLoadDone,
                                          "pathOnMissionLoadDone()", 1, 1);
} // namespace

void CPath::InitPersistFields()
{
    CGroupBase::InitPersistFields();
    CClassBase::AddField("PathType", TypeS32, OBJECT_FIELD_OFFSET(CPath, m_pathType));
}

void CPath::AddObject(CObjectBase* object)
{
    CGroupBase::AddObject(object);
    if (m_pathIndex != -1 && dynamic_cast<CMarker*>(object))
        UpdatePath();
}

void CPath::RemoveObject(CObjectBase* object)
{
    CGroupBase::RemoveObject(object);
    if (m_pathIndex != -1 && dynamic_cast<CMarker*>(object))
        UpdatePath();
}

void CPath::UpdatePath()
{
    CPathManager* table = GetMissionPathManager();
    if (!table)
        return;
    if (m_pathIndex == -1)
        m_pathIndex = table->AddPath(static_cast<RHXu32>(GetId()), static_cast<RHXu32>(m_pathType));
    if (m_members.Count() > 1)
        QuickSort(m_members.Data(), m_members.Count(), sizeof(CObjectBase*), CompareMembers);
    std::vector<CPoint3F> points;
    std::vector<RHXu32> times;
    for (CObjectBase* member : m_members)
        if (auto* marker = dynamic_cast<CMarker*>(member))
        {
            points.push_back(marker->GetWorldPosition());
            times.push_back(static_cast<RHXu32>(marker->m_msToNext));
        }
    table->SetPathData(m_pathIndex, points, times);
}

void RegisterMissionPaths()
{
    auto* root = dynamic_cast<CGroupBase*>(LookupObject("MissionGroup"));
    if (!root)
        return;
    std::vector<CGroupBase*> groups{root};
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (CObjectBase* member : *groups[i])
            if (auto* group = dynamic_cast<CGroupBase*>(member))
                groups.push_back(group);
    for (CGroupBase* group : groups)
        if (auto* path = dynamic_cast<CPath*>(group))
            path->UpdatePath();
}
