// CPath: a group of CMarker objects laid out as a route; once registered in the mission path table
// its record follows every marker added or removed.
#pragma once

#include "Script/Objects/GroupBase.h"

// Never ghosted. Main thread only.
class CPath : public CGroupBase
{
  public:
    CPath() = default;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CPath> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGroupBase::sClassRecord; }
    // The group's fields, then "PathType".
    static void InitPersistFields();

    // The group's step; a marker joining or leaving a registered path rebuilds its record.
    void AddObject(CObjectBase* object) override;
    void RemoveObject(CObjectBase* object) override;

    // Registers the path in the mission path table when it is not yet, sorts the members by
    // seqNum (markers after any other member; equal seqNums in no defined order) and hands the
    // markers' positions and msToNext to the record. Nothing without a mission path table.
    void UpdatePath();
    RHXi32 GetPathIndex() const { return m_pathIndex; }
    RHXi32 GetPathType() const { return m_pathType; }

  private:
    RHXi32 m_pathIndex = -1;
    RHXi32 m_pathType = 0;
};

// Registers every CPath under "MissionGroup", breadth-first over the group tree: the paths get
// their indices in that order. Nothing when there is no MissionGroup.
void RegisterMissionPaths();
