// Static meshes of a detail level. Not built yet: the record and its reader come later; this is
// the least form of what the detail level calls.
#pragma once

#include "Common/Stream.h"

class InteriorStaticMesh
{
  public:
    InteriorStaticMesh() = default;
    virtual ~InteriorStaticMesh() = default;
    InteriorStaticMesh(const InteriorStaticMesh&) = delete;
    InteriorStaticMesh& operator=(const InteriorStaticMesh&) = delete;

    // Not built yet: false ("not available"), so a level with static meshes does not load.
    bool read(CStream& stream);
    // Not built yet: false.
    bool write(CStream& stream) const;
};
