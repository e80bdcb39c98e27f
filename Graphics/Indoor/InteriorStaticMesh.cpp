// Static meshes of a detail level (not built yet: the record is "not available").
#include "Graphics/Indoor/InteriorStaticMesh.h"

bool InteriorStaticMesh::read(CStream&)
{
    return false;
}

bool InteriorStaticMesh::write(CStream&) const
{
    return false;
}
